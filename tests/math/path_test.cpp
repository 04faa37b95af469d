/*
 * Tests the path sampling functions: straight lines (pathMovel), circular arcs through three poses
 * (pathMovec) and planar spirals or helices (pathMoveSpiral). Small golden cases fix the exact
 * sample positions. Random cases check that samples lie on the line or circle at the requested
 * spacing, and that orientation moves in proportion to the distance covered. Each function returns
 * an empty path for degenerate input instead of failing.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "math_testing.h"
#include "robot_math/path.h"
#include "robot_math/pose.h"

namespace telm::robot_math {
namespace {

using namespace testing;

// The x value of each pose, so a golden path can be compared as a single list.
std::vector<double> xs(const Poses& path) {
  std::vector<double> values;
  for (const Values& p : path) values.push_back(p[0]);
  return values;
}

TEST(PathMovel, GoldenSamples) {
  const Values p1(6, 0.0), p2{0.1, 0, 0, 0, 0, 0};
  struct Case {
    double r1, r2;
    std::vector<double> x;
  };
  // p1 to p2 is 0.1 m along x, sampled every 0.03. r1 and r2 cut that much off the start and end:
  // with 0.02 the path runs 0.02, 0.05, 0.08. In the third case 0.06 + 0.05 exceeds 0.1, so only
  // the end, at 0.1 − 0.05, remains.
  const Case cases[] = {
      {0, 0, {0, 0.03, 0.06, 0.09, 0.1}},
      {0.02, 0.02, {0.02, 0.05, 0.08}},
      {0.06, 0.05, {0.05}},  // blends overlap: only the end pose
  };
  for (const Case& c : cases) {
    const Poses path = pathMovel(p1, c.r1, p2, c.r2, 0.03);
    // Without blends the last step, from 0.09 to 0.1, is shorter than the interval.
    EXPECT_TRUE(sameValues(xs(path), c.x, 1e-12)) << c.r1;
    for (const Values& pose : path) EXPECT_TRUE(sameValues({pose[3], pose[4], pose[5]}, {0, 0, 0}));
  }
}

TEST(PathMovel, SamplesLieOnTheLineAtTheIntervalWithOrientationInProportion) {
  RandomPoses random(53);
  for (int n = 0; n < 50; ++n) {
    const Values p1 = random.pose(), p2 = random.pose();
    const double len = (at(p2) - at(p1)).norm();
    // Between 3 and 40 intervals fit along the line.
    const double interval = len / random.uniform(3.0, 40.0);
    const Poses path = pathMovel(p1, 0, p2, 0, interval);
    ASSERT_GE(path.size(), 2u);
    EXPECT_TRUE(sameTransform(path.front(), p1));
    EXPECT_TRUE(sameTransform(path.back(), p2));
    const double total = pose_angle_distance(p1, p2);
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
      // s is the fraction of the line covered by sample i; position and angle distance from p1
      // must both scale with it.
      const double s = static_cast<double>(i) * interval / len;
      EXPECT_TRUE(at(path[i]).isApprox(at(p1) + s * (at(p2) - at(p1)), 1e-9));
      EXPECT_NEAR(pose_angle_distance(p1, path[i]), s * total, 1e-6);
    }
    // The final pose may follow the previous one by less than a full interval, never by more.
    EXPECT_LE((at(path.back()) - at(path[path.size() - 2])).norm(), interval + 1e-12);
  }
}

TEST(PathMovel, DegenerateInputGivesTheEmptyPath) {
  const Values p1(6, 0.0), p2{1, 0, 0, 0, 0, 0};
  struct Case {
    const char* what;
    Values a, b;
    double r1, interval;
  };
  // "zero length" moves only in orientation, which still counts as no length. At x near 1e8 the
  // gap between doubles is about 1.5e-8, so a step of 1e-9 does not move the value.
  const Case cases[] = {
      {"pose of five values", {0, 0, 0, 0, 0}, p2, 0, 0.1},
      {"zero interval", p1, p2, 0, 0.0},
      {"negative interval", p1, p2, 0, -0.1},
      {"interval not a number", p1, p2, 0, kNaN},
      {"infinite interval", p1, p2, 0, kInf},
      {"zero length", p2, {1, 0, 0, 0, 0, 1}, 0, 0.1},
      {"start not a number", p1, p2, kNaN, 0.1},
      {"too many samples", p1, p2, 0, 1e-9},
      {"interval lost in rounding", p1, {1e9, 0, 0, 0, 0, 0}, 1e8, 1e-9},
  };
  for (const Case& c : cases) EXPECT_TRUE(pathMovel(c.a, c.r1, c.b, 0, c.interval).empty()) << c.what;
}

TEST(PathMovec, GoldenSamplesAndStraightFallbacks) {
  const Values p1{1, 0, 0, 0, 0, 0}, p2{0, 1, 0, 0, 0, 0}, p3{-1, 0, 0, 0, 0, 0};
  // Half a turn of the unit circle at 0.7 rad per sample: ceil(π / 0.7) = 5 samples at 0, 0.7, …,
  // 2.8, with p3 itself not among them.
  const Poses arc = pathMovec(p1, 0, p2, p3, 0, 0.7);
  ASSERT_EQ(arc.size(), 5u);
  for (std::size_t i = 0; i < arc.size(); ++i) {
    const double phi = 0.7 * static_cast<double>(i);
    EXPECT_TRUE(sameValues(arc[i], {std::cos(phi), std::sin(phi), 0, 0, 0, 0}, 1e-12)) << i;
  }
  const Values onLine{0, 0, 0, 0, 0, 0};
  // With the middle point on the segment p1–p3, the arc gives exactly the straight path, blends
  // included.
  EXPECT_EQ(pathMovec(p1, 0.1, onLine, p3, 0.2, 0.3), pathMovel(p1, 0.1, p3, 0.2, 0.3));
  const Values nearP1{1 + 1e-5, 0, 0, 0, 0, 0};
  // A middle point within 1e-5 of p1 also falls back to the straight path.
  EXPECT_EQ(pathMovec(p1, 0, nearP1, p3, 0, 0.3), pathMovel(p1, 0, p3, 0, 0.3));
  // When all three points lie within about 1e-5 of each other, the result is empty.
  EXPECT_TRUE(pathMovec(p1, 0, nearP1, {1, 1e-5, 0, 0, 0, 0}, 0, 0.3).empty());
}

TEST(PathMovec, SamplesStayOnTheCircleAtTheAngleStep) {
  RandomPoses random(59);
  for (int n = 0; n < 50; ++n) {
    const Eigen::Affine3d frame = to_matrix(random.pose());
    const double radius = random.uniform(0.05, 0.5);
    // Points on a circle of the given radius in the frame's x-y plane, each with its own random
    // orientation.
    const auto poseAt = [&](double angle) {
      const Eigen::Vector3d p = frame * Eigen::Vector3d(radius * std::cos(angle), radius * std::sin(angle), 0);
      const Values a = random.pose();
      return Values{p[0], p[1], p[2], a[3], a[4], a[5]};
    };
    const double angle3 = random.uniform(1.0, 6.0);
    // p2 sits halfway along the arc, which runs up to 6 rad.
    const Values p1 = poseAt(0), p2 = poseAt(angle3 / 2), p3 = poseAt(angle3);
    const double step = 0.05;
    const Poses arc = pathMovec(p1, 0, p2, p3, 0, step);
    // One sample per step, starting at angle 0, and none for the end angle itself.
    EXPECT_EQ(arc.size(), static_cast<std::size_t>(std::ceil(angle3 / step)));
    EXPECT_TRUE(sameTransform(arc.front(), p1));
    const double total = pose_angle_distance(p1, p3);
    for (std::size_t i = 0; i < arc.size(); ++i) {
      const Eigen::Vector3d local = frame.inverse() * at(arc[i]);
      EXPECT_NEAR(local.norm(), radius, 1e-9);
      EXPECT_NEAR(local[2], 0.0, 1e-9);
      const double phi = step * static_cast<double>(i);
      // std::remainder wraps the angle difference into ±π, so samples past π still compare.
      EXPECT_NEAR(std::remainder(std::atan2(local[1], local[0]) - phi, 2 * M_PI), 0.0, 1e-9);
      // Orientation moves from p1 toward p3 in proportion to the angle covered.
      EXPECT_NEAR(pose_angle_distance(p1, arc[i]), phi / angle3 * total, 1e-6);
    }
  }
}

TEST(PathMovec, DegenerateInputGivesTheEmptyPath) {
  const Values p1{1, 0, 0, 0, 0, 0}, p2{0, 1, 0, 0, 0, 0}, p3{-1, 0, 0, 0, 0, 0};
  // p3 with only three values gives an empty path.
  EXPECT_TRUE(pathMovec(p1, 0, p2, {-1, 0, 0}, 0, 0.1).empty());
  EXPECT_TRUE(pathMovec(p1, 0, p2, p3, 0, 0.0).empty());
  EXPECT_TRUE(pathMovec(p1, 0, p2, p3, 0, -0.5).empty());
  EXPECT_TRUE(pathMovec(p1, 0, p2, p3, 0, kNaN).empty());
  // A step of 1e-12 rad over half a turn would need about 3e12 samples.
  EXPECT_TRUE(pathMovec(p1, 0, p2, p3, 0, 1e-12).empty());  // too many samples
}

TEST(PathMoveSpiral, GoldenQuarterTurns) {
  // Arguments: start, centre, plane, total angle, radius growth per turn, rise per turn, angle
  // step. Growth of 0.01 per turn adds 0.0025 per quarter turn, so the radii are 0.1, 0.1025,
  // 0.105, 0.1075, 0.11. Samples have three values.
  const Poses spiral = pathMoveSpiral({0.1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, 0, 2 * M_PI, 0.01, 0, M_PI / 2);
  const Poses expected{{0.1, 0, 0}, {0, 0.1025, 0}, {-0.105, 0, 0}, {0, -0.1075, 0}, {0.11, 0, 0}};
  ASSERT_EQ(spiral.size(), expected.size());
  for (std::size_t i = 0; i < spiral.size(); ++i) EXPECT_TRUE(sameValues(spiral[i], expected[i], 1e-12)) << i;
}

TEST(PathMoveSpiral, HelixRisesAlongThePlaneNormal) {
  const double helix = 0.02;
  for (int plane : {0, 1, 2}) {
    Values start(6, 0.0), center(6, 0.0);
    start[plane] = 0.1;  // start along the plane's first axis
    const Poses spiral = pathMoveSpiral(start, center, plane, 4 * M_PI, 0.0, helix, 0.1);
    ASSERT_FALSE(spiral.empty());
    // Plane p spans axes p and (p+1) mod 3, with the normal along (p+2) mod 3: plane 0 is x-y with
    // normal z, and plane 1 is y-z with normal x.
    const int normal = (plane + 2) % 3;
    for (std::size_t i = 0; i + 1 < spiral.size(); ++i) {
      const double phi = 0.1 * static_cast<double>(i);
      const Values& p = spiral[i];
      EXPECT_NEAR(std::hypot(p[plane], p[(plane + 1) % 3]), 0.1, 1e-12);
      // The helix rises helix / 2π per radian, so two turns end 2·helix up.
      EXPECT_NEAR(p[normal], helix / (2 * M_PI) * phi, 1e-12);
    }
    EXPECT_NEAR(spiral.back()[normal], 2 * helix, 1e-12);
  }
}

TEST(PathMoveSpiral, DegenerateInputGivesTheEmptyPathOrOnlyTheEnd) {
  const Values start{0.1, 0, 0, 0, 0, 0}, center(6, 0.0);
  // Planes 3 and −1 are rejected, as are a start of three values and a zero or negative step.
  EXPECT_TRUE(pathMoveSpiral(start, center, 3, 1.0, 0, 0, 0.1).empty());
  EXPECT_TRUE(pathMoveSpiral(start, center, -1, 1.0, 0, 0, 0.1).empty());
  EXPECT_TRUE(pathMoveSpiral({0.1, 0, 0}, center, 0, 1.0, 0, 0, 0.1).empty());
  EXPECT_TRUE(pathMoveSpiral(start, center, 0, 1.0, 0, 0, 0.0).empty());
  EXPECT_TRUE(pathMoveSpiral(start, center, 0, 1.0, 0, 0, -0.1).empty());
  EXPECT_TRUE(pathMoveSpiral(start, center, 0, 1e9, 0, 0, 1e-3).empty());  // too many samples
  // The start coincides with the centre, so there is no radius direction to grow from.
  EXPECT_TRUE(pathMoveSpiral(center, center, 0, 1.0, 0.01, 0, 0.1).empty());  // no start direction
  EXPECT_TRUE(pathMoveSpiral(start, center, 0, kNaN, 0, 0, 0.1).empty());
  // No angle to travel: the end point alone, whatever the interval.
  const Poses one = pathMoveSpiral(start, center, 0, -1.0, 0, 0, 0.0);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].size(), 3u);
}

}  // namespace
}  // namespace telm::robot_math
