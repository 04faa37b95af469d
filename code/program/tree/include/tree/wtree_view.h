#pragma once
// The graphics view through which the project pages use a weld tree. It makes and shows one
// engine (its Qt child: the engine dies with the view), re-emits its clicks and scrolls to rows.
// Rows are named here by line number (row + 1), as they show.
//
// GUI thread only.
#include <QGraphicsView>
#include <QVector>

#include <string>

#include "common/metatype/weld_flow.h"
#include "tree/wtree_global.h"

class WeldTreeContext;
class WeldTreeEngine;
class WeldTreeItem;

class WeldTreeView : public QGraphicsView {
  Q_OBJECT
 public:
  WeldTreeView(WTree::EditMode mode, WeldTreeContext* programView, QWidget* parent = nullptr);
  ~WeldTreeView() override;

  WeldTreeEngine* getWeldTreeEngine() const { return weld_tree_engine_; }
  // Number of node rows.
  int count() const;
  // Status of the row at that line; line 0 or below changes nothing.
  void setState(int line, WTree::ItemStatus status, bool resetOthers);
  void clearAllState();
  // Scrolls the row into sight with margins of 10; nothing for null.
  void goToItem(WeldTreeItem* item);
  // goToItem of the row at that line; nothing when there is no such row.
  void goToItem(int line);
  // The engine's seam operations; a seam opens scrolled to its top-left corner.
  void openProject(const WeldFlowInfo& flow);
  void clearProject();
  WeldFlowInfo getProject() const;
  void insert(WeldTreeItem* item, bool tail);
  void remove(WeldTreeItem* item);
  QVector<RoadPointSimple> getPrePoints(WeldTreeItem* item, RoadPointType type) const;
  QVector<RoadPointSimple> getPreLaserPoints(WeldTreeItem* item, RoadPointType type) const;
  // A copy of the pool's point under that uuid, or a default point.
  RoadPointSimple getPoint(const std::string& uuid) const;

 signals:
  // The selected row after each selection step, or null when the step cleared the selection.
  void sigWTreeClicked(WeldTreeItem* item);

 protected:
  // Swallowed: the tree never scrolls by the wheel, and the wheel goes no further.
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  WeldTreeEngine* weld_tree_engine_;
  WeldTreeContext* inter_view_;
};
