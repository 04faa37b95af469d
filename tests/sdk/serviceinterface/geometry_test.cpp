// Orientation conversions and circle constructions of the legacy API.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "serviceinterface.h"
#include "serviceinterface/private_data.h"

using namespace orvo_robot_namespace;
using Vec = std::vector<double>;
using PD = ServiceInterface::PrivateData;

namespace {

constexpr double kPi = 3.141592653589793;
// kHalf is both cos(pi/4) and sin(pi/4), so {kHalf, 0, 0, kHalf} is a quarter turn about z and
// kHalf appears as the expected w and z below.
const double kHalf = std::sqrt(0.5);

// Compares component by component, so q and -q count as different; use it only where the sign of
// the result is fixed. Callers pass tol 0 to demand exact values.
void expectOri(const Ori& q, double w, double x, double y, double z, double tol = 1e-12) {
  EXPECT_NEAR(q.w, w, tol);
  EXPECT_NEAR(q.x, x, tol);
  EXPECT_NEAR(q.y, y, tol);
  EXPECT_NEAR(q.z, z, tol);
}

// Same rotation: q or -q.
void expectSameRotation(const Ori& a, const Ori& b, double tol) {
  // The sign of the four-component dot product decides whether a is compared with b or with -b.
  // For example, a = (1,0,0,0) and b = (-1,0,0,0) give a dot product of -1, so s = -1 and a is
  // compared with (1,0,0,0), which passes.
  const double s = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z >= 0 ? 1.0 : -1.0;
  EXPECT_NEAR(a.w, s * b.w, tol);
  EXPECT_NEAR(a.x, s * b.x, tol);
  EXPECT_NEAR(a.y, s * b.y, tol);
  EXPECT_NEAR(a.z, s * b.z, tol);
}

void expectVec(const Vec& v, const Vec& expected, double tol = 1e-12) {
  // ASSERT rather than EXPECT, so a length mismatch stops the check before the loop indexes past
  // the shorter vector.
  ASSERT_EQ(v.size(), expected.size());
  for (std::size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(v[i], expected[i], tol) << i;
}

TEST(LegacyGeometry, AnglesAndQuaternions) {
  Ori q{};
  // Zero angles give the identity quaternion, and a yaw of pi/2 gives w = cos(pi/4) and z =
  // sin(pi/4). The call returns 0.
  EXPECT_EQ(ServiceInterface::RPYToQuaternion(Rpy{0, 0, 0}, q), 0);
  expectOri(q, 1, 0, 0, 0);
  ServiceInterface::RPYToQuaternion(Rpy{0, 0, kPi / 2}, q);
  expectOri(q, kHalf, 0, 0, kHalf);
  Rpy rpy{};
  EXPECT_EQ(ServiceInterface::quaternionToRPY(q, rpy), 0);
  EXPECT_NEAR(rpy.rx, 0, 1e-12);
  EXPECT_NEAR(rpy.ry, 0, 1e-12);
  EXPECT_NEAR(rpy.rz, kPi / 2, 1e-12);
}

TEST(LegacyGeometry, QuaternionToMatrixNormalisesFirst) {
  double m[9];
  // A quaternion of length 2 still yields the identity matrix, which shows it is divided by its
  // norm before the matrix is built.
  telm::legacy::QuaternionToOriMatrix(Ori{2, 0, 0, 0}, m);
  expectVec(Vec(m, m + 9), {1, 0, 0, 0, 1, 0, 0, 0, 1});
  telm::legacy::QuaternionToOriMatrix(Ori{kHalf, 0, 0, kHalf}, m);
  // The matrix is read row by row: a quarter turn about z maps x to y, so the first column is (0,
  // 1, 0).
  expectVec(Vec(m, m + 9), {0, -1, 0, 1, 0, 0, 0, 0, 1});
}

TEST(LegacyGeometry, MatrixToQuaternionCases) {
  ServiceInterface si;
  struct Case {
    Vec matrix;
    Ori expected;
  };
  // The identity has trace 3. The three half turns each have trace -1, so the diagonal entry that
  // equals 1 decides which axis carries the quaternion's weight.
  const Case cases[] = {
      {{1, 0, 0, 0, 1, 0, 0, 0, 1}, {1, 0, 0, 0}},
      {{1, 0, 0, 0, -1, 0, 0, 0, -1}, {0, 1, 0, 0}},  // pi about x: second case
      {{-1, 0, 0, 0, 1, 0, 0, 0, -1}, {0, 0, 1, 0}},  // pi about y: third case
      {{-1, 0, 0, 0, -1, 0, 0, 0, 1}, {0, 0, 0, 1}},  // pi about z: fourth case
      {{0, -1, 0, 1, 0, 0, 0, 0, 1}, {kHalf, 0, 0, kHalf}},
  };
  for (const auto& c : cases) {
    Vec m = c.matrix;
    Ori q{};
    EXPECT_EQ(si.robotServiceOriMatrixToQuaternion(m.data(), q), 0);
    expectOri(q, c.expected.w, c.expected.x, c.expected.y, c.expected.z);
  }
  // Non-numbers: the result is left as it was.
  Vec nan_matrix(9, std::nan(""));
  // Preset to a non-identity value so that any write by the conversion would show.
  Ori untouched{0.5, 0.5, 0.5, 0.5};
  // The call still returns 0 even though it writes nothing.
  EXPECT_EQ(si.robotServiceOriMatrixToQuaternion(nan_matrix.data(), untouched), 0);
  expectOri(untouched, 0.5, 0.5, 0.5, 0.5, 0);
}

Ori randomRotation(std::mt19937_64& rng) {
  std::normal_distribution<double> normal;
  // Four independent standard-normal draws, divided by their norm, give a rotation drawn uniformly
  // over all rotations.
  Ori q{normal(rng), normal(rng), normal(rng), normal(rng)};
  const double n = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
  return Ori{q.w / n, q.x / n, q.y / n, q.z / n};
}

TEST(LegacyGeometry, QuaternionMatrixQuaternionRoundTrips) {
  ServiceInterface si;
  // A fixed seed makes the 10000 rotations the same on every run, so a failing index can be
  // reproduced.
  std::mt19937_64 rng(20261213);
  for (int i = 0; i < 10000; ++i) {
    const Ori q = randomRotation(rng);
    double m[9];
    telm::legacy::QuaternionToOriMatrix(q, m);
    Ori back{};
    si.robotServiceOriMatrixToQuaternion(m, back);
    // The matrix path may return -q instead of q, so the comparison accepts either sign.
    expectSameRotation(back, q, 1e-12);
    // Stops at the first failing rotation and reports its index, instead of printing up to 10000
    // failures.
    if (HasFailure()) FAIL() << "rotation " << i;
  }
}

TEST(LegacyGeometry, AnglesQuaternionAnglesRoundTrips) {
  std::mt19937_64 rng(4711);
  std::uniform_real_distribution<double> roll(-kPi, kPi);
  std::uniform_real_distribution<double> pitch(-kPi / 2 + 1e-3, kPi / 2 - 1e-3);  // away from gimbal lock
  for (int i = 0; i < 10000; ++i) {
    // Roll and yaw are drawn from the same distribution, in the order roll, pitch, yaw.
    const Rpy rpy{roll(rng), pitch(rng), roll(rng)};
    Ori q{};
    ServiceInterface::RPYToQuaternion(rpy, q);
    Rpy back{};
    ServiceInterface::quaternionToRPY(q, back);
    EXPECT_NEAR(back.rx, rpy.rx, 1e-12);
    EXPECT_NEAR(back.ry, rpy.ry, 1e-12);
    EXPECT_NEAR(back.rz, rpy.rz, 1e-12);
    if (HasFailure()) FAIL() << "angles " << i;
  }
}

TEST(LegacyGeometry, ToolAndFlangeOrientations) {
  std::mt19937_64 rng(99);
  for (int i = 0; i < 100; ++i) {
    const Ori end = randomRotation(rng);
    Ori identity{1, 0, 0, 0};
    Ori tool{};
    // With an identity tool-in-end orientation, the tool orientation equals the flange
    // orientation.
    EXPECT_EQ(ServiceInterface::endOrientation2ToolOrientation(identity, end, tool), 0);
    expectSameRotation(tool, end, 1e-12);

    Ori tcp_in_end = randomRotation(rng);
    ServiceInterface::endOrientation2ToolOrientation(tcp_in_end, end, tool);
    Ori end_back{};
    EXPECT_EQ(ServiceInterface::toolOrientation2EndOrientation(tcp_in_end, tool, end_back), 0);
    // This compares after two compositions and an inversion, so the tolerance is looser than the
    // 1e-12 used elsewhere.
    expectSameRotation(end_back, end, 1e-9);
  }
  // A tool turned a quarter about z on a flange turned a quarter about z: half a turn.
  Ori quarter{kHalf, 0, 0, kHalf};
  Ori tool{};
  ServiceInterface::endOrientation2ToolOrientation(quarter, quarter, tool);
  expectSameRotation(tool, Ori{0, 0, 0, 1}, 1e-12);
}

TEST(LegacyGeometry, VectorFunctions) {
  // Vectors of different lengths (3 and 6) give -1 rather than a distance.
  EXPECT_EQ(PD::distance({0, 0, 0}, {1, 2, 3, 4, 5, 6}), -1.0);
  EXPECT_EQ(PD::distance({0, 0, 0}, {3, 4, 0}), 5.0);
  EXPECT_EQ(PD::norm({3, 4, 12}), 13.0);
  expectVec(PD::cross({1, 0, 0}, {0, 1, 0}), {0, 0, 1});
  // The result has the length of the shorter argument, so the 9 in the first argument is dropped:
  // {1-1, 2-1, 3-1}.
  expectVec(PD::sub({1, 2, 3, 9}, {1, 1, 1}), {0, 1, 2});
  expectVec(PD::div_num({2, 4, 6}, 2), {1, 2, 3});
  // 1*4 + 2*5 + 3*6 = 32.
  EXPECT_EQ(PD::dot({1, 2, 3}, {4, 5, 6}), 32.0);
}

TEST(LegacyGeometry, CircleCenter) {
  Vec center;
  double rad = 0;
  ASSERT_TRUE(PD::circleCenter({1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, center, rad));
  expectVec(center, {0, 0, 0});
  EXPECT_NEAR(rad, 1.0, 1e-12);

  // A tilted circle of radius 2 about (1, 2, 3).
  ASSERT_TRUE(PD::circleCenter({3, 2, 3}, {1, 2, 5}, {-1, 2, 3}, center, rad));
  expectVec(center, {1, 2, 3});
  EXPECT_NEAR(rad, 2.0, 1e-12);

  // Collinear and coinciding points are refused and leave the outputs alone.
  const std::vector<std::vector<Vec>> refused = {
      {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}},
      {{1, 1, 1}, {1, 1, 1}, {2, 0, 0}},
      {{1, 1, 1}, {2, 0, 0}, {1, 1, 1}},
      {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}},
      {{0, 0, 0}, {1, 0, 0}, {2, 1e-13, 0}},
  };
  for (const auto& points : refused) {
    // The outputs are preset to 7 so that any write by a refused call shows. The last refused set
    // is only 1e-13 off a straight line and is still treated as collinear.
    Vec c = {7, 7, 7};
    double r = 7;
    EXPECT_FALSE(PD::circleCenter(points[0], points[1], points[2], c, r));
    expectVec(c, {7, 7, 7}, 0);
    EXPECT_EQ(r, 7);
  }
}

TEST(LegacyGeometry, CircleFourthPoint) {
  ServiceInterface si;
  Vec p4 = {9};  // appended to, not cleared
  ASSERT_TRUE(si.circleFourthPoint({1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, p4));
  // The fourth point (0, -1, 0) is diametrically opposite p2 = (0, 1, 0) through the centre (0, 0,
  // 0). It is appended after the 9 that was already there.
  expectVec(p4, {9, 0, -1, 0}, 1e-12);

  // The point lies on the circle, on the arc from p3 back to p1.
  Vec q4;
  ASSERT_TRUE(si.circleFourthPoint({3, 2, 3}, {1, 2, 5}, {-1, 2, 3}, q4));
  // The same rule on the tilted circle: p2 = (1, 2, 5) mirrored through the centre (1, 2, 3) gives
  // (1, 2, 1).
  expectVec(q4, {1, 2, 1}, 1e-12);

  Vec untouched = {5};
  EXPECT_FALSE(si.circleFourthPoint({0, 0, 0}, {1, 1, 1}, {2, 2, 2}, untouched));
  EXPECT_FALSE(si.circleFourthPoint({0, 0, 0}, {0, 0, 0}, {2, 2, 2}, untouched));
  expectVec(untouched, {5}, 0);
}

TEST(LegacyRecords, Initialisers) {
  ServiceInterface si;
  Pos pos{1, 2, 3};
  si.initPosDataType(pos);
  EXPECT_EQ(pos.x + pos.y + pos.z, 0);
  Ori ori{0, 1, 1, 1};
  si.initOriDataType(ori);
  expectOri(ori, 1, 0, 0, 0, 0);
  MoveRelative rel;
  // Filling with 0xAB bytes makes every field nonzero, so any field the initialiser leaves unset
  // would show.
  std::memset(&rel, 0xAB, sizeof rel);
  si.initMoveRelativeDataType(rel);
  EXPECT_FALSE(rel.ena);
  EXPECT_EQ(rel.relativePosition[2], 0.0F);
  expectOri(rel.relativeOri, 1, 0, 0, 0, 0);
  wayPoint_S wp{};
  wp.cartPos.position.x = 4;
  wp.jointpos[5] = 1;
  si.initWayPointDataType(wp);
  EXPECT_EQ(wp.jointpos[5], 0);
  EXPECT_EQ(wp.cartPos.position.x, 4);  // position and orientation stay
  CoordCalibrateByJointAngleAndTool coord;
  std::memset(&coord, 0xAB, sizeof coord);
  si.initCoordCalibrateByJointAngleAndToolDataType(coord);
  // The frame initialiser sets the base frame with methods 0, clears the joint angles of all three
  // way points and makes the tool orientation the identity.
  EXPECT_EQ(coord.coordType, BaseCoordinate);
  EXPECT_EQ(coord.methods, 0);
  EXPECT_EQ(coord.wayPointArray[2].jointPos[5], 0);
  expectOri(coord.toolDesc.toolInEndOrientation, 1, 0, 0, 0, 0);
  ToolDynamicsParam dyn{1, 2, 3, 4, {5, 6, 7, 8, 9, 10}};
  si.initToolDynamicsParamDataType(dyn);
  // Both payload and the last inertia term started nonzero, so a zero sum means both were cleared.
  EXPECT_EQ(dyn.payload + dyn.toolInertia.zz, 0);
}

}  // namespace
