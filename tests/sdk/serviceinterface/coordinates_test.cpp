// ServiceInterface kinematics, tool calibration and user coordinate systems
// against the simulated controller.

#include <cmath>

#include "legacy_fixture.h"

using namespace orvo_robot_namespace;
using nlohmann::json;
using legacy_test::kHome;
using legacy_test::Vec;

namespace {

constexpr double kHalfPi = 1.5707963267948966;

class LegacyCoordinates : public legacy_test::LegacyFixture {};

// Five joints are refused with ErrCode_ParamError before any request, and the way point is left
// unwritten. With six joints, the joint angles are copied and the pose matches the simulator's
// forward kinematics.
TEST_F(LegacyCoordinates, ForwardKinematicsChecksTheSizeAndFillsBothHalves) {
  wayPoint_S wp{};
  wp.jointpos[0] = 9.0;
  EXPECT_EQ(si_.robotServiceRobotFk(kHome.data(), 5, wp), ErrCode_ParamError);
  EXPECT_EQ(count("R1.RobotAlgorithm.forwardToolKinematics"), 0U);
  EXPECT_EQ(wp.jointpos[0], 9.0);

  ASSERT_EQ(si_.robotServiceRobotFk(kHome.data(), 6, wp), 0);
  const Vec pose = telm::sim::arm::forward(kHome);
  EXPECT_EQ(wp.jointpos[1], kHome[1]);
  EXPECT_NEAR(wp.cartPos.position.z, pose[2], 1e-12);
  Rpy rpy{};
  ServiceInterface::quaternionToRPY(wp.orientation, rpy);
  EXPECT_NEAR(rpy.rz, pose[5], 1e-9);

  // A controller code of -1 in the forwardToolKinematics reply becomes ErrCode_FkFailed.
  controller_.setResult("R1.RobotAlgorithm.forwardToolKinematics", json::array({json::array(), -1}));
  EXPECT_EQ(si_.robotServiceRobotFk(kHome.data(), 6, wp), ErrCode_FkFailed);
}

// The single solution, seeded from kHome, reaches the target x. Every solution in the full list
// reaches the target y and carries the target z as given.
TEST_F(LegacyCoordinates, InverseKinematicsOneAndAllSolutions) {
  wayPoint_S target = wayPointAt({0.1, -0.4, 1.5, 0.3, 1.5, 0.2});
  wayPoint_S wp{};
  ASSERT_EQ(si_.robotServiceRobotIk(kHome.data(), target.cartPos.position, target.orientation, wp), 0);
  const Vec reached = telm::sim::arm::forward(Vec(wp.jointpos, wp.jointpos + 6));
  EXPECT_NEAR(reached[0], target.cartPos.position.x, 1e-9);

  std::vector<wayPoint_S> all;
  ASSERT_EQ(si_.robotServiceRobotIk(target.cartPos.position, target.orientation, all), 0);
  ASSERT_FALSE(all.empty());
  for (const wayPoint_S& s : all) {
    EXPECT_NEAR(telm::sim::arm::forward(Vec(s.jointpos, s.jointpos + 6))[1], target.cartPos.position.y, 1e-9);
    EXPECT_EQ(s.cartPos.position.z, target.cartPos.position.z);
  }

  // Unsolvable: the controller's code, the target still written.
  const Pos far{3.0, 0.0, 0.0};
  EXPECT_NE(si_.robotServiceRobotIk(kHome.data(), far, target.orientation, wp), 0);
  EXPECT_EQ(wp.cartPos.position.x, 3.0);
  // An answer of other than six values leaves the way point alone.
  controller_.setResult("R1.RobotAlgorithm.inverseToolKinematics", json::array({{1.0, 2.0}, 0}));
  wayPoint_S untouched{};
  untouched.jointpos[0] = 7.0;
  EXPECT_EQ(si_.robotServiceRobotIk(kHome.data(), target.cartPos.position, target.orientation, untouched),
            ErrCode_ResolveResponseFailed);
  EXPECT_EQ(untouched.jointpos[0], 7.0);
  EXPECT_EQ(untouched.cartPos.position.x, 0.0);
}

// With the taught points at the origin, on x and on y, methods 0 and 3 both give the zero frame.
TEST_F(LegacyCoordinates, FramePoseByTheMethodTable) {
  for (int methods : {0, 3}) {
    scriptTaughtPoints({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    Vec frame;
    ASSERT_EQ(si_.calculate_Feature_Poses(worldFrame(methods), frame), 0) << methods;
    ASSERT_EQ(frame.size(), 6U);
    for (double v : frame) EXPECT_NEAR(v, 0.0, 1e-12) << methods;
  }
  // Method 2: Z along the first axis point, X in the plane.
  scriptTaughtPoints({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}});
  Vec frame;
  ASSERT_EQ(si_.calculate_Feature_Poses(worldFrame(2), frame), 0);
  for (double v : frame) EXPECT_NEAR(v, 0.0, 1e-12);

  // A base coordinate type is refused. Collinear points fail calibration, and a forwardKinematics
  // error scripted for one reply gives ErrCode_FkFailed.
  CoordCalibrateByJointAngleAndTool base = worldFrame();
  base.coordType = BaseCoordinate;
  EXPECT_EQ(si_.robotServiceCheckUserCoordinate(base), ErrCode_ParamError);
  scriptTaughtPoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  EXPECT_EQ(si_.robotServiceCheckUserCoordinate(worldFrame()), ErrCode_CoordinateSystemCalibrateError);
  controller_.setResult("R1.RobotAlgorithm.forwardKinematics", json::array({json::array(), -1}), 1);
  EXPECT_EQ(si_.robotServiceCheckUserCoordinate(worldFrame()), ErrCode_FkFailed);
}

TEST_F(LegacyCoordinates, UserFrameCalibrationAndConversions) {
  // The axes of this frame are parallel to the base, with its origin at (1, 2, 3). So w_in_b is
  // (1, 2, 3), b_in_w is its negative, and ori is the identity matrix, whose indices 0, 4 and 8
  // are divisible by 4.
  scriptTaughtPoints({{1, 2, 3}, {2, 2, 3}, {1, 3, 3}});
  double b_in_w[3], ori[9], w_in_b[3];
  ASSERT_EQ(si_.robotServiceUserCoordinateCalibration(worldFrame(), b_in_w, ori, w_in_b), 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(w_in_b[i], i + 1.0, 1e-12);
    EXPECT_NEAR(b_in_w[i], -(i + 1.0), 1e-12);
  }
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(ori[i], i % 4 == 0 ? 1.0 : 0.0, 1e-12);

  const Pos flange{0.3, -0.1, 0.5};
  // The quaternion (cos 0.25, 0, 0, sin 0.25) is a turn of 0.5 rad about z.
  const Ori turned{std::cos(0.25), 0.0, 0.0, std::sin(0.25)};
  ToolInEndDesc no_tool{};
  no_tool.toolInEndOrientation.w = 1.0;
  ToolInEndDesc tool{};
  tool.toolInEndPosition = Pos{0.0, 0.0, 0.1};
  tool.toolInEndOrientation.w = 1.0;
  CoordCalibrateByJointAngleAndTool frame = worldFrame();
  frame.coordType = BaseCoordinate;
  Pos p{};
  Ori o{};
  // In the base frame with no tool, the pose passes through unchanged.
  ASSERT_EQ(si_.baseToUserCoordinate(flange, turned, frame, no_tool, p, o), 0);
  EXPECT_NEAR(p.x, 0.3, 1e-12);
  EXPECT_NEAR(o.z, turned.z, 1e-12);
  frame.coordType = EndCoordinate;
  ASSERT_EQ(si_.baseToUserCoordinate(flange, turned, frame, tool, p, o), 0);
  EXPECT_EQ(p.z, 0.1);  // the tool offset, whatever the flange
  ASSERT_EQ(si_.userToBaseCoordinate(flange, turned, frame, tool, p, o), 0);
  EXPECT_EQ(p.x, 0.0);
  EXPECT_EQ(o.w, 1.0);
  // Base frame: the tool end back to the flange.
  frame.coordType = BaseCoordinate;
  // The 0.1 tool offset lies along the flange z axis, which the turn about z leaves vertical, so
  // 0.5 + 0.1 = 0.6. Converting back through the base frame returns 0.5. The same o is passed as
  // both input and output.
  ASSERT_EQ(si_.baseToBaseAdditionalTool(flange, turned, tool, p, o), 0);
  EXPECT_NEAR(p.z, 0.6, 1e-12);
  Pos back{};
  ASSERT_EQ(si_.userToBaseCoordinate(p, o, frame, tool, back, o), 0);
  EXPECT_NEAR(back.z, 0.5, 1e-12);
}

TEST_F(LegacyCoordinates, UserPointToBaseAndFrameThatCannotBeComputed) {
  // Frame (1, 0, 0, 0, 0, pi/2).
  scriptTaughtPoints({{1, 0, 0}, {1, 1, 0}, {0, 0, 0}});
  Pos base{};
  // The frame is the origin (1, 0, 0) turned by pi/2. Its x axis is the base y axis, so the frame
  // point (1, 0, 0) maps to the base point (1, 1, 0) through one Math.poseTrans.
  ASSERT_EQ(si_.userCoordPointToBasePoint(Pos{1, 0, 0}, worldFrame(), base), 0);
  EXPECT_NEAR(base.x, 1.0, 1e-12);
  EXPECT_NEAR(base.y, 1.0, 1e-12);
  EXPECT_NEAR(base.z, 0.0, 1e-12);
  EXPECT_EQ(count("Math.poseTrans"), 1U);

  // The first two taught points coincide, so no frame can be computed. The call fails before
  // poseTrans and leaves base as it was.
  scriptTaughtPoints({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}});
  EXPECT_EQ(si_.userCoordPointToBasePoint(Pos{1, 0, 0}, worldFrame(), base), ErrCode_CoordinateSystemCalibrateError);
  EXPECT_EQ(count("Math.poseTrans"), 1U);
  EXPECT_NEAR(base.y, 1.0, 1e-12);

  // The offset through such a frame counts as given in the base.
  scriptTaughtPoints({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}});
  int status = 0;
  // The status reports the calibration error, while the 0.1 offset comes back unchanged.
  const Vec offset = pd().calculateOffset({0.1, 0.0, 0.0}, {1, 0, 0, 0}, 0, {kHome, kHome, kHome}, &status);
  EXPECT_EQ(status, ErrCode_CoordinateSystemCalibrateError);
  EXPECT_NEAR(offset[0], 0.1, 1e-12);
  // Through the frame turned by pi/2: x of the frame is y of the base.
  scriptTaughtPoints({{1, 0, 0}, {1, 1, 0}, {0, 0, 0}});
  const Vec turned = pd().calculateOffset({0.1, 0.0, 0.0}, {1, 0, 0, 0}, 0, {kHome, kHome, kHome}, &status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(turned[0], 0.0, 1e-12);
  EXPECT_NEAR(turned[1], 0.1, 1e-12);
}

// The target lies 0.05 below the current tool position. The solved joints reach that height with
// the current rotation about z kept.
TEST_F(LegacyCoordinates, TargetWayPointKeepsTheCurrentOrientation) {
  CoordCalibrateByJointAngleAndTool base = worldFrame();
  base.coordType = BaseCoordinate;
  ToolInEndDesc no_tool{};
  no_tool.toolInEndOrientation.w = 1.0;
  const Vec now = telm::sim::arm::forward(kHome);
  wayPoint_S target{};
  ASSERT_EQ(si_.getJointAngleByTargetPositionKeepCurrentOri(base, Pos{now[0], now[1], now[2] - 0.05}, no_tool, target), 0);
  const Vec reached = telm::sim::arm::forward(Vec(target.jointpos, target.jointpos + 6));
  EXPECT_NEAR(reached[2], now[2] - 0.05, 1e-9);
  EXPECT_NEAR(reached[5], now[5], 1e-9);
  CoordCalibrateByJointAngleAndTool end = base;
  end.coordType = EndCoordinate;
  double q[6] = {};
  // An end coordinate type is refused, and q is left unwritten.
  EXPECT_EQ(si_.getJointAngleByTargetPositionKeepCurrentOri(end, Pos{0, 0, 0}, no_tool, q), ErrCode_ParamError);
  EXPECT_EQ(q[0], 0.0);
}

// An empty list, or only two position points, is refused before any quaternionToRpy call, and the
// tool keeps x = 5.
TEST_F(LegacyCoordinates, ToolCalibrationChecksItsLists) {
  ToolInEndDesc tool{};
  tool.toolInEndPosition.x = 5.0;
  const std::vector<wayPoint_S> none;
  const std::vector<wayPoint_S> two{wayPointAt(kHome), wayPointAt(kHome)};
  const std::vector<wayPoint_S> three{wayPointAt(kHome), wayPointAt(kHome), wayPointAt(kHome)};
  EXPECT_EQ(si_.robotServiceToolCalibration(none, 0, tool), ErrCode_ToolCalibrateParamError);
  EXPECT_EQ(si_.robotServiceToolCalibration(two, three, ToolKinematicsOriCalibrateMathod_xOxy, tool),
            ErrCode_ToolCalibrateParamError);
  EXPECT_EQ(count("Math.quaternionToRpy"), 0U);
  EXPECT_EQ(tool.toolInEndPosition.x, 5.0);

  // Three position points and two orientation points are accepted. This makes two quaternionToRpy
  // calls, and z = 0.2 comes from the scripted tcpOffsetIdentify reply.
  controller_.setResult("Math.tcpOffsetIdentify", json::array({{0.0, 0.0, 0.2, 0.0, 0.0, 0.0}, 0}));
  ASSERT_EQ(si_.robotServiceToolCalibration(three, two, ToolKinematicsOriCalibrateMathod_xOxy, tool), 0);
  EXPECT_EQ(count("Math.quaternionToRpy"), 2U);
  EXPECT_EQ(tool.toolInEndPosition.z, 0.2);
  EXPECT_NEAR(tool.toolInEndOrientation.w, 1.0, 1e-12);
}

// Offsets of 9e-6 still count as no tool, while 1e-5 in position or 2e-5 in orientation do not. A
// w of -1 also does not count as no tool.
TEST(LegacyNoneTool, WithinTenMicrons) {
  const struct {
    Pos p;
    Ori o;
    bool none;
  } cases[] = {
      {{0, 0, 0}, {1, 0, 0, 0}, true},
      {{9e-6, -9e-6, 0}, {1 - 9e-6, 0, 9e-6, 0}, true},
      {{1e-5, 0, 0}, {1, 0, 0, 0}, false},
      {{0, 0, 0}, {1, 0, 0, 2e-5}, false},
      {{0, 0, 0}, {-1, 0, 0, 0}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ServiceInterface::PrivateData::isNoneTool(ToolInEndDesc{c.p, c.o}), c.none) << c.p.x << " " << c.o.w;
  }
}

}  // namespace
