/*
 * Keeps the scene of a weld seam: a start row and an end row around an ordered list of child rows,
 * the groups over those rows, connecting edges, group brackets and a shared point pool. Rows enter
 * through insertNode or addNodes, which add them to the scene and, only in edit mode, wire their
 * activation into the selection step. That step tracks one highlighted row and emits
 * sigWeldTreeItemClicked. layoutItems stacks and renumbers the rows, and updateEdges and
 * updateGroupEdges rebuild the connecting items from the current positions, so they belong after a
 * layout. clearAll tears everything down in an order that keeps groups from touching deleted rows.
 */
#include "tree/wtree.h"

#include <QDebug>
#include <QStringList>

#include <algorithm>
#include <utility>

#include "global/welding_log.h"
#include "guarded.h"
#include "tree/witem_edge.h"
#include "tree/witem_icon.h"
#include "tree/witem_main.h"
#include "tree/wnode_group.h"
#include "tree/wnode_item.h"

namespace {

const char* yesNo(bool value) { return value ? "yes" : "no"; }

}  // namespace

WeldTree::WeldTree(WTree::EditMode mode, QObject* parent)
    : QGraphicsScene(parent), mode_(mode), pt_pool_(std::make_shared<WTree::PointPool>()) {
  // Known by name, for queued connections and spies on the click signals.
  qRegisterMetaType<WeldTreeItem*>("WeldTreeItem*");
  // Start and end rows are kept out of childs_, so row indices and line numbers count only the
  // rows between them.
  start_item_ = new WeldTreeItem(WeldNodeType::StartNode, this);
  end_item_ = new WeldTreeItem(WeldNodeType::EndNode, this);
  addItem(start_item_);
  addItem(end_item_);
  layoutItems();
}

WeldTree::~WeldTree() {
  // The +2 counts the start and end rows along with the children.
  qDebug().noquote() << QString::fromLatin1(kWeldingLog) + QStringLiteral("virtual WeldTree::~WeldTree()")
                     << "before ~: child size: " << childs_.size() + 2 << "before ~: group size: " << groups_.size();
  clearAll();
  qDebug().noquote() << QString::fromLatin1(kWeldingLog) << "after ~: child size: " << childs_.size()
                     << "after ~: group size: " << groups_.size();
}

// Takes only items that are in no scene yet, which also turns away a row already in this tree.
bool WeldTree::canAdopt(WeldTreeItem* item) const { return item && item->scene() == nullptr; }

void WeldTree::connectRow(WeldTreeItem* item) {
  // Disconnecting first means a row added again never gets a second connection; outside edit mode
  // rows stay unconnected, so clicks select nothing.
  disconnect(item, &WeldTreeItem::sigActivated, this, &WeldTree::onItemActivated);
  if (mode_ == WTree::eEdit) connect(item, &WeldTreeItem::sigActivated, this, &WeldTree::onItemActivated);
}

void WeldTree::insertNode(WeldTreeItem* item, int position) {
  if (!canAdopt(item)) return;
  // An out-of-range position, including -1, appends. Example: with 3 rows, position 3 and position
  // 7 both become 3.
  const int place = position >= 0 && position < childs_.size() ? position : childs_.size();
  childs_.insert(place, item);
  addItem(item);
  connectRow(item);
  // The new row is selected through the normal selection step, which is wired only in edit mode.
  item->setClicked(true);
}

// With destroy false the row goes back to the caller, out of the scene and out of its group. It
// leaves the group first, so an emptied group is destroyed while the row still exists.
void WeldTree::removeNode(int row, bool destroy) {
  if (row < 0 || row >= childs_.size()) return;
  WeldTreeItem* item = childs_.takeAt(row);
  releaseFromGroup(item);
  item->setActive(false);
  disconnect(item, &WeldTreeItem::sigActivated, this, &WeldTree::onItemActivated);
  removeItem(item);
  if (item == highlighted_child_) {
    item->getMainItem()->setHighlighted(false);
    highlighted_child_ = nullptr;
  }
  if (destroy) delete item;
}

void WeldTree::addNodes(const QList<WeldTreeItem*>& items) {
  // Filtering runs before clearAll: rows already in this tree fail canAdopt and are deleted by
  // clearAll, not added again.
  QList<WeldTreeItem*> accepted;
  for (WeldTreeItem* item : items) {
    if (canAdopt(item) && !accepted.contains(item)) accepted.append(item);
  }
  clearAll();
  for (WeldTreeItem* item : accepted) {
    childs_.append(item);
    addItem(item);
    connectRow(item);
  }
}

void WeldTree::clearAll() {
  // Groups go first: a destroyed group lets go of its rows before they are deleted.
  qDeleteAll(std::exchange(groups_, {}));
  for (WeldTreeItem* item : std::exchange(childs_, {})) {
    removeItem(item);
    delete item;
  }
  highlighted_child_ = nullptr;
  // The pool is shared, so anyone holding its pointer sees it emptied as well.
  pt_pool_->clear();
  clearEdges();
  clearGroupEdges();
  // The layout is redone so the start and end rows close up with no children between them.
  layoutItems();
}

void WeldTree::addGroup(WeldItemGroup* group) {
  if (group && !groups_.contains(group)) groups_.append(group);
}

// Unlike releaseFromGroup, the caller names the group here; if the group is left empty and this
// tree lists it, it is deleted.
void WeldTree::removeGroup(WeldTreeItem* item, WeldItemGroup* group) {
  if (!group) return;
  group->removeItem(item);
  if (group->items().isEmpty() && groups_.contains(group)) destroyGroup(group);
}

void WeldTree::releaseFromGroup(WeldTreeItem* item) {
  WeldItemGroup* group = item->group();
  if (!group) return;
  group->releaseItem(item);
  if (group->items().isEmpty() && groups_.contains(group)) destroyGroup(group);
}

void WeldTree::destroyGroup(WeldItemGroup* group) {
  // The group leaves the list before it is deleted, so groups_ never holds a deleted pointer.
  groups_.removeAll(group);
  delete group;
}

WeldTreeItem* WeldTree::at(int row) const { return row >= 0 && row < childs_.size() ? childs_.at(row) : nullptr; }

// With resetOthers every other row goes back to Normal; without it they keep their status.
void WeldTree::setState(int row, WTree::ItemStatus status, bool resetOthers) {
  if (row < 0 || row > childs_.size() || childs_.isEmpty()) return;
  for (int i = 0; i < childs_.size(); ++i) {
    if (i == row) {
      childs_[i]->getStateItem()->setStatus(status);
    } else if (resetOthers) {
      childs_[i]->getStateItem()->setStatus(WTree::Normal);
    }
  }
}

void WeldTree::clearAllState() {
  for (WeldTreeItem* item : childs_) item->getStateItem()->setStatus(WTree::Normal);
}

void WeldTree::clearSelection() {
  for (WeldTreeItem* item : childs_) item->getMainItem()->setHighlighted(false);
  highlighted_child_ = nullptr;
}

// Selects the row that took the removed row's place, or the new last row when the last one was
// removed. Example: removing index 4 of 5 leaves 4 rows and selects index 3.
WeldTreeItem* WeldTree::selectAfterRemove(int removed_row) {
  if (childs_.isEmpty()) {
    clearSelection();
    return nullptr;
  }
  if (removed_row < 0) return nullptr;
  WeldTreeItem* item = childs_.at(std::min(removed_row, childs_.size() - 1));
  // The selection step toggles a selected row off; this step must leave the row selected.
  if (item == highlighted_child_) clearSelection();
  item->setClicked(true);
  return item;
}

void WeldTree::onItemActivated(WeldTreeItem* item) {
  WTree::guarded("WeldTree::onItemActivated", [this, item] { selectionStep(item); });
}

// Clicking the highlighted row toggles the selection off; any other row becomes the only
// highlighted one. The signal carries the new selection, or null when it was cleared.
void WeldTree::selectionStep(WeldTreeItem* item) {
  if (item == highlighted_child_) {
    clearSelection();
  } else {
    for (WeldTreeItem* child : childs_) child->getMainItem()->setHighlighted(child == item);
    highlighted_child_ = item;
  }
  setRubber(nullptr);
  emit sigWeldTreeItemClicked(highlighted_child_);
  logSelection();
}

void WeldTree::logSelection() const {
  WeldTreeItem* selected = highlighted_child_;
  QStringList lines;
  lines << QStringLiteral("--clicked: %1").arg(selected ? selected->getMainItem()->text() : QStringLiteral("NA"));
  if (selected) {
    // Shows the scene row index and the stored line number side by side.
    lines << QStringLiteral("--No: %1:%2").arg(selected->row()).arg(selected->getData()->line_no);
    const WeldItemGroup* group = selected->group();
    lines << QStringLiteral("--group count: %1, [current-group]: %2, finished: %3")
                 .arg(groups_.size())
                 .arg(QLatin1String(yesNo(group)))
                 .arg(group ? QLatin1String(yesNo(group->finished())) : QLatin1String("NA"));
  }
  lines << QStringLiteral("--has skill: %1")
               .arg(selected ? QLatin1String(yesNo(selected->getData()->skill_param_ptr != nullptr))
                             : QLatin1String("NA"));
  qDebug() << kWeldingLog << lines;
}

void WeldTree::internalRefresh() {
  layoutItems();
  updateEdges();
}

void WeldTree::layoutItems() {
  // Edit mode spaces rows 5 apart, other modes 1.
  const qreal gap = mode_ == WTree::eEdit ? 5 : 1;
  qreal y = 0;
  QRectF column;
  const auto place = [&y, &column, gap](WeldTreeItem* item) {
    item->setPos(0, y);
    y += item->boundingRect().height() + gap;
    column |= item->sceneBoundingRect();
  };
  place(start_item_);
  for (int i = 0; i < childs_.size(); ++i) {
    place(childs_[i]);
    childs_[i]->setLineNo(i + 1);
  }
  place(end_item_);
  // The rows hold every edge and bracket; edges of the previous layout must not widen the scene.
  setSceneRect(column);
}

// Rebuilds one edge for each adjacent pair, which makes n+1 edges for n children. It reads the
// main items' anchor points, so it must run after a layout.
void WeldTree::updateEdges() {
  clearEdges();
  QList<WeldTreeItem*> column;
  column << start_item_ << childs_ << end_item_;
  for (int i = 0; i + 1 < column.size(); ++i) {
    auto* edge = new WeldTreeEdge(column[i]->getMainItem()->bottomCenter(), column[i + 1]->getMainItem()->topCenter());
    addItem(edge);
    edges_.append(edge);
  }
}

void WeldTree::clearEdges() {
  for (WeldTreeEdge* edge : std::exchange(edges_, {})) {
    removeItem(edge);
    delete edge;
  }
}

void WeldTree::updateGroupEdges() {
  clearGroupEdges();
  for (const WeldItemGroup* group : groups_) {
    // Only finished groups of two or more rows get a bracket, drawn from the first row's left
    // centre to the last row's.
    if (!group->finished() || group->items().size() < 2) continue;
    auto* bracket = new WeldGroupEdge(group->items().first()->getMainItem()->leftCenter(),
                                      group->items().last()->getMainItem()->leftCenter());
    addItem(bracket);
    edges_group_.append(bracket);
  }
}

void WeldTree::clearGroupEdges() {
  for (WeldGroupEdge* bracket : std::exchange(edges_group_, {})) {
    removeItem(bracket);
    delete bracket;
  }
}
