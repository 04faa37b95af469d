// Pose math and kinematics of the simulated arm.

#include <gtest/gtest.h>

#include <cmath>

#include "sim_controller/kinematics.h"
#include "sim_controller/pose_math.h"

namespace telm::sim {
namespace {

using Vec = std::vector<double>;

// The pose must have six values, and both its position distance and its orientation distance to
// expected must be within tolerance. ASSERT returns only from this helper when the size is wrong.
void expectPoseNear(const Vec& actual, const Vec& expected, double tolerance, const std::string& what = "") {
  ASSERT_EQ(actual.size(), 6U) << what;
  EXPECT_LE(pose::distance(actual, expected), tolerance) << what;
  EXPECT_LE(pose::angleDistance(actual, expected), tolerance) << what;
}

// Zero angles give the identity quaternion with w first, and a yaw of pi/2 gives w and z both
// equal to sqrt(0.5). The three sample rpy triples must round-trip within 1e-12. A zero quaternion
// and a two-value rpy throw.
TEST(PoseMath, RpyAndQuaternionAgree) {
  EXPECT_EQ(pose::rpyToQuaternion({0, 0, 0}), Vec({1, 0, 0, 0}));
  const Vec q = pose::rpyToQuaternion({0, 0, M_PI / 2});
  EXPECT_NEAR(q[0], std::sqrt(0.5), 1e-15);
  EXPECT_NEAR(q[3], std::sqrt(0.5), 1e-15);
  for (const Vec& rpy : {Vec{0.1, 0.2, 0.3}, Vec{-3.0, 1.2, 2.9}, Vec{2.5, -1.5, -0.4}}) {
    const Vec back = pose::quaternionToRpy(pose::rpyToQuaternion(rpy));
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(back[i], rpy[i], 1e-12);
    }
  }
  EXPECT_THROW(pose::quaternionToRpy({0, 0, 0, 0}), std::invalid_argument);
  EXPECT_THROW(pose::rpyToQuaternion({0, 0}), std::invalid_argument);
}

// At a pitch of plus or minus pi/2, roll and yaw act about one axis, so roll is reported as 0 and
// the combined angle goes into yaw. At +pi/2 that is 1.0 - 0.3 = 0.7; at -pi/2 it is 1.0 + 0.3 =
// 1.3.
TEST(PoseMath, GimbalLockPutsTheFreeAngleIntoYaw) {
  const Vec up = pose::trans({0, 0, 0, 0, 0, 0}, {1, 2, 3, 0.3, M_PI / 2, 1.0});
  EXPECT_NEAR(up[3], 0.0, 1e-12);
  EXPECT_NEAR(up[5], 0.7, 1e-6);
  const Vec down = pose::trans({0, 0, 0, 0, 0, 0}, {1, 2, 3, 0.3, -M_PI / 2, 1.0});
  EXPECT_NEAR(down[5], 1.3, 1e-6);
}

TEST(PoseMath, CompositionAndInverse) {
  const Vec p = {0.3, -0.2, 0.5, 0.4, -0.3, 2.0};
  const Vec q = {-0.1, 0.05, 0.2, -1.0, 0.7, 0.1};
  // Composing p with its inverse must give the zero pose, and transInv must undo trans.
  expectPoseNear(pose::trans(p, pose::inverse(p)), Vec(6, 0.0), 1e-12);
  expectPoseNear(pose::transInv(p, pose::trans(p, q)), q, 1e-12);
  // A pure translation in the frame of p moves along p's axes.
  const Vec moved = pose::trans({0, 0, 0, 0, 0, M_PI / 2}, {1, 0, 0, 0, 0, 0});
  // With yaw pi/2, a unit step along x in p's frame lands at y = 1 in the base frame.
  expectPoseNear(moved, {0, 1, 0, 0, 0, M_PI / 2}, 1e-12);
  // add/sub keep positions in the base frame.
  const Vec sum = pose::add(p, q);
  // Positions add component by component, so x is 0.3 + (-0.1) = 0.2.
  EXPECT_NEAR(sum[0], 0.2, 1e-15);
  expectPoseNear(pose::sub(sum, q), p, 1e-12);
}

// Yaw goes from 3.0 to -3.0, so the shorter arc crosses plus or minus pi and the midpoint has yaw
// pi. A t outside 0..1 returns an endpoint exactly, and angular progress is linear in t.
TEST(PoseMath, InterpolationTakesTheShorterArcAndClampsOutside) {
  const Vec a = {0, 0, 0, 0, 0, 3.0};
  const Vec b = {1, 2, 3, 0, 0, -3.0};
  const Vec mid = pose::interpolate(a, b, 0.5);
  expectPoseNear(mid, {0.5, 1, 1.5, 0, 0, M_PI}, 1e-12);  // across +-pi, not through 0
  EXPECT_EQ(pose::interpolate(a, b, -0.1), a);
  EXPECT_EQ(pose::interpolate(a, b, 1.5), b);
  EXPECT_NEAR(pose::angleDistance(a, pose::interpolate(a, b, 0.25)), 0.25 * pose::angleDistance(a, b), 1e-12);
}

TEST(PoseMath, DistancesAndEquality) {
  const Vec a = {0, 0, 0, 0, 0, M_PI};
  const Vec b = {0.003, 0.004, 0, 0, 0, -M_PI};
  // The position offsets 0.003 and 0.004 give a distance of 0.005. Yaw pi and -pi are the same
  // orientation, so the angle distance is 0, and equal passes at tolerance 0.006 but fails at
  // 0.004.
  EXPECT_NEAR(pose::distance(a, b), 0.005, 1e-15);
  EXPECT_NEAR(pose::angleDistance(a, b), 0.0, 1e-12);
  EXPECT_TRUE(pose::equal(a, b, 0.006));
  EXPECT_FALSE(pose::equal(a, b, 0.004));
  // A roll of pi alone is an angle distance of pi.
  EXPECT_NEAR(pose::angleDistance({0, 0, 0, 0, 0, 0}, {0, 0, 0, M_PI, 0, 0}), M_PI, 1e-12);
  EXPECT_THROW(pose::distance({0, 0, 0}, a), std::invalid_argument);
  EXPECT_THROW(pose::inverse({0, 0, 0, NAN, 0, 0}), std::invalid_argument);
}

TEST(Kinematics, ZeroJointsGiveTheDocumentedArmPose) {
  // All joints at zero the arm lies stretched along -x (a2 + a3); the wrist
  // offsets d4 and d6 point along -y and d5 points down.
  const Vec pose = arm::forward(Vec(6, 0.0));
  // x is -(a2 + a3), y is -(d4 + d6), and z subtracts d5 from 0.1625.
  EXPECT_NEAR(pose[0], -0.4250 - 0.3922, 1e-12);
  EXPECT_NEAR(pose[1], -(0.1333 + 0.0996), 1e-12);
  EXPECT_NEAR(pose[2], 0.1625 - 0.0997, 1e-12);
}

TEST(Kinematics, TcpOffsetIsAppliedInTheFlangeFrame) {
  const Vec q = {0.3, -1.2, 1.4, -0.8, -1.5, 0.6};
  const Vec offset = {0.0, 0.0, 0.2, 0.0, 0.3, 0.0};
  // Forward with an offset must equal the flange pose composed with the offset through trans, and
  // framePose at index 6 is the flange pose.
  expectPoseNear(arm::forward(q, offset), pose::trans(arm::forward(q), offset), 1e-12);
  EXPECT_EQ(arm::framePose(q, 6), arm::forward(q));
}

// Each of the four configurations is tried with and without an offset. The solution's forward pose
// must match the target within 1e-9; its joints need not equal q.
TEST(Kinematics, InverseReproducesTheTargetFromNearbySeeds) {
  const Vec configurations[] = {
      {0.0, -1.5708, 1.5708, -1.5708, -1.5708, 0.0},
      {0.3, -1.2, 1.4, -0.8, -1.5, 0.6},
      {-1.0, -2.0, 2.1, -1.7, 1.2, -2.5},
      {2.8, -0.6, -1.3, 0.4, 0.9, 3.0},
  };
  const Vec offsets[] = {Vec(6, 0.0), {0.01, -0.02, 0.25, 0.1, -0.2, 0.3}};
  for (const Vec& q : configurations) {
    for (const Vec& offset : offsets) {
      const Vec target = arm::forward(q, offset);
      Vec seed = q;
      for (int i = 0; i < 6; ++i) {
        // The seed moves by alternating +0.05 and -0.05, e.g. q[0] + 0.05, q[1] - 0.05, q[2] +
        // 0.05.
        seed[i] += 0.05 * ((i % 2 == 0) ? 1 : -1);
      }
      const arm::IkResult ik = arm::inverse(seed, target, offset);
      ASSERT_EQ(ik.status, arm::kOk);
      expectPoseNear(arm::forward(ik.joints, offset), target, 1e-9);
    }
  }
}

TEST(Kinematics, UnreachableTargetReportsNoConvergenceAndKeepsTheSeed) {
  const Vec seed = {0.0, -1.5708, 1.5708, -1.5708, -1.5708, 0.0};
  // Beyond the stretched arm, and inside its reach but not reachable from the
  // seed (the shoulder point itself), where the search runs and gives up.
  for (const Vec& target : {Vec{2.0, 0, 0.3, 0, 0, 0}, Vec{0, 0, 5.0, 3.14, 0, 0}, Vec{0, 0, 0.1625, 0, 0, 0}}) {
    const arm::IkResult ik = arm::inverse(seed, target);
    EXPECT_EQ(ik.status, arm::kIkNoConverge);
    // On failure the status is kIkNoConverge and the returned joints are the unchanged seed.
    EXPECT_EQ(ik.joints, seed);
  }
  EXPECT_GT(arm::reach(), 0.9);
  EXPECT_LT(arm::reach(), 1.5);
}

TEST(Kinematics, InverseAllFindsSeveralBranches) {
  const Vec q = {0.3, -1.2, 1.4, -0.8, -1.5, 0.6};
  const Vec target = arm::forward(q);
  // There must be at least two joint sets, and each one must reproduce the target within 1e-9.
  const auto solutions = arm::inverseAll(q, target, Vec(6, 0.0));
  ASSERT_GE(solutions.size(), 2U);
  for (const Vec& s : solutions) {
    expectPoseNear(arm::forward(s), target, 1e-9);
  }
}

TEST(Kinematics, WrongSizesAreRefused) {
  // A joint vector, a target or an offset of the wrong size throws invalid_argument.
  EXPECT_THROW(arm::forward({0, 0, 0}), std::invalid_argument);
  EXPECT_THROW(arm::inverse(Vec(6, 0.0), {0, 0, 0}), std::invalid_argument);
  EXPECT_THROW(arm::forward(Vec(6, 0.0), {0, 0}), std::invalid_argument);
}

}  // namespace
}  // namespace telm::sim
