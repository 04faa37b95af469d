// The weld tree engine over the placeholder pages: loading and rebuilding seams, insertion and
// removal with their points, the derived tags, groups and references, and the rows' texts.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QFile>
#include <QPointer>

#include <nlohmann/json.hpp>
#include <random>

#include "common/metatype/type_conversion.h"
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

using T = WeldNodeType;
using tree_test::namedPoint;

std::shared_ptr<CraftParam> skill(double speed, double current, double voltage) {
  auto s = std::make_shared<CraftParam>();
  s->name = "S1";
  s->welding_speed = speed;
  s->current = current;
  s->voltage = voltage;
  return s;
}

using tree_test::flowOf;

nlohmann::json asJson(const WeldFlowInfo& flow) {
  nlohmann::json j;
  to_json(j, flow);
  return j;
}

class EngineTest : public ::testing::Test {
 protected:
  tree_test::PageContext pages;
  WeldTreeView view{WTree::eEdit, &pages};
  WeldTreeEngine& engine = *view.getWeldTreeEngine();

  QStringList tags() const {
    QStringList out;
    for (const WeldTreeItem* item : engine.getAllWeldTreeItem()) out << item->tag();
    return out;
  }
  WeldTreeItem* row(int r) const { return engine.at(r); }
  QString up(int r) const { return row(r)->getParamItem()->upText(); }
  QString down(int r) const { return row(r)->getParamItem()->downText(); }
  QString icon(int r) const { return row(r)->getIconItem()->text(); }
  WeldTreeItem* add(T type, bool tail = true) {
    auto* item = new WeldTreeItem(type, &engine);
    view.insert(item, tail);
    return item;
  }
};

TEST_F(EngineTest, LoadDerivesLineTagsAndArcGroups) {
  view.openProject(flowOf({T::AirMoveNode, T::LineNode, T::LineNode}));
  EXPECT_EQ(tags(), QStringList({"", "line-no-param", "line-common"}));
  view.openProject(flowOf({T::AirMoveNode, T::MultiLayerStartup, T::LineNode}));
  EXPECT_EQ(tags()[2], "line-no-param");

  view.openProject(flowOf({T::ArcNode, T::ArcNode, T::ArcNode, T::ArcNode, T::ArcNode, T::ArcNode}));
  ASSERT_EQ(engine.groups().size(), 2);
  EXPECT_TRUE(engine.groups()[0]->finished() && engine.groups()[1]->finished());
  view.openProject(flowOf({T::ArcNode, T::ArcNode, T::ArcNode, T::ArcNode, T::ArcNode}));
  ASSERT_EQ(engine.groups().size(), 2);
  EXPECT_FALSE(engine.groups()[1]->finished());
  EXPECT_EQ(engine.groups()[1]->items().size(), 2);
  EXPECT_EQ(engine.projectName(), "seam");
}

TEST_F(EngineTest, InsertNamesPointsAndRemoveFreesThem) {
  WeldTreeItem* first = add(T::LaserSeek);
  const auto ids = first->getData()->laser_point_ids;
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_EQ(engine.getPointPool()->getPoint(ids.at(Laser_Target_Point)).name, "P1");
  EXPECT_EQ(engine.getPointPool()->getPoint(ids.at(Laser_Photo_Point)).name, "P1");
  EXPECT_EQ(icon(0), "P1");
  add(T::LaserSeek);
  EXPECT_EQ(icon(1), "P2");
  view.remove(first);
  EXPECT_EQ(engine.getPointPool()->getPool().size(), 2u);
  add(T::LaserSeek);
  EXPECT_EQ(icon(1), "P1");

  WeldTreeItem* cross = add(T::IntersectionNode);
  const std::string out = cross->getData()->laser_point_ids.at(Intersection_OutPut_Point);
  EXPECT_EQ(engine.getPointPool()->getPoint(out).name, "L1");
  EXPECT_EQ(engine.getPointPool()->getPoint(out).type, Intersection_OutPut_Point);
  add(T::IntersectionNode);
  EXPECT_EQ(icon(3), "L2");
}

TEST_F(EngineTest, InsertPositionAndTail) {
  add(T::AirMoveNode);
  add(T::AirMoveNode);
  engine.onItemActivated(row(0));
  WeldTreeItem* tail = add(T::TackWeldNode, true);
  EXPECT_EQ(engine.rowOf(tail), 2);
  engine.onItemActivated(row(0));
  WeldTreeItem* after = add(T::TackWeldNode, false);
  EXPECT_EQ(engine.rowOf(after), 1);
}

TEST_F(EngineTest, RefusedInsertDeletesTheRowAndChangesNothing) {
  add(T::LineNode);
  const auto pool = engine.getPointPool()->getPool();
  QPointer<WeldTreeItem> refused = new WeldTreeItem(T::MultiLayerClosure, &engine);
  view.insert(refused, true);
  EXPECT_EQ(engine.count(), 1);
  EXPECT_EQ(engine.getPointPool()->getPool().size(), pool.size());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(refused.isNull());
}

TEST_F(EngineTest, NullOrForeignRowsChangeNothing) {
  WeldTreeItem* seek = add(T::LaserSeek);
  view.insert(nullptr, true);
  view.insert(seek, true);  // already in the scene
  EXPECT_EQ(engine.count(), 1);

  // A row of another tree owning the same ids: nothing of this tree's pool goes.
  WeldTreeView other(WTree::eEdit, &pages);
  auto* stranger = new WeldTreeItem(T::LaserSeek, other.getWeldTreeEngine());
  stranger->getData()->laser_point_ids = seek->getData()->laser_point_ids;
  other.insert(stranger, true);
  view.remove(stranger);
  EXPECT_EQ(engine.getPointPool()->getPool().size(), 2u);
  EXPECT_EQ(other.count(), 1);
  view.remove(nullptr);  // the selected row: the one inserted last
  EXPECT_EQ(engine.count(), 0);
  EXPECT_TRUE(engine.getPointPool()->getPool().empty());
}

TEST_F(EngineTest, RemovalDropsStaleReferences) {
  WeldTreeItem* seek = add(T::LaserSeek);
  add(T::LaserSeek);
  WeldTreeItem* track = add(T::LaserTrackStart);
  WeldTreeItem* cross = add(T::IntersectionNode);
  WeldTreeItem* offset = add(T::OffsetNode);
  const auto first = seek->getData()->laser_point_ids;
  const auto second = row(1)->getData()->laser_point_ids;
  track->getData()->laser_point_ids = first;
  cross->getData()->laser_point_ids[Intersection_OutPut_Global_Point] = "g1";
  cross->getData()->intersection_ref_lines["ref_line1"] = {first.at(Laser_Target_Point), second.at(Laser_Target_Point)};
  offset->getData()->offset_ref_pts = {{"ref_pt1", "g1"}, {"ref_pt2", second.at(Laser_Target_Point)}};
  engine.refreshAllDisplay();
  EXPECT_EQ(row(3)->getParamItem()->upText(), "line1: [P1, P2]");
  EXPECT_EQ(icon(3), "G1");
  EXPECT_EQ(row(4)->getParamItem()->upText(), "ref_pt1: G1");

  view.remove(seek);
  EXPECT_TRUE(track->getData()->laser_point_ids.empty());
  EXPECT_EQ(cross->getData()->intersection_ref_lines.at("ref_line1"),
            std::vector<std::string>({second.at(Laser_Target_Point)}));
  EXPECT_EQ(cross->getData()->intersection_ref_lines.at("ref_line2"), std::vector<std::string>());
  EXPECT_EQ(up(2), "line1: [P2]");
  EXPECT_EQ(cross->getData()->laser_point_ids.at(Intersection_OutPut_Global_Point), "g1");

  // Page missing (being re-created): global references stay.
  auto config = pages.config;
  pages.model->setInsNodeConfigPtr(nullptr);
  pages.config.reset();
  view.remove(row(0));
  EXPECT_EQ(cross->getData()->laser_point_ids.at(Intersection_OutPut_Global_Point), "g1");
  EXPECT_EQ(offset->getData()->offset_ref_pts.at("ref_pt1"), "g1");
  // A reference that is no longer a seam point stays while no page can tell whether it is global.
  EXPECT_EQ(offset->getData()->offset_ref_pts.at("ref_pt2"), second.at(Laser_Target_Point));
  EXPECT_EQ(up(1), "line1: []");
  // Page back without the point: the global entry empties, the offset reference blanks.
  auto fresh = std::make_shared<WeldConfigInstallationNode>(nullptr, nullptr, nullptr, nullptr, pages.model);
  pages.model->setInsNodeConfigPtr(fresh);
  engine.onItemActivated(nullptr);
  add(T::AirMoveNode);
  EXPECT_EQ(cross->getData()->laser_point_ids.at(Intersection_OutPut_Global_Point), "");
  EXPECT_EQ(offset->getData()->offset_ref_pts.at("ref_pt1"), "");
  EXPECT_EQ(offset->getData()->offset_ref_pts.at("ref_pt2"), "");
  EXPECT_EQ(icon(1), "L1");
}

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
  EXPECT_EQ(back.nodes[1].skill_param_ptr, nullptr);
  EXPECT_NE(row(1)->getData()->skill_param_ptr, nullptr);  // the shared record keeps its skill

  const auto pre = view.getPrePoints(row(4), Laser_Target_Point);
  ASSERT_EQ(pre.size(), 2);
  EXPECT_EQ(pre[0].name, "P2");
  EXPECT_EQ(pre[1].name, "P1");
  EXPECT_EQ(view.getPreLaserPoints(row(4), Laser_Target_Point).size(), 2);
  EXPECT_TRUE(view.getPrePoints(row(0), Laser_Target_Point).isEmpty());
  EXPECT_TRUE(view.getPrePoints(nullptr, Laser_Target_Point).isEmpty());
  WeldTreeView other(WTree::eEdit, &pages);
  WeldTreeItem stranger(T::LineNode, other.getWeldTreeEngine());
  EXPECT_TRUE(view.getPrePoints(&stranger, Laser_Target_Point).isEmpty());
}

TEST_F(EngineTest, TextsInBothUnitSystems) {
  WeldFlowInfo flow = flowOf({T::ArcNode, T::LineNode, T::LineNode, T::TackWeldNode, T::AirMoveNode,
                              T::MultiLayerStartup, T::OffsetNode});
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
  EXPECT_EQ(up(1), "10mm/s 180A 23V");
  EXPECT_EQ(down(1), "");
  EXPECT_EQ(down(2), sine + " 1Hz 2mm");
  EXPECT_EQ(up(3), "500ms 180A 23V");
  EXPECT_EQ(up(5), "Teach Layer_1");
  EXPECT_EQ(down(5), "V abc optimize:off");
  EXPECT_EQ(up(6), "ref_pt1: G1");
  EXPECT_EQ(down(6), "ref_pt2: ");
  EXPECT_EQ(row(0)->getRowNumberItem()->tag(), "arc-start");
  EXPECT_EQ(row(0)->getRowNumberItem()->number(), 1);

  pages.setUnit(telm::pendio::IMPERIAL);
  engine.refreshAllDisplay();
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

TEST_F(EngineTest, NoParamTagsHideTexts) {
  WeldFlowInfo flow = flowOf({T::AirMoveNode, T::LineNode, T::ArcNode, T::ArcNode, T::ArcNode});
  for (int i = 1; i < 5; ++i) flow.nodes[i].skill_param_ptr = skill(0.01, 180000, 23);
  view.openProject(flow);
  EXPECT_EQ(up(1), "");
  EXPECT_EQ(up(2), "");
  EXPECT_EQ(up(3), "");
  EXPECT_EQ(up(4), "10mm/s 180A 23V");
}

TEST(EngineWithoutContext, ReadsMetricAndRebindsNothing) {
  WeldTreeView view(WTree::eEdit, nullptr);
  WeldFlowInfo flow = flowOf({T::TackWeldNode, T::OffsetNode});
  flow.nodes[0].skill_param_ptr = skill(0.01, 180000, 23);
  flow.nodes[1].offset_ref_pts = {{"ref_pt1", "g1"}};
  view.openProject(flow);
  view.getWeldTreeEngine()->adjustInterData();
  EXPECT_EQ(view.getWeldTreeEngine()->at(0)->getParamItem()->upText(), "0ms 180A 23V");
  EXPECT_EQ(view.getProject().nodes[1].offset_ref_pts.at("ref_pt1"), "g1");
}

// Example seams and random flows: a round trip changes a flow at most once.
WeldFlowInfo readExample(const QString& file) {
  QFile f(QStringLiteral(TELM_EXAMPLES_DIR "/") + file);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
  const auto j = nlohmann::json::parse(f.readAll().toStdString());
  WeldFlowInfo flow;
  from_json(j.at("weld_flow_info"), flow);
  return flow;
}

TEST_F(EngineTest, ExamplesSettleAfterOneRoundTrip) {
  for (const char* file : {"seam_air_line_arc_seek.json", "seam_every_kind.json", "seam_restart_arc.json",
                           "seam_restart_line.json"}) {
    SCOPED_TRACE(file);
    const WeldFlowInfo original = readExample(file);
    view.openProject(original);
    const WeldFlowInfo once = view.getProject();
    ASSERT_EQ(once.nodes.size(), original.nodes.size());
    for (std::size_t i = 0; i < once.nodes.size(); ++i) {
      EXPECT_EQ(once.nodes[i].line_no, i + 1);
      EXPECT_EQ(once.nodes[i].node_type, original.nodes[i].node_type);
      EXPECT_EQ(once.nodes[i].q, original.nodes[i].q);
      EXPECT_EQ(once.nodes[i].tcp_pose, original.nodes[i].tcp_pose);
    }
    EXPECT_EQ(asJson(once).at("laser_points_db"), asJson(original).at("laser_points_db"));
    // The only skills lost: those of the first Line (after the first Air) and of the first two Arcs.
    std::vector<std::size_t> lost, expected;
    int lines = 0, arcs = 0;
    for (std::size_t i = 0; i < original.nodes.size(); ++i) {
      const T type = original.nodes[i].node_type;
      const bool had = original.nodes[i].skill_param_ptr != nullptr;
      if (had && !once.nodes[i].skill_param_ptr) lost.push_back(i);
      if (had && ((type == T::LineNode && lines++ == 0) || (type == T::ArcNode && arcs++ < 2))) expected.push_back(i);
    }
    EXPECT_EQ(lost, expected);
    view.openProject(once);
    EXPECT_EQ(asJson(view.getProject()), asJson(once));
  }
}

TEST_F(EngineTest, RandomFlowsSettleAfterOneRoundTrip) {
  const unsigned seed = std::random_device{}();
  std::mt19937 rng(seed);
  SCOPED_TRACE("seed " + std::to_string(seed));
  for (int round = 0; round < 40; ++round) {
    WeldFlowInfo flow;
    flow.name = "random";
    std::vector<std::string> ids;
    for (int p = 0; p < 3; ++p) {
      RoadPointSimple point = namedPoint("u" + std::to_string(p), "P" + std::to_string(p + 1));
      point.type = Laser_Target_Point;
      point.pose_offset = {0.001 * p, 0, 0, 0, 0, 0.5};
      flow.laser_points_db[point.uuid] = point;
      ids.push_back(point.uuid);
    }
    const int n = rng() % 12;
    for (int i = 0; i < n; ++i) {
      WeldNodeInfo node;
      node.node_type = static_cast<T>(rng() % 19);
      node.line_no = rng() % 30;
      if (rng() % 2) node.skill_param_ptr = skill(0.001 * (rng() % 20), 1000.0 * (rng() % 300), rng() % 40);
      if (rng() % 2) node.laser_point_ids[Laser_Target_Point] = rng() % 2 ? ids[rng() % 3] : "stale";
      if (rng() % 3 == 0) node.laser_point_ids[Intersection_OutPut_Global_Point] = rng() % 2 ? "g1" : "gone";
      if (rng() % 3 == 0) node.intersection_ref_lines["ref_line1"] = {ids[rng() % 3], "stale"};
      if (rng() % 3 == 0) node.offset_ref_pts["ref_pt1"] = rng() % 2 ? ids[rng() % 3] : "gone";
      flow.nodes.push_back(node);
    }
    view.openProject(flow);
    const WeldFlowInfo once = view.getProject();
    view.openProject(once);
    ASSERT_EQ(asJson(view.getProject()), asJson(once)) << "round " << round;
  }
}

}  // namespace
