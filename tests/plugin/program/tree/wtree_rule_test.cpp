// The weld tree's rules over the skill, layer and welding-config pages the kit's host makes:
// whole-seam checks of stored flows and of tree rows, the insertion rule and the multi-layer
// start check.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <tuple>

#include "common/metatype/type_conversion.h"
#include "engine_test_support.h"
#include "multilayer_installation_node.h"
#include "tree/wnode_group.h"
#include "tree/wnode_item.h"
#include "tree/wtree.h"
#include "tree/wtree_rule.h"
#include "tree_test_support.h"
#include "weld_config_installation_node.h"
#include "weld_manager/weld_model.h"
#include "weld_parameter_installation_node.h"

namespace {

using T = WeldNodeType;
// Runs WeldTreeRule's static checks through tables of cases and compares each result with an
// expected (ok, index, message) triple. The flow test builds every case's flow from
// tree_test::flowOf plus an edit, and it picks which host pages exist from three flags per row.
// The tree-row, insertion, MP-start and query tests build a WeldTree with tree_test::fill or
// addNodes, group arc rows by hand where needed, and call the rule functions on its items.
// kDeleted is the message for a global point that the welding-config page lacks; it appears alone
// and also after a "Reference point N :" prefix.
const char* const kDeleted =
    "This global point has been deleted. Please select again or add this global point to the welding config first.";

// The default speed of 0.01 is non-zero, so a row fails the speed check only when it passes 0
// itself. In the rows, "S1" passes the host's skill-page lookup and "S9" does not.
std::shared_ptr<CraftParam> skill(const std::string& name, double speed = 0.01) {
  auto s = std::make_shared<CraftParam>();
  s->name = name;
  s->welding_speed = speed;
  return s;
}

// The uuid is the key that offset_ref_pts, laser_points_db and the point pool match on. The name
// only fills the record.
RoadPointSimple point(const std::string& uuid, const std::string& name) {
  RoadPointSimple p;
  p.uuid = uuid;
  p.name = name;
  return p;
}

using tree_test::flowOf;

// RuleResult is a tuple of (ok, index, message), and each part is compared on its own so a failure
// shows which part differs. Whole-seam failures expect index -1; node failures expect the node's
// line number.
void expectResult(const WTree::RuleResult& result, bool ok, int index, const QString& message) {
  EXPECT_EQ(std::get<0>(result), ok);
  EXPECT_EQ(std::get<1>(result), index);
  EXPECT_EQ(std::get<2>(result), message);
}

// The layout name is looked up on the host's layer page. In the rows "Layer_1" is found and "L9"
// is not.
std::shared_ptr<LayersParameter> layoutWith(const std::string& name, std::vector<ChannelParameter> passes) {
  auto layout = std::make_shared<LayersParameter>();
  layout->name = name;
  layout->channel_parameter = std::move(passes);
  return layout;
}

// The rows show that a disabled pass with a null skill is passed over, while an enabled pass with
// a null skill fails.
ChannelParameter pass(bool enable, std::shared_ptr<CraftParam> s) {
  ChannelParameter p;
  p.enable = enable;
  p.skill_ptr = std::move(s);
  return p;
}

// A teach-mode MP start with both points named.
void mpStart(WeldNodeInfo& node) {
  // "Layer_1" with no passes clears the layout-existence and pass-skill checks. Naming O and P
  // clears the teach-mode point checks, so a row that uses this helper fails only where it changes
  // something.
  node.multi_channel_parameters.layers_parameter_ptr = layoutWith("Layer_1", {});
  node.multi_channel_parameters.mp_o_point.name = "O";
  node.multi_channel_parameters.mp_p_point.name = "P";
}

// Both lines get two point ids each, so the line-1 and line-2 checks pass and the global-point
// check is the next one reached.
void intersection(WeldNodeInfo& node) {
  node.intersection_ref_lines["ref_line1"] = {"a", "b"};
  node.intersection_ref_lines["ref_line2"] = {"c", "d"};
}

// The rows that name two faults ("X wins over Y") pin the order: pages, valid nodes, forbidden
// runs, arc count, per-node skill and speed and MP layout, MP points, then MP start/end pairing.
TEST(WeldTreeRuleFlow, ChecksInOrderWithExactMessages) {
  // The closure copies types and edit by value, so a table row can hold it and build a fresh flow
  // every time it is called.
  const auto with = [](std::vector<T> types, std::function<void(WeldFlowInfo&)> edit) {
    return [types, edit] {
      WeldFlowInfo f = flowOf(types);
      edit(f);
      return f;
    };
  };
  // Used for rows that need only the node kinds, with no change to any node.
  const auto plain = [&](std::vector<T> types) { return with(types, [](WeldFlowInfo&) {}); };
  // skills, layers and config choose which host pages exist. ok, index and message are the
  // expected result.
  struct Row {
    const char* name;
    std::function<WeldFlowInfo()> flow;
    bool skills, layers, config;
    bool ok;
    int index;
    QString message;
  };
  // Structural nodes and change-area starts are skipped when forbidden runs are matched, but an MP
  // start breaks a run. So Air, MPStart, Line, Air passes the run check and then fails at pairing
  // for lack of an MPEnd.
  const std::vector<Row> rows = {
      {"empty, pages present", plain({}), true, true, true, false, -1, "There are no valid nodes"},
      {"empty, skill page missing", plain({}), false, true, true, false, -1, "INS-Skill or INS_MP is Null"},
      {"empty, layer page missing", plain({}), true, false, true, false, -1, "INS-Skill or INS_MP is Null"},
      {"structural only", plain({T::StartNode, T::ChangeAreaStartNode, T::ChangeAreaEndNode, T::EndNode}), true, true,
       true, false, -1, "There are no valid nodes"},
      {"Air-Line-Air across a change area",
       plain({T::AirMoveNode, T::ChangeAreaStartNode, T::LineNode, T::AirMoveNode}), true, true, true, false, -1,
       "Air-Line-Air"},
      {"Air-WrapWeld-Air", plain({T::AirMoveNode, T::MovepNode, T::AirMoveNode}), true, true, true, false, -1,
       "Air-WrapWeld-Air"},
      {"MP start breaks the run, fails at pairing",
       with({T::AirMoveNode, T::MultiLayerStartup, T::LineNode, T::AirMoveNode}, [](WeldFlowInfo& f) { mpStart(f.nodes[1]); }),
       true, true, true, false, -1, "Lack of MPEnd Node"},
      {"four arcs", plain({T::ArcNode, T::ArcNode, T::ArcNode, T::ArcNode}), true, true, true, false, -1,
       "The number of arcs is not a multiple of 3"},
      {"forbidden run wins over arc count", plain({T::ArcNode, T::AirMoveNode, T::LineNode, T::AirMoveNode}), true,
       true, true, false, -1, "Air-Line-Air"},
      {"speed 0 on any kind with a skill",
       with({T::AirMoveNode, T::LineNode}, [](WeldFlowInfo& f) { f.nodes[0].skill_param_ptr = skill("S1", 0); }),
       true, true, true, false, 1, "Node[1], Welding Speed cannot be 0."},
      {"unknown skill wins over speed",
       with({T::LineNode}, [](WeldFlowInfo& f) { f.nodes[0].skill_param_ptr = skill("S9", 0); }), true, true, true,
       false, 1, "No.1 Skill param not exist."},
      {"custom skill need not exist",
       with({T::LineNode}, [](WeldFlowInfo& f) { f.nodes[0].skill_param_ptr = skill(getCustomParamName().toStdString()); }),
       true, true, true, true, -1, ""},
      {"MP without layout", with({T::MultiLayerStartup}, [](WeldFlowInfo& f) { (void)f; }), true, true, true, false, 1,
       "Node[1], mp channel is nullptr"},
      {"MP layout unknown",
       with({T::MultiLayerStartup},
            [](WeldFlowInfo& f) { f.nodes[0].multi_channel_parameters.layers_parameter_ptr = layoutWith("L9", {}); }),
       true, true, true, false, 1, "No.1 : Mp param L9 not exist."},
      {"MP enabled pass without skill",
       with({T::MultiLayerStartup},
            [](WeldFlowInfo& f) {
              // The pass is enabled but has no skill, so the layout check fails and names the
              // layout.
              f.nodes[0].multi_channel_parameters.layers_parameter_ptr = layoutWith("Layer_1", {pass(true, nullptr)});
            }),
       true, true, true, false, 1, "No.1 Mp param Layer_1 : Skill param is nullptr."},
      {"MP pass with custom skill fails",
       with({T::MultiLayerStartup},
            [](WeldFlowInfo& f) {
              // The first pass is disabled with a null skill and is passed over. The second is
              // enabled and holds the custom skill, which fails here even though the custom skill
              // passes on a plain node.
              f.nodes[0].multi_channel_parameters.layers_parameter_ptr =
                  layoutWith("Layer_1", {pass(false, nullptr), pass(true, skill(getCustomParamName().toStdString()))});
            }),
       true, true, true, false, 1,
       QString("No.1 Mp param Layer_1 : Skill param %1 not exist.").arg(getCustomParamName())},
      {"MP O point", with({T::AirMoveNode, T::MultiLayerStartup}, [](WeldFlowInfo& f) {
         // The MP start is the second node, so the failure reports index 2.
         mpStart(f.nodes[1]);
         f.nodes[1].multi_channel_parameters.mp_o_point.name.clear();
       }),
       true, true, true, false, 2, "[MP]: O Point not set."},
      {"MP P point", with({T::AirMoveNode, T::MultiLayerStartup}, [](WeldFlowInfo& f) {
         mpStart(f.nodes[1]);
         f.nodes[1].multi_channel_parameters.mp_p_point.name.clear();
       }),
       true, true, true, false, 2, "[MP]: P Point not set."},
      {"MP auto needs no points", with({T::MultiLayerStartup, T::AirMoveNode, T::MultiLayerClosure}, [](WeldFlowInfo& f) {
         // In auto mode both O and P stay unnamed and the row still passes. The Air row between
         // start and closure meets the rule that MPEnd needs an AirMove node before it.
         f.nodes[0].multi_channel_parameters.layers_parameter_ptr = layoutWith("Layer_1", {});
         f.nodes[0].multi_channel_parameters.mp_is_auto_mode = true;
       }),
       true, true, true, true, -1, ""},
      {"MPStart Line MPEnd", with({T::MultiLayerStartup, T::LineNode, T::MultiLayerClosure}, [](WeldFlowInfo& f) { mpStart(f.nodes[0]); }),
       true, true, true, false, -1, "MPEnd node must have an AirMove Node before it"},
      {"MPEnd Air MPStart passes", with({T::MultiLayerClosure, T::AirMoveNode, T::MultiLayerStartup}, [](WeldFlowInfo& f) { mpStart(f.nodes[2]); }),
       true, true, true, true, -1, ""},
      {"one start two ends", with({T::MultiLayerStartup, T::AirMoveNode, T::MultiLayerClosure, T::AirMoveNode, T::MultiLayerClosure},
                                  [](WeldFlowInfo& f) { mpStart(f.nodes[0]); }),
       true, true, true, false, -1, "Lack of MPStart Node"},
      {"MPEnd right after Air + MPStart", with({T::AirMoveNode, T::MultiLayerStartup, T::MultiLayerClosure},
                                                [](WeldFlowInfo& f) { mpStart(f.nodes[1]); }),
       true, true, true, false, -1, "MPEnd node must have an AirMove Node before it"},
      {"arc count wins over speed 0",
       with({T::ArcNode, T::LineNode}, [](WeldFlowInfo& f) { f.nodes[1].skill_param_ptr = skill("S1", 0); }), true,
       true, true, false, -1, "The number of arcs is not a multiple of 3"},
      {"speed 0 wins over MP points",
       with({T::MultiLayerStartup, T::LineNode},
            [](WeldFlowInfo& f) {
              // Only the layout is set, so the MP points are unnamed. The speed-0 fault on node 2
              // is still the one reported.
              f.nodes[0].multi_channel_parameters.layers_parameter_ptr = layoutWith("Layer_1", {});
              f.nodes[1].skill_param_ptr = skill("S1", 0);
            }),
       true, true, true, false, 2, "Node[2], Welding Speed cannot be 0."},
      {"MP points win over pairing", with({T::AirMoveNode, T::MultiLayerStartup, T::AirMoveNode, T::MultiLayerClosure},
                                          [](WeldFlowInfo& f) {
                                            // The O point is cleared and then the closure is
                                            // dropped, which leaves two faults. The O-point
                                            // message is the one reported, ahead of the pairing
                                            // failure.
                                            mpStart(f.nodes[1]);
                                            f.nodes[1].multi_channel_parameters.mp_o_point.name.clear();
                                            f.nodes.pop_back();
                                          }),
       true, true, true, false, 2, "[MP]: O Point not set."},
      {"index is the stored line number",
       with({T::LineNode}, [](WeldFlowInfo& f) {
         // With line_no 7 on the only node, the index and the "Node[7]" text follow the stored
         // number, not the node's position.
         f.nodes[0].line_no = 7;
         f.nodes[0].skill_param_ptr = skill("S1", 0);
       }),
       true, true, true, false, 7, "Node[7], Welding Speed cannot be 0."},
      {"line-1", with({T::IntersectionNode}, [](WeldFlowInfo& f) { f.nodes[0].intersection_ref_lines["ref_line2"] = {"c", "d"}; }),
       true, true, true, false, 1, "line-1 must select at least 2 points."},
      {"line-2", with({T::IntersectionNode}, [](WeldFlowInfo& f) { f.nodes[0].intersection_ref_lines["ref_line1"] = {"a", "b"}; }),
       true, true, true, false, 1, "line-2 must select at least 2 points."},
      // Without the welding-config page reference lines, global points and offset references
      // pass whatever they hold.
      {"no reference lines, page missing passes", plain({T::IntersectionNode}), true, true, false, true, -1, ""},
      {"global not selected", with({T::IntersectionNode}, [](WeldFlowInfo& f) {
         // An empty id in the global-point slot reads as not selected while the config page
         // exists.
         intersection(f.nodes[0]);
         f.nodes[0].laser_point_ids[Intersection_OutPut_Global_Point] = "";
       }),
       true, true, true, false, 1, "Global point not selected."},
      {"global not selected, page missing passes", with({T::IntersectionNode}, [](WeldFlowInfo& f) {
         // This is the same node as the row above; only the missing config page turns the failure
         // into a pass.
         intersection(f.nodes[0]);
         f.nodes[0].laser_point_ids[Intersection_OutPut_Global_Point] = "";
       }),
       true, true, false, true, -1, ""},
      {"global deleted", with({T::IntersectionNode}, [](WeldFlowInfo& f) {
         // "gone" is a non-empty id that the host's config page does not hold, so the node fails
         // with kDeleted.
         intersection(f.nodes[0]);
         f.nodes[0].laser_point_ids[Intersection_OutPut_Global_Point] = "gone";
       }),
       true, true, true, false, 1, kDeleted},
      {"global unknown while page missing passes", with({T::IntersectionNode}, [](WeldFlowInfo& f) {
         intersection(f.nodes[0]);
         f.nodes[0].laser_point_ids[Intersection_OutPut_Global_Point] = "gone";
       }),
       true, true, false, true, -1, ""},
      {"global on the page passes", with({T::IntersectionNode}, [](WeldFlowInfo& f) {
         // In these rows "g1" is a global point that the host's config page holds.
         intersection(f.nodes[0]);
         f.nodes[0].laser_point_ids[Intersection_OutPut_Global_Point] = "g1";
       }),
       true, true, true, true, -1, ""},
      {"offset ref 2 missing", with({T::OffsetNode}, [](WeldFlowInfo& f) { f.nodes[0].offset_ref_pts["ref_pt1"] = "g1"; }),
       true, true, true, false, 1, "Reference point 2 not selected "},
      {"offset refs missing, page missing passes", plain({T::OffsetNode}), true, true, false, true, -1, ""},
      {"offset seam point passes, global deleted", with({T::OffsetNode}, [](WeldFlowInfo& f) {
         // A point in the flow's own laser_points_db satisfies ref_pt1. ref_pt2 "gone" is found
         // neither there nor on the config page, so the message has the "Reference point 2 :"
         // prefix.
         f.laser_points_db["s1"] = point("s1", "P1");
         f.nodes[0].offset_ref_pts = {{"ref_pt1", "s1"}, {"ref_pt2", "gone"}};
       }),
       true, true, true, false, 1, QString("Reference point 2 :") + kDeleted},
      {"offset seam and global points pass", with({T::OffsetNode}, [](WeldFlowInfo& f) {
         f.laser_points_db["s1"] = point("s1", "P1");
         f.nodes[0].offset_ref_pts = {{"ref_pt1", "s1"}, {"ref_pt2", "g1"}};
       }),
       true, true, true, true, -1, ""},
  };
  // One host per choice of pages: the checks change no page.
  std::map<std::tuple<bool, bool, bool>, std::unique_ptr<tree_test::HostPages>> hosts;
  // These rows use four page combinations, so four hosts are built in all.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // operator[] inserts an empty pointer the first time a combination appears, and the next line
    // fills it. Later rows with the same flags reuse that host.
    auto& pages = hosts[std::make_tuple(row.skills, row.layers, row.config)];
    if (!pages) pages = std::make_unique<tree_test::HostPages>(tree_test::PageChoice{row.skills, row.layers, row.config});
    // The row's factory is called here, so each row checks a flow built only for it.
    const WeldFlowInfo flow = row.flow();
    expectResult(WeldTreeRule::checkAll(flow, pages->getWeldModel()), row.ok, row.index, row.message);
  }
}

// A null model fails with the same message and index as a missing page.
TEST(WeldTreeRuleFlow, NullModelCountsAsMissingPages) {
  expectResult(WeldTreeRule::checkAll(flowOf({T::LineNode}), nullptr), false, -1, "INS-Skill or INS_MP is Null");
}

// The tree-row overload takes items, the point pool and the model. Each block records where its
// result differs from the flow check.
TEST(WeldTreeRuleItems, DiffersFromFlowCheckWhereDocumented) {
  tree_test::HostPages pages;
  {
    // The same forbidden run that gives index -1 in the flow check gives index 2 here.
    WeldTree tree(WTree::eEdit);
    tree_test::fill(tree, {T::LineNode, T::AirMoveNode, T::MovepNode, T::AirMoveNode});
    expectResult(WeldTreeRule::checkAll(tree.getAllWeldTreeItem(), tree.getPointPool(), pages.getWeldModel()), false, 2,
                 "Air-WrapWeld-Air");
  }
  {
    // Four arcs: the fourth opens a group of its own, reported before the arc count.
    WeldTree tree(WTree::eEdit);
    // Four arc rows; fill returns them in order.
    const auto rows = tree_test::fill(tree, {T::ArcNode, T::ArcNode, T::ArcNode, T::ArcNode});
    // A group opens at i 0 and at i 3, so the tree gets two arc groups.
    for (int i = 0; i < 4; ++i) {
      if (i % 3 == 0) tree.addGroup(new ArcWeldGroup(&tree));
    }
    // The first three arcs fill group 0, and the fourth stands alone in group 1, which leaves
    // group 1 unfinished.
    tree.groups()[0]->addItem(rows[0]);
    tree.groups()[0]->addItem(rows[1]);
    tree.groups()[0]->addItem(rows[2]);
    tree.groups()[1]->addItem(rows[3]);
    tree.internalRefresh();
    // Index 4 is the lone arc's row number, and this failure comes before the arc-count check is
    // reached.
    expectResult(WeldTreeRule::checkAll(tree.getAllWeldTreeItem(), tree.getPointPool(), pages.getWeldModel()), false, 4,
                 "Unfinished arc group.");
    // Speed 0 on arc-start is passed over; on arc-end it counts, with row + 1.
    rows[0]->getData()->skill_param_ptr = skill("S1", 0);
    // removeGroup takes the fourth arc out of group 1. After the refresh, three grouped arcs
    // remain and the flow passes despite speed 0 on the first arc.
    tree.removeGroup(rows[3], tree.groups()[1]);
    tree.internalRefresh();
    expectResult(WeldTreeRule::checkAll(tree.getAllWeldTreeItem(), tree.getPointPool(), pages.getWeldModel()), true, -1, "");
    // rows[2] is the third row and ends the group, so its speed-0 fault reports Node[3].
    rows[2]->getData()->skill_param_ptr = skill("S1", 0);
    expectResult(WeldTreeRule::checkAll(tree.getAllWeldTreeItem(), tree.getPointPool(), pages.getWeldModel()), false, 3,
                 "Node[3], Welding Speed cannot be 0.");
  }
  {
    // The pool counts as the seam's points for offset references.
    WeldTree tree(WTree::eEdit);
    const auto rows = tree_test::fill(tree, {T::OffsetNode});
    // The pool entry with uuid "s1" resolves ref_pt1 as a seam point, and "g1" resolves on the
    // config page, so the flow passes.
    tree.getPointPool()->addPoint(point("s1", "P1"));
    rows[0]->getData()->offset_ref_pts = {{"ref_pt1", "s1"}, {"ref_pt2", "g1"}};
    expectResult(WeldTreeRule::checkAll(tree.getAllWeldTreeItem(), tree.getPointPool(), pages.getWeldModel()), true, -1, "");
    // With no pool, "s1" is found neither as a seam point nor on the config page. Reference 1
    // fails, and it is checked before reference 2.
    expectResult(WeldTreeRule::checkAll(tree.getAllWeldTreeItem(), nullptr, pages.getWeldModel()), false, 1,
                 QString("Reference point 1 :") + kDeleted);
  }
}

// canInsert judges a new node against the rows at a position without inserting it. An empty
// message means the insertion is allowed.
TEST(WeldTreeRuleInsert, TableOfPositions) {
  struct Row {
    const char* name;
    std::vector<T> tree;
    T added;
    int position;
    // The rows use -1, the row count and larger values (5 with two rows, 9 with four) alike for
    // appends after the last row.
    QString message;  // empty: allowed
  };
  // Unlike the flow check, MPEnd may follow Air plus MPStart because the MP start is passed over
  // when the row before it is found. By the same rule, Line plus MPStart is refused.
  const std::vector<Row> rows = {
      {"empty tree", {}, T::LineNode, -1, ""},
      {"after arc-start", {T::ArcNode}, T::LineNode, -1, "Only Arc node can be inserted"},
      {"arc after arc-start", {T::ArcNode}, T::ArcNode, -1, ""},
      {"after arc-via", {T::ArcNode, T::ArcNode}, T::LineNode, 5, "Only Arc node can be inserted"},
      {"right after a finished group", {T::ArcNode, T::ArcNode, T::ArcNode}, T::LineNode, 3, ""},
      {"arc inside a finished group", {T::ArcNode, T::ArcNode, T::ArcNode}, T::ArcNode, 2,
       "Cannot insert in the middle of an completed arc group."},
      {"line at 0 before a group", {T::ArcNode, T::ArcNode, T::ArcNode}, T::LineNode, 0, ""},
      {"count + 5 appends after arc-end", {T::LineNode, T::ArcNode, T::ArcNode, T::ArcNode}, T::LineNode, 9, ""},
      {"count appends after arc-via", {T::ArcNode, T::ArcNode}, T::LineNode, 2, "Only Arc node can be inserted"},
      {"count appends after arc-end", {T::ArcNode, T::ArcNode, T::ArcNode}, T::TackWeldNode, 3, ""},
      {"before a group's first arc", {T::AirMoveNode, T::ArcNode, T::ArcNode, T::ArcNode}, T::LineNode, 1, ""},
      {"inside a group, after arc-start", {T::ArcNode, T::ArcNode, T::ArcNode}, T::LineNode, 1,
       "Only Arc node can be inserted"},
      {"MPEnd after Line, MP start passed over", {T::LineNode, T::MultiLayerStartup}, T::MultiLayerClosure, -1,
       "MPEnd node must have an AirMove Node before it"},
      {"MPEnd after Air", {T::AirMoveNode}, T::MultiLayerClosure, -1, ""},
      {"MPEnd after Air + MPStart", {T::AirMoveNode, T::MultiLayerStartup}, T::MultiLayerClosure, -1, ""},
      {"MPEnd after Line", {T::LineNode}, T::MultiLayerClosure, -1, "MPEnd node must have an AirMove Node before it"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row gets a fresh tree, so groups and items from earlier rows cannot leak into it.
    WeldTree tree(WTree::eEdit);
    QList<WeldTreeItem*> items;
    for (T type : row.tree) items << new WeldTreeItem(type, &tree);
    tree.addNodes(items);
    tree.internalRefresh();
    // Arc rows grouped in threes, as the engine groups them.
    ArcWeldGroup* group = nullptr;
    // A new group opens at the first arc and whenever the current one reports finished. In these
    // rows, consecutive arcs therefore fill groups of three.
    for (WeldTreeItem* item : items) {
      if (item->nodeType() != T::ArcNode) continue;
      if (!group || group->finished()) tree.addGroup(group = new ArcWeldGroup(&tree));
      group->addItem(item);
    }
    // The added item has no parent tree. The count check below confirms that canInsert left the
    // tree unchanged.
    WeldTreeItem added(row.added, nullptr);
    const int before = tree.count();
    expectResult(WeldTreeRule::canInsert(&added, row.position, &tree), row.message.isEmpty(), -1, row.message);
    EXPECT_EQ(tree.count(), before);
  }
}

// isMpNodeVaild returns a QPair of validity and message. Its text writes "O-Point" with a hyphen,
// unlike the flow check's "O Point".
TEST(WeldTreeRuleMp, StartValidity) {
  WeldTree tree(WTree::eEdit);
  const auto rows = tree_test::fill(tree, {T::AirMoveNode, T::MultiLayerStartup});
  // A null item and a non-MP row both give "node type incorrect".
  EXPECT_EQ(WeldTreeRule::isMpNodeVaild(nullptr), qMakePair(false, QString("node type incorrect")));
  EXPECT_EQ(WeldTreeRule::isMpNodeVaild(rows[0]), qMakePair(false, QString("node type incorrect")));
  auto& mp = rows[1]->getData()->multi_channel_parameters;
  // With neither point named, O is reported first; naming O then exposes the P check.
  EXPECT_EQ(WeldTreeRule::isMpNodeVaild(rows[1]), qMakePair(false, QString("[MP]: O-Point not set.")));
  mp.mp_o_point.name = "O";
  EXPECT_EQ(WeldTreeRule::isMpNodeVaild(rows[1]), qMakePair(false, QString("[MP]: P-Point not set.")));
  // O is unnamed again, so the pass that follows shows that auto mode skips both point checks.
  mp.mp_o_point.name.clear();
  mp.mp_is_auto_mode = true;
  EXPECT_EQ(WeldTreeRule::isMpNodeVaild(rows[1]), qMakePair(true, QString()));
}

// Rows are LaserSeek, MP start, Line and intersection-calc, so the neighbour lookups must step
// over the MP start.
TEST(WeldTreeRuleQueries, KindsTagsAndNeighbours) {
  WeldTree tree(WTree::eEdit);
  const auto rows = tree_test::fill(tree, {T::LaserSeek, T::MultiLayerStartup, T::LineNode, T::LaserIntersectionCalc});
  EXPECT_TRUE(WeldTreeRule::isLaserNode(rows[0]));
  EXPECT_FALSE(WeldTreeRule::isLaserNode(rows[3]));  // 15 is a laser kind of the model, not of the tree
  EXPECT_TRUE(WeldTreeRule::isLaserNodeHasLaserPoint(rows[0]));
  EXPECT_TRUE(WeldTreeRule::canSelectLaser(rows[2]));
  // Going back from Line passes over the MP start row and lands on LaserSeek, and going forward
  // from LaserSeek lands on Line. The by-type lookups instead stop on the named kind.
  EXPECT_EQ(WeldTreeRule::findPrevItem(rows[2], tree.getAllWeldTreeItem()), rows[0]);
  EXPECT_EQ(WeldTreeRule::findAfterItem(rows[0], tree.getAllWeldTreeItem()), rows[2]);
  EXPECT_EQ(WeldTreeRule::findPrevItemByType(rows[3], T::MultiLayerStartup, tree.getAllWeldTreeItem()), rows[1]);
  EXPECT_EQ(WeldTreeRule::findAfterItemByType(rows[0], T::LineNode, tree.getAllWeldTreeItem()), rows[2]);
  EXPECT_EQ(WeldTreeRule::findPrevItem(nullptr, tree.getAllWeldTreeItem()), nullptr);
  // For the Line row the second argument decides the answer: true gives false and false gives
  // true.
  EXPECT_FALSE(WeldTreeRule::hasSkillParam(rows[2], true));
  EXPECT_TRUE(WeldTreeRule::hasSkillParam(rows[2], false));
  // The "line-no-param" tag makes the same row report no skill parameter. The LaserSeek row
  // reports none even without a tag.
  rows[2]->setTag("line-no-param");
  EXPECT_FALSE(WeldTreeRule::hasSkillParam(rows[2], false));
  EXPECT_FALSE(WeldTreeRule::hasSkillParam(rows[0], false));
}

}  // namespace
