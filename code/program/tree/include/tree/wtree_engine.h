#pragma once
// The scene of one weld tree together with its editing logic: a seam loads into rows and comes
// back as the same flow, rows go in under the tree's rules with their points named and leave
// with the points they own, and every change derives the line tags, arc groups and point
// references again and rebuilds the rows' texts.
//
// GUI thread only.
#include <QPointer>
#include <QString>
#include <QVector>

#include <pendio/units.h>

#include "tree/wtree.h"

class WeldTreeContext;
class WeldTreeItem;
class WeldTreeView;

class WeldTreeEngine : public WeldTree {
  Q_OBJECT
 public:
  // The view is held through a guarded pointer; the context may be null and must outlive the
  // engine when it is not.
  WeldTreeEngine(WTree::EditMode mode, WeldTreeView* view, WeldTreeContext* context, QObject* parent = nullptr);
  ~WeldTreeEngine() override;

  const QString& projectName() const { return project_name_; }
  WeldTreeView* view() const { return view_; }
  WeldTreeContext* context() const { return inter_view_; }

  // Replaces rows, groups, pool and name by those of the flow.
  void openProject(const WeldFlowInfo& flow);
  // Removes rows, groups and points; the name stays.
  void clearProject();
  // The seam as it stands; shared parameters left at their defaults for the caller.
  WeldFlowInfo getProject() const;
  // Inserts after the selected row, or at the end with tail set or nothing selected. A refused
  // row is deleted later; a null row or one already in a scene is left alone.
  void insert(WeldTreeItem* item, bool tail);
  // Removes the row (null: the selected one) and the points it owns; rows of other trees are
  // left alone.
  void remove(WeldTreeItem* item);
  void refreshItemDisplay(WeldTreeItem* item);
  void refreshAllDisplay();
  // Re-binds every node to the skill, layer and welding-config pages.
  void adjustInterData();
  // Pool points of the role referenced by the rows before the item, nearest first.
  QVector<RoadPointSimple> getPrePoints(WeldTreeItem* item, RoadPointType type) const;
  // The same, only from rows that own laser points.
  QVector<RoadPointSimple> getPreLaserPoints(WeldTreeItem* item, RoadPointType type) const;

 private:
  QVector<RoadPointSimple> collectBefore(WeldTreeItem* item, RoadPointType type, bool owners_only) const;
  void processMetas(const QList<WeldTreeItem*>& items);
  void tagLine(WeldTreeItem* current, WeldTreeItem* previous);
  void tagARC(WeldTreeItem* current, WeldTreeItem* previous);
  void processInputOutput(WeldTreeItem* item);
  void afterChange();
  telm::pendio::UnitType unitType() const;

  QString project_name_;
  QPointer<WeldTreeView> view_;
  WeldTreeContext* inter_view_;
};
