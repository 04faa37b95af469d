/*
 * Provides shared helpers for the weld tree: a pair of colours for each node type, looked up from
 * a table built once, node labels, and PointPool, a map from uuid to road point. The pool refuses
 * empty and duplicate uuids. makePoint and the autoGen methods create new points named from the
 * names already used for that point type and add them to the pool.
 */
#include "tree/wtree_global.h"

#include <QHash>

#include "common/metatype/type_conversion.h"
#include "common/name_increase.h"
#include "global/func_global.h"

namespace WTree {

namespace {

// One row of the colour table: a first colour and a fill colour for a node type.
struct KindColours {
  WeldNodeType type;
  QColor first;
  QColor fill;
};

// Keys are the enum cast to int. The first four types listed get dark grey for both colours; the
// rest pair white with a fill of their own.
QHash<int, QPair<QColor, QColor>> buildColourTable() {
  const QColor white(Qt::white);
  const QColor grey(Qt::darkGray);
  const KindColours rows[] = {
      {WeldNodeType::StartNode, grey, grey},
      {WeldNodeType::EndNode, grey, grey},
      {WeldNodeType::ChangeAreaStartNode, grey, grey},
      {WeldNodeType::ChangeAreaEndNode, grey, grey},
      {WeldNodeType::AirMoveNode, white, QColor(0, 200, 0)},
      {WeldNodeType::LineNode, white, QColor(255, 128, 0)},
      {WeldNodeType::ArcNode, white, QColor(219, 112, 147)},
      {WeldNodeType::TackWeldNode, white, QColor(0, 128, 255)},
      {WeldNodeType::MultiLayerStartup, white, QColor(75, 0, 130)},
      {WeldNodeType::MultiLayerClosure, white, QColor(75, 0, 130)},
      {WeldNodeType::LaserSeek, white, QColor(65, 105, 225)},
      {WeldNodeType::LaserUntilStart, white, QColor(123, 104, 238)},
      {WeldNodeType::LaserUntilEnd, white, QColor(123, 104, 238)},
      {WeldNodeType::LaserTrackStart, white, QColor(72, 61, 139)},
      {WeldNodeType::LaserTrackEnd, white, QColor(72, 61, 139)},
      {WeldNodeType::LaserIntersectionCalc, white, QColor(65, 105, 225, 150)},
      {WeldNodeType::MovepNode, white, QColor(188, 143, 143)},
      {WeldNodeType::IntersectionNode, white, QColor("#9740F5")},
      {WeldNodeType::OffsetNode, white, QColor("#36CFC9")},
  };
  QHash<int, QPair<QColor, QColor>> table;
  for (const auto& row : rows) table.insert(static_cast<int>(row.type), qMakePair(row.first, row.fill));
  return table;
}

}  // namespace

QPair<QColor, QColor> nodeColor(WeldNodeType type) {
  // The table is built on the first call; a type not in it falls back to dark grey for both
  // colours.
  static const QHash<int, QPair<QColor, QColor>> table = buildColourTable();
  return table.value(static_cast<int>(type), qMakePair(QColor(Qt::darkGray), QColor(Qt::darkGray)));
}

QString nodeLabel(WeldNodeType type) { return TypeConversion::weldType2String(type); }

void PointPool::clear() { pool_.clear(); }

PointPool::Points PointPool::getPool() const { return pool_; }

// A full copy is built and then swapped in, so pool_ stays as it was if copying throws.
void PointPool::setPool(const Points& points) {
  Points copy;
  for (const auto& entry : points) copy.emplace(entry.first, RoadPointSimple(entry.second));
  pool_.swap(copy);
}

bool PointPool::addPoint(const RoadPointSimple& point) {
  if (point.uuid.empty()) return false;
  // emplace does not overwrite: a duplicate uuid keeps the old point and returns false.
  return pool_.emplace(point.uuid, RoadPointSimple(point)).second;
}

bool PointPool::removePoint(const std::string& id) { return pool_.erase(id) > 0; }

RoadPointSimple PointPool::getPoint(const std::string& id) const {
  const auto found = pool_.find(id);
  // A missing id gives a default-constructed point, not an error.
  return found == pool_.end() ? RoadPointSimple() : RoadPointSimple(found->second);
}

// Returns each distinct name of the given type once, in the pool's iteration order.
QStringList PointPool::getAllNames(RoadPointType type) const {
  QStringList names;
  for (const auto& entry : pool_) {
    if (entry.second.type != type) continue;
    const QString name = QString::fromStdString(entry.second.name);
    if (!names.contains(name, Qt::CaseSensitive)) names.append(name);
  }
  return names;
}

RoadPointSimple PointPool::makePoint(RoadPointType type, const QString& name) {
  RoadPointSimple point;
  // Only builds the point; it is not in the pool until addPoint.
  point.uuid = FuncGlobal::createUuid();
  point.type = type;
  point.name = name.toStdString();
  return point;
}

std::map<RoadPointType, std::string> PointPool::autoGenLaserPoint() {
  // The target point and the photo point share one guessed name, which is based only on the names
  // of existing target points.
  const QString name = welding::NameIncrease::guessName(getAllNames(Laser_Target_Point), QStringLiteral("P1"));
  const RoadPointSimple target = makePoint(Laser_Target_Point, name);
  const RoadPointSimple photo = makePoint(Laser_Photo_Point, name);
  addPoint(target);
  addPoint(photo);
  // Returns each new point's uuid, keyed by its type.
  return {{Laser_Target_Point, target.uuid}, {Laser_Photo_Point, photo.uuid}};
}

RoadPointSimple PointPool::autoGenIntersection() {
  const QString name =
      welding::NameIncrease::guessName(getAllNames(Intersection_OutPut_Point), QStringLiteral("L1"));
  const RoadPointSimple point = makePoint(Intersection_OutPut_Point, name);
  addPoint(point);
  return point;
}

}  // namespace WTree
