// Arc groups: tags by tree order whatever the order of addition, completeness, span, removal
// through the tree, brackets, and the scene's ownership of its groups.
#include <QPointer>
#include <QStringList>
#include <gtest/gtest.h>

#include <vector>

#include "tree/witem_edge.h"
#include "tree/wnode_group.h"
#include "tree_test_support.h"

using tree_test::fill;

namespace {

// Short names for the two kinds the group tables use.
constexpr WeldNodeType kArc = WeldNodeType::ArcNode;
constexpr WeldNodeType kLineNode = WeldNodeType::LineNode;

// Tags in the order of the given list, which the tests choose to be tree order or group order.
QStringList tagsOf(const QList<WeldTreeItem*>& rows) {
  QStringList tags;
  for (auto* row : rows) tags << row->tag();
  return tags;
}

// Counts destroyed groups, to see who owns them.
struct CountedGroup : ArcWeldGroup {
  // Shared by every group and reset in SetUp, so each test counts only its own destructions.
  static int destroyed;
  using ArcWeldGroup::ArcWeldGroup;
  ~CountedGroup() override { ++destroyed; }
};
int CountedGroup::destroyed = 0;

// An edit-mode tree per test. The fixture's helpers register groups with it, so the tree ends up
// destroying them.
struct GroupScene : ::testing::Test {
  WeldTree tree{WTree::eEdit};
  // Without this reset, counts from earlier tests would leak into later expectations.
  void SetUp() override { CountedGroup::destroyed = 0; }
  // A registered group holding the given rows of a tree of five arcs.
  CountedGroup* groupOf(const QList<WeldTreeItem*>& rows, std::initializer_list<int> members) {
    // Heap-allocated and registered with the tree, which destroys it once it is forgotten (see
    // TheSceneDestroysTheGroupsItForgets).
    auto* group = new CountedGroup(&tree);
    tree.addGroup(group);
    for (int i : members) group->addItem(rows[i]);
    return group;
  }
};

}  // namespace

// Each case starts from a cleared tree and a fresh unregistered group. Tags follow tree order
// whatever order the rows are added in. A group takes at most three arcs, passes over a non-arc
// row, and takes a duplicate only once.
TEST_F(GroupScene, AdditionTable) {
  const struct {
    const char* name;
    std::initializer_list<WeldNodeType> rows;
    std::vector<int> added;
    QStringList tags;  // of every row, in tree order
    int size;
    bool finished;
  } cases[] = {
      {"three arcs in order", {kArc, kArc, kArc}, {0, 1, 2}, {"arc-start", "arc-via", "arc-end"}, 3, true},
      {"one arc", {kArc, kArc}, {1}, {"", "arc-start"}, 1, false},
      {"two arcs", {kArc, kArc, kArc}, {0, 2}, {"arc-start", "", "arc-via"}, 2, false},
      {"a fourth arc", {kArc, kArc, kArc, kArc}, {0, 1, 2, 3}, {"arc-start", "arc-via", "arc-end", ""}, 3, true},
      {"a line row", {kArc, kLineNode, kArc}, {0, 1, 2}, {"arc-start", "", "arc-via"}, 2, false},
      {"out of order", {kArc, kArc, kArc}, {2, 0, 1}, {"arc-start", "arc-via", "arc-end"}, 3, true},
      {"lowest first", {kArc, kArc, kArc}, {2, 1, 0}, {"arc-start", "arc-via", "arc-end"}, 3, true},
      {"the same row twice", {kArc, kArc}, {0, 0, 1}, {"arc-start", "arc-via"}, 2, false},
      {"nothing", {kArc}, {}, {""}, 0, false},
  };
  for (const auto& c : cases) {
    // Clears the previous case's rows, so the indexes in each case count from the new rows.
    tree.clearAll();
    const auto rows = fill(tree, c.rows);
    // A stack group, never given to addGroup. It lets go of its rows when the iteration ends,
    // before the next clearAll.
    ArcWeldGroup group(&tree);
    for (int i : c.added) group.addItem(rows[i]);
    EXPECT_EQ(tagsOf(rows), c.tags) << c.name;
    EXPECT_EQ(group.items().size(), c.size) << c.name;
    EXPECT_EQ(group.finished(), c.finished) << c.name;
    // A row's group pointer and the group's membership must agree for every row, members or not.
    for (auto* row : rows) EXPECT_EQ(row->group() == &group, group.contains(row)) << c.name;
    // Members are kept sorted by their row in the tree.
    for (int i = 1; i < group.items().size(); ++i) EXPECT_LT(group.items()[i - 1]->row(), group.items()[i]->row());
  }
  ArcWeldGroup empty(&tree);
  // A null row leaves the group empty and unfinished.
  empty.addItem(nullptr);
  EXPECT_FALSE(empty.finished());
  EXPECT_EQ(empty.type(), WeldItemGroup::Arc);
  EXPECT_EQ(empty.label(), "ArcGroup");
  // Each group gets its own id; two groups built on the same tree never share one.
  EXPECT_TRUE(empty.groupId().startsWith('{'));
  EXPECT_NE(empty.groupId(), ArcWeldGroup(&tree).groupId());
}

// Removing a member through the group deletes the row itself: the QPointer goes null and the tree
// drops from 4 rows to 3. The two members left are retagged arc-start and arc-via.
TEST_F(GroupScene, RemovingTheMiddleDeletesItThroughTheTree) {
  const auto rows = fill(tree, {kLineNode, kArc, kArc, kArc});
  auto* group = groupOf(rows, {1, 2, 3});
  QPointer<WeldTreeItem> middle(rows[2]);
  // rows[2] is dangling after this call; only the QPointer may still be read.
  group->removeItem(rows[2]);
  EXPECT_TRUE(middle.isNull());
  EXPECT_EQ(tree.count(), 3);
  EXPECT_EQ(tagsOf(group->items()), (QStringList{"arc-start", "arc-via"}));
  EXPECT_FALSE(group->finished());
  // rows[0] is the leading LineNode and not a member, so nothing is removed.
  group->removeItem(rows[0]);  // not a member
  EXPECT_EQ(tree.count(), 3);
}

// inBound is false everywhere for a single member. For three members it covers their rows
// inclusively. postion reports each row's place, or UnFinish while the group has fewer than three
// members.
TEST_F(GroupScene, SpanAndPlaces) {
  const auto rows = fill(tree, {kLineNode, kLineNode, kArc, kArc, kArc, kLineNode});
  auto* single = groupOf(rows, {2});
  // Includes -1 and indexes past the last row to cover out-of-range input.
  for (int i = -1; i <= 6; ++i) EXPECT_FALSE(single->inBound(i)) << i;
  tree.removeGroup(rows[2], single);

  // A second set of six rows for the second group; only rows2 is used from here on.
  const auto rows2 = fill(tree, {kLineNode, kLineNode, kArc, kArc, kArc, kLineNode});
  auto* group = groupOf(rows2, {2, 3});
  // With two members, even the first one reads UnFinish.
  EXPECT_EQ(group->postion(rows2[2]), WeldItemGroup::UnFinish);
  group->addItem(rows2[4]);
  for (int i = 0; i <= 5; ++i) EXPECT_EQ(group->inBound(i), i >= 2 && i <= 4) << i;
  // A null row reads UnExist rather than UnFinish.
  EXPECT_EQ(group->postion(nullptr), WeldItemGroup::UnExist);
  EXPECT_EQ(group->postion(rows2[2]), WeldItemGroup::Frist);
  EXPECT_EQ(group->postion(rows2[3]), WeldItemGroup::Middle);
  EXPECT_EQ(group->postion(rows2[4]), WeldItemGroup::End);
  // containGroup checks registration with that tree: a new tree never holds the group.
  EXPECT_FALSE(WeldTree(WTree::eEdit).containGroup(group));
  EXPECT_TRUE(tree.containGroup(group));
}

// No bracket is drawn for two members; one bracket appears once the third arc joins.
TEST_F(GroupScene, BracketOnlyForAFinishedGroupOfThree) {
  const auto rows = fill(tree, {kArc, kArc, kArc});
  auto* group = groupOf(rows, {0, 1});
  tree.updateGroupEdges();
  EXPECT_TRUE(tree.groupEdges().isEmpty());
  group->addItem(rows[2]);
  tree.updateGroupEdges();
  ASSERT_EQ(tree.groupEdges().size(), 1);
  const WeldGroupEdge* bracket = tree.groupEdges()[0];
  // The bracket runs at x 48, the main box's left edge, between the centres of the first and third
  // arc rows. The centres sit 65 apart: y 95 and 225.
  EXPECT_EQ(bracket->from(), QPointF(48, 65 + 30));
  EXPECT_EQ(bracket->to(), QPointF(48, 3 * 65 + 30));
  EXPECT_LT(bracket->boundingRect().left(), 48) << "bulges left";
  EXPECT_EQ(bracket->pen().color(), QColor(Qt::darkBlue));
  // Rebuilding replaces the old brackets, so the count stays 1.
  tree.updateGroupEdges();
  EXPECT_EQ(tree.groupEdges().size(), 1) << "rebuilt, not added";
}

// removeGroup takes the row out of both the group and the tree. The group is destroyed only when
// its last member leaves, and a null group leaves the rows alone.
TEST_F(GroupScene, TheSceneDestroysTheGroupsItForgets) {
  auto rows = fill(tree, {kArc, kArc, kArc, kArc});
  auto* group = groupOf(rows, {0, 1});
  // A second registration of the same group is not added again.
  tree.addGroup(group);
  EXPECT_EQ(tree.groups().size(), 1);
  tree.removeGroup(rows[0], group);
  EXPECT_EQ(CountedGroup::destroyed, 0);
  // The tree count falls from 4 to 2: one row per removeGroup call.
  tree.removeGroup(rows[1], group);  // the last member
  EXPECT_EQ(CountedGroup::destroyed, 1);
  EXPECT_TRUE(tree.groups().isEmpty());
  EXPECT_EQ(tree.count(), 2);
  // With no group given, no row leaves the tree.
  tree.removeGroup(tree.at(0), nullptr);
  EXPECT_EQ(tree.count(), 2);

  rows = fill(tree, {kArc, kArc, kArc});
  groupOf(rows, {0, 1, 2});
  // An empty group registered alongside a full one; clearAll destroys both, bringing the count
  // from 1 to 3.
  groupOf(rows, {});
  // clearAll destroys every registered group along with the rows.
  tree.clearAll();
  EXPECT_EQ(CountedGroup::destroyed, 3);
  EXPECT_TRUE(tree.groups().isEmpty());

  {
    // A group registered twice is still destroyed once when its tree goes out of scope, taking the
    // count to 4.
    WeldTree other(WTree::eEdit);
    auto* kept = new CountedGroup(&other);
    other.addGroup(kept);
    other.addGroup(kept);
    EXPECT_EQ(other.groups().size(), 1);
  }
  EXPECT_EQ(CountedGroup::destroyed, 4);
}

// Removing a row straight from the tree also takes it out of its group and retags the rest. The
// group is destroyed when its last row leaves.
TEST_F(GroupScene, ARowLeavingTheSceneLeavesItsGroup) {
  const auto rows = fill(tree, {kArc, kArc, kArc});
  auto* group = groupOf(rows, {0, 1, 2});
  // The second argument true lets the tree delete the row.
  tree.removeNode(1, true);  // not through the group
  ASSERT_EQ(group->items().size(), 2);
  EXPECT_EQ(tagsOf(group->items()), (QStringList{"arc-start", "arc-via"}));
  group->sortSelf();
  EXPECT_EQ(group->postion(rows[0]), WeldItemGroup::UnFinish);

  // With false, the row leaves the tree and its group but is not deleted; the test deletes it
  // itself below.
  tree.removeNode(0, false);
  EXPECT_EQ(rows[0]->group(), nullptr);
  EXPECT_EQ(group->items(), QList<WeldTreeItem*>{rows[2]});
  delete rows[0];
  // Row 0 is now rows[2], the group's only member.
  tree.removeNode(0, true);  // the last member: the group is forgotten and destroyed
  EXPECT_EQ(CountedGroup::destroyed, 1);
  EXPECT_TRUE(tree.groups().isEmpty());

  // Clearing a tree of grouped rows.
  const auto again = fill(tree, {kArc, kArc, kArc});
  groupOf(again, {0, 1, 2});
  tree.clearAll();
  EXPECT_EQ(CountedGroup::destroyed, 2);
}

// A stack group resets its rows' group pointers when it goes out of scope.
TEST_F(GroupScene, AGroupLetsGoOfItsRowsWhenDestroyed) {
  const auto rows = fill(tree, {kArc, kArc});
  {
    ArcWeldGroup group(&tree);
    group.addItem(rows[0]);
    group.addItem(rows[1]);
  }
  // Without this reset, the rows would point at a destroyed group.
  EXPECT_EQ(rows[0]->group(), nullptr);
  EXPECT_EQ(rows[1]->group(), nullptr);
}
