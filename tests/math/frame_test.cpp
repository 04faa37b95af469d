/*
 * Checks the frame helpers that work on pose vectors: re-aiming a pose by a reference, adding a
 * base-frame increment, axis-angle rotation, the seam-tracking offset from ring readings and
 * turning a frame onto a given direction. Each helper is tested with hand-worked values and with
 * seeded random poses whose invariants must hold. Malformed input is checked for the fallback
 * value it returns or for leaving the output as it was.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "math_testing.h"
#include "robot_math/frame.h"
#include "robot_math/pose.h"

namespace telm::robot_math {
namespace {

using namespace testing;

TEST(ChangePoseWithXYRef, KeepsPositionAndToolAxisAndTakesTheReferenceTurn) {
  // With a zero reference, the yaw of an otherwise level target is replaced by zero while the
  // position stays.
  for (double yaw : {-2.0, 0.0, 0.7, 3.0}) {
    EXPECT_TRUE(sameValues(changePoseWithXYRef({1, 2, 3, 0, 0, yaw}, Values(6, 0.0)), {1, 2, 3, 0, 0, 0}, 1e-12));
  }
  RandomPoses random(61);
  for (int n = 0; n < 200; ++n) {
    const Values target = random.pose(), reference = random.pose();
    const Values result = changePoseWithXYRef(target, reference);
    ASSERT_TRUE(testing::allFinite(result));
    EXPECT_TRUE(sameValues({result[0], result[1], result[2]}, {target[0], target[1], target[2]}, 0.0));
    const Eigen::Matrix3d R = rotationOf(result);
    EXPECT_TRUE(R.col(2).isApprox(rotationOf(target).col(2), 1e-9));
    // The reference's y axis lies in the result's y-z plane, on the +y side.
    const Eigen::Vector3d yRef = rotationOf(reference).col(1);
    // Together these put the result's x axis perpendicular to the reference's y axis and its y
    // axis on the same side, while z stays the target's.
    EXPECT_NEAR(R.col(0).dot(yRef), 0.0, 1e-9);
    EXPECT_GE(R.col(1).dot(yRef), 0.0);
  }
}

TEST(ChangePoseWithXYRef, ReferenceYAlongTheToolAxisFallsBackToItsXAxis) {
  // Reference turned so that its y axis is the target's z axis (base z).
  const Values reference{0, 0, 0, -M_PI / 2, 0, 0.4};
  // A reference y along the tool axis gives no direction in the tool's xy plane, so the
  // reference's x axis is used instead.
  const Values result = changePoseWithXYRef({0.5, 0, 0, 0, 0, 1.0}, reference);
  ASSERT_TRUE(testing::allFinite(result));
  EXPECT_TRUE(rotationOf(result).col(0).isApprox(rotationOf(reference).col(0), 1e-9));
  EXPECT_TRUE(rotationOf(result).col(2).isApprox(Eigen::Vector3d::UnitZ(), 1e-9));
  // A five-value target yields six zeros.
  EXPECT_EQ(changePoseWithXYRef({0, 0, 0, 0, 0}, reference), Values(6, 0.0));
}

TEST(AddDeltaPose, AppliesTheIncrementInTheBaseFrame) {
  EXPECT_TRUE(sameValues(addDeltaPose(Values(6, 0.0), {0.1, 0, 0, 0, 0, M_PI / 2}), {0.1, 0, 0, 0, 0, M_PI / 2},
                         1e-12));
  RandomPoses random(67);
  for (int n = 0; n < 200; ++n) {
    const Values pose = random.pose();
    EXPECT_TRUE(sameTransform(addDeltaPose(pose, Values(6, 0.0)), pose));
    // The delta's rotation part is a rotation vector: its direction is the axis and its length, up
    // to 3 rad here, is the angle.
    const Eigen::Vector3d w = random.direction() * random.uniform(0.0, 3.0);
    const Values delta{0.01, -0.02, 0.03, w[0], w[1], w[2]};
    const Values moved = addDeltaPose(pose, delta);
    // The turn is multiplied on the left, which means about base axes, and the position adds the
    // delta's first three values.
    const Eigen::Matrix3d expected = Eigen::AngleAxisd(w.norm(), w.normalized()) * rotationOf(pose);
    EXPECT_TRUE(rotationOf(moved).isApprox(expected, 1e-9));
    EXPECT_TRUE(sameValues({moved[0], moved[1], moved[2]}, {pose[0] + 0.01, pose[1] - 0.02, pose[2] + 0.03}, 1e-12));
  }
  // A five-value pose or a three-value delta yields six zeros.
  EXPECT_EQ(addDeltaPose({0, 0, 0, 0, 0}, Values(6, 0.0)), Values(6, 0.0));
  EXPECT_EQ(addDeltaPose(Values(6, 0.0), {0, 0, 0}), Values(6, 0.0));
}

TEST(AxisAngle, NormalisesTheAxisAndTreatsTinyAngles) {
  struct Case {
    Eigen::Vector3d axis;
    double angle;
    Eigen::Vector3d axisAfter;
    Eigen::Matrix3d rotation;
  };
  // Angle 1e-7 must already give the identity within a relative 1e-12, so it counts as tiny, yet
  // the axis is still normalised. At 1e-11 the axis itself is replaced by x.
  const Case cases[] = {
      {{0, 0, 2}, M_PI / 2, {0, 0, 1}, Eigen::Matrix3d(Eigen::AngleAxisd(M_PI / 2, Eigen::Vector3d::UnitZ()))},
      {{0, 3, 0}, 1e-7, {0, 1, 0}, Eigen::Matrix3d::Identity()},
      {{0, 3, 0}, 1e-11, {1, 0, 0}, Eigen::Matrix3d::Identity()},
      // An angle of exactly zero takes the axis's length as the angle about x.
      {{0, 0.5, 0}, 0.0, {1, 0, 0}, Eigen::Matrix3d(Eigen::AngleAxisd(0.5, Eigen::Vector3d::UnitX()))},
  };
  for (const Case& c : cases) {
    // A copy is needed because the function writes the normalised axis back into its argument.
    Eigen::Vector3d axis = c.axis;
    EXPECT_TRUE(axisAngleToRotation(axis, c.angle).isApprox(c.rotation, 1e-12)) << c.angle;
    EXPECT_TRUE(axis.isApprox(c.axisAfter)) << c.angle;
  }
}

TEST(SeamTracking, LevelRingGivesAHeightOffsetOnly) {
  Values offset{9};
  // Equal readings mean no tilt; the expected 0.5 equals (5 − 4) × 0.5, which matches the tilted
  // test's height − 3.0 with a factor of 1.
  ASSERT_TRUE(utlCalDeltaPose({5, 5, 5, 5}, 4, 1, 0.5, offset));
  EXPECT_TRUE(sameValues(offset, {0, 0, 0.5, 0, 0, 0}, 1e-12));
}

TEST(SeamTracking, TiltedRingTurnsZOntoTheReadingsNormal) {
  RandomPoses random(71);
  for (int n = 0; n < 50; ++n) {
    const double slopeX = random.uniform(-0.3, 0.3), slopeY = random.uniform(-0.3, 0.3), height = random.uniform(2, 6);
    const int count = 4 + n % 9;
    Values readings;
    for (int i = 0; i < count; ++i) {
      const double phi = i * 2 * M_PI / count;
      // The readings sample the plane z = height + slopeX·x + slopeY·y at equal angles round a
      // unit ring, and that plane's upward normal is (−slopeX, −slopeY, 1).
      readings.push_back(height + slopeX * std::cos(phi) + slopeY * std::sin(phi));
    }
    Values offset;
    ASSERT_TRUE(utlCalDeltaPose(readings, 3.0, 1.0, 1.0, offset));
    ASSERT_EQ(offset.size(), 6u);
    EXPECT_NEAR(offset[2], height - 3.0, 1e-9);
    const Eigen::Vector3d normal = Eigen::Vector3d(-slopeX, -slopeY, 1).normalized();
    const Eigen::Matrix3d R = rotationOf({0, 0, 0, offset[3], offset[4], offset[5]});
    EXPECT_TRUE((R * Eigen::Vector3d::UnitZ()).isApprox(normal, 1e-9));
  }
}

TEST(SeamTracking, UnusableReadingsLeaveTheOffset) {
  const std::vector<Values> cases = {
      {5, 5, 5},
      {},
      {5, kNaN, 5, 5},
      {10, -10, 10, -10},  // a saddle: no plane fits within the error bound
  };
  for (const Values& readings : cases) {
    Values offset{1, 2};
    // Fewer than four readings, none at all, a NaN or a saddle each return false and leave offset
    // as {1, 2}.
    EXPECT_FALSE(utlCalDeltaPose(readings, 4, 1, 0.5, offset)) << readings.size();
    EXPECT_EQ(offset, (Values{1, 2}));
  }
}

TEST(TransferRefFrame, GoldenValues) {
  const Values zero(6, 0.0);
  const double up[3] = {0, 0, 1}, side[3] = {0, 1, 0};
  EXPECT_EQ(transferRefFrame(zero, up, 2), zero);
  // Axis 2 keeps z and turns x onto (0,1,0), a yaw of π/2. An axis of 3 or a five-value frame
  // gives an empty result.
  EXPECT_TRUE(sameValues(transferRefFrame(zero, side, 2), {0, 0, 0, 0, 0, M_PI / 2}, 1e-12));
  EXPECT_TRUE(transferRefFrame(zero, side, 3).empty());
  EXPECT_TRUE(transferRefFrame({0, 0, 0, 0, 0}, side, 1).empty());
  const double none[3] = {0, 0, 0}, broken[3] = {kNaN, 0, 0};
  const Values frame{1, 2, 3, 0.1, 0.2, 0.3};
  // A zero or NaN direction returns the frame unchanged rather than empty.
  EXPECT_EQ(transferRefFrame(frame, none, 1), frame);
  EXPECT_EQ(transferRefFrame(frame, broken, 2), frame);
}

TEST(TransferRefFrame, AlignsTheAxesKeepsTheOriginAndRoundTrips) {
  RandomPoses random(73);
  for (int n = 0; n < 200; ++n) {
    const Values frame = random.pose();
    const Eigen::Matrix3d old = rotationOf(frame);
    const Eigen::Vector3d v = random.direction();

    // Axis 1 points the y axis exactly at v and keeps the origin.
    const Values towardsY = transferRefFrame(frame, v.data(), 1);
    EXPECT_TRUE(to_matrix(towardsY).translation().isApprox(to_matrix(frame).translation(), 1e-12));
    EXPECT_TRUE(rotationOf(towardsY).col(1).isApprox(v, 1e-9));

    // Axis 2 keeps z and turns x towards the part of v across z, so y ends up perpendicular to v.
    const Values keepZ = transferRefFrame(frame, v.data(), 2);
    const Eigen::Matrix3d R = rotationOf(keepZ);
    EXPECT_TRUE(R.col(2).isApprox(old.col(2), 1e-9));
    EXPECT_NEAR(R.col(1).dot(v), 0.0, 1e-9);
    EXPECT_GT(R.col(0).dot(v), 0.0);

    // Back to the old directions gives the old frame.
    const Eigen::Vector3d oldX = old.col(0), oldY = old.col(1);
    // Turning x back to the old x with axis 2, or y onto the old y with axis 1, must give the
    // original frame.
    EXPECT_TRUE(sameTransform(transferRefFrame(keepZ, oldX.data(), 2), frame));
    EXPECT_TRUE(sameTransform(transferRefFrame(frame, oldY.data(), 1), frame));
  }
}

}  // namespace
}  // namespace telm::robot_math
