#pragma once
// The scene of one weld tree: node rows stacked between a fixed start and end row, numbered,
// joined by edges, with a bracket beside every finished arc group; the selected row, the status
// of each row, the registered arc groups and the tree's point pool.
//
// Rows count from 0 here; a row's line number (what it shows and what its data's line_no holds)
// is row + 1. Insertion, removal, bulk add and the group operations do not lay out: callers
// follow them with internalRefresh (and updateGroupEdges where groups changed).
//
// Ownership: the scene owns its node rows once inserted, the start and end rows, its edges and
// the groups registered with it. GUI thread only.
#include <QGraphicsScene>
#include <QList>

#include <memory>

#include "tree/wtree_global.h"

class WeldGroupEdge;
class WeldItemGroup;
class WeldTreeEdge;
class WeldTreeItem;

class WeldTree : public QGraphicsScene {
  Q_OBJECT
 public:
  explicit WeldTree(WTree::EditMode mode, QObject* parent = nullptr);
  ~WeldTree() override;

  WTree::EditMode getMode() const { return mode_; }
  WeldTreeItem* startItem() const { return start_item_; }
  WeldTreeItem* endItem() const { return end_item_; }

  // Inserts at the position (out of range: at the end) and, in edit mode, selects the row.
  // A null row or one already in a scene is ignored.
  void insertNode(WeldTreeItem* item, int position);
  // Takes the row out of its group, the list and the scene; deletes it when asked.
  void removeNode(int row, bool destroy);
  // Replaces all node rows by the given ones, in order; nothing is selected. Null rows, rows
  // already in a scene and repeats are ignored.
  void addNodes(const QList<WeldTreeItem*>& items);
  // Deletes every node row and group, empties the pool, removes the edges, lays out.
  void clearAll();

  // Registers (and takes ownership of) the group; a null or registered group is ignored.
  void addGroup(WeldItemGroup* group);
  // Removes the row through the group; a registered group left empty is destroyed.
  void removeGroup(WeldTreeItem* item, WeldItemGroup* group);
  bool containGroup(WeldItemGroup* group) const { return groups_.contains(group); }
  const QList<WeldItemGroup*>& groups() const { return groups_; }

  std::shared_ptr<WTree::PointPool> getPointPool() const { return pt_pool_; }
  int count() const { return childs_.size(); }
  WeldTreeItem* at(int row) const;
  int rowOf(WeldTreeItem* item) const { return childs_.indexOf(item); }
  WeldTreeItem* getHighlightedItem() const { return highlighted_child_; }
  const QList<WeldTreeItem*>& getAllWeldTreeItem() const { return childs_; }
  const QList<WeldTreeEdge*>& edges() const { return edges_; }
  const QList<WeldGroupEdge*>& groupEdges() const { return edges_group_; }

  // Status of one row; with resetOthers every other row goes back to Normal.
  // Ignored for row < 0, row > count or no rows (row == count only resets).
  void setState(int row, WTree::ItemStatus status, bool resetOthers);
  void clearAllState();
  // Selects the row now at the removed row's index (or the last row) and returns it; null when
  // the list is empty or the index is negative.
  WeldTreeItem* selectAfterRemove(int removed_row);

  void internalRefresh();
  void layoutItems();
  void updateEdges();
  void clearEdges();
  void updateGroupEdges();
  void clearGroupEdges();
  void setRubber(WeldTreeItem*) {}

 public slots:
  // The selection step of a click: a click on the selected row (or null) clears the selection,
  // any other row becomes the selected one. Emits sigWeldTreeItemClicked.
  void onItemActivated(WeldTreeItem* item);

 signals:
  void sigWeldTreeItemClicked(WeldTreeItem* item);

 private:
  void connectRow(WeldTreeItem* item);
  bool canAdopt(WeldTreeItem* item) const;
  void releaseFromGroup(WeldTreeItem* item);
  void destroyGroup(WeldItemGroup* group);
  void clearSelection();
  void selectionStep(WeldTreeItem* item);
  void logSelection() const;

  WTree::EditMode mode_;
  WeldTreeItem* start_item_ = nullptr;
  WeldTreeItem* end_item_ = nullptr;
  QList<WeldTreeItem*> childs_;
  QList<WeldTreeEdge*> edges_;
  QList<WeldGroupEdge*> edges_group_;
  QList<WeldItemGroup*> groups_;
  WeldTreeItem* highlighted_child_ = nullptr;
  std::shared_ptr<WTree::PointPool> pt_pool_;
};
