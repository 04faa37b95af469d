// The view: its set-up, line-numbered status and scrolling, the wheel swallowed, the hand drag,
// clicks re-emitted in edit mode only, and the engine's life bound to the view.
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "message_log.h"
#include "tree/witem_icon.h"
#include "tree/witem_main.h"
#include "tree/wtree_context.h"
#include "tree/wtree_engine.h"
#include "tree/wtree_view.h"
#include "tree_test_support.h"

namespace {

// The page side as a test keeps it: no weld model, no host.
class TestContext : public WeldTreeContext {
 public:
  // Returns no weld model and no API provider, so the view is built against a context that
  // engine->context() can be compared with.
  std::shared_ptr<WeldModel> getWeldModel() const override { return nullptr; }
  telm::pendio::ViewApiProviderPtr getViewApiPtr() const override { return nullptr; }
};

// The view's parent page; it counts the wheel events that reach it and accepts them.
class WheelCounter : public QWidget {
 public:
  int wheels = 0;

 protected:
  void wheelEvent(QWheelEvent* event) override {
    ++wheels;
    event->accept();
  }
};

// The view is a child of page, so the page deletes whichever view is left. Tests that make several
// views delete each one before making the next.
struct ShownView : ::testing::Test {
  TestContext context;
  WheelCounter page;
  WeldTreeView* view = nullptr;
  QList<WeldTreeItem*> rows;

  // Rows take the engine as parent and are added in one addNodes call. The refresh lays them out,
  // and processEvents lets the shown widgets settle so the scroll-bar ranges are current.
  void make(WTree::EditMode mode, int rowCount) {
    view = new WeldTreeView(mode, &context, &page);
    view->resize(600, 300);
    page.resize(600, 300);
    page.show();
    for (int i = 0; i < rowCount; ++i) rows << new WeldTreeItem(WeldNodeType::LineNode, view->getWeldTreeEngine());
    view->getWeldTreeEngine()->addNodes(rows);
    view->getWeldTreeEngine()->internalRefresh();
    QApplication::processEvents();
  }
  int scrolled() const { return view->verticalScrollBar()->value(); }
  // Sends a synthetic event straight to the viewport. Moves carry no trigger button, while presses
  // and releases carry the left one; buttons gives the held state.
  void sendMouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &event);
  }
};

}  // namespace

// Expects the view's object name, antialiasing, top-left alignment and hand drag, and an engine
// that is the view's scene and points back to the view and the context.
TEST_F(ShownView, SetUp) {
  make(WTree::eEdit, 0);
  EXPECT_EQ(view->objectName(), "wtree_view");
  EXPECT_TRUE(view->renderHints() & QPainter::Antialiasing);
  EXPECT_EQ(view->alignment(), Qt::AlignLeft | Qt::AlignTop);
  EXPECT_EQ(view->dragMode(), QGraphicsView::ScrollHandDrag);
  WeldTreeEngine* engine = view->getWeldTreeEngine();
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(view->scene(), engine);
  EXPECT_EQ(engine->getMode(), WTree::eEdit);
  EXPECT_EQ(engine->view(), view);
  EXPECT_EQ(engine->context(), &context);
  EXPECT_TRUE(engine->projectName().isEmpty());
  EXPECT_EQ(view->count(), 0);
}

TEST_F(ShownView, StatusByLineNumber) {
  make(WTree::eEdit, 3);
  rows[2]->getStateItem()->setStatus(WTree::Error);
  view->setState(1, WTree::Running, true);
  EXPECT_EQ(rows[0]->getStateItem()->getStatus(), WTree::Running);
  EXPECT_EQ(rows[2]->getStateItem()->getStatus(), WTree::Normal);
  view->setState(0, WTree::Error, true);
  EXPECT_EQ(rows[0]->getStateItem()->getStatus(), WTree::Running);
  view->clearAllState();
  EXPECT_EQ(rows[0]->getStateItem()->getStatus(), WTree::Normal);
}

TEST_F(ShownView, GoToItemByLineNumber) {
  make(WTree::eEdit, 10);
  ASSERT_GT(view->verticalScrollBar()->maximum(), 0);
  for (int line : {0, -1, view->count() + 1}) {
    view->goToItem(line);
    EXPECT_EQ(scrolled(), 0) << line;
  }
  view->goToItem(static_cast<WeldTreeItem*>(nullptr));
  EXPECT_EQ(scrolled(), 0);
  view->goToItem(view->count());
  EXPECT_GT(scrolled(), 0);
  const auto inSight = [&](WeldTreeItem* row) {
    return view->viewport()->rect().contains(view->mapFromScene(row->sceneBoundingRect()).boundingRect());
  };
  EXPECT_TRUE(inSight(rows.last()));
  view->goToItem(1);
  EXPECT_TRUE(inSight(rows.first()));
  EXPECT_LT(scrolled(), 65);
}

// A wheel turn over the background is taken by the view without scrolling and never reaches the
// page. Dragging the background up by 120 pixels in two moves scrolls by exactly 120.
TEST_F(ShownView, WheelIsSwallowedDragScrolls) {
  make(WTree::eEdit, 10);
  const QPoint background(550, 150);  // right of the rows
  QWheelEvent wheel(QPointF(background), QPointF(view->viewport()->mapToGlobal(background)), QPoint(),
                    QPoint(0, -240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view->viewport(), &wheel);
  EXPECT_EQ(scrolled(), 0);
  EXPECT_EQ(page.wheels, 0) << "the wheel goes no further";

  sendMouse(QEvent::MouseButtonPress, background, Qt::LeftButton);
  sendMouse(QEvent::MouseMove, background - QPoint(0, 60), Qt::LeftButton);
  sendMouse(QEvent::MouseMove, background - QPoint(0, 120), Qt::LeftButton);
  sendMouse(QEvent::MouseButtonRelease, background - QPoint(0, 120), Qt::NoButton);
  EXPECT_EQ(scrolled(), 120);
}

// In both modes, opening a second seam after both scroll bars were moved to their maximum puts
// them back at their minimum. The view is deleted at the end of each pass, so the next make builds
// a fresh one.
TEST_F(ShownView, ASeamOpensAtItsTopAndLeftEdge) {
  for (const auto mode : {WTree::eEdit, WTree::eOnlyView}) {
    make(mode, 0);
    view->resize(250, 300);  // narrower and shorter than a seam of twenty rows
    WeldFlowInfo seam;
    for (int i = 0; i < 20; ++i) seam.nodes.emplace_back().node_type = WeldNodeType::LineNode;
    view->openProject(seam);
    QApplication::processEvents();
    for (QScrollBar* bar : {view->horizontalScrollBar(), view->verticalScrollBar()}) {
      ASSERT_GT(bar->maximum(), bar->minimum());
      bar->setValue(bar->maximum());  // the operator looked at the end of the previous seam
    }
    seam.name = "next";
    view->openProject(seam);
    QApplication::processEvents();
    EXPECT_EQ(view->horizontalScrollBar()->value(), view->horizontalScrollBar()->minimum()) << mode;
    EXPECT_EQ(scrolled(), view->verticalScrollBar()->minimum()) << mode;
    delete view;
  }
}

TEST_F(ShownView, ClicksReachThePageInEditModeOnly) {
  for (const auto mode : {WTree::eEdit, WTree::eOnlyView}) {
    // make appends to rows, so the list is emptied before each pass.
    rows.clear();
    make(mode, 2);
    QSignalSpy clicked(view, &WeldTreeView::sigWTreeClicked);
    const QPoint at = view->mapFromScene(rows[1]->getMainItem()->sceneBoundingRect().center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // In edit mode, a click on a node box is re-emitted as sigWTreeClicked with that row. In
    // view-only mode nothing is emitted and the row is not lit.
    if (mode == WTree::eEdit) {
      ASSERT_EQ(clicked.count(), 1);
      EXPECT_EQ(clicked[0][0].value<WeldTreeItem*>(), rows[1]);
    } else {
      EXPECT_EQ(clicked.count(), 0);
      EXPECT_FALSE(rows[1]->getMainItem()->isHighlighted());
    }
    delete view;
  }
}

// getPoint returns the pool's entry for the uuid. An unknown or empty uuid gives a default point
// with an empty uuid and type Common.
TEST_F(ShownView, GetPointCopiesFromThePool) {
  make(WTree::eOnlyView, 0);
  RoadPointSimple p;
  p.uuid = "id-1";
  p.name = "P1";
  p.pose_offset = {1, 2, 3, 4, 5, 6};
  view->getWeldTreeEngine()->getPointPool()->addPoint(p);
  EXPECT_EQ(view->getPoint("id-1").name, "P1");
  EXPECT_EQ(view->getPoint("id-1").pose_offset, p.pose_offset);
  EXPECT_TRUE(view->getPoint("id-2").uuid.empty());
  EXPECT_EQ(view->getPoint("").type, Common);
}

// With no parent and no context, deleting the view also destroys its engine, which the guarded
// pointer sees as null. Each of the two destructors writes its line.
TEST(TreeViewLifetime, TheEngineDiesWithItsView) {
  frame_test::MessageLog log;
  auto* view = new WeldTreeView(WTree::eEdit, nullptr);  // no parent, no context
  QPointer<WeldTreeEngine> engine(view->getWeldTreeEngine());
  engine->insertNode(new WeldTreeItem(WeldNodeType::LineNode, engine), -1);
  delete view;
  EXPECT_TRUE(engine.isNull());
  EXPECT_TRUE(log.contains(QtDebugMsg, "[Welding]->virtual WeldTreeView::~WeldTreeView()"));
  EXPECT_TRUE(log.contains(QtDebugMsg, "[Welding]->virtual WeldTreeEngine::~WeldTreeEngine()"));
}

// An engine given a view returns nullptr from view() once that view is deleted, not a dangling
// address.
TEST(TreeViewLifetime, AnEngineDoesNotKeepADeadView) {
  auto* view = new WeldTreeView(WTree::eOnlyView, nullptr);
  WeldTreeEngine engine(WTree::eOnlyView, view, nullptr);
  EXPECT_EQ(engine.view(), view);
  delete view;
  EXPECT_EQ(engine.view(), nullptr);
}
