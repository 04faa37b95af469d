// A picture of an edit-mode tree for people to look at (TELM_SCREENSHOT_DIR, or screenshots/
// beside the test): one row of every node kind, a finished arc group with its bracket, a row of
// each status, a selected row and sample texts, as the seam editor shows them.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "common/metatype/weld_flow_json.h"
#include "engine_test_support.h"

#include "tree/witem_icon.h"
#include "tree/witem_param.h"
#include "tree/witem_row.h"
#include "tree/wnode_group.h"
#include "tree/wnode_item.h"
#include "tree/wtree_engine.h"
#include "tree/wtree_view.h"

namespace {

// The TELM_SCREENSHOT_DIR variable wins over the default compiled in. mkpath creates every missing
// folder on the way, so image.save in savePicture can write straight away. If mkpath fails, its
// result is not checked here; the save assertion then reports the path.
QString screenshotDir() {
  // qEnvironmentVariableIsSet is true even for a variable set to an empty value, and then an empty
  // directory name is used.
  const QString dir = qEnvironmentVariableIsSet("TELM_SCREENSHOT_DIR") ? qEnvironmentVariable("TELM_SCREENSHOT_DIR")
                                                                      : QStringLiteral(TELM_SCREENSHOT_DEFAULT_DIR);
  QDir().mkpath(dir);
  return dir;
}

// One row of the picture. Empty tag and icon strings mean "leave as built", because only non-empty
// ones are applied. up and down are always passed to setTexts. A Normal status means setState is
// never called for the row.
struct SampleRow {
  WeldNodeType type;
  const char* tag;
  const char* icon;
  const char* up;
  const char* down;
  WTree::ItemStatus status;
};

using T = WeldNodeType;
// Entries are in tree order: rows[i] is built from kRows[i], and the test reads kRows[i] back for
// the same row. The three ArcNode entries at indexes 6 to 8 are the members of the one arc group.
const SampleRow kRows[] = {
    {T::StartNode, "", "", "", "", WTree::Normal},
    {T::EndNode, "", "", "", "", WTree::Normal},
    {T::ChangeAreaStartNode, "", "", "", "", WTree::Normal},
    {T::ChangeAreaEndNode, "", "", "", "", WTree::Normal},
    {T::AirMoveNode, "", "", "", "", WTree::Normal},
    {T::LineNode, "line-common", "", "10mm/s 180A 23V", "Sinusoidal 1Hz 2mm", WTree::Running},
    {T::ArcNode, "", "", "", "", WTree::Normal},
    {T::ArcNode, "", "", "", "", WTree::Normal},
    {T::ArcNode, "", "", "8mm/s 160A 21V", "", WTree::Normal},
    {T::TackWeldNode, "", "", "500ms 150A 20V", "", WTree::Error},
    {T::MultiLayerStartup, "", "", "Teach Layer_1", "V abc optimize:off", WTree::Normal},
    {T::MultiLayerClosure, "", "", "", "", WTree::Normal},
    {T::LaserSeek, "", "P1", "", "", WTree::Indicate},
    {T::LaserUntilStart, "", "", "", "", WTree::Normal},
    {T::LaserUntilEnd, "", "P2", "", "", WTree::Normal},
    {T::LaserTrackStart, "", "P1", "12mm/s 200A 25V", "Zigzag 2Hz 3mm", WTree::Normal},
    {T::LaserTrackEnd, "", "", "", "", WTree::Normal},
    {T::LaserIntersectionCalc, "", "", "", "", WTree::Normal},
    {T::MovepNode, "line-no-param", "", "", "", WTree::Normal},
    {T::IntersectionNode, "", "L1", "line1: [P1, P2]", "line2: [P2]", WTree::Normal},
    {T::OffsetNode, "", "", "ref_pt1: P1", "ref_pt2: ", WTree::Normal},
};
// Indexes kRows and rows alike, so it must stay below the 21 entries.
constexpr int kSelectedRow = 10;  // the MP start

// Sizes the window to the tree, shows it and writes it to the file; the picture must have the
// window's size and more than one flat colour.
void savePicture(QWidget& window, const WeldTreeEngine& engine, const char* file) {
  // The width is fixed at 520; the height is the laid-out scene plus a 10-pixel margin. For
  // example, a scene 1365 high gives a window of 520 by 1375.
  const QSize size(520, int(engine.sceneRect().height()) + 10);
  window.resize(size);
  window.show();
  // Lets the layout and the first paint happen, so grab() captures the drawn tree and not an
  // unpainted widget.
  QApplication::processEvents();
  const QImage image = window.grab().toImage();
  const QString path = QDir(screenshotDir()).filePath(file);
  ASSERT_TRUE(image.save(path)) << path.toStdString();

  // Reads the file back, so the checks cover what was actually written and not the in-memory
  // image.
  const QImage saved(path);
  // The saved image is in device pixels: at a device pixel ratio of 2, a 520-wide window gives
  // 1040 pixels.
  EXPECT_EQ(saved.size(), window.size() * window.devicePixelRatioF());
  std::set<QRgb> colours;
  // Samples every third pixel in both directions and stops as soon as ten distinct colours are
  // seen. A blank or single-colour grab never reaches ten and fails the check below.
  for (int y = 0; y < saved.height() && colours.size() < 10; y += 3)
    for (int x = 0; x < saved.width() && colours.size() < 10; x += 3) colours.insert(saved.pixel(x, y));
  EXPECT_GE(colours.size(), 10u) << "not one flat colour";
}

}  // namespace

// Builds the rows by hand and sets tags, icons, texts, states and the selection directly, without
// loading a flow.
TEST(TreePicture, EveryKindInAnEditTree) {
  QWidget window;
  window.setWindowTitle("Weld tree");
  // Zero margins make the view fill the window, so the picture holds only the tree.
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  // An edit-mode view with no host pages; the engine is taken from the view rather than built on
  // its own.
  auto* view = new WeldTreeView(WTree::eEdit, nullptr, &window);
  view->setFrameShape(QFrame::NoFrame);
  layout->addWidget(view);
  WeldTreeEngine* engine = view->getWeldTreeEngine();

  QList<WeldTreeItem*> rows;
  // Every row is built for the engine and added in one addNodes call, in kRows order.
  for (const auto& sample : kRows) rows << new WeldTreeItem(sample.type, engine);
  engine->addNodes(rows);
  // The group is registered with the engine first, then given the ArcNode rows in tree order.
  auto* arc = new ArcWeldGroup(engine);
  engine->addGroup(arc);
  for (auto* row : rows) {
    if (row->nodeType() == T::ArcNode) arc->addItem(row);
  }
  // Three arcs are exactly what a finished group needs, as the group tests show.
  ASSERT_TRUE(arc->finished());
  // Lays the rows out before the brackets are built, because the bracket ends are taken from row
  // positions.
  engine->internalRefresh();
  engine->updateGroupEdges();
  ASSERT_EQ(engine->groupEdges().size(), 1);

  for (int i = 0; i < rows.size(); ++i) {
    const SampleRow& sample = kRows[i];
    WeldTreeItem* row = rows[i];
    // Only a non-empty sample tag overwrites the tag the row already has.
    if (*sample.tag) row->setTag(sample.tag);
    // Arc rows copy the tag their group gave them (arc-start, arc-via, arc-end) into the
    // row-number box, where it shows under the number.
    if (row->nodeType() == T::ArcNode) row->getRowNumberItem()->setTag(row->tag());
    if (*sample.icon) {
      // The icon box takes the fill colour of the node kind, the second member of nodeColor.
      row->getIconItem()->setRectColor(WTree::nodeColor(sample.type).second);
      row->getIconItem()->setText(sample.icon);
    }
    row->getParamItem()->setTexts(sample.up, sample.down);
    // Rows are addressed as i + 1 here, so the Running LineNode at index 5 is set through row 6
    // and the Error tack at index 9 through row 10.
    if (sample.status != WTree::Normal) view->setState(i + 1, sample.status, false);
  }
  // Clicking the row must make it the engine's highlighted item; the assertion stops the test
  // before a picture without a selection is saved.
  rows[kSelectedRow]->setClicked(true);
  ASSERT_EQ(engine->getHighlightedItem(), rows[kSelectedRow]);

  savePicture(window, *engine, "tree_rows.png");
}

// The example seam of every kind through the engine, its currents in the program node's
// milliamperes, its pool completed and its intersection pointing at the welding-config page's
// global point "G1".
TEST(TreePicture, EveryKindSeamThroughTheEngine) {
  // The host pages must exist before the view that is given their address, and they outlive it
  // since they are declared first.
  tree_test::HostPages pages;
  QFile file(QStringLiteral(TELM_EXAMPLES_DIR "/seam_every_kind.json"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  WeldFlowInfo flow;
  // at throws if the file lacks the "weld_flow_info" key, which fails the test with an exception
  // rather than a silent empty flow.
  from_json(nlohmann::json::parse(file.readAll().toStdString()).at("weld_flow_info"), flow);
  // Applied before openProject, so the engine reads the same units a program node would hand it.
  tree_test::toProgramNodeUnits(flow);
  // Points the example refers to but its pool lacks. Adding them makes those references resolve to
  // names instead of being dropped as stale.
  const struct {
    const char* uuid;
    const char* name;
    RoadPointType type;
  } missing[] = {{"X1", "L1", Intersection_OutPut_Point}, {"O1", "O1", Offset_Output},
                 {"P2", "P2", Laser_Target_Point},        {"P3", "P3", Laser_Target_Point},
                 {"P4", "P4", Laser_Target_Point}};
  // emplace keeps any entry already present under the same uuid.
  for (const auto& m : missing) flow.laser_points_db.emplace(m.uuid, tree_test::namedPoint(m.uuid, m.name, m.type));
  // Points every intersection at the page's global point "g1", which the icon then shows as "G1"
  // (checked at row 8).
  for (WeldNodeInfo& node : flow.nodes)
    if (node.node_type == T::IntersectionNode) node.laser_point_ids[Intersection_OutPut_Global_Point] = "g1";

  QWidget window;
  window.setWindowTitle("Weld tree");
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* view = new WeldTreeView(WTree::eEdit, &pages, &window);
  view->setFrameShape(QFrame::NoFrame);
  layout->addWidget(view);
  view->openProject(flow);
  // One row per node: loading neither adds nor drops any.
  ASSERT_EQ(view->count(), int(flow.nodes.size()));
  // The sample's 180 A shows as 180A, not as 0.18A.
  const WeldTreeEngine& engine = *view->getWeldTreeEngine();
  // Row 2's upper text comes from its skill through the unit conversion.
  EXPECT_EQ(engine.at(2)->getParamItem()->upText(), "8mm/s 180A 22V");
  // The global point's name replaces the intersection's own point name in the icon.
  EXPECT_EQ(engine.at(8)->getIconItem()->text(), "G1");
  savePicture(window, engine, "tree_every_kind.png");
}
