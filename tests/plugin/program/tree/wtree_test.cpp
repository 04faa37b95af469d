// The scene: layout and numbering, edges, insertion and removal, selection by clicks on the node
// box, status discs, re-selection after a removal, clearing, and its destructor's lines.
#include <QGraphicsView>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "message_log.h"
#include "tree/witem_edge.h"
#include "tree/witem_icon.h"
#include "tree/witem_main.h"
#include "tree/witem_param.h"
#include "tree/witem_row.h"
#include "tree_test_support.h"

using tree_test::fill;
using tree_test::makeRows;

namespace {

constexpr WeldNodeType kLine = WeldNodeType::LineNode;
constexpr WeldNodeType kAir = WeldNodeType::AirMoveNode;

// Clicks reach the rows through a shown view, as an operator's would.
struct EditScene : ::testing::Test {
  // Declared before the view and the spy, which both take its address, so it is built first and
  // destroyed last.
  WeldTree tree{WTree::eEdit};
  QGraphicsView view{&tree};
  // Records every sigWeldTreeItemClicked with its row argument; lastClicked reads the first
  // argument of the latest record, so it may only be called after at least one emission.
  QSignalSpy clicked{&tree, &WeldTree::sigWeldTreeItemClicked};

  // Top-left alignment pins scene (0,0) to the viewport corner, so the points that click computes
  // stay put; the view is shown so mouse events reach the items.
  EditScene() {
    view.resize(600, 800);
    view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view.show();
  }
  // Clicks the centre of the part's scene bounding rect, mapped into viewport coordinates; the
  // button is passed as an int and cast back to Qt::MouseButton.
  void click(QGraphicsItem* part, int button = Qt::LeftButton) {
    const QPoint at = view.mapFromScene(part->sceneBoundingRect().center());
    QTest::mouseClick(view.viewport(), Qt::MouseButton(button), Qt::NoModifier, at);
  }
  WeldTreeItem* lastClicked() const { return clicked.last().at(0).value<WeldTreeItem*>(); }
  // Counts the rows whose node box is lit, so a test can check that a selection change leaves at
  // most one row lit.
  int highlightedRows() const {
    int n = 0;
    for (WeldTreeItem* row : tree.getAllWeldTreeItem()) n += row->getMainItem()->isHighlighted() ? 1 : 0;
    return n;
  }
};

}  // namespace

// A new edit scene holds only the start row at y 0 and the end row one 65-pixel step below it. The
// start row reports row -1 because it is not one of the counted rows. Edges exist only after
// internalRefresh: a single edge at x 106 runs from 50 below the start row's top to 10 below the
// end row's top (75 = 65 + 10), drawn beneath the rows at z -1.
TEST_F(EditScene, NewSceneHoldsStartAndEndRows) {
  EXPECT_EQ(tree.startItem()->pos(), QPointF(0, 0));
  EXPECT_EQ(tree.endItem()->pos(), QPointF(0, 65));
  EXPECT_TRUE(tree.edges().isEmpty());
  EXPECT_EQ(tree.getHighlightedItem(), nullptr);
  EXPECT_EQ(tree.count(), 0);
  EXPECT_EQ(tree.startItem()->row(), -1);

  tree.internalRefresh();
  ASSERT_EQ(tree.edges().size(), 1);
  EXPECT_EQ(tree.edges()[0]->from(), QPointF(106, 50));
  EXPECT_EQ(tree.edges()[0]->to(), QPointF(106, 75));
  EXPECT_EQ(tree.edges()[0]->zValue(), -1);
}

// View-only rows are 61 apart instead of 65: start at 0, rows at 61 and 122, end at 183 = 3 × 61,
// and three edges join the four rows.
TEST(ViewOnlyScene, RowsAreOneApart) {
  WeldTree tree(WTree::eOnlyView);
  const auto rows = fill(tree, {kLine, kLine});
  EXPECT_EQ(tree.startItem()->y(), 0);
  EXPECT_EQ(rows[0]->y(), 61);
  EXPECT_EQ(rows[1]->y(), 122);
  EXPECT_EQ(tree.endItem()->y(), 183);
  EXPECT_EQ(tree.edges().size(), 3);
}

// Row i gets index i, line_no i + 1, number label i + 1 and y = 65 × (i + 1), because the start
// row takes y 0. Start and end rows show 0. With three rows the end sits at 260, and the scene is
// 500 wide and 260 + 60 = 320 high.
TEST_F(EditScene, LayoutNumbersTheRows) {
  const auto rows = fill(tree, {kAir, kLine, kLine});
  for (int i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]->row(), i);
    EXPECT_EQ(rows[i]->getData()->line_no, std::size_t(i + 1));
    EXPECT_EQ(rows[i]->getRowNumberItem()->number(), i + 1);
    EXPECT_EQ(rows[i]->y(), 65 * (i + 1));
  }
  EXPECT_EQ(tree.startItem()->getRowNumberItem()->number(), 0);
  EXPECT_EQ(tree.endItem()->getRowNumberItem()->number(), 0);
  EXPECT_EQ(tree.endItem()->y(), 65 * 4);
  EXPECT_EQ(tree.sceneRect(), QRectF(0, 0, 500, 65 * 4 + 60));
  // n rows, n + 1 vertical edges through the node boxes.
  ASSERT_EQ(tree.edges().size(), 4);
  for (const auto* edge : tree.edges()) EXPECT_EQ(edge->from().x(), 106);
}

// insertNode with -1 appends at index 2 after two rows, lights the row and emits the click signal
// once with it. Index 0 puts a row first. An index past the end (99) appends. One lit row after
// the second insertion shows that the earlier highlight was dropped.
TEST_F(EditScene, InsertionAppendsSelectsAndEmits) {
  fill(tree, {kLine, kLine});
  auto* row = new WeldTreeItem(kAir, &tree);
  tree.insertNode(row, -1);
  EXPECT_EQ(tree.at(2), row);
  EXPECT_EQ(tree.getHighlightedItem(), row);
  EXPECT_TRUE(row->getMainItem()->isHighlighted());
  ASSERT_EQ(clicked.count(), 1);
  EXPECT_EQ(lastClicked(), row);

  auto* first = new WeldTreeItem(kAir, &tree);
  tree.insertNode(first, 0);
  EXPECT_EQ(tree.at(0), first);
  EXPECT_EQ(highlightedRows(), 1);
  auto* last = new WeldTreeItem(kAir, &tree);
  tree.insertNode(last, 99);
  EXPECT_EQ(tree.at(tree.count() - 1), last);
}

// In view-only mode insertion neither lights the row nor emits anything.
TEST(ViewOnlyScene, InsertionAppendsWithoutSelection) {
  WeldTree tree(WTree::eOnlyView);
  QSignalSpy clicked(&tree, &WeldTree::sigWeldTreeItemClicked);
  auto* row = new WeldTreeItem(kLine, &tree);
  tree.insertNode(row, -1);
  EXPECT_EQ(tree.at(0), row);
  EXPECT_EQ(tree.getHighlightedItem(), nullptr);
  EXPECT_EQ(clicked.count(), 0);
  row->setClicked(true);  // not connected in view-only mode
  EXPECT_EQ(clicked.count(), 0);
}

TEST_F(EditScene, ClicksOnTheNodeBoxSelectAndDeselect) {
  const auto rows = fill(tree, {kAir, kLine, kLine});
  // Created before the clicks, so the debug lines they write can be searched.
  frame_test::MessageLog log;

  click(rows[1]->getMainItem());
  ASSERT_EQ(clicked.count(), 1);
  EXPECT_EQ(lastClicked(), rows[1]);
  EXPECT_EQ(tree.getHighlightedItem(), rows[1]);
  EXPECT_TRUE(rows[1]->getMainItem()->isHighlighted());
  const auto lines = log.matching(QtDebugMsg, "--clicked:");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].contains(R"(("--clicked: Line", "--No: 1:2", )"
                                R"("--group count: 0, [current-group]: no, finished: NA", "--has skill: no"))"))
      << lines[0].toStdString();

  click(rows[2]->getMainItem(), Qt::RightButton);  // any button
  EXPECT_EQ(lastClicked(), rows[2]);
  // Selecting another row moves the highlight rather than adding one.
  EXPECT_EQ(highlightedRows(), 1);

  click(rows[2]->getMainItem());  // the selected row again
  // A second click on the selected row deselects it: the signal carries nullptr and the log
  // reports NA.
  EXPECT_EQ(lastClicked(), nullptr);
  EXPECT_EQ(tree.getHighlightedItem(), nullptr);
  EXPECT_EQ(highlightedRows(), 0);
  EXPECT_TRUE(log.contains(QtDebugMsg, R"(("--clicked: NA", "--has skill: NA"))"));
}

// Presses on the status disc, the row number, the parameter item, and the node boxes of the start
// and end rows emit nothing and select nothing.
TEST_F(EditScene, PressesBesideTheNodeBoxSelectNothing) {
  const auto rows = fill(tree, {kLine});
  rows[0]->getStateItem()->setStatus(WTree::Running);
  for (QGraphicsItem* part : {static_cast<QGraphicsItem*>(rows[0]->getStateItem()),
                              static_cast<QGraphicsItem*>(rows[0]->getRowNumberItem()),
                              static_cast<QGraphicsItem*>(rows[0]->getParamItem())})
    click(part);
  click(tree.startItem()->getMainItem());
  click(tree.endItem()->getMainItem());
  EXPECT_EQ(clicked.count(), 0);
  EXPECT_EQ(tree.getHighlightedItem(), nullptr);
}

TEST_F(EditScene, OutOfRangeRowsChangeNothing) {
  fill(tree, {kLine, kLine});
  // Index count and index -1 are outside the rows, so neither removal changes anything.
  tree.removeNode(tree.count(), true);
  tree.removeNode(-1, true);
  EXPECT_EQ(tree.count(), 2);
  tree.removeNode(1, true);
  tree.internalRefresh();
  // After the refresh, start, one row and end give an end at y 130, so 130 + 60 = 190.
  EXPECT_EQ(tree.sceneRect(), QRectF(0, 0, 500, 2 * 65 + 60)) << "no room kept for the removed row";
  fill(tree, {kLine, kLine});
  // at() returns nullptr past the last row and below zero.
  EXPECT_EQ(tree.at(2), nullptr);
  EXPECT_EQ(tree.at(-1), nullptr);
}

TEST_F(EditScene, RemovingTheSelectedRowClearsTheSelectionQuietly) {
  const auto rows = fill(tree, {kLine, kLine});
  rows[0]->setClicked(true);
  // Drops the emission from setClicked, so later counts measure only what the removals emit.
  clicked.clear();
  QPointer<WeldTreeItem> kept(rows[1]);
  // With false the row is taken out but stays alive, which is why the test deletes it itself at
  // the end. Removing another row keeps rows[0] selected.
  tree.removeNode(1, false);
  ASSERT_FALSE(kept.isNull());
  EXPECT_FALSE(kept->isActive());
  EXPECT_EQ(kept->scene(), nullptr);
  EXPECT_EQ(tree.getHighlightedItem(), rows[0]);
  tree.removeNode(0, true);
  // Removing the selected row clears the selection without emitting the click signal.
  EXPECT_EQ(tree.getHighlightedItem(), nullptr);
  EXPECT_EQ(clicked.count(), 0);
  kept->setClicked(true);  // a row taken out no longer selects
  EXPECT_EQ(clicked.count(), 0);
  delete kept.data();
}

// setState with true first resets every disc, then sets the one at the index; with false the
// others keep their status. Running reads back as 1 and Indicate as 3.
TEST_F(EditScene, StatusDiscsFollowSetState) {
  const auto rows = fill(tree, {kLine, kLine, kLine, kLine});
  const auto statuses = [&] {
    QList<int> out;
    for (auto* row : rows) out << row->getStateItem()->getStatus();
    return out;
  };
  tree.setState(0, WTree::Error, false);
  tree.setState(2, WTree::Running, true);
  EXPECT_EQ(statuses(), (QList<int>{0, 0, 1, 0}));
  tree.setState(1, WTree::Indicate, false);
  EXPECT_EQ(statuses(), (QList<int>{0, 3, 1, 0}));
  // Indices 5 and -1 leave every disc as it was.
  tree.setState(5, WTree::Error, true);
  tree.setState(-1, WTree::Error, true);
  EXPECT_EQ(statuses(), (QList<int>{0, 3, 1, 0}));
  tree.setState(4, WTree::Error, true);  // matches no row: only resets
  EXPECT_EQ(statuses(), (QList<int>{0, 0, 0, 0}));
  tree.setState(3, WTree::Running, false);
  // clearAllState returns every disc to Normal, the start row's included.
  tree.clearAllState();
  EXPECT_EQ(statuses(), (QList<int>{0, 0, 0, 0}));
  EXPECT_EQ(tree.startItem()->getStateItem()->getStatus(), WTree::Normal);
}

TEST_F(EditScene, SelectAfterRemovePicksTheRowInThePlace) {
  fill(tree, {kLine, kLine, kLine});
  tree.removeNode(2, true);
  // Index 2 is past the two remaining rows, so the row now last, at(1), is picked, lit and
  // emitted.
  WeldTreeItem* picked = tree.selectAfterRemove(2);
  ASSERT_EQ(picked, tree.at(1));
  EXPECT_EQ(tree.getHighlightedItem(), picked);
  EXPECT_EQ(lastClicked(), picked);

  // The row in the place was already selected: it stays selected.
  tree.removeNode(0, true);
  // Index 0 now holds the row picked before, which stays the one selected.
  EXPECT_EQ(tree.selectAfterRemove(0), picked);
  EXPECT_EQ(tree.getHighlightedItem(), picked);
  EXPECT_TRUE(picked->getMainItem()->isHighlighted());

  EXPECT_EQ(tree.selectAfterRemove(-1), nullptr);
  tree.removeNode(0, true);
  // With no rows left, and for a negative index, nothing is picked and the selection is empty.
  EXPECT_EQ(tree.selectAfterRemove(0), nullptr);
  EXPECT_EQ(tree.getHighlightedItem(), nullptr);
}

TEST_F(EditScene, RowsAlreadyInTheSceneAreNotAddedTwice) {
  const auto rows = fill(tree, {kLine, kAir});
  // A row already in the scene, the start row and nullptr are each refused, so the count stays 2.
  tree.insertNode(rows[0], -1);
  tree.insertNode(tree.startItem(), 0);
  tree.insertNode(nullptr, 0);
  EXPECT_EQ(tree.count(), 2);

  // The rows given to addNodes may be the scene's own: they would be deleted by the clearing.
  auto fresh = makeRows(tree, {kLine, kLine});
  tree.addNodes(QList<WeldTreeItem*>{rows[0], fresh[0], fresh[0], nullptr, fresh[1]});
  EXPECT_EQ(tree.getAllWeldTreeItem(), (QList<WeldTreeItem*>{fresh[0], fresh[1]}));
  EXPECT_EQ(tree.getHighlightedItem(), nullptr);
  tree.internalRefresh();
  EXPECT_EQ(fresh[1]->getData()->line_no, 2u);
}

// clearAll empties the rows, the selection, the edges and the point pool. Only items under the
// start and end rows remain, and the end row moves back to y 65.
TEST_F(EditScene, ClearAllKeepsStartAndEnd) {
  const auto rows = fill(tree, {kLine, kLine});
  rows[0]->setClicked(true);
  RoadPointSimple point;
  point.uuid = "p-1";
  tree.getPointPool()->addPoint(point);
  tree.clearAll();
  EXPECT_EQ(tree.count(), 0);
  EXPECT_EQ(tree.getHighlightedItem(), nullptr);
  EXPECT_TRUE(tree.edges().isEmpty());
  EXPECT_TRUE(tree.getPointPool()->getPool().empty());
  for (QGraphicsItem* item : tree.items()) {
    EXPECT_TRUE(item->topLevelItem() == tree.startItem() || item->topLevelItem() == tree.endItem());
  }
  EXPECT_EQ(tree.endItem()->y(), 65);
}

// The destructor writes one line before and one after tearing down. With three rows filled, the
// first line reports 5 children and no groups, and the second reports none of either.
TEST(SceneLifetime, DestructorWritesItsTwoLines) {
  frame_test::MessageLog log;
  {
    WeldTree tree(WTree::eEdit);
    fill(tree, {kLine, kLine, kLine});
  }
  const auto before = log.matching(QtDebugMsg, "before ~: child size: ");
  ASSERT_EQ(before.size(), 1u);
  EXPECT_TRUE(before[0].startsWith("[Welding]->virtual WeldTree::~WeldTree()")) << before[0].toStdString();
  EXPECT_TRUE(before[0].contains("before ~: child size:  5")) << before[0].toStdString();
  EXPECT_TRUE(before[0].contains("before ~: group size:  0"));
  const auto after = log.matching(QtDebugMsg, "after ~: child size: ");
  ASSERT_EQ(after.size(), 1u);
  EXPECT_TRUE(after[0].contains("after ~: child size:  0 after ~: group size:  0")) << after[0].toStdString();
}

// An exception thrown by a slot of the click signal does not leave insertNode or the node box's
// sigClicked; it is written as a warning that carries its message.
TEST(SceneLifetime, ExceptionsStayInsideTheClick) {
  WeldTree tree(WTree::eEdit);
  auto* row = makeRows(tree, {kLine})[0];
  QObject::connect(&tree, &WeldTree::sigWeldTreeItemClicked, [](WeldTreeItem*) { throw std::runtime_error("boom"); });
  frame_test::MessageLog log;
  EXPECT_NO_THROW(tree.insertNode(row, -1));
  EXPECT_NO_THROW(emit row->getMainItem()->sigClicked());
  EXPECT_TRUE(log.contains(QtWarningMsg, "boom"));
}
