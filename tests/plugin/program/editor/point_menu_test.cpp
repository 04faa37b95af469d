// The Point menu of the seam editor with the host's scripted teach and move answers: what is
// stored, when the sensor's identify form shows, and answers that come after the seam changed.
#include <gtest/gtest.h>

#include <QMenu>
#include <cmath>
#include <QPushButton>

#include "editor_cell.h"
#include "message_log.h"
#include "weld_manager/weld_model.h"

namespace {

using editor_test::Editor;
using editor_test::FormWatch;
using editor_test::takeToasts;
using telm::pendio::host::MoveAnswer;
using telm::pendio::host::PositionAnswer;
using K = WeldNodeType;
using Values = std::vector<double>;

// Each vector holds six values, the length the Teach and Move paths require. Every stored value
// and sent target below is compared against these exact vectors.
const Values kPose = {0.5, 0.1, 0.2, 3.1, 0.0, 0.1};
const Values kJoints = {0.1, -0.2, 1.2, 0.3, 1.5, 0.0};
const Values kOffset = {0.0, 0.0, 0.25, 0.0, 0.0, 0.0};

// The FormWatch is attached to the model's identify form when the editor is built, so its show
// count starts at zero and counts only the operations a test runs.
struct PointEditor : Editor {
  PointEditor() {
    watch = std::make_unique<FormWatch>(cell.model()->identifyForm());
  }
  // Calls the menu slot and then settles, so the scripted host answer has been delivered and
  // handled before the test looks at the node.
  void run(ProjectForm::eOpType op) {
    form->slotUserOperatorPoint(op);
    settle();
  }
  std::unique_ptr<FormWatch> watch;
};

// Each row scripts one host answer to a Teach on a seek node. Only an accepted answer with six
// finite pose values, six joints and an offset replaces the node's three vectors. An accepted but
// malformed answer leaves them and raises exactly one toast. A cancelled answer leaves them
// silently.
TEST(ProjectFormPoint, TeachStoresAnAcceptedAnswerOnly) {
  struct Row {
    const char* what;
    PositionAnswer answer;
    bool stored;
    int toasts;
  };
  // Only the third value is NaN, so the vector still has six entries and only the finiteness check
  // can refuse it.
  const Values nan6 = {0.5, 0.1, std::nan(""), 3.1, 0.0, 0.1};
  const std::vector<Row> rows = {
      {"accepted", {true, kPose, kJoints, kOffset}, true, 0},
      {"cancelled", {false, kPose, kJoints, kOffset}, false, 0},
      {"short pose", {true, {0.5, 0.1, 0.2}, kJoints, kOffset}, false, 1},
      {"short joints", {true, kPose, {}, kOffset}, false, 1},
      {"not finite", {true, nan6, kJoints, kOffset}, false, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A fresh editor per row keeps host requests, toasts and the form's show count from leaking
    // between rows.
    PointEditor e;
    ASSERT_TRUE(e.append({K::AirMoveNode, K::LaserSeek}));
    const auto node = e.node(1);
    const Values before = node->tcp_pose;
    // Drains the toasts left from building the seam, so the count checked after the teach covers
    // the teach alone.
    takeToasts();
    e.host().scriptPosition(row.answer);
    e.run(ProjectForm::eUpdate);
    EXPECT_EQ(e.host().requests.back().kind, "position");
    EXPECT_EQ(node->tcp_pose, row.stored ? kPose : before);
    EXPECT_EQ(node->q, row.stored ? kJoints : before);  // before: six zeros without a robot
    EXPECT_EQ(node->tcp_offset, row.stored ? kOffset : before);
    EXPECT_EQ(takeToasts().size(), row.toasts);
    // A seek node shows the sensor's identify form during the teach, and hides it in every case.
    EXPECT_EQ(e.watch->shown, 1);
    EXPECT_FALSE(e.watch->visible());
  }
}

// Both moves send the node's stored values: the joint move sends q and the line move sends
// tcp_pose. Neither the successful answer nor the failing answer {false, 3} writes anything back
// into the node.
TEST(ProjectFormPoint, MovesCarryTheNodesValuesAndChangeNothing) {
  for (K kind : {K::LaserSeek, K::LaserUntilStart, K::LaserUntilEnd, K::LineNode}) {
    SCOPED_TRACE(int(kind));
    PointEditor e;
    ASSERT_TRUE(e.append({K::AirMoveNode, kind}));
    const auto node = e.node(1);
    node->q = kJoints;
    node->tcp_pose = kPose;
    const WeldNodeInfo before = *node;
    e.host().scriptMove(MoveAnswer{true, 0});
    e.run(ProjectForm::eMoveJointHere);
    e.host().scriptMove(MoveAnswer{false, 3});
    e.run(ProjectForm::eMoveLineHere);
    ASSERT_EQ(e.host().requests.size(), 2u);
    EXPECT_EQ(e.host().requests[0].kind, "moveJoint");
    EXPECT_EQ(e.host().requests[0].target, kJoints);
    EXPECT_EQ(e.host().requests[1].kind, "moveLine");
    EXPECT_EQ(e.host().requests[1].target, kPose);
    EXPECT_EQ(node->q, before.q);
    EXPECT_EQ(node->tcp_pose, before.tcp_pose);
    const bool seek = kind != K::LineNode;
    // A seek kind shows the identify form once per move, so two moves give 2. A line node never
    // shows it.
    EXPECT_EQ(e.watch->shown, seek ? 2 : 0);
    EXPECT_FALSE(e.watch->visible());
  }
}

// A q of three values and an empty tcp_pose make both moves stop before anything is sent to the
// host. The identify form is not shown either.
TEST(ProjectFormPoint, MovesWithoutSixValuesSendNothing) {
  PointEditor e;
  ASSERT_TRUE(e.append({K::AirMoveNode, K::LaserSeek}));
  e.node(1)->q = {1, 2, 3};
  e.node(1)->tcp_pose.clear();
  e.run(ProjectForm::eMoveJointHere);
  e.run(ProjectForm::eMoveLineHere);
  EXPECT_TRUE(e.host().requests.empty());
  EXPECT_EQ(e.watch->shown, 0);
}

// Two early exits are checked in turn. With an empty seam there is no clicked node. With a node
// but no user interaction the host is never asked. Each exit is identified by its debug message.
TEST(ProjectFormPoint, NoNodeOrNoInteractionAsksNothing) {
  PointEditor e;
  // The log is created before the first run so it captures both debug messages.
  frame_test::MessageLog log;
  e.run(ProjectForm::eUpdate);
  EXPECT_TRUE(log.contains(QtDebugMsg, "clicked_node_ null return"));
  ASSERT_TRUE(e.append({K::AirMoveNode}));
  e.cell.host().setUserInteractionAvailable(false);
  e.run(ProjectForm::eUpdate);
  EXPECT_TRUE(log.contains(QtDebugMsg, "getUserInteraction null return"));
  EXPECT_TRUE(e.host().requests.empty());
}

// The panel's sigAction signal reaches the same operation as the menu. Only Update produces a host
// request, so the count is exactly 1. The single air move is node 0, and it takes the taught pose.
TEST(ProjectFormPoint, TheMenuRunsTheActionAndCloses) {
  PointEditor e;
  ASSERT_TRUE(e.append({K::AirMoveNode}));
  auto* panel = e.form->findChild<PointSetPanel*>();
  ASSERT_NE(panel, nullptr);
  e.host().scriptPosition({true, kPose, kJoints, kOffset});
  emit panel->sigAction(PointSetPanel::Update);
  emit panel->sigAction(PointSetPanel::ShowAll);  // no operation: ignored
  Editor::settle();
  EXPECT_EQ(e.host().requests.size(), 1u);
  EXPECT_EQ(e.node(0)->tcp_pose, kPose);
  EXPECT_FALSE(e.form->findChild<QPushButton*>("pbn_point")->menu()->isVisible());
}

// Answers that arrive after the node left the open seam write nothing anywhere.
TEST(ProjectFormPoint, LateAnswersAreDropped) {
  // Each row changes which seam is open after the teach request is sent but before the host's
  // answer is handled.
  struct Row {
    const char* what;
    std::function<void(Editor&)> change;
  };
  const std::vector<Row> rows = {
      {"new seam", [](Editor& e) { e.form->newProject("other"); }},
      {"deleted", [](Editor& e) { e.form->on_pbn_delete_clicked(); }},
      {"other seam opened", [](Editor& e) { e.form->editProject(node_test::goodSeam("stored")); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    PointEditor e;
    ASSERT_TRUE(e.append({K::AirMoveNode, K::LaserSeek}));
    // The appended seek node is the checked node, so the pending teach belongs to it.
    ASSERT_EQ(e.form->getCheckedNode(), e.items().at(1));
    e.host().scriptPosition({true, kPose, kJoints, kOffset});
    frame_test::MessageLog log;
    // The request goes out; the seam changes before the host answers.
    e.form->slotUserOperatorPoint(ProjectForm::eUpdate);
    // No settle runs between the request and the change, so the answer is handled only afterwards,
    // by Editor::settle().
    row.change(e);
    Editor::settle();
    EXPECT_TRUE(log.contains(QtDebugMsg, "answer dropped"));
    // Checks every item of whichever seam is open now; none may carry the late pose.
    for (WeldTreeItem* item : e.items()) EXPECT_NE(item->getData()->tcp_pose, kPose);
    EXPECT_FALSE(e.watch->visible());
  }
}

}  // namespace
