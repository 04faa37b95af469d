#include <array>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "math_testing.h"
#include "robot_math/kinematics.h"
#include "robot_math/payload.h"
#include "robot_math/pose.h"

namespace telm::robot_math {
namespace {

using namespace testing;
using Table = std::vector<Values>;

// The nine values are read in Eigen's default column-major order.
Eigen::Matrix3d tensor(const std::array<double, 9>& values) {
  return Eigen::Map<const Eigen::Matrix3d>(values.data());
}

TEST(Payload, CentreOfMassIsMassWeighted) {
  const std::array<double, 3> near{0, 0, 0.1}, far{0, 0, 0.3};
  // A total mass of zero, including 1 + (−1), gives the origin instead of a division by zero.
  EXPECT_EQ(combineCenterOfMass(0, near, 0, far), (std::array<double, 3>{0, 0, 0}));
  EXPECT_EQ(combineCenterOfMass(1, near, -1, far), (std::array<double, 3>{0, 0, 0}));
  const auto center = combineCenterOfMass(1, near, 1, far);
  EXPECT_NEAR(center[2], 0.2, 1e-15);
  // (3·(1,0,0) + 1·(0,4,0)) / 4 = (0.75, 1, 0).
  const auto weighted = combineCenterOfMass(3, {1, 0, 0}, 1, {0, 4, 0});
  EXPECT_TRUE(sameValues({weighted.begin(), weighted.end()}, {0.75, 1, 0}, 1e-15));
}

TEST(Payload, InertiaOfTwoPointMasses) {
  const std::array<double, 9> ignored{5, 5, 5, 5, 5, 5, 5, 5, 5}, none{};
  // Two 1 kg points each 0.1 from the centre at z = 0.2: 2 · 1 · 0.1² = 0.02 about x and y, and
  // nothing about z.
  const auto I = combineInertiaTensor(1, {0, 0, 0.1}, none, 1, {0, 0, 0.3}, none, 2, {0, 0, 0.2});
  EXPECT_TRUE(tensor(I).isApprox(Eigen::Vector3d(0.02, 0.02, 0).asDiagonal().toDenseMatrix(), 1e-12));
  // A body without mass brings no inertia, whatever its tensor says.
  const auto loadOnly = combineInertiaTensor(0, {0, 0, 0.5}, ignored, 2, {0, 0, 0.3}, none, 2, {0, 0, 0.3});
  EXPECT_TRUE(tensor(loadOnly).isZero(1e-12));
  // A total mass of zero gives an all-zero tensor, whatever the bodies hold.
  EXPECT_EQ(combineInertiaTensor(1, {1, 0, 0}, ignored, 1, {0, 1, 0}, ignored, 0, {0, 0, 0}),
            (std::array<double, 9>{}));
}

TEST(Payload, InertiaMatchesTheParallelAxisTheoremAboutTheCombinedCentre) {
  RandomPoses random(151);
  const auto randomTensor = [&] {
    const Eigen::Matrix3d R = to_matrix(random.pose()).linear();
    // R·diag·Rᵀ gives a symmetric tensor with positive principal moments in a random orientation.
    const Eigen::Matrix3d I =
        R * Eigen::Vector3d(random.uniform(0.01, 0.1), random.uniform(0.01, 0.1), random.uniform(0.01, 0.1)).asDiagonal() *
        R.transpose();
    std::array<double, 9> values{};
    Eigen::Map<Eigen::Matrix3d>(values.data()) = I;
    return values;
  };
  const auto shift = [](double m, const Eigen::Vector3d& d) {
    // Parallel-axis shift of a mass m moved by d: m(|d|²·I − d·dᵀ).
    return m * (d.squaredNorm() * Eigen::Matrix3d::Identity() - d * d.transpose());
  };
  for (int n = 0; n < 100; ++n) {
    const double mEe = random.uniform(0.5, 5), mLoad = random.uniform(0.1, 3);
    const std::array<double, 3> cEe{random.uniform(-0.1, 0.1), random.uniform(-0.1, 0.1), random.uniform(0, 0.2)};
    const std::array<double, 3> cLoad{random.uniform(-0.1, 0.1), random.uniform(-0.1, 0.1), random.uniform(0, 0.3)};
    const auto iEe = randomTensor(), iLoad = randomTensor();
    const auto cTotal = combineCenterOfMass(mEe, cEe, mLoad, cLoad);
    const Eigen::Vector3d c(cTotal.data());
    const Eigen::Matrix3d expected = tensor(iEe) + shift(mEe, Eigen::Vector3d(cEe.data()) - c) + tensor(iLoad) +
                                     shift(mLoad, Eigen::Vector3d(cLoad.data()) - c);
    const auto I = combineInertiaTensor(mEe, cEe, iEe, mLoad, cLoad, iLoad, mEe + mLoad, cTotal);
    EXPECT_TRUE(tensor(I).isApprox(expected, 1e-12));
  }
}

TEST(ForceTorque, FrameChangesRotateAndMoveTheTorque) {
  const Values shifted{0, 0, 1, 0, 0, 0}, push{1, 0, 0, 0, 0, 0};
  // Moving the frame by (0, 0, 1) adds r × F = (0,0,1) × (1,0,0) = (0,1,0) to the torque. Changing
  // the base only rotates, so the torque stays zero.
  EXPECT_TRUE(sameValues(changeFTFrame(shifted, push), {1, 0, 0, 0, 1, 0}, 1e-15));
  EXPECT_TRUE(sameValues(changeFTBase(shifted, push), {1, 0, 0, 0, 0, 0}, 1e-15));
  const Values turned{0, 0, 0, 0, 0, M_PI / 2}, wrench{1, 2, 3, 4, 5, 6};
  // A quarter turn about z maps (1, 2, 3) to (−2, 1, 3), and the torque the same way.
  EXPECT_TRUE(sameValues(changeFTBase(turned, wrench), {-2, 1, 3, -5, 4, 6}, 1e-12));
  EXPECT_EQ(changeFTFrame(turned, wrench), changeFTBase(turned, wrench));
  RandomPoses random(157);
  for (int n = 0; n < 100; ++n) {
    const Values pose = random.pose(), w = random.pose(10, 10);
    // Changing frames and changing back returns the wrench.
    EXPECT_TRUE(sameValues(changeFTFrame(pose_inverse(pose), changeFTFrame(pose, w)), w, 1e-9));
  }
  // A short pose or a short wrench gives six zeros.
  EXPECT_EQ(changeFTFrame({0, 0, 0, 0, 0}, wrench), Values(6, 0.0));
  EXPECT_EQ(changeFTBase(turned, {1, 2, 3}), Values(6, 0.0));
}

TEST(JointStiffness, InterpolatesBetweenBreakpoints) {
  // Seven positions give two equal rows of ratios. Positions below 0 or above 1 map to 0, and an
  // empty input gives two empty rows.
  const auto ratios = calJointStiffRatio({0, 0.1, 0.475, 1, 1.2, -0.1, 0.25});
  ASSERT_EQ(ratios.size(), 2u);
  EXPECT_TRUE(sameValues(ratios[0], {0.01, 0.05, 0.15, 1.0, 0, 0, 0.075}, 1e-12));
  EXPECT_EQ(ratios[1], ratios[0]);
  EXPECT_EQ(calJointStiffRatio({}), (std::vector<Values>{{}, {}}));
}

// Modified Denavit–Hartenberg link transform, written out independently.
Eigen::Matrix4d link(double alpha, double a, double d, double theta) {
  Eigen::Matrix4d Rx = Eigen::Matrix4d::Identity(), Tr = Eigen::Matrix4d::Identity(), Rz = Eigen::Matrix4d::Identity();
  Rx.block<3, 3>(0, 0) = Eigen::AngleAxisd(alpha, Eigen::Vector3d::UnitX()).toRotationMatrix();
  Tr.block<3, 1>(0, 3) = Eigen::Vector3d(a, 0, d);
  Rz.block<3, 3>(0, 0) = Eigen::AngleAxisd(theta, Eigen::Vector3d::UnitZ()).toRotationMatrix();
  return Rx * Tr * Rz;
}

TEST(ForwardKinematics, PlanarArmGolden) {
  const double l1 = 0.4, l2 = 0.3, q1 = 0.5, q2 = -1.2;
  // Rows are alpha, a, d and theta offset per joint, as the link call below reads them. This is a
  // planar arm with link lengths l1 and l2 and a third joint of length zero.
  const Table dh{{0, 0, 0}, {0, l1, l2}, {0, 0, 0}, {0, 0, 0}};
  const Values q{q1, q2, 0};
  Values pose;
  // Segment 2 is the frame after the third link: l1 along q1, then l2 along q1 + q2.
  ASSERT_EQ(forwardKinematics(pose, q, Values(6, 0.0), dh, {}, 2), kFkOk);
  EXPECT_TRUE(sameValues(pose, {l1 * std::cos(q1) + l2 * std::cos(q1 + q2), l1 * std::sin(q1) + l2 * std::sin(q1 + q2),
                                0, 0, 0, q1 + q2},
                         1e-12));
  // Segment 0 stops after the first link, whose a is 0: the origin with yaw q1.
  ASSERT_EQ(forwardKinematics(pose, q, Values(6, 0.0), dh, {}, 0), kFkOk);
  EXPECT_TRUE(sameValues(pose, {0, 0, 0, 0, 0, q1}, 1e-12));
  // Segment −1 adds the tool offset, here 0.1 along x, which lengthens the last link.
  ASSERT_EQ(forwardKinematics(pose, q, {0.1, 0, 0, 0, 0, 0}, dh, {}, -1), kFkOk);
  EXPECT_NEAR(pose[0], l1 * std::cos(q1) + (l2 + 0.1) * std::cos(q1 + q2), 1e-12);
}

TEST(ForwardKinematics, ZeroTableGivesTheToolOffset) {
  const Table zeros(4, Values(6, 0.0));
  const Values tcp{0.1, 0.2, 0.3, 4.0, 0.5, -4.0};
  Values pose;
  for (int segment = 0; segment < 6; ++segment) {
    ASSERT_EQ(forwardKinematics(pose, Values(6, 0.0), tcp, zeros, zeros, segment), kFkOk);
    // With every length zero each segment gives the zero pose; the tool offset only enters at −1.
    EXPECT_EQ(pose, Values(6, 0.0));
  }
  ASSERT_EQ(forwardKinematics(pose, Values(6, 0.0), tcp, zeros, {}, -1), kFkOk);
  EXPECT_TRUE(sameTransform(pose, tcp));
  // The tool's yaw of −4.0 comes back within ±π, as the same transform.
  EXPECT_LE(std::abs(pose[3]), M_PI);
}

TEST(ForwardKinematics, SixAxisArmMatchesTheProductOfLinkTransforms) {
  RandomPoses random(163);
  for (int n = 0; n < 50; ++n) {
    Table dh(4, Values(6)), comp(4, Values(6));
    Values q(6);
    for (int j = 0; j < 6; ++j) {
      dh[0][j] = random.uniform(-M_PI, M_PI);
      dh[1][j] = random.uniform(0, 0.5);
      dh[2][j] = random.uniform(-0.2, 0.4);
      dh[3][j] = random.uniform(-M_PI, M_PI);
      // Compensation of up to ±1e-3 is added to every table entry of each joint.
      for (int r = 0; r < 4; ++r) comp[r][j] = random.uniform(-1e-3, 1e-3);
      q[j] = random.uniform(-M_PI, M_PI);
    }
    const Values tcp = random.pose(0.2);
    Eigen::Matrix4d expected = Eigen::Matrix4d::Identity();
    for (int j = 0; j < 6; ++j) {
      expected = expected * link(dh[0][j] + comp[0][j], dh[1][j] + comp[1][j], dh[2][j] + comp[2][j],
                                 dh[3][j] + comp[3][j] + q[j]);
      Values pose;
      ASSERT_EQ(forwardKinematics(pose, q, tcp, dh, comp, j), kFkOk);
      EXPECT_TRUE(matrixOf(pose).isApprox(expected, 1e-9)) << j;
    }
    Values pose;
    ASSERT_EQ(forwardKinematics(pose, q, tcp, dh, comp, -1), kFkOk);
    EXPECT_TRUE(matrixOf(pose).isApprox(expected * matrixOf(tcp), 1e-9));
  }
}

TEST(ForwardKinematics, RejectedInputLeavesThePose) {
  const Table dh(4, Values(3, 0.0));
  const Values q(3, 0.0), tcp(6, 0.0);
  Table shortRow = dh;
  shortRow[2].resize(2);
  struct Case {
    const char* what;
    Values q, tcp;
    Table dh, comp;
    int segment, status;
  };
  const Case cases[] = {
      {"no joints", {}, tcp, dh, {}, -1, kFkNoInput},
      {"no table", q, tcp, {}, {}, -1, kFkNoInput},
      {"three rows", q, tcp, Table(3, Values(3, 0.0)), {}, -1, kFkNotFourRows},
      {"compensation of five rows", q, tcp, dh, Table(5, Values(3, 0.0)), -1, kFkNotFourRows},
      {"segment past the last joint", q, tcp, dh, {}, 3, kFkBadSegment},
      {"segment below -1", q, tcp, dh, {}, -2, kFkBadSegment},
      {"row shorter than the joints", q, tcp, shortRow, {}, -1, kFkShortInput},
      {"compensation row too short", q, tcp, dh, shortRow, 2, kFkShortInput},
      {"tool offset of five values", q, {0, 0, 0, 0, 0}, dh, {}, -1, kFkShortInput},
  };
  for (const Case& c : cases) {
    // A sentinel of two values shows that a rejected call writes nothing.
    Values pose{9, 9};
    EXPECT_EQ(forwardKinematics(pose, c.q, c.tcp, c.dh, c.comp, c.segment), c.status) << c.what;
    EXPECT_EQ(pose, (Values{9, 9})) << c.what;
  }
  // A short row is fine as long as it covers the joints computed.
  Values pose;
  // With segment 1 only joints 0 and 1 are used, so the short row 2 passes, and a five-value tool
  // offset is accepted because it is not applied.
  EXPECT_EQ(forwardKinematics(pose, q, {0, 0, 0, 0, 0}, shortRow, {}, 1), kFkOk);
}

}  // namespace
}  // namespace telm::robot_math
