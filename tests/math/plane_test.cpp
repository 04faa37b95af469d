/*
 * Checks the plane and box helpers against hand-worked values and against seeded random poses,
 * comparing with Eigen transforms from to_matrix. getCubic fills six four-value planes for a box
 * given a pose and edge lengths. isIncludeCubic then answers 1 for a point inside or on a face and
 * -1 for one outside. calculatePlaneFromPose, calculatePlaneFromReferenceDisplacement and
 * getPlanePose build a plane or a frame from a pose or a normal plus two offsets. fitPlaneToPoints
 * and definePlane recover a normal or a full plane from a point set and report degenerate input
 * with a zero vector or false.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "math_testing.h"
#include "robot_math/plane.h"
#include "robot_math/pose.h"

namespace telm::robot_math {
namespace {

using namespace testing;

// The box is centred at the origin with edges of 2, so its faces lie at ±1. A point exactly on a
// face counts as inside, and 0.01 beyond one counts as outside. The NaN case expects 1, so a NaN
// coordinate is reported as inside.
TEST(Box, ContainmentCountsFacesAsInside) {
  const double pose[6] = {0, 0, 0, 0, 0, 0};
  const double dimension[3] = {2, 2, 2};
  double cubic[6][4];
  for (auto& plane : cubic) {
    for (double& v : plane) v = 123.0;  // stale contents must not matter
  }
  // The cases below pass only if getCubic writes all 24 values rather than adjusting what is
  // already there.
  getCubic(pose, dimension, cubic);
  struct Case {
    double point[3];
    int expected;
  };
  const Case cases[] = {
      {{0.5, 0.5, 0.5}, 1}, {{1, 0, 0}, 1},  {{1.01, 0, 0}, -1}, {{0, -1.01, 0}, -1},
      {{0, 0, 1.01}, -1},   {{-1, -1, -1}, 1}, {{kNaN, 0, 0}, 1},
  };
  // The x coordinate is streamed to tell which case failed.
  for (const Case& c : cases) EXPECT_EQ(isIncludeCubic(cubic, c.point), c.expected) << c.point[0];
}

TEST(Box, RotatedAndShiftedBoxMatchesItsLocalFrame) {
  const double pose[6] = {1, 2, 3, 0.3, -0.4, 1.1};
  const double dimension[3] = {0.4, 0.2, 0.1};
  double cubic[6][4];
  getCubic(pose, dimension, cubic);
  const Eigen::Affine3d T = to_matrix({pose, pose + 6});
  RandomPoses random(23);
  for (int n = 0; n < 300; ++n) {
    // Samples reach 1.5 times each half-extent, so about (2/3)·(2/3)·(1/2) = 2/9 of them fall
    // inside and both answers are exercised.
    const Eigen::Vector3d local(random.uniform(-0.3, 0.3), random.uniform(-0.15, 0.15), random.uniform(-0.1, 0.1));
    const Eigen::Vector3d world = T * local;
    // The half-extents are half the dimensions: 0.2, 0.1 and 0.05. Testing in the local frame
    // keeps the expected answer independent of how getCubic orients its faces.
    const bool inside = std::abs(local[0]) <= 0.2 && std::abs(local[1]) <= 0.1 && std::abs(local[2]) <= 0.05;
    EXPECT_EQ(isIncludeCubic(cubic, world.data()), inside ? 1 : -1);
  }
  // The plane z − 0.5 = 0 and a point at z = 2 give 2 − 0.5 = 1.5. x and y do not count, and the
  // sign is positive on the normal's side.
  const double plane[4] = {0, 0, 1, -0.5};
  const double point[3] = {7, 8, 2};
  EXPECT_DOUBLE_EQ(getPlaneDistance(plane, point), 1.5);
}

TEST(PlaneOfPose, GoldenValues) {
  // A pose at height 0.5 with no rotation and displacement 0.01 gives −z + 0.51 = 0. That plane
  // sits at z = 0.51, 0.01 past the pose along its own z axis, with the normal facing back toward
  // the pose.
  EXPECT_TRUE(sameValues(calculatePlaneFromPose({0, 0, 0.5, 0, 0, 0}, 0.01), {0, 0, -1, 0.51}, 1e-15));
  // A four-value pose is not a pose, and the result is the all-zero plane.
  EXPECT_TRUE(sameValues(calculatePlaneFromPose({0, 0, 0.5, 0}, 0.01), {0, 0, 0, 0}));
  // With normal +z, the two distances 0.1 and 0.02 add up to an offset of 0.12. The flag only
  // flips the offset's sign, giving z + 0.12 = 0 against z − 0.12 = 0.
  EXPECT_TRUE(sameValues(calculatePlaneFromReferenceDisplacement({0, 0, 1}, 0.1, 0.02, false), {0, 0, 1, 0.12}));
  EXPECT_TRUE(sameValues(calculatePlaneFromReferenceDisplacement({0, 0, 1}, 0.1, 0.02, true), {0, 0, 1, -0.12}));
}

TEST(PlaneOfPose, PlaneLiesAcrossTheToolAxisAtTheDisplacement) {
  RandomPoses random(29);
  for (int n = 0; n < 100; ++n) {
    const Values pose = random.pose();
    const Values plane = calculatePlaneFromPose(pose, 0.05);
    const Eigen::Affine3d T = to_matrix(pose);
    // Any local x and y at local z equal to the displacement 0.05 must lie on the plane.
    const Eigen::Vector3d onPlane = T * Eigen::Vector3d(0.3, -0.2, 0.05);
    const Eigen::Vector3d behind = T * Eigen::Vector3d(0, 0, 0.0);
    EXPECT_NEAR(getPlaneDistance(plane.data(), onPlane.data()), 0.0, 1e-12);
    // The pose origin lies 0.05 away on the positive side, matching the golden case where the
    // normal faces the pose.
    EXPECT_NEAR(getPlaneDistance(plane.data(), behind.data()), 0.05, 1e-12);
  }
}

TEST(PlanePose, FrameSitsOnThePlaneWithZAlongTheNormal) {
  // The frame origin at z = −0.12 lies on the plane z + 0.12 = 0 built from the same arguments,
  // and the flag moves it to +0.12. The normal already lies along z, so no rotation appears.
  EXPECT_TRUE(sameValues(getPlanePose({0, 0, 1}, 0.1, 0.02, false), {0, 0, -0.12, 0, 0, 0}, 1e-15));
  EXPECT_TRUE(sameValues(getPlanePose({0, 0, 1}, 0.1, 0.02, true), {0, 0, 0.12, 0, 0, 0}, 1e-15));
  // The non-unit normal (2, 0, 0) gives a frame with z along +X, x along +Y and y along +Z, which
  // is right-handed because Y × Z = X.
  const Eigen::Matrix3d alongX = to_matrix(getPlanePose({2, 0, 0}, 1, 0, false)).linear();
  EXPECT_TRUE(alongX.col(0).isApprox(Eigen::Vector3d::UnitY()));
  EXPECT_TRUE(alongX.col(1).isApprox(Eigen::Vector3d::UnitZ()));
  EXPECT_TRUE(alongX.col(2).isApprox(Eigen::Vector3d::UnitX()));
  RandomPoses random(31);
  for (int n = 0; n < 100; ++n) {
    const Values normal = random.point();
    // Alternating the flag on n covers both offset signs.
    const Values plane = calculatePlaneFromReferenceDisplacement(normal, 0.2, 0.03, n % 2 == 0);
    const Eigen::Affine3d frame = to_matrix(getPlanePose(normal, 0.2, 0.03, n % 2 == 0));
    const Eigen::Vector3d unit = Eigen::Vector3d(normal[0], normal[1], normal[2]).normalized();
    // The frame's z column is compared with the normalised input, so a non-unit normal still
    // yields a unit axis.
    EXPECT_TRUE(frame.linear().col(2).isApprox(unit, 1e-9));
    // The origin lies on the plane of the same arguments taken with a unit normal.
    EXPECT_NEAR(unit.dot(frame.translation()) + plane[3], 0.0, 1e-9);
  }
}

TEST(PlanePose, NormalWithoutDirectionGivesZeroPose) {
  // A zero normal, a two-value normal and a NaN component each give six zeros instead of a frame.
  EXPECT_EQ(getPlanePose({0, 0, 0}, 0.1, 0, false), Values(6, 0.0));
  EXPECT_EQ(getPlanePose({0, 1}, 0.1, 0, false), Values(6, 0.0));
  EXPECT_EQ(getPlanePose({kNaN, 0, 1}, 0.1, 0, false), Values(6, 0.0));
}

TEST(FitPlane, NormalPointsAwayFromTheOrigin) {
  // The fit alone leaves the sign open, so the sign is chosen to point away from the origin:
  // points on z = 1 give +z and points on z = −1 give −z.
  EXPECT_TRUE(fitPlaneToPoints({{1, 0, 1}, {0, 1, 1}, {-1, 0, 1}, {0, -1, 1}}).isApprox(Eigen::Vector3d(0, 0, 1)));
  EXPECT_TRUE(
      fitPlaneToPoints({{1, 0, -1}, {0, 1, -1}, {-1, 0, -1}, {0, -1, -1}}).isApprox(Eigen::Vector3d(0, 0, -1)));
}

TEST(FitPlane, RecoversTheNormalOfNoisyPoints) {
  RandomPoses random(37);
  for (int n = 0; n < 50; ++n) {
    const Eigen::Affine3d frame = to_matrix(random.pose());
    Points points;
    for (int i = 0; i < 40; ++i) {
      // Points fill a 2 × 2 square in the frame's xy plane with ±1e-5 noise along its z. The
      // fitted normal must match that axis up to sign within 1e-8.
      const Eigen::Vector3d p = frame * Eigen::Vector3d(random.uniform(-1, 1), random.uniform(-1, 1),
                                                        random.uniform(-1e-5, 1e-5));
      points.push_back({p[0], p[1], p[2]});
    }
    const Eigen::Vector3d normal = fitPlaneToPoints(points);
    EXPECT_NEAR(std::abs(normal.dot(frame.linear().col(2))), 1.0, 1e-8);
    // A non-negative dot product with the frame origin means the normal points away from the
    // origin's side.
    EXPECT_GE(normal.dot(frame.translation()), 0.0);
  }
}

TEST(FitPlane, PointsThatFixNoPlaneGiveTheZeroVector) {
  const Points cases[] = {
      {},
      {{1, 2, 3}, {4, 5, 6}},
      {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}},  // one line
      {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}},           // one spot
      {{1, 0, 0}, {0, 1}, {0, 0, 1}},              // a point without three values
  };
  // Empty, two points, collinear points, coincident points and a point missing a coordinate all
  // give the zero vector. The size is streamed to tell the cases apart.
  for (const Points& points : cases) EXPECT_TRUE(fitPlaneToPoints(points).isZero()) << points.size();
}

TEST(DefinePlane, GoldenValues) {
  const Points points{{1, 0, 1}, {0, 1, 1}, {-1, 0, 1}};
  Values plane(4, 9.0);
  // Three points on z = 1 with direction +z give z − 1 = 0, and direction −z flips both the normal
  // and the offset. The output is prefilled with 9.0 to show that all four values are written.
  ASSERT_TRUE(definePlane(points, {0, 0, 1}, plane));
  EXPECT_TRUE(sameValues(plane, {0, 0, 1, -1}, 1e-12));
  ASSERT_TRUE(definePlane(points, {0, 0, -1}, plane));
  EXPECT_TRUE(sameValues(plane, {0, 0, -1, 1}, 1e-12));
  Values unsized;  // sized by the function, never written past its end
  ASSERT_TRUE(definePlane(points, {0, 0, 1}, unsized));
  EXPECT_TRUE(sameValues(unsized, {0, 0, 1, -1}, 1e-12));
}

TEST(DefinePlane, RejectsInputThatFixesNoPlaneAndLeavesTheOutput) {
  struct Case {
    const char* what;
    Points points;
    Values direction;
  };
  // Besides malformed sizes and NaN, the cases reject points whose plane passes through the origin
  // and points alternating between z = ±1 that fit no plane.
  const Case cases[] = {
      {"two points", {{1, 0, 1}, {0, 1, 1}}, {0, 0, 1}},
      {"first point of four values", {{1, 0, 1, 0}, {0, 1, 1}, {-1, 0, 1}}, {0, 0, 1}},
      {"later point of two values", {{1, 0, 1}, {0, 1}, {-1, 0, 1}}, {0, 0, 1}},
      {"direction of two values", {{1, 0, 1}, {0, 1, 1}, {-1, 0, 1}}, {0, 1}},
      {"plane through the origin", {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 0}}, {0, 0, 1}},
      {"not a number", {{1, 0, 1}, {0, kNaN, 1}, {-1, 0, 1}}, {0, 0, 1}},
      {"scattered points", {{1, 0, 1}, {0, 1, -1}, {-1, 0, 1}, {0, -1, -1}}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    // The output is refilled with 7s on each pass, so a write from one case cannot hide another
    // case's write.
    Values plane{7, 7, 7, 7};
    EXPECT_FALSE(definePlane(c.points, c.direction, plane)) << c.what;
    EXPECT_EQ(plane, (Values{7, 7, 7, 7})) << c.what;
  }
}

}  // namespace
}  // namespace telm::robot_math
