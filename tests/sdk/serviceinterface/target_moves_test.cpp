// ServiceInterface relative offsets, profile moves, rotations and target
// position moves against the motion model of the simulated controller.

#include <cmath>
#include <thread>

#include "legacy_fixture.h"
#include "robot_math/pose.h"

using namespace std::chrono_literals;
using namespace orvo_robot_namespace;
using nlohmann::json;
using legacy_test::kDeg;
using legacy_test::kHome;
using legacy_test::Vec;

namespace {

// LegacyTargetMoves checks moves against the simulator's arm model. The expected poses come from
// telm::sim::arm::forward, so they follow the same kinematics the controller uses.
class LegacyTargetMoves : public legacy_test::LegacyFixture {
 protected:
  // offsetBy builds an enabled, translation-only offset. Setting w to 1 makes relativeOri the
  // identity rotation rather than the all-zero quaternion that value-initialisation leaves.
  static MoveRelative offsetBy(float x, float y, float z) {
    MoveRelative rel{};
    rel.ena = true;
    rel.relativePosition[0] = x;
    rel.relativePosition[1] = y;
    rel.relativePosition[2] = z;
    rel.relativeOri.w = 1.0;
    return rel;
  }
  // The TCP pose of the last joint move's target.
  Vec lastJointMovePose() {
    const auto moves = sent("MotionControl.moveJoint");
    // When no moveJoint has been sent, this returns an empty Vec.
    return moves.empty() ? Vec{} : telm::sim::arm::forward(moves.back().at("q").get<Vec>());
  }
};

// The same 5 cm offset is composed in three frames. In the base frame it is added to z. In the end
// frame it is composed after the start pose. In the rotated world frame an x offset lands on base
// y. A forward-kinematics failure then gives ErrCode_FkFailed and sends no moveLine.
TEST_F(LegacyTargetMoves, RelativeOffsetsComposeInBaseEndAndWorldFrames) {
  const Vec start = telm::sim::arm::forward(kHome);
  Vec q = kHome;
  // Base frame: the offset is added in base coordinates.
  si_.robotServiceSetMoveRelativeParam(offsetBy(0.0F, 0.0F, 0.05F));
  ASSERT_EQ(si_.robotServiceJointMove(q.data(), false), 0);
  EXPECT_NEAR(lastJointMovePose()[2], start[2] + 0.05, 1e-9);
  // End frame: along the tool's own axes.
  CoordCalibrateByJointAngleAndTool end = worldFrame();
  end.coordType = EndCoordinate;
  si_.robotServiceSetMoveRelativeParam(offsetBy(0.0F, 0.0F, 0.05F), end);
  ASSERT_EQ(si_.robotServiceJointMove(q.data(), false), 0);
  // pose_trans(start, offset) applies the offset after the start pose, which means along the
  // tool's axes.
  const Vec expected = telm::robot_math::pose_trans(start, {0, 0, 0.05, 0, 0, 0});
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(lastJointMovePose()[i], expected[i], 1e-9);
  // World frame turned by pi/2 about z: its x is the base's y.
  scriptTaughtPoints({{1, 0, 0}, {1, 1, 0}, {0, 0, 0}});
  si_.robotServiceSetMoveRelativeParam(offsetBy(0.05F, 0.0F, 0.0F), worldFrame());
  ASSERT_EQ(si_.robotServiceJointMove(q.data(), false), 0);
  EXPECT_NEAR(lastJointMovePose()[0], start[0], 1e-7);
  EXPECT_NEAR(lastJointMovePose()[1], start[1] + 0.05, 1e-7);
  // A world frame that cannot be computed moves nothing.
  controller_.setResult("R1.RobotAlgorithm.forwardKinematics", json::array({json::array(), -1}), 1);
  EXPECT_EQ(si_.robotServiceLineMove(q.data(), false), ErrCode_FkFailed);
  EXPECT_TRUE(sent("MotionControl.moveLine").empty());
}

// Unhindered, blocking joint and line moves end exactly at their targets. With stop_short set, the
// wait ends at the 200 ms limit, and the profile's 0.25 velocity reaches the controller. The IK
// retry count is then probed with twelve and eleven scripted failures.
TEST_F(LegacyTargetMoves, BlockingMovesArriveOrEndAtTheWaitLimit) {
  Vec q = {0.1, -0.3, 1.6, 0.4, 1.5, 0.1};
  ASSERT_EQ(si_.robotServiceJointMove(q.data(), true), 0);
  EXPECT_EQ(joints(), q);
  ASSERT_EQ(si_.robotServiceLineMove(const_cast<double*>(kHome.data()), true), 0);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(joints()[i], kHome[i], 1e-6);

  // A motion that stops short of its target ends the arrival wait at the limit.
  motion([](telm::sim::RobotMotion& m) { m.stop_short = true; });
  si_.setWaitLimit(200ms);
  // The w fields are set to 1 so that the offset and tool orientations are identity rotations, not
  // zero quaternions.
  MoveProfile_t profile{};
  profile.endMaxLineAcc = 0.5;
  profile.endMaxLineVelc = 0.25;
  profile.relative.relativeOri.w = 1.0;
  profile.relativeOnCoord.coordType = BaseCoordinate;
  profile.toolInEndDesc.toolInEndOrientation.w = 1.0;
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(si_.robotServiceLineMove(profile, q.data(), true), ErrCodeMonitorErrNoArrivalInTime);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
  EXPECT_EQ(sent("MotionControl.moveLine").back().at("v"), 0.25);

  // Twelve refused solves give 21104 and the process lives; eleven are retried.
  motion([](telm::sim::RobotMotion& m) {
    m.stop_short = false;
    m.ik_failures = 12;
  });
  EXPECT_EQ(si_.robotServiceLineMove(profile, q.data(), true), ErrCodeIKFailed);
  // With eleven failures, the solve succeeds on the twelfth try and the move reaches kHome.
  motion([](telm::sim::RobotMotion& m) { m.ik_failures = 11; });
  EXPECT_EQ(si_.robotServiceLineMove(profile, const_cast<double*>(kHome.data()), true), 0);
}

// The 60 s limit leaves the fast stop as the only way for the wait to end within the 30 s bound.
// The relative move still returns 0.
TEST_F(LegacyTargetMoves, FastStopFromAnotherThreadEndsTheArrivalWait) {
  motion([](telm::sim::RobotMotion& m) { m.stop_short = true; });
  si_.setWaitLimit(60s);
  std::thread stopper([&] {
    // The wait polls the joints every millisecond once the move is handed over.
    controller_.waitForRequests("R1.MotionControl.moveLine", 1, 5s);
    controller_.waitForRequests("R1.RobotState.getJointPositions", 20, 5s);
    si_.robotMoveFastStop();
  });
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(si_.robotMoveLineToTargetPositionByRelative(CoordCalibrateByJointAngleAndTool{},
                                                        offsetBy(0.0F, 0.0F, 0.02F), true),
            0);
  stopper.join();
  EXPECT_LT(std::chrono::steady_clock::now() - started, 30s);
}

// The profile's limits, given in degrees, go out in radians. The blend radius passes through, and
// the relative offset is sent through pathOffsetSet rather than folded into q. The profile's joint
// velocity also replaces the global one. If IK then fails, nothing moves and the path offset is
// switched back off.
TEST_F(LegacyTargetMoves, ProfileJointMoveConvertsItsLimitsAndUsesThePathOffset) {
  MoveProfile_t profile{};
  for (int i = 0; i < 6; ++i) {
    profile.jointMaxAcc[i] = 40.0;
    profile.jointMaxVelc[i] = 20.0;
  }
  profile.blendRadius = 0.01;
  profile.relative = offsetBy(0.0F, 0.0F, 0.02F);
  profile.relativeOnCoord = worldFrame();
  // Switching coordType to the base frame means the offset does not depend on the world frame's
  // taught points.
  profile.relativeOnCoord.coordType = BaseCoordinate;
  Vec q = kHome;
  ASSERT_EQ(si_.robotServiceJointMove(profile, q.data(), false), 0);
  const auto moves = sent("MotionControl.moveJoint");
  ASSERT_EQ(moves.size(), 1U);
  EXPECT_NEAR(moves[0].at("a").get<double>(), 40 * kDeg, 1e-12);
  EXPECT_NEAR(moves[0].at("v").get<double>(), 20 * kDeg, 1e-12);
  EXPECT_NEAR(moves[0].at("blend_radius").get<double>(), 0.01, 1e-6);
  const auto offsets = sent("MotionControl.pathOffsetSet");
  ASSERT_EQ(offsets.size(), 1U);
  EXPECT_NEAR(offsets[0].at("offset")[2].get<double>(), 0.02, 1e-7);
  JointVelcAccParam kept{};
  si_.robotServiceGetGlobalMoveJointMaxVelc(kept);
  EXPECT_EQ(kept.jointPara[0], 20.0);  // stored in degrees
  EXPECT_TRUE(motion([](telm::sim::RobotMotion& m) { return m.path_offset_enabled; }));

  // Unsolvable: 21104, no move, and the path offset is switched off again.
  motion([](telm::sim::RobotMotion& m) { m.ik_failures = 1; });
  EXPECT_EQ(si_.robotServiceJointMove(profile, q.data(), false), ErrCodeIKFailed);
  EXPECT_EQ(sent("MotionControl.moveJoint").size(), 1U);
  EXPECT_FALSE(motion([](telm::sim::RobotMotion& m) { return m.path_offset_enabled; }));
}

// The path offset is switched off after a successful move, after a refused moveLine (-1 gives
// ErrCode_MotionRequestFailed) and after an IK failure. Each of these three calls adds one
// pathOffsetDisable request.
TEST_F(LegacyTargetMoves, MovesByRelativeOffsetAlwaysSwitchThePathOffsetOff) {
  CoordCalibrateByJointAngleAndTool base = worldFrame();
  base.coordType = BaseCoordinate;
  const Vec start = telm::sim::arm::forward(kHome);
  ASSERT_EQ(si_.robotMoveLineToTargetPositionByRelative(base, offsetBy(0.0F, 0.03F, 0.0F), true), 0);
  EXPECT_NEAR(telm::sim::arm::forward(joints())[1], start[1] + 0.03, 1e-7);
  EXPECT_EQ(sent("MotionControl.pathOffsetDisable").size(), 1U);

  controller_.setResult("R1.MotionControl.moveLine", -1, 1);
  EXPECT_EQ(si_.robotMoveLineToTargetPositionByRelative(base, offsetBy(0.0F, 0.03F, 0.0F), true),
            ErrCode_MotionRequestFailed);
  EXPECT_EQ(sent("MotionControl.pathOffsetDisable").size(), 2U);

  motion([](telm::sim::RobotMotion& m) { m.ik_failures = 1; });
  EXPECT_EQ(si_.robotMoveJointToTargetPositionByRelative(base, offsetBy(0.0F, 0.0F, 0.01F), false), ErrCodeIKFailed);
  EXPECT_TRUE(sent("MotionControl.moveJoint").empty());
  EXPECT_EQ(sent("MotionControl.pathOffsetDisable").size(), 3U);
  EXPECT_FALSE(motion([](telm::sim::RobotMotion& m) { return m.path_offset_enabled; }));

  // A world frame that cannot be computed: nothing is switched on or moved.
  scriptTaughtPoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  EXPECT_EQ(si_.robotMoveLineToTargetPositionByRelative(worldFrame(), offsetBy(0.0F, 0.0F, 0.01F), false),
            ErrCode_CoordinateSystemCalibrateError);
  // The three enables come from the three earlier calls. The calibration failure adds none.
  EXPECT_EQ(sent("MotionControl.pathOffsetEnable").size(), 3U);
}

// A base-frame rotation keeps the TCP position and turns only the orientation. A world frame built
// from coincident taught points is refused without a moveLine. A joint move to a target position
// with no tool raises z by 0.04 and keeps the orientation.
TEST_F(LegacyTargetMoves, RotateAndTargetPositionMoves) {
  const Vec start = telm::sim::arm::forward(kHome);
  CoordCalibrateByJointAngleAndTool base = worldFrame();
  base.coordType = BaseCoordinate;
  const double z_axis[3] = {0.0, 0.0, 1.0};
  ASSERT_EQ(si_.robotServiceRotateMove(base, z_axis, 0.2, true), 0);
  const Vec now = telm::sim::arm::forward(joints());
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(now[i], start[i], 1e-7);  // the position is kept
  // Here the rotation comes first in pose_trans, so the turn is applied in base axes. In the
  // end-frame case above, the offset came second.
  const Vec expected = telm::robot_math::pose_trans({0, 0, 0, 0, 0, 0.2}, start);
  EXPECT_NEAR(now[5], expected[5], 1e-7);
  scriptTaughtPoints({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}});
  EXPECT_EQ(si_.robotServiceRotateMove(worldFrame(), z_axis, 0.2, false), ErrCode_CoordinateSystemCalibrateError);
  EXPECT_EQ(sent("MotionControl.moveLine").size(), 1U);

  // The identity tool orientation and zero offset make the target position that of the flange.
  ToolInEndDesc no_tool{};
  no_tool.toolInEndOrientation.w = 1.0;
  const Vec here = telm::sim::arm::forward(joints());
  ASSERT_EQ(si_.robotMoveJointToTargetPosition(base, Pos{here[0], here[1], here[2] + 0.04}, no_tool, true), 0);
  const Vec moved = telm::sim::arm::forward(joints());
  EXPECT_NEAR(moved[2], here[2] + 0.04, 1e-7);
  EXPECT_NEAR(moved[3], here[3], 1e-7);
}

}  // namespace
