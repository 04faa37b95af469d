/*
 * Groups of tree rows, chiefly the arc group: up to three arc rows tagged arc-start, arc-via and
 * arc-end in tree order. Adding a row sets its tag and its group link, then re-sorts the group.
 * removeItem also has the tree delete the row, while releaseItem only detaches it. Order, bounds
 * and position all come from the rows' current tree indexes; a group without a tree keeps its rows
 * in insertion order.
 */
#include "tree/wnode_group.h"

#include <QCoreApplication>
#include <QUuid>

#include <algorithm>

#include "tree/wnode_item.h"
#include "tree/wtree.h"

namespace {

const QString kArcStart = QStringLiteral("arc-start");
const QString kArcVia = QStringLiteral("arc-via");
const QString kArcEnd = QStringLiteral("arc-end");

// Gives −1 without a tree, and for rows the tree does not hold.
int treeRow(const WeldTree* tree, WeldTreeItem* item) { return tree ? tree->rowOf(item) : -1; }

}  // namespace

WeldItemGroup::WeldItemGroup(GroupType type, WeldTree* tree)
    : type_(type), tree_(tree), id_(QUuid::createUuid().toString()) {}

// Only rows still pointing at this group are unlinked, so a row that has moved to another group
// keeps its new link.
WeldItemGroup::~WeldItemGroup() {
  for (WeldTreeItem* item : items_) {
    if (item->group() == this) item->setGroup(nullptr);
  }
}

// The base group has no bounds and always counts as finished.
bool WeldItemGroup::inBound(int) const { return false; }

bool WeldItemGroup::finished() const { return true; }

void WeldItemGroup::releaseItem(WeldTreeItem* item) {
  // A removeAll of 0 means the row was not a member, and nothing changes.
  if (!items_.removeAll(item)) return;
  if (item->group() == this) item->setGroup(nullptr);
}

ArcWeldGroup::ArcWeldGroup(WeldTree* tree) : WeldItemGroup(Arc, tree) {
  map_sort_.insert(kArcStart, 0);
  map_sort_.insert(kArcVia, 1);
  map_sort_.insert(kArcEnd, 2);
}

// Orders the rows by tree index, then re-tags them by count: one row is start; two are start and
// via; three are start, via and end. Example: rows at 5 and 2 become [2: arc-start, 5: arc-via].
// An empty list, or one of more than three rows, keeps its tags.
void ArcWeldGroup::sortSelf() {
  std::stable_sort(items_.begin(), items_.end(),
                   [this](WeldTreeItem* a, WeldTreeItem* b) { return treeRow(tree_, a) < treeRow(tree_, b); });
  static const QStringList kTags[] = {{kArcStart}, {kArcStart, kArcVia}, {kArcStart, kArcVia, kArcEnd}};
  if (items_.isEmpty() || items_.size() > 3) return;
  const QStringList& tags = kTags[items_.size() - 1];
  for (int i = 0; i < items_.size(); ++i) items_[i]->setTag(tags[i]);
}

void ArcWeldGroup::addItem(WeldTreeItem* item) {
  // Takes only arc rows, and nothing once the group is finished.
  if (!item || item->nodeType() != WeldNodeType::ArcNode || finished()) return;
  // A row belongs to one group at a time, and to this one once.
  if (item->group() || items_.contains(item) || items_.size() >= 3) return;
  static const QString kNextTag[] = {kArcStart, kArcVia, kArcEnd};
  // The tag by arrival is provisional; sortSelf re-tags by tree position right after.
  item->setTag(kNextTag[items_.size()]);
  items_.append(item);
  item->setGroup(this);
  sortSelf();
}

void ArcWeldGroup::removeItem(WeldTreeItem* item) {
  if (!items_.contains(item)) return;
  // The row leaves the group before the tree removes and deletes it, so by the time removeNode
  // runs it no longer names this group.
  item->setGroup(nullptr);
  items_.removeAll(item);
  if (tree_) tree_->removeNode(tree_->rowOf(item), true);
  sortSelf();
}

void ArcWeldGroup::releaseItem(WeldTreeItem* item) {
  WeldItemGroup::releaseItem(item);
  sortSelf();
}

QString ArcWeldGroup::label() const { return QCoreApplication::translate("QObject", "ArcGroup"); }

// Finished means exactly three rows, each carrying one of the three arc tags.
bool ArcWeldGroup::finished() const {
  if (items_.size() != 3) return false;
  return std::all_of(items_.begin(), items_.end(),
                     [this](WeldTreeItem* item) { return map_sort_.contains(item->tag()); });
}

// The span runs from the members' lowest to highest tree row, inclusive, and needs at least two
// rows. Example: members at rows 3, 4 and 7 cover rows 3 to 7, non-members at 5 and 6 included.
bool ArcWeldGroup::inBound(int row) const {
  if (items_.size() < 2) return false;
  int first = treeRow(tree_, items_.front());
  int last = first;
  for (WeldTreeItem* item : items_) {
    first = std::min(first, treeRow(tree_, item));
    last = std::max(last, treeRow(tree_, item));
  }
  return first <= row && row <= last;
}

// Sorts first so that front and back are the earliest and latest rows. An unfinished group reports
// UnFinish for every row. Any row that is neither first nor last counts as Middle.
WeldItemGroup::Postion ArcWeldGroup::postion(WeldTreeItem* item) {
  sortSelf();
  if (!item) return UnExist;
  if (!finished()) return UnFinish;
  if (item == items_.front()) return Frist;
  if (item == items_.back()) return End;
  return Middle;
}
