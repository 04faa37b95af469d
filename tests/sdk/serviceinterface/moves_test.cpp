// ServiceInterface move profile, joint and line moves and the bounded wait,
// against the simulated controller's recorded requests.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "legacy_fixture.h"
#include "sim_controller/robot_messages.h"

using namespace std::chrono_literals;
using namespace orvo_robot_namespace;
using nlohmann::json;
using telm::sim::RealtimeServer;
using telm::sim::SimController;

namespace {

using legacy_test::kDeg;
using legacy_test::kHome;

// allOf returns a JointVelcAccParam with every joint entry set to v. The value-initialised record
// starts at zero, so the loop is what fills all six entries.
JointVelcAccParam allOf(double v) {
  JointVelcAccParam p{};
  for (double& x : p.jointPara) x = v;
  return p;
}

// Checks three things. After robotServiceInitGlobalMoveProfile the defaults are a joint
// acceleration of 25, an end line velocity of 3.0 and a blend radius of zero. Each out-of-range
// setter returns ErrCode_MotionRelatedVariableError, prints one line and leaves the stored value
// as it was. Re-initialising the profile also empties the global waypoint list.
TEST(LegacyMoveProfile, LimitsMessagesAndInitialisation) {
  ServiceInterface si;
  si.robotServiceInitGlobalMoveProfile();
  JointVelcAccParam got{};
  si.robotServiceGetGlobalMoveJointMaxAcc(got);
  EXPECT_EQ(got.jointPara[5], 25.0);
  double line = 0;
  si.robotServiceGetGlobalMoveEndMaxLineVelc(line);
  EXPECT_EQ(line, 3.0);
  EXPECT_EQ(si.robotServiceGetGlobalBlendRadius(), 0.0F);

  JointVelcAccParam too_big = allOf(10.0);
  // A single joint at 181 rejects the whole array, because 180 is the limit.
  too_big.jointPara[3] = 181.0;
  // Stdout is captured so the five rejection messages can be compared as one string, in call
  // order.
  testing::internal::CaptureStdout();
  EXPECT_EQ(si.robotServiceSetGlobalMoveJointMaxAcc(too_big), ErrCode_MotionRelatedVariableError);
  EXPECT_EQ(si.robotServiceSetGlobalMoveJointMaxVelc(too_big), ErrCode_MotionRelatedVariableError);
  // The setter refuses anything above 2 m/s, although the stored default read back above is 3.0.
  EXPECT_EQ(si.robotServiceSetGlobalMoveEndMaxLineVelc(2.0001), ErrCode_MotionRelatedVariableError);
  // The blend radius is refused both below 0.001 and above 1.0. Both bounds themselves are
  // accepted further down.
  EXPECT_EQ(si.robotServiceSetGlobalBlendRadius(0.0005F), ErrCode_MotionRelatedVariableError);
  EXPECT_EQ(si.robotServiceSetGlobalBlendRadius(1.5F), ErrCode_MotionRelatedVariableError);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "moveMaxAcc is greater than 180°/s2!\nmoveMaxVelc is greater than 180°/s!\n"
            "moveMaxVelc is greater than 2m/s!\nBlend Radius is out of range!\nBlend Radius is out of range!\n");
  si.robotServiceGetGlobalMoveJointMaxAcc(got);
  EXPECT_EQ(got.jointPara[3], 25.0);  // unchanged
  si.robotServiceGetGlobalMoveEndMaxLineVelc(line);
  EXPECT_EQ(line, 3.0);

  // A value of exactly 180 is accepted, and the negative values in the next two calls pass as
  // well.
  EXPECT_EQ(si.robotServiceSetGlobalMoveJointMaxAcc(allOf(180.0)), 0);
  EXPECT_EQ(si.robotServiceSetGlobalMoveJointMaxVelc(allOf(-180.0)), 0);
  EXPECT_EQ(si.robotServiceSetGlobalMoveEndMaxLineVelc(-2.0), 0);
  EXPECT_EQ(si.robotServiceSetGlobalMoveEndMaxAngleAcc(2.5), ErrCode_MotionRelatedVariableError);
  EXPECT_EQ(si.robotServiceSetGlobalBlendRadius(0.001F), 0);
  EXPECT_EQ(si.robotServiceSetGlobalBlendRadius(1.0F), 0);
  si.robotServiceGetGlobalMoveJointMaxAcc(got);
  EXPECT_EQ(got.jointPara[0], 180.0);

  wayPoint_S wp{};
  si.robotServiceAddGlobalWayPoint(wp);
  std::vector<wayPoint_S> list;
  si.robotServiceGetGlobalWayPointVector(list);
  EXPECT_EQ(list.size(), 1U);
  // Re-initialising the profile clears the global waypoint list, so the single waypoint just added
  // is gone.
  si.robotServiceInitGlobalMoveProfile();
  si.robotServiceGetGlobalWayPointVector(list);
  EXPECT_TRUE(list.empty());
}

// setWaitLimit ignores a zero duration and keeps the limit it already had. Until it is set, the
// limit equals telm::legacy::defaultWaitLimit().
TEST(LegacyWaitLimit, DefaultAndSetter) {
  ServiceInterface si;
  EXPECT_EQ(si.waitLimit(), telm::legacy::defaultWaitLimit());
  si.setWaitLimit(250ms);
  EXPECT_EQ(si.waitLimit(), 250ms);
  si.setWaitLimit(0ms);  // ignored
  EXPECT_EQ(si.waitLimit(), 250ms);
}

// robotServiceGetRotateTargetWaypiont copies the origin's position and joint values into the
// target unchanged, and rewrites only the orientation from the axis and angle.
TEST(LegacyRotate, TargetWaypointAndAxisToBase) {
  ServiceInterface si;
  wayPoint_S origin{};
  origin.cartPos.position = Pos{0.1, 0.2, 0.3};
  origin.jointpos[2] = 1.0;
  const double axis[3] = {0.0, 0.0, 1.0};
  wayPoint_S target{};
  EXPECT_EQ(si.robotServiceGetRotateTargetWaypiont(origin, axis, 0.5, target), 0);
  EXPECT_EQ(target.orientation.w, 0.5);
  EXPECT_EQ(target.orientation.x, 0.0);
  EXPECT_EQ(target.orientation.z, 1.0);
  EXPECT_EQ(target.cartPos.position.y, 0.2);
  EXPECT_EQ(target.jointpos[2], 1.0);

  // 90 degrees about z (given unnormalised) turns x into y.
  const double x_axis[3] = {1.0, 0.0, 0.0};
  // base receives x_axis expressed in base coordinates, after the user orientation is applied.
  double base[3] = {};
  EXPECT_EQ(si.robotServiceGetRotateAxisUserToBase(Ori{2.0, 0.0, 0.0, 2.0}, x_axis, base), 0);
  EXPECT_NEAR(base[0], 0.0, 1e-12);
  EXPECT_NEAR(base[1], 1.0, 1e-12);
  EXPECT_NEAR(base[2], 0.0, 1e-12);
}

// LegacyMoves runs against the fixture's simulated controller. robotMethod adds the "R1." prefix
// because scripted results, script clears and request waits use the full method name, while sent()
// takes the name without it.
class LegacyMoves : public legacy_test::LegacyFixture {
 protected:
  static std::string robotMethod(const std::string& name) { return "R1." + name; }
};

// The first joint move uses the default limits converted to radians. The default velocity
// 0.4363323 is 25 times pi/180. After the setters, the second joint move carries 30 and 10 degrees
// converted the same way.
TEST_F(LegacyMoves, JointAndLineLimitsReachTheControllerInSiUnits) {
  double q[6];
  std::copy(kHome.begin(), kHome.end(), q);
  ASSERT_EQ(si_.robotServiceJointMove(q, false), 0);
  ASSERT_EQ(si_.robotServiceLineMove(q, false), 0);
  ASSERT_EQ(si_.robotServiceSetGlobalMoveJointMaxAcc(allOf(30.0)), 0);
  ASSERT_EQ(si_.robotServiceSetGlobalMoveJointMaxVelc(allOf(10.0)), 0);
  ASSERT_EQ(si_.robotServiceJointMove(q, false), 0);

  const auto joints = sent("MotionControl.moveJoint");
  ASSERT_EQ(joints.size(), 2U);
  EXPECT_NEAR(joints[0].at("a").get<double>(), 25 * kDeg, 1e-12);
  EXPECT_NEAR(joints[0].at("v").get<double>(), 0.4363323, 1e-7);
  EXPECT_EQ(joints[0].at("blend_radius").get<double>(), 0.0);
  EXPECT_EQ(joints[0].at("q").get<std::vector<double>>(), kHome);
  EXPECT_NEAR(joints[1].at("a").get<double>(), 30 * kDeg, 1e-12);
  EXPECT_NEAR(joints[1].at("v").get<double>(), 10 * kDeg, 1e-12);
  const auto lines = sent("MotionControl.moveLine");
  ASSERT_EQ(lines.size(), 1U);
  // The line limits go out exactly as stored, 3.0, with no degree conversion, unlike the joint
  // limits.
  EXPECT_EQ(lines[0].at("a").get<double>(), 3.0);
  EXPECT_EQ(lines[0].at("v").get<double>(), 3.0);
  // The line move sends a six-value pose built from the joint array, not the joints themselves.
  EXPECT_EQ(lines[0].at("pose").size(), 6U);
}

// Adding a waypoint from joint angles asks the controller for forward kinematics. When that reply
// fails with -1, the call returns ErrCode_Failed and the list keeps its single entry.
TEST_F(LegacyMoves, WayPointByJointAnglesUsesForwardKinematics) {
  ASSERT_EQ(si_.robotServiceAddGlobalWayPoint(kHome.data()), 0);
  std::vector<wayPoint_S> list;
  si_.robotServiceGetGlobalWayPointVector(list);
  ASSERT_EQ(list.size(), 1U);
  EXPECT_EQ(list[0].jointpos[1], kHome[1]);
  controller_.setResult(robotMethod("RobotAlgorithm.forwardKinematics"), json::array({json::array(), -1}));
  EXPECT_EQ(si_.robotServiceAddGlobalWayPoint(kHome.data()), ErrCode_Failed);
  si_.robotServiceGetGlobalWayPointVector(list);
  EXPECT_EQ(list.size(), 1U);
}

// Each step fails before any motion request is sent. A scripted IK result of -23 gives
// ErrCodeIKFailed. A two-value IK answer gives ErrCode_ResolveResponseFailed. A
// default-initialised world calibration gives ErrCode_CoordinateSystemCalibrateError.
TEST_F(LegacyMoves, UnreachableOffsetTargetSendsNoMove) {
  MoveRelative rel{};
  si_.initMoveRelativeDataType(rel);
  rel.ena = true;
  rel.relativePosition[2] = 0.1F;
  si_.robotServiceSetMoveRelativeParam(rel);
  double q[6];
  std::copy(kHome.begin(), kHome.end(), q);
  controller_.setResult(robotMethod("RobotAlgorithm.inverseKinematics"), json::array({json::array(), -23}));
  EXPECT_EQ(si_.robotServiceJointMove(q, true), ErrCodeIKFailed);
  // An answer of other than six values leaves the target alone.
  controller_.clearScript(robotMethod("RobotAlgorithm.inverseKinematics"));
  // clearScript runs first so that the earlier -23 answer no longer applies to this call.
  controller_.setResult(robotMethod("RobotAlgorithm.inverseKinematics"), json::array({json::array({1.0, 2.0}), 0}));
  EXPECT_EQ(si_.robotServiceLineMove(q, false), ErrCode_ResolveResponseFailed);
  // A world frame that cannot be computed here never falls back to the base frame.
  CoordCalibrateByJointAngleAndTool world{};
  si_.initCoordCalibrateByJointAngleAndToolDataType(world);
  world.coordType = WorldCoordinate;
  si_.robotServiceSetMoveRelativeParam(rel, world);
  EXPECT_EQ(si_.robotServiceJointMove(q, false), ErrCode_CoordinateSystemCalibrateError);
  EXPECT_TRUE(sent("MotionControl.moveJoint").empty());
  EXPECT_TRUE(sent("MotionControl.moveLine").empty());
}

TEST_F(LegacyMoves, RobotMessageBeforeTheMotionStartsGivesMinusOne) {
  // This waits up to 5 s for at least two realtime announcements, so the message pushed below does
  // not go out before the client is listening.
  ASSERT_TRUE(RealtimeServer::waitUntil([&] { return controller_.realtime().announcements().size() >= 2; }, 5s));
  pd().exec_id_poll_interval_ = 400ms;  // room for the message to arrive
  const std::string exec = robotMethod("MotionControl.getExecId");
  controller_.setResult(exec, -1);
  // The pusher waits for the first getExecId poll, so the blocking move has already been handed
  // over when message 30001 arrives.
  std::thread pusher([&] {
    controller_.waitForRequests(exec, 1, 5s);
    controller_.realtime().pushMessage(0, telm::sim::robotMessage(30001));
  });
  double q[6];
  std::copy(kHome.begin(), kHome.end(), q);
  // Because getExecId answers -1 and a robot message arrived during the poll interval, the
  // blocking move returns -1 instead of waiting.
  EXPECT_EQ(si_.robotServiceJointMove(q, true), -1);
  pusher.join();
}

// getExecId always answers 7, so the blocking wait could only end through the stop. The stopper
// waits for two polls so the wait is already running. The move then returns 0, and since the last
// motion was a line, a stopLine request is recorded.
TEST_F(LegacyMoves, FastStopFromAnotherThreadEndsTheWait) {
  const std::string exec = robotMethod("MotionControl.getExecId");
  controller_.setResult(exec, 7);  // a motion that never ends
  std::thread stopper([&] {
    controller_.waitForRequests(exec, 2, 5s);
    si_.robotMoveFastStop();
  });
  double q[6];
  std::copy(kHome.begin(), kHome.end(), q);
  EXPECT_EQ(si_.robotServiceLineMove(q, true), 0);
  stopper.join();
  EXPECT_FALSE(sent("MotionControl.stopLine").empty());
}

TEST_F(LegacyMoves, MotionThatNeverEndsStopsAtTheWaitLimit) {
  controller_.setResult(robotMethod("MotionControl.getExecId"), 7);
  si_.setWaitLimit(300ms);
  double q[6];
  std::copy(kHome.begin(), kHome.end(), q);
  const auto start = std::chrono::steady_clock::now();
  // With the 300 ms limit the blocking move gives up with ErrCodeMonitorErrNoArrivalInTime. The 5
  // s bound confirms that the limit, not some longer timeout, ended the wait.
  EXPECT_EQ(si_.robotServiceJointMove(q, true), ErrCodeMonitorErrNoArrivalInTime);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  controller_.clearScript(robotMethod("MotionControl.getExecId"));
  controller_.setResult(robotMethod("MotionControl.getExecId"), -1);
  // With getExecId answering -1 there is no motion to wait for, so waitarrive returns 0 at once.
  EXPECT_EQ(si_.waitarrive(), 0);  // nothing started
}

}  // namespace
