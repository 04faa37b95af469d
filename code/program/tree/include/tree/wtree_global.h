#pragma once
// Shared vocabulary of the weld tree: its modes, the row states, the colours of
// every node kind and the tree's named point pool.
//
// GUI thread only: nothing here takes a lock.
#include <QColor>
#include <QPair>
#include <QString>
#include <QStringList>

#include <map>
#include <string>

#include "common/metatype/weld_flow.h"

namespace WTree {

// eOnlyView: the seam list's read-only preview; eEdit: the seam editor (rows select by a click).
enum EditMode { eOnlyView = 0, eEdit = 1 };

// What a row's status disc shows.
enum ItemStatus { Normal = 0, Running = 1, Error = 2, Indicate = 3 };

// (outline/text colour, fill colour) of a node kind; dark grey for both when the kind has no entry.
QPair<QColor, QColor> nodeColor(WeldNodeType type);

// The label of a node kind's box ("Line", "Arc", ...), translated; empty outside the 19 kinds.
QString nodeLabel(WeldNodeType type);

// The named points of one tree, keyed by their uuid (ascending byte order). Points are always
// copied with RoadPointSimple's copy constructor, so every field (pose_offset too) survives.
class PointPool {
 public:
  using Points = std::map<std::string, RoadPointSimple>;

  void clear();
  Points getPool() const;
  void setPool(const Points& points);
  // Stores a copy under the point's uuid; false (and nothing stored) for an empty or known uuid.
  bool addPoint(const RoadPointSimple& point);
  // False when nothing was stored under the id.
  bool removePoint(const std::string& id);
  // A copy of the stored point, or a default point (role Common, empty uuid) when there is none.
  RoadPointSimple getPoint(const std::string& id) const;
  // Names of the points of the role, in id order, each name once.
  QStringList getAllNames(RoadPointType type) const;
  // A laser target and a laser photo point sharing the next free name "P1", "P2", ...;
  // returns {Laser_Target_Point: target uuid, Laser_Photo_Point: photo uuid}.
  std::map<RoadPointType, std::string> autoGenLaserPoint();
  // An intersection output point named with the next free "L1", "L2", ...; returns a copy of it.
  RoadPointSimple autoGenIntersection();

 private:
  RoadPointSimple makePoint(RoadPointType type, const QString& name);

  Points pool_;
};

}  // namespace WTree
