/*
 * Tests pose conversions and pose algebra. A pose is six values, position and then roll, pitch and
 * yaw, converted to and from Eigen transforms, row-major 4 × 4 value lists and quaternions stored
 * w, x, y, z. Round trips are mostly compared with sameTransform rather than value by value,
 * because several angle triples describe one rotation. Angle ranges, gimbal lock, slerp branches
 * and the fixed fallbacks for wrong-sized input are checked case by case. The file ends with the
 * three-vector helpers and SIGN.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "math_testing.h"
#include "robot_math/pose.h"
#include "robot_math/rotation.h"
#include "robot_math/vector3.h"

namespace telm::robot_math {
namespace {

using namespace testing;

// Six zeros serve both as the identity pose and as the usual fallback result.
const Values kZeroPose(6, 0.0);
// Five values, one short of a pose, used to trigger the wrong-size fallbacks.
const Values kFiveValues{0.1, 0.2, 0.3, 0.0, 0.0};

Eigen::Matrix3d quaternionMatrix(const Values& q) {
  // Eigen's Quaterniond constructor takes w first, so q is read as w, x, y, z. Normalising lets a
  // slightly non-unit result still compare as a rotation.
  return Eigen::Quaterniond(q[0], q[1], q[2], q[3]).normalized().toRotationMatrix();
}

TEST(PoseConversion, RandomPosesSurviveEveryRoundTripAsTransforms) {
  RandomPoses random;
  for (int n = 0; n < 500; ++n) {
    const Values p = random.pose();
    const Eigen::Matrix3d R = rotationOf(p);
    const Values angles{p[3], p[4], p[5]};

    // Results are compared as transforms because an equivalent angle triple counts as a pass.
    EXPECT_TRUE(sameTransform(from_matrix(to_matrix(p)), p));
    EXPECT_TRUE(sameTransform(homMatrixToPose(poseToHomMatrix(p)), p));
    EXPECT_TRUE(quaternionMatrix(rpy_to_quaternion(angles)).isApprox(R, 1e-12));
    const Values back = quaternion_to_rpy(rpy_to_quaternion(angles));
    // Only rotation is compared here, so both positions are zero.
    EXPECT_TRUE(sameTransform({0, 0, 0, back[0], back[1], back[2]}, {0, 0, 0, p[3], p[4], p[5]}));

    double rows[3][3];
    eulerToRotation(angles.data(), rows);
    // eulerToRotation fills a plain array row by row, and a RowMajor map reads rows[i][j] as
    // element (i, j).
    const Eigen::Matrix<double, 3, 3, Eigen::RowMajor> fromRule = Eigen::Map<Eigen::Matrix<double, 3, 3, Eigen::RowMajor>>(&rows[0][0]);
    EXPECT_TRUE(fromRule.isApprox(R, 1e-12));
    Values quaternion;
    // A return of 0 is expected, and the empty output must then hold exactly four values forming a
    // unit quaternion.
    EXPECT_EQ(MatrixToQuaternion(&rows[0][0], quaternion), 0);
    ASSERT_EQ(quaternion.size(), 4u);
    EXPECT_TRUE(quaternionMatrix(quaternion).isApprox(R, 1e-12));
    EXPECT_NEAR(Eigen::Vector4d(quaternion.data()).norm(), 1.0, 1e-12);
  }
}

TEST(PoseConversion, ResultAnglesLieInTheirRanges) {
  RandomPoses random(7);
  for (int n = 0; n < 500; ++n) {
    const Values p = from_matrix(to_matrix(random.pose(1.0, 10.0)));
    // Whatever the input, from_matrix keeps roll and yaw within π and pitch within π/2.
    EXPECT_LE(std::abs(p[3]), M_PI);
    EXPECT_LE(std::abs(p[4]), M_PI / 2);
    EXPECT_LE(std::abs(p[5]), M_PI);
  }
}

TEST(PoseConversion, AnglesInsideTheirRangesComeBackUnchanged) {
  RandomPoses random(11);
  for (int n = 0; n < 200; ++n) {
    // Samples stay just inside (−π, π) and (−π/2, π/2), away from wrapping and gimbal lock, so the
    // angles must return unchanged.
    const Values angles{random.uniform(-3.1, 3.1), random.uniform(-1.5, 1.5), random.uniform(-3.1, 3.1)};
    EXPECT_TRUE(sameValues(quaternion_to_rpy(rpy_to_quaternion(angles)), angles, 1e-9));
  }
}

TEST(PoseConversion, GimbalLockFoldsRollIntoYaw) {
  struct Case {
    double roll, pitch, yaw, expectedYaw;
  };
  // At pitch +π/2 roll is reported as 0 and yaw becomes yaw − roll; at −π/2 it becomes yaw + roll,
  // wrapped into [−π, π]. For example, 3.0 − (−3.0) = 6.0 wraps to 6.0 − 2π ≈ −0.283.
  const Case cases[] = {
      {0.3, M_PI / 2, 1.0, 0.7},
      {0.3, -M_PI / 2, 1.0, 1.3},
      {-3.0, M_PI / 2, 3.0, 6.0 - 2 * M_PI},  // wrapped into [-π, π]
      {2.5, -M_PI / 2, 2.0, 4.5 - 2 * M_PI},
  };
  for (const Case& c : cases) {
    const Values back = from_matrix(to_matrix({0.1, 0.2, 0.3, c.roll, c.pitch, c.yaw}));
    // The tolerance is looser here because the rotation sits at the singularity.
    EXPECT_TRUE(sameValues(back, {0.1, 0.2, 0.3, 0.0, c.pitch, c.expectedYaw}, 1e-7))
        << "roll " << c.roll << " pitch " << c.pitch;
  }
}

TEST(PoseConversion, GoldenValues) {
  EXPECT_TRUE(sameValues(rpy_to_quaternion({0, 0, 0}), {1, 0, 0, 0}));
  // Roll π gives (cos π/2, sin π/2, 0, 0) = (0, 1, 0, 0), and yaw π/2 puts √½ on w and z.
  EXPECT_TRUE(sameValues(rpy_to_quaternion({M_PI, 0, 0}), {0, 1, 0, 0}, 1e-15));
  EXPECT_TRUE(sameValues(rpy_to_quaternion({0, 0, M_PI / 2}), {std::sqrt(0.5), 0, 0, std::sqrt(0.5)}, 1e-15));
  Values identity(16, 0.0);
  // In a 16-value row-major matrix the diagonal sits at indices 0, 5, 10 and 15.
  for (int i = 0; i < 4; ++i) identity[5 * i] = 1.0;
  EXPECT_EQ(poseToHomMatrix(kZeroPose), identity);
  // Row-major: the translation sits in the last column of the first three rows.
  const Values m = poseToHomMatrix({1, 2, 3, 0, 0, M_PI / 2});
  // The upper-left block is a quarter turn about z, so its first column is (0, 1, 0): x maps to y.
  EXPECT_TRUE(sameValues(m, {0, -1, 0, 1, 1, 0, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1}, 1e-15));
}

TEST(PoseConversion, ScaleInTheLinearPartIsIgnored) {
  const Values p{0.5, -0.2, 0.1, 0.4, -0.3, 1.2};
  Eigen::Affine3d scaled = to_matrix(p);
  scaled.linear() *= 2.5;
  // from_matrix returns the original angles after the 3 × 3 part is scaled by 2.5, so the scale
  // does not reach the angles.
  EXPECT_TRUE(sameTransform(from_matrix(scaled), p));
}

TEST(PoseConversion, MatrixToQuaternionTakesEachLargestComponentBranch) {
  struct Case {
    Values rows;
    Values quaternion;
  };
  // Each diagonal matrix makes a different component the largest: the identity gives w and half
  // turns about x, y and z give x, y and z. The last case has all four components equal.
  const Case cases[] = {
      {{1, 0, 0, 0, 1, 0, 0, 0, 1}, {1, 0, 0, 0}},
      {{1, 0, 0, 0, -1, 0, 0, 0, -1}, {0, 1, 0, 0}},
      {{-1, 0, 0, 0, 1, 0, 0, 0, -1}, {0, 0, 1, 0}},
      {{-1, 0, 0, 0, -1, 0, 0, 0, 1}, {0, 0, 0, 1}},
      // 120° about (1, 1, 1): the axes cycle x → y → z.
      {{0, 0, 1, 1, 0, 0, 0, 1, 0}, {0.5, 0.5, 0.5, 0.5}},
  };
  for (const Case& c : cases) {
    Values q;
    MatrixToQuaternion(c.rows.data(), q);
    EXPECT_TRUE(sameValues(q, c.quaternion, 1e-15));
  }
}

TEST(PoseConversion, MatrixToQuaternionAppendsAndSkipsNaN) {
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  // The output starts as {9} and each call appends four values, so two calls leave nine values.
  Values q{9.0};
  MatrixToQuaternion(identity, q);
  MatrixToQuaternion(identity, q);
  EXPECT_EQ(q, (Values{9, 1, 0, 0, 0, 1, 0, 0, 0}));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double broken[9] = {nan, 0, 0, 0, nan, 0, 0, 0, nan};
  // A NaN diagonal still returns 0 but appends nothing.
  EXPECT_EQ(MatrixToQuaternion(broken, q), 0);
  EXPECT_EQ(q.size(), 9u);
}

TEST(PoseAlgebra, TransWithInverseGivesIdentity) {
  RandomPoses random(3);
  for (int n = 0; n < 500; ++n) {
    const Values p = random.pose();
    // Composing a pose with its inverse in either order must give the zero pose.
    EXPECT_TRUE(sameValues(pose_trans(p, pose_inverse(p)), kZeroPose, 1e-9));
    EXPECT_TRUE(sameValues(pose_trans(pose_inverse(p), p), kZeroPose, 1e-9));
  }
}

TEST(PoseAlgebra, TransComposesFramesLeftFirst) {
  RandomPoses random(5);
  for (int n = 0; n < 200; ++n) {
    const Values a = random.pose(), b = random.pose();
    // pose_trans(a, b) equals matrix a times matrix b, so b is read in a's frame.
    const Eigen::Matrix4d expected = testing::matrixOf(a) * testing::matrixOf(b);
    EXPECT_TRUE(testing::matrixOf(pose_trans(a, b)).isApprox(expected, 1e-9));
  }
}

TEST(PoseAlgebra, AddAndSubCombinePositionsAndRotationsSeparately) {
  RandomPoses random(9);
  for (int n = 0; n < 200; ++n) {
    const Values a = random.pose(), b = random.pose();
    const Values sum = pose_add(a, b), difference = pose_sub(a, b);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(sum[k], a[k] + b[k], 1e-12);
      EXPECT_NEAR(difference[k], a[k] - b[k], 1e-12);
    }
    // Positions add or subtract by component, while rotations compose as R_a·R_b and R_a·R_bᵀ.
    EXPECT_TRUE(rotationOf(sum).isApprox(rotationOf(a) * rotationOf(b), 1e-9));
    EXPECT_TRUE(rotationOf(difference).isApprox(rotationOf(a) * rotationOf(b).transpose(), 1e-9));
  }
  // pose_sub is not the relative pose: its position is not expressed in p2's frame.
  const Values p1{1, 0, 0, 0, 0, 0}, p2{0, 0, 0, 0, 0, M_PI / 2};
  // p1 sits at x = 1 and p2 is a quarter turn about z. pose_sub keeps the position 1 − 0 = 1
  // unrotated, whereas the relative pose rotates it to (0, −1, 0).
  EXPECT_TRUE(sameValues(pose_sub(p1, p2), {1, 0, 0, 0, 0, -M_PI / 2}, 1e-12));
  EXPECT_TRUE(sameValues(pose_trans(pose_inverse(p2), p1), {0, -1, 0, 0, 0, -M_PI / 2}, 1e-12));
}

TEST(PoseAlgebra, DistancesSeparatePositionAndAngle) {
  const Values a{0, 0, 0, 0, 0, 0}, b{3, 4, 0, 1.0, 0.5, -2.0};
  // pose_distance uses positions only, so a 3-4-5 triangle gives 5 and a pure rotation gives 0.
  // pose_angle_distance likewise ignores position.
  EXPECT_DOUBLE_EQ(pose_distance(a, b), 5.0);
  EXPECT_DOUBLE_EQ(pose_distance(a, {0, 0, 0, 1, 2, 3}), 0.0);
  EXPECT_NEAR(pose_angle_distance({0, 0, 0, 0, 0, 0}, {5, 5, 5, M_PI, 0, 0}), M_PI, 1e-12);
  EXPECT_NEAR(pose_angle_distance({1, 2, 3, 0.2, 0, 0}, {0, 0, 0, 0.2, 0, 0}), 0.0, 1e-12);
  RandomPoses random(13);
  for (int n = 0; n < 200; ++n) {
    const Values p = random.pose(), q = random.pose();
    const Eigen::Matrix3d relative = rotationOf(p).transpose() * rotationOf(q);
    // The relative angle is acos((trace − 1)/2). The clamp keeps rounding from pushing the
    // argument past ±1, where acos would give NaN.
    const double expected = std::acos(std::clamp((relative.trace() - 1.0) / 2.0, -1.0, 1.0));
    EXPECT_NEAR(pose_angle_distance(p, q), expected, 1e-6);
  }
}

TEST(PoseAlgebra, EqualityIsRelativeAndTreatsQAndMinusQAlike) {
  struct Case {
    Values a, b;
    double eps;
    bool equal;
  };
  // Yaw π against −π is one rotation, so the two count as equal. A position change of 1e-4 passes
  // at eps 1e-3 and fails at 1e-5, and a yaw change of 0.001 passes at 1e-3 while 0.01 does not.
  const Case cases[] = {
      {{0, 0, 0, 0.1, 0.2, 0.3}, {0, 0, 0, 0.1, 0.2, 0.3}, 0.0, true},
      {{0, 0, 0, 0, 0, 0}, {0.001, 0, 0, 0, 0, 0}, 1e3, false},  // relative to the shorter position
      {{1, 0, 0, 0, 0, M_PI}, {1, 0, 0, 0, 0, -M_PI}, 1e-9, true},
      {{1, 0, 0, 0, 0, 0}, {1.0001, 0, 0, 0, 0, 0}, 1e-3, true},
      {{1, 0, 0, 0, 0, 0}, {1.0001, 0, 0, 0, 0, 0}, 1e-5, false},
      {{1, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0.01}, 1e-3, false},
      {{1, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0.001}, 1e-3, true},
  };
  for (const Case& c : cases) EXPECT_EQ(pose_equal(c.a, c.b, c.eps), c.equal) << c.b[0] << " eps " << c.eps;
}

TEST(PoseAlgebra, InterpolationKeepsEndsAndProgressesMonotonically) {
  RandomPoses random(17);
  for (int n = 0; n < 100; ++n) {
    const Values a = random.pose(), b = random.pose();
    // Alpha outside [0, 1] returns the end poses exactly.
    EXPECT_EQ(interpolate_pose(a, b, -0.1), a);  // returned as passed, angles not normalised
    EXPECT_EQ(interpolate_pose(a, b, 1.1), b);
    EXPECT_TRUE(sameTransform(interpolate_pose(a, b, 0.0), a));
    EXPECT_TRUE(sameTransform(interpolate_pose(a, b, 1.0), b));
    const double total = pose_angle_distance(a, b);
    double previous = 0.0;
    // Adding 0.1 nine times gives 0.9999999999999999, so the loop also visits a point just short
    // of 1.
    for (double alpha = 0.1; alpha < 1.0; alpha += 0.1) {
      const Values p = interpolate_pose(a, b, alpha);
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], a[k] + alpha * (b[k] - a[k]), 1e-12);
      const double travelled = pose_angle_distance(a, p);
      EXPECT_NEAR(travelled, alpha * total, 1e-6);  // constant angular speed along the shorter arc
      // The angle travelled must never shrink as alpha grows.
      EXPECT_GE(travelled, previous);
      previous = travelled;
    }
  }
  // Halfway from the origin to (2, 0, 0) with yaw π/2 gives position 1 and yaw π/4.
  EXPECT_TRUE(sameValues(interpolate_pose({0, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, M_PI / 2}, 0.5),
                         {1, 0, 0, 0, 0, M_PI / 4}, 1e-12));
}

TEST(PoseAlgebra, SlerpUsesShorterArcAndLinearWeightsNearEquality) {
  const Values identity{1, 0, 0, 0};
  const Values quarterTurn = rpy_to_quaternion({0, 0, M_PI / 2});
  EXPECT_TRUE(sameValues(slerp_interp(identity, quarterTurn, 0.5), rpy_to_quaternion({0, 0, M_PI / 4}), 1e-12));
  EXPECT_TRUE(sameValues(slerp_interp(identity, quarterTurn, 0.0), identity, 1e-15));
  EXPECT_TRUE(sameValues(slerp_interp(identity, quarterTurn, 1.0), quarterTurn, 1e-15));
  const Values negated{-quarterTurn[0], -quarterTurn[1], -quarterTurn[2], -quarterTurn[3]};
  // Against the negated quarter turn, slerp still returns the eighth turn, because it takes the
  // shorter arc.
  EXPECT_TRUE(sameValues(slerp_interp(identity, negated, 0.5), rpy_to_quaternion({0, 0, M_PI / 4}), 1e-12));
  // A quaternion and its negation are one rotation, so the result stays quarterTurn.
  EXPECT_TRUE(sameValues(slerp_interp(quarterTurn, negated, 0.3), quarterTurn, 1e-15));

  // Dot product between the single-precision threshold (0.9999499917…) and
  // 0.99995 itself: linear weights.
  const double angle = 2 * std::acos(0.999949996);
  const Values near{std::cos(angle / 2), 0, 0, std::sin(angle / 2)};
  // At t = 0.25 the linear weights are 0.75 and 0.25. The blend is renormalised, and slerp must
  // match it to 1e-15.
  Values linear{0.75 + 0.25 * near[0], 0, 0, 0.25 * near[3]};
  const double length = std::hypot(linear[0], linear[3]);
  linear[0] /= length;
  linear[3] /= length;
  EXPECT_TRUE(sameValues(slerp_interp(identity, near, 0.25), linear, 1e-15));
}

TEST(PoseAlgebra, WrongSizesGiveTheFixedFallbacks) {
  const Values pose{0.1, 0.2, 0.3, 0.4, 0.5, 0.6};
  // Wrong-sized input gives zeros of the result's size, an empty pose from interpolate_pose, false
  // from pose_equal and identity from to_matrix.
  EXPECT_EQ(rpy_to_quaternion({0, 0}), Values(4, 0.0));
  EXPECT_EQ(rpy_to_quaternion({0, 0, 0, 0}), Values(4, 0.0));
  EXPECT_EQ(quaternion_to_rpy({1, 0, 0}), Values(3, 0.0));
  // Fifteen values instead of sixteen.
  EXPECT_EQ(homMatrixToPose(Values(15, 1.0)), kZeroPose);
  EXPECT_EQ(pose_add(pose, kFiveValues), kZeroPose);
  EXPECT_EQ(pose_sub(kFiveValues, pose), kZeroPose);
  EXPECT_EQ(pose_trans(pose, kFiveValues), kZeroPose);
  EXPECT_EQ(pose_trans(kFiveValues, pose), kZeroPose);
  EXPECT_EQ(pose_inverse(kFiveValues), kZeroPose);
  EXPECT_EQ(pose_distance(pose, kFiveValues), 0.0);
  EXPECT_EQ(pose_angle_distance(kFiveValues, pose), 0.0);
  EXPECT_FALSE(pose_equal(kFiveValues, kFiveValues, 1.0));
  EXPECT_TRUE(interpolate_pose(pose, kFiveValues, 0.5).empty());
  EXPECT_TRUE(to_matrix(kFiveValues).matrix().isIdentity());
  EXPECT_TRUE(to_matrix({}).matrix().isIdentity());
}

TEST(Vector3, HelpersFollowTheirFormulas) {
  const Values a{1, 2, 3}, b{-2, 0.5, 4};
  // Worked: (2·4 − 3·0.5, 3·(−2) − 1·4, 1·0.5 − 2·(−2)) = (6.5, −10, 4.5), and the dot product is
  // −2 + 1 + 12 = 11.
  EXPECT_EQ(cross(a, b), (Values{6.5, -10, 4.5}));
  EXPECT_EQ(cross_product(a, b), cross(a, b));
  EXPECT_EQ(sub(a, b), (Values{3, 1.5, -1}));
  EXPECT_EQ(div_num(a, 2), (Values{0.5, 1, 1.5}));
  EXPECT_DOUBLE_EQ(dot(a, b), 11.0);
  EXPECT_DOUBLE_EQ(norm({3, 4, 12, 99}), 13.0);  // only the first three values count
  // NORM takes all four arguments: √(1 + 1 + 1 + 1) = 2.
  EXPECT_DOUBLE_EQ(NORM(1, 1, 1, 1), 2.0);
  const Eigen::Matrix3d S = skewSymmetricMatrixFromVector({1, 2, 3});
  // The skew matrix applied to b reproduces a × b, and adding its transpose gives zero.
  EXPECT_TRUE((S * Eigen::Vector3d(-2, 0.5, 4)).isApprox(Eigen::Vector3d(6.5, -10, 4.5)));
  EXPECT_TRUE((S + S.transpose()).isZero());
}

TEST(Vector3, SignCountsBothZerosAsPositive) {
  const std::pair<double, double> cases[] = {
      {0.0, 1.0}, {-0.0, 1.0}, {2.0, 1.0}, {-1e-300, -1.0}, {std::numeric_limits<double>::quiet_NaN(), -1.0}};
  for (const auto& [x, sign] : cases) EXPECT_EQ(SIGN(x), sign) << x;
}

}  // namespace
}  // namespace telm::robot_math
