// The weld tree engine over the skill, layer and welding-config pages the kit's host makes:
// loading and rebuilding seams (examples and random flows), insertion and removal with their
// points, the derived tags, groups and references, and the rows' texts.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QFile>
#include <QPointer>

#include <nlohmann/json.hpp>
#include <random>
#include <set>

#include "common/metatype/type_conversion.h"
#include "common/metatype/weld_flow_json.h"
#include "engine_test_support.h"
#include "flow_compare.h"
#include "message_log.h"
#include "tree/witem_icon.h"
#include "tree/witem_param.h"
#include "tree/witem_row.h"
#include "tree/wnode_group.h"
#include "tree/wnode_item.h"
#include "tree/wtree_engine.h"
#include "tree/wtree_view.h"
#include "weld_config_installation_node.h"

namespace {

using T = WeldNodeType;
using tree_test::namedPoint;

// Builds a skill with the name "S1". Values are in the units the tree reads: skill(0.01, 180000,
// 23) shows as "10mm/s 180A 23V", so speed is shown times 1000 and current divided by 1000.
std::shared_ptr<CraftParam> skill(double speed, double current, double voltage) {
  auto s = std::make_shared<CraftParam>();
  s->name = "S1";
  s->welding_speed = speed;
  s->current = current;
  s->voltage = voltage;
  return s;
}

using tree_test::flowOf;

// Used only to print the whole failing flow in an assertion message.
nlohmann::json asJson(const WeldFlowInfo& flow) {
  nlohmann::json j;
  to_json(j, flow);
  return j;
}

// Host pages, an edit-mode view over them, and the view's engine.
class EngineTest : public ::testing::Test {
 protected:
  tree_test::HostPages pages;
  // The members depend on declaration order: pages before view, and view before engine, since each
  // is built from the one before it.
  WeldTreeView view{WTree::eEdit, &pages};
  WeldTreeEngine& engine = *view.getWeldTreeEngine();

  // Each row's tag in tree order, "" for rows without one.
  QStringList tags() const {
    QStringList out;
    for (const WeldTreeItem* item : engine.getAllWeldTreeItem()) out << item->tag();
    return out;
  }
  WeldTreeItem* row(int r) const { return engine.at(r); }
  QString up(int r) const { return row(r)->getParamItem()->upText(); }
  QString down(int r) const { return row(r)->getParamItem()->downText(); }
  QString icon(int r) const { return row(r)->getIconItem()->text(); }
  // Inserts through the view. tail true appends at the end; false places the row after the
  // selected row, or at the end when nothing is selected.
  WeldTreeItem* add(T type, bool tail = true) {
    auto* item = new WeldTreeItem(type, &engine);
    view.insert(item, tail);
    return item;
  }
};

// On load, a Line after an Air move is tagged line-no-param, and the Line after that is
// line-common. Arcs are grouped three at a time in order.
TEST_F(EngineTest, LoadDerivesLineTagsAndArcGroups) {
  view.openProject(flowOf({T::AirMoveNode, T::LineNode, T::LineNode}));
  EXPECT_EQ(tags(), QStringList({"", "line-no-param", "line-common"}));
  // A multi-layer node between the Air move and the Line is passed over when looking back, so the
  // Line is still line-no-param.
  view.openProject(flowOf({T::AirMoveNode, T::MultiLayerStartup, T::LineNode}));
  EXPECT_EQ(tags()[2], "line-no-param");

  // Six arcs make two finished groups of three.
  view.openProject(flowOf({T::ArcNode, T::ArcNode, T::ArcNode, T::ArcNode, T::ArcNode, T::ArcNode}));
  ASSERT_EQ(engine.groups().size(), 2);
  EXPECT_TRUE(engine.groups()[0]->finished() && engine.groups()[1]->finished());
  // Five arcs give a full first group and a second group of two, which stays unfinished.
  view.openProject(flowOf({T::ArcNode, T::ArcNode, T::ArcNode, T::ArcNode, T::ArcNode}));
  ASSERT_EQ(engine.groups().size(), 2);
  EXPECT_FALSE(engine.groups()[1]->finished());
  EXPECT_EQ(engine.groups()[1]->items().size(), 2);
  EXPECT_EQ(engine.projectName(), "seam");
}

// A LaserSeek gets two pool points, target and photo, both named with the lowest free P number.
// Removing it frees both, and the next seek reuses P1. Intersections are numbered L1, L2 on a
// counter of their own.
TEST_F(EngineTest, InsertNamesPointsAndRemoveFreesThem) {
  WeldTreeItem* first = add(T::LaserSeek);
  const auto ids = first->getData()->laser_point_ids;
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_EQ(engine.getPointPool()->getPoint(ids.at(Laser_Target_Point)).name, "P1");
  // Both of the seek's points share the one name.
  EXPECT_EQ(engine.getPointPool()->getPoint(ids.at(Laser_Photo_Point)).name, "P1");
  EXPECT_EQ(icon(0), "P1");
  add(T::LaserSeek);
  EXPECT_EQ(icon(1), "P2");
  // The pool keeps only the second seek's two points.
  view.remove(first);
  EXPECT_EQ(engine.getPointPool()->getPool().size(), 2u);
  add(T::LaserSeek);
  // After the removal the second seek moved up to row 0, and the new one at row 1 takes the freed
  // P1.
  EXPECT_EQ(icon(1), "P1");

  // An intersection's output point is named with L, not P.
  WeldTreeItem* cross = add(T::IntersectionNode);
  const std::string out = cross->getData()->laser_point_ids.at(Intersection_OutPut_Point);
  EXPECT_EQ(engine.getPointPool()->getPoint(out).name, "L1");
  EXPECT_EQ(engine.getPointPool()->getPoint(out).type, Intersection_OutPut_Point);
  add(T::IntersectionNode);
  EXPECT_EQ(icon(3), "L2");
}

// Selecting row 0 moves a non-tail insert right after it. A tail insert still goes to the end, and
// with no selection a non-tail insert goes to the end as well.
TEST_F(EngineTest, InsertPositionAndTail) {
  add(T::AirMoveNode);
  add(T::AirMoveNode);
  engine.onItemActivated(row(0));
  // Two Air rows plus this one, appended as row 2.
  WeldTreeItem* tail = add(T::TackWeldNode, true);
  EXPECT_EQ(engine.rowOf(tail), 2);
  engine.onItemActivated(row(0));
  // Placed after the selected row 0, so at row 1.
  WeldTreeItem* after = add(T::TackWeldNode, false);
  EXPECT_EQ(engine.rowOf(after), 1);
  engine.onItemActivated(nullptr);
  // Five rows now, the new one last at row 4.
  WeldTreeItem* end = add(T::TackWeldNode, false);  // nothing selected: the end
  EXPECT_EQ(engine.rowOf(end), 4);
}

// A MultiLayerClosure with no Air move before it is refused with a warning. The tree and the point
// pool stay as they were, and the row is queued for deletion.
TEST_F(EngineTest, RefusedInsertDeletesTheRowAndChangesNothing) {
  add(T::LineNode);
  const auto pool = engine.getPointPool()->getPool();
  // A QPointer tracks the row so its deletion can be observed.
  QPointer<WeldTreeItem> refused = new WeldTreeItem(T::MultiLayerClosure, &engine);
  frame_test::MessageLog log;
  view.insert(refused, true);
  EXPECT_TRUE(log.contains(QtWarningMsg, "[ERROR]--insert MPEnd node must have an AirMove Node before it"));
  EXPECT_EQ(engine.count(), 1);
  EXPECT_EQ(engine.getPointPool()->getPool().size(), pool.size());
  // Runs the queued deleteLater, after which the QPointer must be null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(refused.isNull());
}

// A null row or one already in the tree is ignored. A row of another tree is not removed, and none
// of this tree's points are freed even when the ids match.
TEST_F(EngineTest, NullOrForeignRowsChangeNothing) {
  WeldTreeItem* seek = add(T::LaserSeek);
  // A null row is ignored.
  view.insert(nullptr, true);
  view.insert(seek, true);  // already in the scene
  EXPECT_EQ(engine.count(), 1);

  // A row of another tree owning the same ids: nothing of this tree's pool goes.
  WeldTreeView other(WTree::eEdit, &pages);
  // The stranger copies the seek's point ids, so freeing by id would hit this tree's pool if the
  // row were wrongly accepted.
  auto* stranger = new WeldTreeItem(T::LaserSeek, other.getWeldTreeEngine());
  stranger->getData()->laser_point_ids = seek->getData()->laser_point_ids;
  other.insert(stranger, true);
  // The stranger is not in this view, so this is expected to change nothing here.
  view.remove(stranger);
  EXPECT_EQ(engine.getPointPool()->getPool().size(), 2u);
  EXPECT_EQ(other.count(), 1);
  // The seek owned the only two pool points, so the pool empties with it.
  view.remove(nullptr);  // the selected row: the one inserted last
  EXPECT_EQ(engine.count(), 0);
  EXPECT_TRUE(engine.getPointPool()->getPool().empty());
}

// Removing a seek clears every reference to its points: a track's ids, an intersection's ref lines
// and the texts built from them. Global "g1" references stay while the page holds the point;
// without the page, references it cannot judge stay too.
TEST_F(EngineTest, RemovalDropsStaleReferences) {
  WeldTreeItem* seek = add(T::LaserSeek);
  add(T::LaserSeek);
  WeldTreeItem* track = add(T::LaserTrackStart);
  WeldTreeItem* cross = add(T::IntersectionNode);
  WeldTreeItem* offset = add(T::OffsetNode);
  const auto first = seek->getData()->laser_point_ids;
  const auto second = row(1)->getData()->laser_point_ids;
  // The track refers to the same points as the first seek, so the seek's removal must clear them.
  track->getData()->laser_point_ids = first;
  cross->getData()->laser_point_ids[Intersection_OutPut_Global_Point] = "g1";
  cross->getData()->intersection_ref_lines["ref_line1"] = {first.at(Laser_Target_Point), second.at(Laser_Target_Point)};
  offset->getData()->offset_ref_pts = {{"ref_pt1", "g1"}, {"ref_pt2", second.at(Laser_Target_Point)}};
  // Texts are rebuilt here because the node data was edited directly.
  engine.refreshAllDisplay();
  EXPECT_EQ(row(3)->getParamItem()->upText(), "line1: [P1, P2]");
  EXPECT_EQ(icon(3), "G1");
  EXPECT_EQ(row(4)->getParamItem()->upText(), "ref_pt1: G1");

  // The first seek's target and photo points are freed, and every row that referred to them is
  // cleaned.
  view.remove(seek);
  EXPECT_TRUE(track->getData()->laser_point_ids.empty());
  EXPECT_EQ(cross->getData()->intersection_ref_lines.at("ref_line1"),
            std::vector<std::string>({second.at(Laser_Target_Point)}));
  // ref_line2 did not exist before; cleaning leaves it as an empty list.
  EXPECT_EQ(cross->getData()->intersection_ref_lines.at("ref_line2"), std::vector<std::string>());
  EXPECT_EQ(up(2), "line1: [P2]");
  EXPECT_EQ(cross->getData()->laser_point_ids.at(Intersection_OutPut_Global_Point), "g1");

  // Page missing (being re-created): global references stay.
  pages.detachConfig();
  // Removes the second seek, whose point was the last entry of ref_line1.
  view.remove(row(0));
  EXPECT_EQ(cross->getData()->laser_point_ids.at(Intersection_OutPut_Global_Point), "g1");
  EXPECT_EQ(offset->getData()->offset_ref_pts.at("ref_pt1"), "g1");
  // A reference that is no longer a seam point stays while no page can tell whether it is global.
  EXPECT_EQ(offset->getData()->offset_ref_pts.at("ref_pt2"), second.at(Laser_Target_Point));
  EXPECT_EQ(up(1), "line1: []");
  // Page back without the point: the global entry empties, the offset reference blanks.
  pages.replaceConfig();
  // Clears the selection so the Air move is appended at the end.
  engine.onItemActivated(nullptr);
  add(T::AirMoveNode);
  EXPECT_EQ(cross->getData()->laser_point_ids.at(Intersection_OutPut_Global_Point), "");
  EXPECT_EQ(offset->getData()->offset_ref_pts.at("ref_pt1"), "");
  EXPECT_EQ(offset->getData()->offset_ref_pts.at("ref_pt2"), "");
  EXPECT_EQ(icon(1), "L1");
}

// Once the page drops "g1", displays fall back at the next refresh. The stored references are
// cleared only at the next edit of the tree.
TEST_F(EngineTest, GlobalPointRemovedOnThePage) {
  WeldTreeItem* cross = add(T::IntersectionNode);
  WeldTreeItem* offset = add(T::OffsetNode);
  cross->getData()->laser_point_ids[Intersection_OutPut_Global_Point] = "g1";
  offset->getData()->offset_ref_pts = {{"ref_pt1", "g1"}, {"ref_pt2", "g1"}};
  engine.refreshAllDisplay();
  EXPECT_EQ(icon(0), "G1");
  EXPECT_EQ(down(1), "ref_pt2: G1");

  // The point is removed on the page only; the tree is not told.
  pages.config()->removePt("g1");
  engine.refreshAllDisplay();
  EXPECT_EQ(icon(0), "L1");  // the intersection's own point once the page lacks G1
  EXPECT_EQ(up(1), "ref_pt1: ");
  // The insert is the change that makes the tree prune references the page no longer holds.
  add(T::AirMoveNode);  // the next change drops what the page no longer holds
  EXPECT_EQ(cross->getData()->laser_point_ids.at(Intersection_OutPut_Global_Point), "");
  EXPECT_EQ(offset->getData()->offset_ref_pts, (std::map<std::string, std::string>{{"ref_pt1", ""}, {"ref_pt2", ""}}));
  EXPECT_FALSE(cross->getData()->laser_point_ids.at(Intersection_OutPut_Point).empty());
}

// getProject leaves out skills the tree hides, while the rows keep them. getPrePoints lists the
// target points of earlier rows, nearest first. Row 0, null and rows of another tree give an empty
// list.
TEST_F(EngineTest, GetProjectAndPrePoints) {
  EXPECT_TRUE(view.getProject().nodes.empty());
  WeldFlowInfo flow = flowOf({T::AirMoveNode, T::LineNode, T::LaserSeek, T::LaserSeek, T::LineNode});
  flow.nodes[1].skill_param_ptr = skill(0.01, 180000, 23);
  flow.nodes[2].laser_point_ids = {{Laser_Target_Point, "t1"}};
  flow.nodes[3].laser_point_ids = {{Laser_Target_Point, "t2"}};
  flow.laser_points_db = {{"t1", namedPoint("t1", "P1")}, {"t2", namedPoint("t2", "P2")}};
  view.openProject(flow);
  const WeldFlowInfo back = view.getProject();
  EXPECT_EQ(back.name, "seam");
  // Row 1 is a Line right after an Air move: line-no-param, so its exported skill is null.
  EXPECT_EQ(back.nodes[1].skill_param_ptr, nullptr);
  EXPECT_NE(row(1)->getData()->skill_param_ptr, nullptr);  // the shared record keeps its skill

  // Row 4 looks back past both seeks: P2 at row 3 comes before P1 at row 2.
  const auto pre = view.getPrePoints(row(4), Laser_Target_Point);
  ASSERT_EQ(pre.size(), 2);
  EXPECT_EQ(pre[0].name, "P2");
  EXPECT_EQ(pre[1].name, "P1");
  EXPECT_EQ(view.getPreLaserPoints(row(4), Laser_Target_Point).size(), 2);
  // No earlier rows, so no earlier points.
  EXPECT_TRUE(view.getPrePoints(row(0), Laser_Target_Point).isEmpty());
  EXPECT_TRUE(view.getPrePoints(nullptr, Laser_Target_Point).isEmpty());
  WeldTreeView other(WTree::eEdit, &pages);
  WeldTreeItem stranger(T::LineNode, other.getWeldTreeEngine());
  EXPECT_TRUE(view.getPrePoints(&stranger, Laser_Target_Point).isEmpty());
}

// Worked conversions: 0.01 gives 10mm/s, 180000 gives 180A, 0.5 gives 500ms and 0.002 gives 2mm.
// In imperial units, 10/25.4 = 0.393701in/s and 2/25.4 = 0.0787402in; times, currents and voltages
// stay as they are.
TEST_F(EngineTest, TextsInBothUnitSystems) {
  WeldFlowInfo flow = flowOf({T::ArcNode, T::LineNode, T::LineNode, T::TackWeldNode, T::AirMoveNode,
                              T::MultiLayerStartup, T::OffsetNode});
  // Rows 1 to 3 share the same skill values; row 3's skill gets its spot time and row 2's its
  // weave below.
  for (int i = 1; i <= 3; ++i) flow.nodes[i].skill_param_ptr = skill(0.01, 180000, 23);
  flow.nodes[3].skill_param_ptr->spot_weld_time = 0.5;
  CraftParam& woven = *flow.nodes[2].skill_param_ptr;
  woven.weave = WeaveType_Sine;
  woven.frequency = 1;
  woven.amplitude = 0.002;
  auto& mp = flow.nodes[5].multi_channel_parameters;
  mp.layers_parameter_ptr = std::make_shared<LayersParameter>();
  mp.layers_parameter_ptr->name = "Layer_1";
  mp.mp_is_h_plane = false;
  flow.nodes[6].offset_ref_pts = {{"ref_pt1", "g1"}};
  view.openProject(flow);
  const QString sine = QString::fromStdString(to_string(WeaveType_Sine));
  // Row 1 is a Line after an Arc, so it carries a skill and shows it.
  EXPECT_EQ(up(1), "10mm/s 180A 23V");
  EXPECT_EQ(down(1), "");
  EXPECT_EQ(down(2), sine + " 1Hz 2mm");
  // A tack shows its spot time in ms in place of a speed.
  EXPECT_EQ(up(3), "500ms 180A 23V");
  EXPECT_EQ(up(5), "Teach Layer_1");
  EXPECT_EQ(down(5), "V abc optimize:off");
  EXPECT_EQ(up(6), "ref_pt1: G1");
  EXPECT_EQ(down(6), "ref_pt2: ");
  EXPECT_EQ(row(0)->getRowNumberItem()->tag(), "arc-start");
  // The arc is tagged arc-start and, as the first row, numbered 1.
  EXPECT_EQ(row(0)->getRowNumberItem()->number(), 1);

  // The unit system is read on the next refresh, not when it is set.
  pages.setUnit(telm::pendio::IMPERIAL);
  engine.refreshAllDisplay();
  // Speed is divided by 25.4: 10mm/s becomes 0.393701in/s.
  EXPECT_EQ(up(1), "0.393701in/s 180A 23V");
  EXPECT_EQ(down(2), sine + " 1Hz 0.0787402in");
  EXPECT_EQ(up(3), "500ms 180A 23V");

  // An unknown unit system reads as metric; a pattern number past the five shows as its number.
  pages.setUnit(static_cast<telm::pendio::UnitType>(7));
  woven.weave = 9;
  engine.refreshAllDisplay();
  EXPECT_EQ(up(1), "10mm/s 180A 23V");
  EXPECT_EQ(down(2), "9 1Hz 2mm");
}

// Hidden for the Line after an Air move and the first two arcs of a group; only the arc-end row
// shows its skill.
TEST_F(EngineTest, NoParamTagsHideTexts) {
  WeldFlowInfo flow = flowOf({T::AirMoveNode, T::LineNode, T::ArcNode, T::ArcNode, T::ArcNode});
  for (int i = 1; i < 5; ++i) flow.nodes[i].skill_param_ptr = skill(0.01, 180000, 23);
  view.openProject(flow);
  // Row 1 is the Line right after the Air move.
  EXPECT_EQ(up(1), "");
  EXPECT_EQ(up(2), "");
  EXPECT_EQ(up(3), "");
  EXPECT_EQ(up(4), "10mm/s 180A 23V");
}

// With no host pages, texts read metric and global references are left untouched, even after
// adjustInterData.
TEST(EngineWithoutContext, ReadsMetricAndRebindsNothing) {
  WeldTreeView view(WTree::eEdit, nullptr);
  WeldFlowInfo flow = flowOf({T::TackWeldNode, T::OffsetNode});
  flow.nodes[0].skill_param_ptr = skill(0.01, 180000, 23);
  flow.nodes[1].offset_ref_pts = {{"ref_pt1", "g1"}};
  view.openProject(flow);
  view.getWeldTreeEngine()->adjustInterData();
  // The skill helper leaves spot_weld_time unset, and the text shows 0ms.
  EXPECT_EQ(view.getWeldTreeEngine()->at(0)->getParamItem()->upText(), "0ms 180A 23V");
  // No page can tell whether "g1" still exists, so the reference survives.
  EXPECT_EQ(view.getProject().nodes[1].offset_ref_pts.at("ref_pt1"), "g1");
}

// Example seams: one round trip changes exactly what the tree derives again, a second changes nothing.
WeldFlowInfo readExample(const std::string& file) {
  // TELM_EXAMPLES_DIR is a string literal concatenated with "/" before the std::string addition.
  QFile f(QString::fromStdString(TELM_EXAMPLES_DIR "/" + file));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file;
  WeldFlowInfo flow;
  // A failed open is reported but does not stop the helper, which still parses what was read.
  from_json(nlohmann::json::parse(f.readAll().toStdString()).at("weld_flow_info"), flow);
  return flow;
}

// flowDifferences lists each differing field; comparing with an empty vector prints them all on
// failure.
void expectSame(const WeldFlowInfo& expected, const WeldFlowInfo& actual) {
  EXPECT_EQ(tree_test::flowDifferences(expected, actual), std::vector<std::string>());
}

// Each sample's first Line (row 2, after an Air move) and its first two Arcs (rows 4 and 5,
// tagged "arc-start" and "arc-via") carry no skill in the tree.
void dropDerivedSkills(WeldFlowInfo& flow) {
  // The numbers are one-based line numbers: line - 1 turns 2, 4 and 5 into node indexes 1, 3 and
  // 4. at throws for a sample with fewer than five nodes.
  for (std::size_t line : {2, 4, 5}) flow.nodes.at(line - 1).skill_param_ptr.reset();
}

// seam_every_kind.json refers to X1, O1 and P2 to P4, none of them in its pool.
void dropEveryKindStaleReferences(WeldFlowInfo& flow, bool config_page) {
  // Index 8 is the intersection and 9 the offset. The asserts stop the helper if a sample's layout
  // differs.
  WeldNodeInfo& cross = flow.nodes.at(8);
  ASSERT_EQ(cross.node_type, T::IntersectionNode);
  cross.laser_point_ids.clear();
  // The expected state after the tree drops the unknown ids: ref_line1 keeps only "P1", and
  // ref_line2 is an empty list.
  cross.intersection_ref_lines = {{"ref_line1", {"P1"}}, {"ref_line2", {}}};
  WeldNodeInfo& offset = flow.nodes.at(9);
  ASSERT_EQ(offset.node_type, T::OffsetNode);
  offset.laser_point_ids.clear();
  // Without the page nothing can tell that X1 is no global point: the reference stays.
  if (config_page) offset.offset_ref_pts.at("ref_pt2") = "";
}

// Each run gets its own pages and view. The first round trip is compared with the original minus
// what the tree derives: shared parameters, hidden skills and stale references. The second round
// trip must return the first unchanged.
TEST(EngineExamples, RoundTripChangesExactlyTheDerivedFields) {
  struct Row {
    const char* file;
    bool config_page;
  };
  for (const Row& row : {Row{"seam_air_line_arc_seek.json", true}, Row{"seam_restart_arc.json", true},
                         Row{"seam_restart_line.json", true}, Row{"seam_every_kind.json", true},
                         Row{"seam_every_kind.json", false}}) {
    SCOPED_TRACE(std::string(row.file) + (row.config_page ? "" : " without the welding-config page"));
    // The third flag decides whether the welding-config page exists.
    tree_test::HostPages pages({true, true, row.config_page});
    WeldTreeView view(WTree::eEdit, &pages);
    const WeldFlowInfo original = readExample(row.file);
    ASSERT_FALSE(original.nodes.empty());
    view.openProject(original);
    const WeldFlowInfo once = view.getProject();

    // expected starts as the original; only the fields the tree derives again are edited below.
    WeldFlowInfo expected = original;
    expected.shared_parameters = SharedParameters();  // the caller sets them
    dropDerivedSkills(expected);
    if (std::string(row.file) == "seam_every_kind.json") dropEveryKindStaleReferences(expected, row.config_page);
    expectSame(expected, once);

    // Loading the tree's own output must be a fixed point.
    view.openProject(once);
    expectSame(once, view.getProject());
  }
}

// Random flows. TELM_TREE_SEED repeats a failed run.
unsigned testSeed() {
  // qEnvironmentVariableIntValue sets given to false when the variable is unset or not an integer;
  // a random seed is used then.
  bool given = false;
  const unsigned seed = qEnvironmentVariableIntValue("TELM_TREE_SEED", &given);
  // The seed is printed by the SCOPED_TRACE of each random test, so a failed run can be repeated.
  return given ? seed : std::random_device{}();
}

// A flow the tree has nothing to change in: every node kind in random order, numbered by row,
// skills only where a row carries parameters, layouts with passes, MP points, and references only
// to the pool's points or to the page's global point "g1".
class NormalFlows {
 public:
  // Holds the generator by reference, so the generator must outlive the NormalFlows object.
  explicit NormalFlows(std::mt19937& rng) : rng_(rng) {}

  WeldFlowInfo next() {
    WeldFlowInfo flow;
    flow.name = "normal " + std::to_string(pick(1000));
    std::vector<std::string> ids;
    // One to five pool points, with ids "pt-0" onward, names "P1" onward and a random type among
    // the first six point types.
    for (int p = 0, n = 1 + pick(5); p < n; ++p) {
      RoadPointSimple point = tree_test::namedPoint("pt-" + std::to_string(p), "P" + std::to_string(p + 1),
                                                    static_cast<RoadPointType>(pick(6)));
      point.pose_offset = {0.001 * (p + 1), -0.002, 0.003, 0.01, 0, 0.5};
      point.tcp_pose = {0.4, 0.1 * p, 0.2, 3.1, 0, 0};
      flow.laser_points_db[point.uuid] = point;
      ids.push_back(point.uuid);
    }
    // The pool is never empty, so picking an id is always possible.
    const auto any_id = [&] { return ids[pick(ids.size())]; };

    std::vector<WeldNodeType> kinds;
    // Zero to 24 nodes, with kinds drawn from the 19 values 0 to 18.
    for (int n = pick(25); n > 0; --n) kinds.push_back(static_cast<T>(pick(19)));
    const std::vector<bool> carries = carriesParameters(kinds);
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      WeldNodeInfo node;
      node.node_type = kinds[i];
      // Numbered from 1 by row, as the tree numbers rows, so the tree has no number to change.
      node.line_no = i + 1;
      node.name = "node " + std::to_string(i);
      node.q = {0.1 * pick(10), -0.4, 1.2, -0.8, 1.57, 0};
      node.tcp_pose = {0.4, -0.15, 0.25, 3.14159, 0, 0};
      node.tcp_offset = {0, 0, 0.35, 0, 0, 0};
      node.laser_param.laser_channel_ = pick(4);
      node.laser_param.laser_seek_holdtime = 0.1 * pick(5);
      // Only rows allowed to carry a skill get one, three times in four.
      if (carries[i] && pick(4)) node.skill_param_ptr = skill();
      switch (node.node_type) {
        case T::LaserSeek:
        case T::LaserUntilEnd:
          node.laser_point_ids = {{Laser_Target_Point, any_id()}, {Laser_Photo_Point, any_id()}};
          break;
        case T::LaserTrackStart:
          if (pick(2)) node.laser_point_ids[Laser_Target_Point] = any_id();
          break;
        case T::IntersectionNode:
          node.laser_point_ids[Intersection_OutPut_Point] = any_id();
          // Half the intersections refer to a global point, either "g1" or "", so both values must
          // survive the round trip.
          if (pick(2)) node.laser_point_ids[Intersection_OutPut_Global_Point] = pick(2) ? "g1" : "";
          for (const char* key : {"ref_line1", "ref_line2"}) {
            auto& line = node.intersection_ref_lines[key];  // both lists, possibly empty
            for (int n = pick(4); n > 0; --n) line.push_back(any_id());
          }
          break;
        case T::OffsetNode:
          node.laser_point_ids[Offset_Output] = any_id();
          for (const char* key : {"ref_pt1", "ref_pt2"}) {
            // 0 leaves the key out, 1 refers to "g1", 2 leaves it empty and 3 refers to a pool
            // point.
            const int choice = pick(4);
            if (choice) node.offset_ref_pts[key] = choice == 1 ? "g1" : choice == 2 ? "" : any_id();
          }
          break;
        case T::MultiLayerStartup:
          multiLayer(node.multi_channel_parameters);
          break;
        default:
          break;
      }
      flow.nodes.push_back(std::move(node));
    }
    return flow;
  }

 private:
  // n must be positive; every caller passes a constant or the size of the non-empty id list.
  int pick(std::size_t n) { return static_cast<int>(rng_() % n); }

  // Random skill values in the tree's units: speeds 0.001 to 0.020, currents 50000 to 299000.
  std::shared_ptr<CraftParam> skill() {
    auto s = std::make_shared<CraftParam>();
    s->uuid = "skill-" + std::to_string(pick(3));
    s->name = "S" + std::to_string(pick(3));
    // From 1 to 20 mm/s as displayed.
    s->welding_speed = 0.001 * (1 + pick(20));
    s->current = 1000.0 * (50 + pick(250));
    s->voltage = 15 + pick(15);
    s->arc_current = 1000.0 * pick(200);
    s->off_current = 1000.0 * pick(100);
    s->weave = pick(5);
    s->frequency = pick(4);
    s->amplitude = 0.001 * pick(4);
    s->spot_weld_time = 0.1 * pick(10);
    s->stay_on_left_time = 0.2;
    s->is_intermittent_welding = pick(2);
    return s;
  }

  void multiLayer(MultiChannelParameters& mp) {
    mp.mp_is_auto_mode = pick(2);
    mp.mp_is_return_mode = pick(2);
    mp.mp_is_h_plane = pick(2);
    mp.mp_is_auto_optimize = pick(2);
    mp.mp_o_point = tree_test::namedPoint("o", "O");
    mp.mp_o_point.pose_offset = {0, 0, 0.001, 0, 0, 0};
    mp.mp_p_point = tree_test::namedPoint("p", "P");
    // One layout in four has no layers parameter at all.
    if (!pick(4)) return;
    mp.layers_parameter_ptr = std::make_shared<LayersParameter>();
    mp.layers_parameter_ptr->name = "Layer_1";
    mp.layers_parameter_ptr->transition_radius = 2;
    for (int n = pick(4); n > 0; --n) {
      ChannelParameter pass;
      // Passes are numbered 1, 2, 3 in the order they are added.
      pass.bead = mp.layers_parameter_ptr->channel_parameter.size() + 1;
      pass.y = 0.001 * n;
      pass.enable = pick(2);
      if (pick(2)) pass.skill_ptr = skill();
      mp.layers_parameter_ptr->channel_parameter.push_back(pass);
    }
  }

  // Which rows keep a skill: not the kinds without one, not a Line or MoveP right after an Air
  // move, a tack or nothing, and of three Arcs in a row only the last (multi-layer nodes are
  // passed over when looking back).
  static std::vector<bool> carriesParameters(const std::vector<WeldNodeType>& kinds) {
    static const std::set<T> without = {T::AirMoveNode,   T::MultiLayerStartup, T::MultiLayerClosure,
                                        T::LaserSeek,     T::LaserUntilStart,   T::LaserUntilEnd,
                                        T::LaserTrackEnd, T::IntersectionNode,  T::OffsetNode};
    // group_of holds each arc's group index, -1 for other kinds; group_size counts each group's
    // members.
    std::vector<bool> carries(kinds.size());
    std::vector<int> group_of(kinds.size(), -1);
    std::vector<int> group_size;
    // The last row that is not a multi-layer node, or -1 before any such row.
    int previous = -1;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      const T kind = kinds[i];
      carries[i] = !without.count(kind);
      // Example: for Air, Line, Line, the first Line follows the Air move and carries nothing,
      // while the second follows a Line and carries.
      if (kind == T::LineNode || kind == T::MovepNode)
        carries[i] = previous >= 0 && kinds[previous] != T::AirMoveNode && kinds[previous] != T::TackWeldNode;
      if (kind == T::ArcNode) {
        // An arc joins the previous arc's group while that group has fewer than three members, so
        // six arcs make two groups of three.
        const bool joins = previous >= 0 && kinds[previous] == T::ArcNode && group_size[group_of[previous]] < 3;
        if (!joins) group_size.push_back(0);
        // A new group takes the index of the size just pushed.
        group_of[i] = joins ? group_of[previous] : int(group_size.size()) - 1;
        ++group_size[group_of[i]];
      }
      // Multi-layer nodes are not recorded, so the next row looks back past them.
      if (kind != T::MultiLayerStartup && kind != T::MultiLayerClosure) previous = int(i);
    }
    // Only the third arc of a group is its "arc-end".
    std::vector<int> seen(group_size.size());
    for (std::size_t i = 0; i < kinds.size(); ++i)
      if (group_of[i] >= 0) carries[i] = ++seen[group_of[i]] == 3;
    return carries;
  }

  // Shared with the test, so consecutive flows continue one random sequence.
  std::mt19937& rng_;
};

// Also without the welding-config page: its global point stays referred to.
TEST(EngineRandom, NormalFlowsComeBackEqual) {
  // The seed goes into every failure message, to be passed back through TELM_TREE_SEED.
  const unsigned seed = testSeed();
  SCOPED_TRACE("TELM_TREE_SEED=" + std::to_string(seed));
  std::mt19937 rng(seed);
  NormalFlows flows(rng);
  // Pages and view are made fresh for each pass, once with the config page and once without.
  for (bool config_page : {true, false}) {
    tree_test::HostPages pages({true, true, config_page});
    WeldTreeView view(WTree::eEdit, &pages);
    for (int round = 0; round < 40; ++round) {
      const WeldFlowInfo flow = flows.next();
      // The view is reused across rounds, so each load must fully replace the previous flow.
      view.openProject(flow);
      const auto differences = tree_test::flowDifferences(flow, view.getProject());
      // front() is read only when the assertion fails, which means the list is non-empty.
      ASSERT_TRUE(differences.empty()) << (config_page ? "" : "no page, ") << "round " << round << ": "
                                       << differences.front() << " of " << asJson(flow).dump();
    }
  }
}

// Flows full of stale ids and random numbering. The first round trip may change them; the second
// must change nothing.
TEST_F(EngineTest, RandomFlowsSettleAfterOneRoundTrip) {
  const unsigned seed = testSeed();
  SCOPED_TRACE("TELM_TREE_SEED=" + std::to_string(seed));
  std::mt19937 rng(seed);
  for (int round = 0; round < 40; ++round) {
    WeldFlowInfo flow;
    flow.name = "random";
    std::vector<std::string> ids;
    for (int p = 0; p < 3; ++p) {
      RoadPointSimple point = namedPoint("u" + std::to_string(p), "P" + std::to_string(p + 1));
      point.pose_offset = {0.001 * p, 0, 0, 0, 0, 0.5};
      flow.laser_points_db[point.uuid] = point;
      ids.push_back(point.uuid);
    }
    // Zero to eleven nodes with random line numbers up to 29, so the tree also renumbers.
    const int n = rng() % 12;
    for (int i = 0; i < n; ++i) {
      WeldNodeInfo node;
      // 19 kinds, the same range NormalFlows draws from.
      node.node_type = static_cast<T>(rng() % 19);
      node.line_no = rng() % 30;
      if (rng() % 2) node.skill_param_ptr = skill(0.001 * (rng() % 20), 1000.0 * (rng() % 300), rng() % 40);
      // "stale" is in neither the pool nor the page, so the tree must drop it.
      if (rng() % 2) node.laser_point_ids[Laser_Target_Point] = rng() % 2 ? ids[rng() % 3] : "stale";
      if (rng() % 3 == 0) node.laser_point_ids[Intersection_OutPut_Global_Point] = rng() % 2 ? "g1" : "gone";
      if (rng() % 3 == 0) node.intersection_ref_lines["ref_line1"] = {ids[rng() % 3], "stale"};
      if (rng() % 3 == 0) node.offset_ref_pts["ref_pt1"] = rng() % 2 ? ids[rng() % 3] : "gone";
      flow.nodes.push_back(node);
    }
    // The first load and export carry whatever pruning and renumbering the tree performs.
    view.openProject(flow);
    const WeldFlowInfo once = view.getProject();
    // The tree's own export is loaded again to check that nothing more changes.
    view.openProject(once);
    const auto differences = tree_test::flowDifferences(once, view.getProject());
    ASSERT_TRUE(differences.empty()) << "round " << round << ": " << differences.front();
  }
}

}  // namespace
