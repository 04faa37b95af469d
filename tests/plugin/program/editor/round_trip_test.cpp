// A seam built and taught on the editor page, confirmed, saved in the host's data file, loaded
// by a new host and opened for editing again.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>

#include "common/metatype/qt_meta_types.h"
#include "editor_cell.h"
#include "tree/wtree_engine.h"
#include "tree/wtree_view.h"
#include "tree/wtree_rule.h"
#include "weld_parameter_installation_node.h"

namespace {

using editor_test::Editor;
using editor_test::takeToasts;
using telm::pendio::host::PositionAnswer;
using K = WeldNodeType;

// A snapshot of each confirmed node, taken so the reloaded seam can be compared with it field by
// field.
struct TaughtNode {
  WeldNodeType kind;
  std::vector<double> pose;
  std::vector<double> q;
  std::string skill;
};

TEST(ProjectFormRoundTrip, ATaughtSeamComesBackAsItWasConfirmed) {
  Editor e;
  // Nine nodes: a seek node, two lines, a complete group of three arcs and air moves around them.
  const std::vector<K> kinds = {K::AirMoveNode, K::LaserSeek, K::AirMoveNode, K::LineNode, K::LineNode,
                                K::ArcNode,     K::ArcNode,   K::ArcNode,     K::AirMoveNode};
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    ASSERT_TRUE(e.append({kinds[i]})) << i << " " << takeToasts().join("|").toStdString();
    // d makes each node's teach distinct. For example, node 3 gets pose {0.43, 0.1, 0.27, 3.1,
    // 0.0, 0.03} and a first joint of 0.3.
    const double d = 0.01 * double(i);
    e.host().scriptPosition(PositionAnswer{true, {0.4 + d, 0.1, 0.3 - d, 3.1, 0.0, d},
                                           {0.1 * double(i), -1.2, 1.4, -1.6, -1.5, 0.2},
                                           {0.0, 0.0, 0.2, 0.0, 0.0, 0.0}});
    // Each Teach lands on the node just appended, because a newly added node becomes the checked
    // node.
    e.form->slotUserOperatorPoint(ProjectForm::eUpdate);
    Editor::settle();
  }
  // A copy of the point pool taken before confirming, to compare with the pool after reloading.
  const auto pool = e.engine()->getPointPool()->getPool();
  ASSERT_FALSE(pool.empty());  // the seek node's points
  e.form->findChild<QLineEdit*>("le_project_name")->setText("round trip");
  takeToasts();
  QSignalSpy confirmed(e.form, &ProjectForm::signal_project_edit_done);
  ASSERT_TRUE(e.form->confirmProject()) << takeToasts().join("|").toStdString();
  ASSERT_EQ(confirmed.count(), 1);
  std::vector<TaughtNode> taught;
  for (const WeldNodeInfo& node : confirmed[0][2].value<WeldFlowInfo>().nodes) {
    taught.push_back({node.node_type, node.tcp_pose, node.q, node.skill_param_ptr ? node.skill_param_ptr->name : ""});
    // A last pose value of 0.01 times the node's index shows that every node kept its own teach.
    ASSERT_DOUBLE_EQ(node.tcp_pose[5], 0.01 * double(taught.size() - 1));  // each node its own teach
  }
  ASSERT_EQ(taught.size(), kinds.size());
  EXPECT_FALSE(taught[3].skill.empty() && taught[4].skill.empty());  // the line carries its skill

  // A restarted host loads the data file, and the seam is opened by its name.
  e.restart();
  e.view->onEditProject("round trip");
  Editor::settle();
  EXPECT_EQ(e.form->openedProjectName(), "round trip");
  EXPECT_TRUE(takeToasts().isEmpty());
  const auto library = e.view->getInstallationWeldParamNode();
  ASSERT_EQ(e.items().size(), int(taught.size()));
  for (int i = 0; i < e.items().size(); ++i) {
    SCOPED_TRACE(i);
    const auto node = e.node(i);
    EXPECT_EQ(node->node_type, taught[i].kind);
    EXPECT_EQ(node->tcp_pose, taught[i].pose);
    EXPECT_EQ(node->q, taught[i].q);
    if (taught[i].skill.empty()) {
      EXPECT_EQ(node->skill_param_ptr, nullptr);
    } else {
      // The skill is matched by name to the object the restarted library holds.
      EXPECT_EQ(node->skill_param_ptr, library->getSkillParam(taught[i].skill));  // the library's own object
    }
  }
  const auto loaded = e.engine()->getPointPool()->getPool();
  ASSERT_EQ(loaded.size(), pool.size());
  // Every saved point must come back under the same uuid with its name, type, pose and joints.
  for (const auto& [uuid, point] : pool) {
    ASSERT_EQ(loaded.count(uuid), 1u) << uuid;
    const RoadPointSimple& back = loaded.at(uuid);
    EXPECT_EQ(back.name, point.name);
    EXPECT_EQ(back.type, point.type);
    EXPECT_EQ(back.tcp_pose, point.tcp_pose);
    EXPECT_EQ(back.q, point.q);
  }
}

}  // namespace
