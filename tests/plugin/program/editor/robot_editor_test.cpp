// The seam editor with a robot proxy logged in to the simulated controller: a new node's
// starting position, and Restore previous pose through the controller's inverse kinematics.
#include "sim_robot.h"  // first: the controller's model has members named like Qt's keywords

#include <gtest/gtest.h>

#include "editor_cell.h"
#include "event_service.h"
#include "message_log.h"
#include "weld_manager/weld_model.h"
#include "pendant_support.h"
#include "sim_controller/kinematics.h"

namespace {

using editor_test::Editor;
using editor_test::FormWatch;
using editor_test::takeToasts;
using telm::pendio::host::MoveAnswer;
using K = WeldNodeType;
using Values = std::vector<double>;

// Two distinct arm poses: A is where the earlier node is taught and B where the current node is
// taught.
const Values kJointsA = {0.1, -1.2, 1.4, -1.6, -1.5, 0.2};
const Values kJointsB = {0.3, -1.0, 1.2, -1.7, -1.4, 0.1};
const Values kOffset = {0.0, 0.0, 0.2, 0.0, 0.0, 0.0};

// A size mismatch stops the helper through ASSERT. Otherwise each element is checked within the
// tolerance, and the failing index is printed.
void expectNear(const Values& actual, const Values& expected, double tolerance = 1e-6) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << i;
}

// The robot member is declared before the editor, so it is constructed first. That order matters
// because options() reads robot.proxy while the editor is being built.
struct RobotEditor {
  RobotEditor() : editor(options()) {}
  node_test::Cell::Options options() {
    node_test::Cell::Options o;
    o.robot = robot.proxy;
    return o;
  }
  // Moves the simulated arm and waits until the robot state reports it.
  void moveArm(const Values& joints) {
    // Writes the joints and the tool offset into robot 0 of the simulated controller's model.
    robot.controller.model().with([&](telm::sim::ModelState& s) {
      s.robots[0].joints = joints;
      s.robots[0].tcp_offset = kOffset;
    });
    // Polls until all six joint positions the view reports are within 1e-9 of the target, so the
    // next added node reads the new pose rather than a stale one.
    ASSERT_TRUE(telm::test::waitUntil([&] {
      const Values q = editor.view->getJointPositions();
      for (std::size_t i = 0; i < 6; ++i)
        if (std::abs(q[i] - joints[i]) > 1e-9) return false;
      return true;
    }));
  }
  // A node of the kind added at the end with the arm at those joints.
  std::shared_ptr<WeldNodeInfo> addAt(K kind, const Values& joints) {
    // The node is appended at the end of the seam; null is returned if the add is refused.
    moveArm(joints);
    return editor.append({kind}) ? editor.items().back()->getData() : nullptr;
  }

  telm::test::SimRobot robot;
  Editor editor;
};

// The new node copies the arm's joints and offset. Its pose must match the forward kinematics of
// those joints within 1e-4.
TEST(ProjectFormRobot, ANewNodeStartsWhereTheRobotIs) {
  RobotEditor r;
  const auto node = r.addAt(K::AirMoveNode, kJointsA);
  ASSERT_NE(node, nullptr);
  expectNear(node->q, kJointsA);
  expectNear(node->tcp_pose, telm::sim::arm::forward(kJointsA, kOffset), 1e-4);
  expectNear(node->tcp_offset, kOffset);
}

// Restore keeps the current node's first three pose values and takes the last three from the
// previous air move. Only answer {true, 0} writes the move's result into the node. Code 1 or an
// unfinished move leaves the node's q and pose as they were.
TEST(ProjectFormRobot, RestorePreviousPoseTakesThePreviousRotation) {
  struct Row {
    const char* what;
    MoveAnswer answer;
    bool updated;
  };
  const std::vector<Row> rows = {
      {"arrived", {true, 0}, true}, {"code 1", {true, 1}, false}, {"not done", {false, 0}, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    RobotEditor r;
    const auto before = r.addAt(K::AirMoveNode, kJointsA);
    // The multi-layer node sits between the two nodes and gets a pose of nines. A target equal to
    // the air move's rotation proves that Restore looked past it.
    ASSERT_TRUE(r.editor.append({K::MultiLayerStartup}));  // skipped: multi-layer nodes
    r.editor.node(1)->tcp_pose = {9, 9, 9, 9, 9, 9};
    const auto current = r.addAt(K::LaserSeek, kJointsB);  // a seek node: still no identify form
    ASSERT_TRUE(before && current);
    FormWatch watch(r.editor.cell.model()->identifyForm());
    // Row 2 is the seek node, the node being restored.
    r.editor.select(2);
    Values target = current->tcp_pose;
    // Copies the previous pose's values from index 3 onward over the target's values from index 3.
    std::copy(before->tcp_pose.begin() + 3, before->tcp_pose.end(), target.begin() + 3);
    const Values old_q = current->q;
    const Values old_pose = current->tcp_pose;

    takeToasts();
    frame_test::MessageLog log;
    r.editor.host().scriptMove(row.answer);
    r.editor.form->slotUserOperatorPoint(ProjectForm::eRestorePrePose);
    Editor::settle();
    // One moveLine request to the target goes out whatever the scripted answer is.
    ASSERT_EQ(r.editor.host().requests.size(), 1u);
    EXPECT_EQ(r.editor.host().requests[0].kind, "moveLine");
    EXPECT_EQ(r.editor.host().requests[0].target, target);
    EXPECT_TRUE(log.contains(QtDebugMsg, "RestorePrePose IK q: "));
    EXPECT_FALSE(takeToasts().contains("ik failed"));
    if (row.updated) {
      EXPECT_EQ(current->tcp_pose, target);
      // The stored joints must reproduce the target pose through forward kinematics within 1e-4.
      expectNear(telm::sim::arm::forward(current->q, kOffset), target, 1e-4);
      EXPECT_TRUE(log.contains(QtDebugMsg, "RestorePrePose requestUserToMoveLine pose: "));
    } else {
      EXPECT_EQ(current->q, old_q);
      EXPECT_EQ(current->tcp_pose, old_pose);
    }
    // The previous node keeps its values.
    expectNear(before->q, kJointsA);
    EXPECT_EQ(watch.shown, 0);
  }
}

// The first node has no previous node, so Restore sends nothing and shows no toast.
TEST(ProjectFormRobot, RestoreOnTheFirstNodeDoesNothing) {
  RobotEditor r;
  ASSERT_NE(r.addAt(K::AirMoveNode, kJointsA), nullptr);
  r.editor.form->slotUserOperatorPoint(ProjectForm::eRestorePrePose);
  Editor::settle();
  EXPECT_TRUE(r.editor.host().requests.empty());
  EXPECT_TRUE(takeToasts().isEmpty());
}

TEST(ProjectFormRobot, IkFailuresLeaveTheNodeAsItWas) {
  // The two failure causes are a stopped controller, and an x of 3.0 the arm cannot reach. Either
  // way there is exactly one "ik failed" toast, a warning, no host request and an unchanged node.
  for (const bool dropped : {false, true}) {
    SCOPED_TRACE(dropped ? "dropped link" : "unreachable pose");
    RobotEditor r;
    ASSERT_NE(r.addAt(K::AirMoveNode, kJointsA), nullptr);
    const auto current = r.addAt(K::AirMoveNode, kJointsB);
    ASSERT_NE(current, nullptr);
    if (dropped) {
      r.robot.controller.stop();
    } else {
      current->tcp_pose[0] = 3.0;  // far beyond the arm's reach
    }
    const WeldNodeInfo old = *current;
    takeToasts();
    frame_test::MessageLog log;
    r.editor.form->slotUserOperatorPoint(ProjectForm::eRestorePrePose);
    Editor::settle();
    EXPECT_EQ(takeToasts(), QStringList{"ik failed"});
    EXPECT_TRUE(log.contains(QtWarningMsg, "RestorePrePose"));
    EXPECT_TRUE(r.editor.host().requests.empty());
    EXPECT_EQ(current->q, old.q);
    EXPECT_EQ(current->tcp_pose, old.tcp_pose);
  }
}

// The external-control tasker adds nodes through the page and reports each outcome.
TEST(ProjectFormRobot, TheTaskerAddsNodesOnThePageAndReportsEach) {
  // The client connects to the local event service's port with the dashboard connection turned
  // off, so each node the tasker adds is reported to that service.
  telm::test::SimRobot robot;
  node_test::EventService service;
  node_test::Cell::Options options;
  options.robot = robot.proxy;
  WeldClient::Options client_options;
  client_options.connect_dashboard = false;
  options.client = std::make_shared<WeldClient>("127.0.0.1", service.port(), client_options);
  Editor e(options);
  auto& tasker = e.view->tasker();
  // externalAddNode returns true for all three calls, even the refused line. Each outcome appears
  // only in the service's reports.
  for (K kind : {K::AirMoveNode, K::ArcNode, K::LineNode}) EXPECT_TRUE(tasker.externalAddNode(kind, QString()));
  // Waits until all three reports have arrived before checking their codes.
  ASSERT_TRUE(telm::test::waitUntil([&] { return service.reports().size() == 3; }));
  EXPECT_EQ(e.kinds(), (std::vector<K>{K::AirMoveNode, K::ArcNode}));
  EXPECT_EQ(service.reports()[0]["code"], 1);
  EXPECT_EQ(service.reports()[1]["code"], 1);
  EXPECT_EQ(service.reports()[2]["code"], -1);  // only an arc may follow an open arc
  // The arc, the last node that was actually added, is left as the current node.
  EXPECT_EQ(e.form->currentNode(), e.items().at(1));
}

}  // namespace
