// ServiceInterface track moves, jogging, stops, the offline track and CAN-bus
// pass-through against the simulated controller.

#include <cstdio>
#include <fstream>
#include <thread>

#include "legacy_fixture.h"

using namespace std::chrono_literals;
using namespace orvo_robot_namespace;
using nlohmann::json;
using legacy_test::kDeg;
using legacy_test::kHome;
using legacy_test::Vec;

namespace {

// LegacyTracks adds helpers for filling the global waypoint list, counting motion requests and
// writing input files.
class LegacyTracks : public legacy_test::LegacyFixture {
 protected:
  // addPoints converts each joint list through wayPointAt and appends the result to the global
  // list, keeping the order given.
  void addPoints(const std::vector<Vec>& joint_lists) {
    for (const Vec& q : joint_lists) si_.robotServiceAddGlobalWayPoint(wayPointAt(q));
  }
  // motionRequests counts every recorded request whose method contains ".MotionControl.move". Each
  // match adds 1, because the bool converts to 0 or 1.
  std::size_t motionRequests() {
    std::size_t n = 0;
    for (const auto& r : controller_.requests()) n += r.method.find(".MotionControl.move") != std::string::npos;
    return n;
  }
  // A file of `lines` under the test's temporary directory.
  std::string writeFile(const std::string& name, const std::string& text) {
    const std::string path = ::testing::TempDir() + name;
    // The temporary ofstream is destroyed at the end of this statement, which flushes and closes
    // the file before the path is returned.
    std::ofstream(path) << text;
    return path;
  }
};

// Three points on a circle around the start pose (joint-space neighbours of kHome).
const std::vector<Vec> kArc = {kHome, {0.05, -0.26, 1.74, 0.43, 1.57, 0.0}, {0.1, -0.3, 1.7, 0.43, 1.57, 0.0}};

// With an empty list, ARC_CIR, an out-of-range kind and JOINT_GNUBSPLINEINTP return
// ErrCodeInterfaceNotImpleted. CARTESIAN_MOVEP returns 0 and sends no request at all. ARC and
// CIRCLE with only two points give ErrCode_ParamError before any motion request.
TEST_F(LegacyTracks, KindsAndPointCounts) {
  EXPECT_EQ(si_.robotServiceTrackMove(ARC_CIR, true), ErrCodeInterfaceNotImpleted);
  EXPECT_EQ(si_.robotServiceTrackMove(static_cast<move_track>(77), true), ErrCodeInterfaceNotImpleted);
  EXPECT_EQ(si_.robotServiceTrackMove(JOINT_GNUBSPLINEINTP, true), ErrCodeInterfaceNotImpleted);
  EXPECT_EQ(si_.robotServiceTrackMove(CARTESIAN_MOVEP, true), 0);
  EXPECT_TRUE(controller_.requests().empty());
  addPoints({kArc[0], kArc[1]});
  EXPECT_EQ(si_.robotServiceTrackMove(ARC, true), ErrCode_ParamError);
  EXPECT_EQ(si_.robotServiceTrackMove(CIRCLE, true), ErrCode_ParamError);
  EXPECT_EQ(motionRequests(), 0U);
}

// A spline whose first point is 0.01 away from the current joints is refused with
// ErrCodeFirstWaypointSetError. Three points starting at kHome produce one moveSpline per point
// plus a closing request. The blocking call prints "end spline" and returns only once the arm is
// at the last point.
TEST_F(LegacyTracks, SplineChecksItsStartAndCloses) {
  addPoints({{0.01, -0.26, 1.74, 0.43, 1.57, 0.0}, kArc[1]});
  EXPECT_EQ(si_.robotServiceTrackMove(JOINT_GNUBSPLINEINTP, false), ErrCodeFirstWaypointSetError);
  EXPECT_TRUE(sent("MotionControl.moveSpline").empty());

  si_.robotServiceClearGlobalWayPointVector();
  addPoints({kHome, kArc[1], kArc[2]});
  testing::internal::CaptureStdout();
  EXPECT_EQ(si_.robotServiceTrackMove(JOINT_GNUBSPLINEINTP, true), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "end spline \n");
  const auto splines = sent("MotionControl.moveSpline");
  // Four requests means three points plus the closing one, which carries an empty q.
  ASSERT_EQ(splines.size(), 4U);
  EXPECT_EQ(splines[2].at("q").get<Vec>(), kArc[2]);
  EXPECT_TRUE(splines[3].at("q").empty());
  EXPECT_EQ(splines[0].at("a"), 3.0);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(joints()[i], kArc[2][i], 1e-9);  // waited for the end

  // A first point that cannot be solved twelve times: 21104, no motion.
  motion([](telm::sim::RobotMotion& m) { m.ik_failures = 12; });
  si_.robotServiceClearGlobalWayPointVector();
  addPoints({kArc[2]});
  EXPECT_EQ(si_.robotServiceTrackMove(JOINT_GNUBSPLINEINTP, false), ErrCodeIKFailed);
  EXPECT_EQ(sent("MotionControl.moveSpline").size(), 4U);
}

TEST_F(LegacyTracks, CircleLoopsAlternateAndCollinearPointsAreRefused) {
  addPoints(kArc);
  // Two loop times give four moveCircle requests, a pair for each loop.
  si_.robotServiceSetGlobalCircularLoopTimes(2);
  ASSERT_EQ(si_.robotServiceTrackMove(CIRCLE, false), 0);
  const auto circles = sent("MotionControl.moveCircle");
  ASSERT_EQ(circles.size(), 4U);
  const Vec p0 = telm::sim::arm::forward(kArc[0]);
  const Vec p1 = telm::sim::arm::forward(kArc[1]);
  // Each loop is an outbound arc through p1 followed by a return arc ending at p0. Even-indexed
  // requests are outbound and odd-indexed ones are returns.
  for (int i : {0, 2}) {
    EXPECT_NEAR(circles[i].at("via_pose")[0].get<double>(), p1[0], 1e-9);
    EXPECT_NEAR(circles[i + 1].at("end_pose")[1].get<double>(), p0[1], 1e-9);
  }
  EXPECT_EQ(circles[1].at("via_pose"), circles[3].at("via_pose"));
  EXPECT_NE(circles[0].at("via_pose"), circles[1].at("via_pose"));

  // ARC sends a single moveCircle, taking the count from four to five.
  ASSERT_EQ(si_.robotServiceTrackMove(ARC, false), 0);
  EXPECT_EQ(sent("MotionControl.moveCircle").size(), 5U);

  // Collinear points: no circle exists.
  si_.robotServiceClearGlobalWayPointVector();
  // b and c differ from a only along x, so the three positions lie on a line.
  wayPoint_S a = wayPointAt(kHome), b = a, c = a;
  b.cartPos.position.x += 0.01;
  c.cartPos.position.x += 0.02;
  for (const auto& w : {a, b, c}) si_.robotServiceAddGlobalWayPoint(w);
  EXPECT_EQ(si_.robotServiceTrackMove(CIRCLE, false), ErrCode_ParamError);
  EXPECT_EQ(sent("MotionControl.moveCircle").size(), 5U);
}

// CARTESIAN_MOVEP sends one moveLine per point with a zero blend radius and waits at each point.
// That is why there are at least two getExecId polls.
TEST_F(LegacyTracks, LineSequenceWaitsAtEveryPoint) {
  addPoints({kArc[1], kArc[2]});
  ASSERT_EQ(si_.robotServiceTrackMove(CARTESIAN_MOVEP, true), 0);
  const auto lines = sent("MotionControl.moveLine");
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_EQ(lines[0].at("blend_radius"), 0.0);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(joints()[i], kArc[2][i], 1e-6);
  EXPECT_EQ(sent("MotionControl.getExecId").size() >= 2U, true);
}

TEST_F(LegacyTracks, JoggingAndStops) {
  JointVelcAccParam velc{};
  // Each joint gets a different velocity, 10 to 60 degrees, so the qd entry shows which joint was
  // used. JOINT3 picks 30.
  for (int i = 0; i < 6; ++i) velc.jointPara[i] = 10.0 * (i + 1);
  si_.robotServiceSetGlobalMoveJointMaxVelc(velc);
  si_.robotServiceSetGlobalMoveEndMaxAngleAcc(1.5);
  si_.robotServiceSetGlobalMoveEndMaxLineVelc(0.2);
  // With false, JOINT3 jogs in the negative direction, giving -30 degrees in radians on qd[2].
  ASSERT_EQ(si_.robotServiceTeachStart(JOINT3, false), 0);
  auto joints_sent = sent("MotionControl.speedJoint");
  ASSERT_EQ(joints_sent.size(), 1U);
  const Vec qd = joints_sent[0].at("qd").get<Vec>();
  EXPECT_NEAR(qd[2], -30.0 * kDeg, 1e-12);
  EXPECT_EQ(qd[0], 0.0);
  EXPECT_EQ(joints_sent[0].at("a"), 1.5);
  EXPECT_EQ(joints_sent[0].at("t"), 100.0);
  ASSERT_EQ(si_.robotServiceTeachStop(), 0);
  EXPECT_EQ(sent("MotionControl.stopJoint").at(0).at("acc"), 1.5);

  // MOV_Z with true jogs at the stored end line velocity, 0.2, along z.
  ASSERT_EQ(si_.robotServiceTeachStart(MOV_Z, true), 0);
  EXPECT_EQ(sent("MotionControl.speedLine").at(0).at("xd").get<Vec>(), (Vec{0, 0, 0.2, 0, 0, 0}));
  // In a world frame turned by pi/2 about z, its x is the base's y.
  scriptTaughtPoints({{1, 0, 0}, {1, 1, 0}, {0, 0, 0}});
  si_.robotServiceSetTeachCoordinateSystem(worldFrame());
  ASSERT_EQ(si_.robotServiceTeachStart(MOV_X, true), 0);
  const Vec xd = sent("MotionControl.speedLine").at(1).at("xd").get<Vec>();
  EXPECT_NEAR(xd[0], 0.0, 1e-12);
  EXPECT_NEAR(xd[1], 0.2, 1e-12);
  scriptTaughtPoints({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}});
  EXPECT_EQ(si_.robotServiceTeachStart(MOV_X, true), ErrCode_CoordinateSystemCalibrateError);
  EXPECT_EQ(sent("MotionControl.speedLine").size(), 2U);

  // The fast stop picks its request by the last motion kind.
  si_.robotServiceSetGlobalMoveEndMaxLineAcc(0.7);
  ASSERT_EQ(si_.robotMoveFastStop(), 0);
  // The stop follows the last motion kind. After a line jog it sends stopLine with the end line
  // acceleration. After the joint move it sends stopJoint with the angle acceleration 1.5.
  EXPECT_EQ(sent("MotionControl.stopLine").back(), (json{{"acc", 0.7}, {"acc_rot", 0.0}}));
  Vec q = kHome;
  si_.robotServiceJointMove(q.data(), false);
  ASSERT_EQ(si_.robotMoveFastStop(), 0);
  EXPECT_EQ(sent("MotionControl.stopJoint").back(), (json{{"acc", 1.5}}));
  // A running program is aborted by the fast stop, stopped by the stop.
  controller_.model().with([](telm::sim::ModelState& s) { s.runtime_state = "Running"; });
  ASSERT_EQ(si_.robotMoveFastStop(), 0);
  EXPECT_EQ(count("RuntimeMachine.abort"), 1U);
  controller_.model().with([](telm::sim::ModelState& s) { s.runtime_state = "Running"; });
  ASSERT_EQ(si_.robotMoveStop(), 0);
  EXPECT_EQ(count("RuntimeMachine.stop"), 1U);

  // The request log is cleared so the size check shows that pause sends exactly one request and
  // that the rejected command 3 sends none.
  controller_.clearRequests();
  ASSERT_EQ(si_.rootServiceRobotMoveControl(RobotMovePause), 0);
  EXPECT_EQ(controller_.requests().size(), 1U);
  EXPECT_EQ(count("RuntimeMachine.pause"), 1U);
  EXPECT_EQ(si_.rootServiceRobotMoveControl(static_cast<RobotMoveControlCommand>(3)), ErrCode_ParamError);
  EXPECT_EQ(controller_.requests().size(), 1U);
}

TEST_F(LegacyTracks, OfflineFileInBatchesWithItsLineRules) {
  std::string big;
  // std::to_string prints six decimals, so i = 4499 is written as 0.449900, and the last point
  // reads back as 0.4499.
  for (int i = 0; i < 4500; ++i) big += std::to_string(i * 1e-4) + ",0,0,0,0,0\n";
  ASSERT_EQ(si_.robotServiceOfflineTrackWaypointAppend(writeFile("big.txt", big).c_str()), 0);
  EXPECT_EQ(pd().offline_waypoint_vec_.size(), 4500U);
  EXPECT_NEAR(pd().offline_waypoint_vec_[4499].jointpos[0], 0.4499, 1e-12);
  si_.robotServiceOfflineTrackWaypointClear();
  EXPECT_TRUE(pd().offline_waypoint_vec_.empty());

  // This file tests the line rules. A short line is padded with zeros to six values. Blank and
  // space-only lines are skipped. Spaces around commas are accepted. A space alone does not
  // separate values, so "1 2 3" yields 1 followed by zeros.
  ASSERT_EQ(si_.robotServiceOfflineTrackWaypointAppend(
                writeFile("rules.txt", "0.1,0.2,0.3\n\n   \n0.4 , 0.5,0.6,0.7,0.8,0.9\n1 2 3\n").c_str()),
            0);
  const auto& list = pd().offline_waypoint_vec_;
  ASSERT_EQ(list.size(), 3U);  // blank lines skipped
  EXPECT_EQ(Vec(list[0].jointpos, list[0].jointpos + 6), (Vec{0.1, 0.2, 0.3, 0, 0, 0}));
  EXPECT_EQ(Vec(list[1].jointpos, list[1].jointpos + 6), (Vec{0.4, 0.5, 0.6, 0.7, 0.8, 0.9}));
  EXPECT_EQ(Vec(list[2].jointpos, list[2].jointpos + 6), (Vec{1, 0, 0, 0, 0, 0}));  // blanks alone separate nothing

  testing::internal::CaptureStdout();
  EXPECT_EQ(si_.robotServiceOfflineTrackWaypointAppend(writeFile("bad.txt", "0.1,0.2\n\nx,1,2\n").c_str()),
            ErrCode_ParamError);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("line 3"), std::string::npos);
  // The valid first line of the refused file is not appended either, so the list stays at three
  // entries.
  EXPECT_EQ(list.size(), 3U);
  testing::internal::CaptureStdout();
  EXPECT_EQ(si_.robotServiceOfflineTrackWaypointAppend((::testing::TempDir() + "missing.txt").c_str()),
            ErrCode_ParamError);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "sdk log: file not exist.\n");
  // A file with only blank lines gives ErrCode_Failed rather than ErrCode_ParamError.
  EXPECT_EQ(si_.robotServiceOfflineTrackWaypointAppend(writeFile("empty.txt", "\n\n").c_str()), ErrCode_Failed);
}

// Start-up allocates a buffer named "rec" sized for all 25 points and appends them in batches of
// at most 10 (10, 10, 5). It then evaluates the buffer with t 0.005 and starts one movePathBuffer.
TEST_F(LegacyTracks, OfflineStartupStreamsThePathAndBoundsTheValidityWait) {
  std::vector<wayPoint_S> points;
  for (int i = 0; i < 25; ++i) points.push_back(wayPointAt({0.001 * i, -0.26, 1.74, 0.43, 1.57, 0.0}));
  si_.robotServiceOfflineTrackWaypointAppend(points);
  testing::internal::CaptureStdout();
  ASSERT_EQ(si_.robotServiceOfflineTrackMoveStartup(true), 0);
  testing::internal::GetCapturedStdout();
  const auto appends = sent("MotionControl.pathBufferAppend");
  ASSERT_EQ(appends.size(), 3U);
  EXPECT_EQ(appends[0].at("waypoints").size(), 10U);
  EXPECT_EQ(appends[2].at("waypoints").size(), 5U);
  EXPECT_EQ(sent("MotionControl.pathBufferAlloc").at(0), (json{{"name", "rec"}, {"type", 2}, {"size", 25}}));
  EXPECT_EQ(sent("MotionControl.pathBufferEval").at(0).at("t"), 0.005);
  EXPECT_EQ(sent("MotionControl.movePathBuffer").size(), 1U);

  // Never valid: ends at the wait limit, nothing started.
  motion([](telm::sim::RobotMotion& m) { m.never_valid.insert("rec"); });
  si_.setWaitLimit(150ms);
  testing::internal::CaptureStdout();
  // When the buffer never becomes valid, start-up fails after the 150 ms limit, prints a
  // pathBufferValid line and sends no new movePathBuffer.
  EXPECT_EQ(si_.robotServiceOfflineTrackMoveStartup(true), ErrCode_MotionRequestFailed);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("pathBufferValid "), std::string::npos);
  EXPECT_EQ(sent("MotionControl.movePathBuffer").size(), 1U);
  // A refused allocation ends start-up at once.
  controller_.setResult("R1.MotionControl.pathBufferAlloc", -5, 1);
  EXPECT_EQ(si_.robotServiceOfflineTrackMoveStartup(true), ErrCode_MotionRequestFailed);
  // Six appends: three from the first start-up, three from the never-valid one and none after the
  // refused allocation.
  EXPECT_EQ(sent("MotionControl.pathBufferAppend").size(), 6U);
  EXPECT_EQ(si_.robotServiceOfflineTrackMoveStop(), 0);
}

TEST_F(LegacyTracks, PassThroughAndEntriesNotProvided) {
  // A null pointer returns -1.
  EXPECT_EQ(si_.robotServiceSetRobotPosData2Canbus(static_cast<double*>(nullptr)), -1);
  const std::vector<wayPoint_S> points{wayPointAt(kHome), wayPointAt(kArc[1])};
  // Each point becomes one servoJoint request with a of 0.2.
  ASSERT_EQ(si_.robotServiceSetRobotPosData2Canbus(points), 0);
  const auto servo = sent("MotionControl.servoJoint");
  ASSERT_EQ(servo.size(), 2U);
  EXPECT_EQ(servo[1].at("q").get<Vec>(), kArc[1]);
  EXPECT_EQ(servo[0].at("a"), 0.2);
  si_.robotServiceLeaveTcp2CanbusMode();
  testing::internal::CaptureStdout();
  ASSERT_EQ(si_.robotServiceSetRobotPosData2Canbus(points), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Leave Tcp2Canbus Mode!\n");
  // After leaving the mode, the same two points add only one servoJoint request and print the
  // leave message.
  EXPECT_EQ(sent("MotionControl.servoJoint").size(), 3U);

  std::vector<int> params{7};
  testing::internal::CaptureStdout();
  // Both entries print their not-implemented message and return ErrCodeInterfaceNotImpleted.
  // params is left untouched, as the final check shows.
  EXPECT_EQ(si_.startupOfflineExcitTrajService("x", Dyn_identify_traj_robot, 0, true), ErrCodeInterfaceNotImpleted);
  EXPECT_EQ(si_.getDynIdentifyResultsService(params), ErrCodeInterfaceNotImpleted);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "startupOfflineExcitTrajService接口尚未实现！\ngetDynIdentifyResultsService接口尚未实现！\n");
  EXPECT_EQ(params, std::vector<int>{7});
}

}  // namespace
