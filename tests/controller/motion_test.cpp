// The motion model of the simulated controller: motion ids, targets reached,
// early stops, scripted faults, path offset, path buffers and runtime commands.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "controller_fixture.h"
#include "sim_controller/kinematics.h"

namespace telm::sim::test {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using Vec = std::vector<double>;

// Joint values used as the common move target; moves that finish are compared to it exactly.
const Vec kTarget = {0.1, -0.5, 1.2, -0.6, -1.5, 0.2};

class MotionTest : public LoggedInTest {
 protected:
  // Sets how long each motion lasts in the model; with 0 ms a move has already ended when
  // moveJoint answers, which lets tests compare joints right after.
  void setDuration(std::chrono::milliseconds d) {
    controller_->model().with([&](ModelState& s) { s.robots[0].motion.duration = d; });
  }
  Vec joints() { return result("R1.RobotState.getJointPositions").get<Vec>(); }
  int execId() { return result("R1.MotionControl.getExecId").get<int>(); }
  // Polls getExecId until it answers -1 (bounded).
  bool waitIdle() {
    // 500 polls 5 ms apart bound the wait at about 2.5 s plus call time.
    for (int i = 0; i < 500; ++i) {
      if (execId() == -1) return true;
      std::this_thread::sleep_for(5ms);
    }
    return false;
  }
  json moveJoint(const Vec& q) {
    // Answers 0 when the move is accepted.
    return result("R1.MotionControl.moveJoint", {{"q", q}, {"a", 1.0}, {"v", 1.0}, {"blend_radius", 0}, {"duration", 0}});
  }
};

TEST_F(MotionTest, EachMotionHasAnIdUntilItReachesItsTarget) {
  // A 10 s duration keeps the first move under way for the whole check.
  setDuration(10s);
  const Vec start = joints();
  ASSERT_EQ(moveJoint(kTarget), 0);
  const int first = execId();
  EXPECT_GE(first, 0);
  EXPECT_EQ(joints(), start);  // still under way
  setDuration(0ms);
  ASSERT_EQ(moveJoint(kTarget), 0);
  EXPECT_NE(execId(), first);  // a new id ... (ends at once: -1)
  EXPECT_EQ(joints(), kTarget);

  // A line move solves its own inverse kinematics and ends at the pose.
  const Vec pose = arm::forward({0.0, -0.6, 1.3, -0.7, -1.5, 0.0});
  ASSERT_EQ(result("R1.MotionControl.moveLine", {{"pose", pose}, {"a", 1}, {"v", 1}, {"blend_radius", 0}, {"duration", 0}}), 0);
  ASSERT_TRUE(waitIdle());
  const Vec reached = arm::forward(joints());
  // Only the first three pose components, the position, are compared.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(reached[i], pose[i], 1e-9);
  // Out of reach: refused, nothing moves.
  EXPECT_NE(result("R1.MotionControl.moveLine", {{"pose", {3, 0, 0, 0, 0, 0}}, {"a", 1}, {"v", 1}, {"blend_radius", 0}, {"duration", 0}}), 0);
  // A refused move starts no motion, so no id is active.
  EXPECT_EQ(execId(), -1);
}

TEST_F(MotionTest, StopsAbortAndScriptedFaultsEndMotionsShort) {
  const Vec start = joints();
  setDuration(10s);
  // Each stop form must end the running move at once and leave the joints where they were before
  // the move.
  for (const char* stop : {"R1.MotionControl.stopJoint", "R1.MotionControl.stopLine", "RuntimeMachine.abort"}) {
    ASSERT_EQ(moveJoint(kTarget), 0);
    ASSERT_NE(execId(), -1);
    // Each stop method gets the parameters it takes: stopLine acc and acc_rot, stopJoint acc,
    // abort none.
    const json params = std::string(stop).find("stopLine") != std::string::npos ? json{{"acc", 1}, {"acc_rot", 0}}
                        : std::string(stop).find("stopJoint") != std::string::npos ? json{{"acc", 1}}
                                                                                    : json::object();
    result(stop, params);
    EXPECT_EQ(execId(), -1) << stop;
    EXPECT_EQ(joints(), start) << stop;
  }
  // stop_short makes even an instant move end without reaching its target.
  controller_->model().with([](ModelState& s) { s.robots[0].motion.stop_short = true; });
  setDuration(0ms);
  ASSERT_EQ(moveJoint(kTarget), 0);
  EXPECT_EQ(execId(), -1);
  EXPECT_EQ(joints(), start);

  // ik_failures counts down: the next two solves answer kIkNoConverge in element 1 of the result,
  // the third answers kOk.
  controller_->model().with([](ModelState& s) { s.robots[0].motion.ik_failures = 2; });
  const json near = {{"qnear", start}, {"pose", arm::forward(start)}};
  EXPECT_EQ(result("R1.RobotAlgorithm.inverseKinematics", near)[1], arm::kIkNoConverge);
  EXPECT_EQ(result("R1.RobotAlgorithm.inverseKinematics", near)[1], arm::kIkNoConverge);
  EXPECT_EQ(result("R1.RobotAlgorithm.inverseKinematics", near)[1], arm::kOk);
}

TEST_F(MotionTest, SpeedsPathOffsetAndRuntimeStateAreKept) {
  // speedJoint is checked through the kind and vector it records in the model.
  ASSERT_EQ(result("R1.MotionControl.speedJoint", {{"qd", {0, 0, -0.1, 0, 0, 0}}, {"a", 1}, {"t", 100}}), 0);
  controller_->model().with([](ModelState& s) {
    EXPECT_EQ(s.robots[0].motion.last_speed_kind, "speedJoint");
    EXPECT_EQ(s.robots[0].motion.last_speed, (Vec{0, 0, -0.1, 0, 0, 0}));
  });
  result("R1.MotionControl.pathOffsetEnable", json::object());
  // The enabled offset shifts the reached pose by 0.05 in its third component, checked on the
  // forward kinematics of the final joints.
  result("R1.MotionControl.pathOffsetSet", {{"offset", {0, 0, 0.05, 0, 0, 0}}, {"type", 0}});
  setDuration(0ms);
  ASSERT_EQ(moveJoint(kTarget), 0);
  EXPECT_NEAR(arm::forward(joints())[2], arm::forward(kTarget)[2] + 0.05, 1e-9);
  result("R1.MotionControl.pathOffsetDisable", json::object());
  controller_->model().with([](ModelState& s) { EXPECT_FALSE(s.robots[0].motion.path_offset_enabled); });

  // Each command must answer 0 and move getStatus to the paired state, in this order.
  const std::pair<const char*, const char*> runtime[] = {
      {"start", "Running"}, {"pause", "Paused"}, {"resume", "Running"}, {"stop", "Stopped"}};
  for (const auto& [command, state] : runtime) {
    EXPECT_EQ(result(std::string("RuntimeMachine.") + command, json::object()), 0);
    EXPECT_EQ(result("RuntimeMachine.getStatus", json::object()), state);
  }
}

TEST_F(MotionTest, PathBufferIsValidAfterEvaluationUnlessScriptedNever) {
  const auto call = [&](const char* m, json p) { return result(std::string("R1.MotionControl.") + m, p); };
  // Appending to a name never allocated is refused.
  EXPECT_NE(call("pathBufferAppend", {{"name", "rec"}, {"waypoints", {kTarget}}}), 0);  // not allocated
  ASSERT_EQ(call("pathBufferAlloc", {{"name", "rec"}, {"type", 2}, {"size", 2}}), 0);
  ASSERT_EQ(call("pathBufferAppend", {{"name", "rec"}, {"waypoints", {joints(), kTarget}}}), 0);
  // Filled but not yet evaluated: not valid, and moving it is refused.
  EXPECT_EQ(call("pathBufferValid", {{"name", "rec"}}), false);
  EXPECT_NE(call("movePathBuffer", {{"name", "rec"}}), 0);
  // Evaluation with empty acceleration and speed arrays and a 0.005 step makes the buffer valid.
  ASSERT_EQ(call("pathBufferEval", {{"name", "rec"}, {"a", json::array()}, {"v", json::array()}, {"t", 0.005}}), 0);
  EXPECT_EQ(call("pathBufferValid", {{"name", "rec"}}), true);
  controller_->model().with([](ModelState& s) {
    EXPECT_EQ(s.robots[0].motion.path_buffers.at("rec").waypoints.size(), 2U);
    EXPECT_EQ(s.robots[0].motion.path_buffers.at("rec").type, 2);
  });
  setDuration(0ms);
  // With duration 0 the buffer move ends at its last waypoint, kTarget.
  EXPECT_EQ(call("movePathBuffer", {{"name", "rec"}}), 0);
  EXPECT_EQ(joints(), kTarget);
  // never_valid keeps the name invalid even after a successful evaluation.
  controller_->model().with([](ModelState& s) { s.robots[0].motion.never_valid.insert("rec"); });
  EXPECT_EQ(call("pathBufferValid", {{"name", "rec"}}), false);
  EXPECT_EQ(call("pathBufferFree", {{"name", "rec"}}), 0);
  // A second free of the same name is refused.
  EXPECT_NE(call("pathBufferFree", {{"name", "rec"}}), 0);
}

}  // namespace
}  // namespace telm::sim::test
