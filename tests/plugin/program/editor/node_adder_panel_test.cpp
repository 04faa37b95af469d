// The node palette on its own: the tabs' entries, picks by click, row heights.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "common/metatype/qt_meta_types.h"
#include "editor/node_adder_panel.h"

namespace {

// Registering the metatypes lets the signal spy carry WeldNodeType. The panel is given a size and
// shown so the list has real geometry for item rectangles and row heights.
struct Palette {
  Palette() {
    registerWeldModelMetaTypes();
    panel.resize(400, 398);
    panel.show();
    QApplication::processEvents();
  }
  QListWidget* list() const { return panel.findChild<QListWidget*>("add_node_qlist"); }
  QStringList texts() const {
    QStringList out;
    for (int i = 0; i < list()->count(); ++i) out << list()->item(i)->text();
    return out;
  }
  std::vector<bool> enabled() const {
    std::vector<bool> out;
    for (int i = 0; i < list()->count(); ++i) out.push_back(list()->item(i)->flags() & Qt::ItemIsEnabled);
    return out;
  }
  void clickTab(const char* name) { QTest::mouseClick(panel.findChild<QPushButton*>(name), Qt::LeftButton); }
  // Clicks the centre of the entry's rectangle in viewport coordinates, the way a user's tap
  // arrives.
  void clickEntry(int row) {
    const QRect rect = list()->visualItemRect(list()->item(row));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
  }

  NodeAdderPanel panel;
};

TEST(NodeAdderPanel, TabsListTheirKinds) {
  struct Row {
    const char* button;
    NodeAdderPanel::Tab tab;
    QStringList texts;
    std::vector<bool> enabled;
    std::vector<WeldNodeType> kinds;
    int spacing;
  };
  using K = WeldNodeType;
  // The tabs are listed Advance, Smart, Basic. The panel starts on Basic, so the last row gives
  // the texts expected before any click, and the last tab clicked brings it back to Basic.
  const std::vector<Row> rows = {
      {"pbn_advance", NodeAdderPanel::Advance, {"MPStart", "MPEnd", "Intersection(Unsupported)", "Offset(Unsupported)"},
       {true, true, false, false}, {K::MultiLayerStartup, K::MultiLayerClosure, K::IntersectionNode, K::OffsetNode}, 10},
      {"pbn_smart", NodeAdderPanel::Smart,
       {"LSeek", "LUStart", "LUEnd", "LTrackStart(Unsupported)", "LTrackEnd(Unsupported)"},
       {true, true, true, false, false},
       {K::LaserSeek, K::LaserUntilStart, K::LaserUntilEnd, K::LaserTrackStart, K::LaserTrackEnd}, 5},
      {"pbn_basic", NodeAdderPanel::Basic, {"Air", "Line", "Arc", "WrapWeld"}, {true, true, true, true},
       {K::AirMoveNode, K::LineNode, K::ArcNode, K::MovepNode}, 10},
  };
  Palette p;
  EXPECT_EQ(p.panel.currentTab(), NodeAdderPanel::Basic);
  EXPECT_EQ(p.texts(), rows.back().texts);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.button);
    p.clickTab(row.button);
    EXPECT_EQ(p.panel.currentTab(), row.tab);
    EXPECT_TRUE(p.panel.findChild<QPushButton*>(row.button)->isChecked());
    EXPECT_EQ(p.texts(), row.texts);
    EXPECT_EQ(p.enabled(), row.enabled);
    EXPECT_EQ(p.list()->spacing(), row.spacing);
    for (int i = 0; i < p.list()->count(); ++i) {
      // Role 256 is Qt::UserRole; each entry keeps its node kind there as an int.
      EXPECT_EQ(p.list()->item(i)->data(256).toInt(), static_cast<int>(row.kinds[i]));
      EXPECT_EQ(p.list()->item(i)->textAlignment(), int(Qt::AlignCenter));
      EXPECT_TRUE(p.list()->item(i)->icon().isNull());
    }
  }
}

// Two clicks on the same entry must emit twice and leave nothing selected; clicks on disabled
// entries must emit nothing.
TEST(NodeAdderPanel, APickEmitsOncePerClickAndDisabledEntriesNothing) {
  Palette p;
  QSignalSpy picks(&p.panel, &NodeAdderPanel::sigAddNewNode);
  p.clickEntry(1);
  p.clickEntry(1);
  ASSERT_EQ(picks.count(), 2);
  EXPECT_EQ(picks[0][0].value<WeldNodeType>(), WeldNodeType::LineNode);
  EXPECT_EQ(picks[1][0].value<WeldNodeType>(), WeldNodeType::LineNode);
  EXPECT_TRUE(p.list()->selectedItems().isEmpty());

  p.clickTab("pbn_advance");
  p.clickEntry(2);  // Intersection, unsupported
  p.clickEntry(3);  // Offset, unsupported
  EXPECT_EQ(picks.count(), 2);
  p.clickEntry(0);
  ASSERT_EQ(picks.count(), 3);
  EXPECT_EQ(picks[2][0].value<WeldNodeType>(), WeldNodeType::MultiLayerStartup);
}

TEST(NodeAdderPanel, RowsFitTheList) {
  Palette p;
  EXPECT_GT(p.list()->height(), 4 * 45);
  // In the tall list the 35 px row height is a cap, not the share of the height.
  EXPECT_EQ(p.list()->item(0)->sizeHint(), QSize(0, 35));  // capped in a tall list

  // A 120 px list: (120 - 4 × 10) / 4 for Basic, (120 - 5 × 5) / 5 for Smart.
  p.list()->setFixedHeight(120);
  // The resize makes the panel lay itself out again, so the row heights are worked out for 120 px:
  // 80 / 4 = 20 and 95 / 5 = 19 after truncation.
  p.panel.resize(400, 300);
  QApplication::processEvents();
  ASSERT_EQ(p.list()->height(), 120);
  EXPECT_EQ(p.list()->item(0)->sizeHint().height(), 20);
  p.clickTab("pbn_smart");
  EXPECT_EQ(p.list()->item(4)->sizeHint().height(), 19);
}

// Hiding and showing must keep the Smart tab, its five entries and its checked button.
TEST(NodeAdderPanel, TheTabSurvivesHideAndShow) {
  Palette p;
  p.clickTab("pbn_smart");
  p.panel.hide();
  p.panel.show();
  QApplication::processEvents();
  EXPECT_EQ(p.panel.currentTab(), NodeAdderPanel::Smart);
  EXPECT_EQ(p.list()->count(), 5);
  EXPECT_TRUE(p.panel.findChild<QPushButton*>("pbn_smart")->isChecked());
}

}  // namespace
