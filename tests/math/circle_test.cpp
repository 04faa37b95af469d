/*
 * Checks the circle helpers against random circles whose centre, axis and radius are known.
 * RandomCircle picks a random frame and radius and places p1, p2 and p3 at given angles about the
 * frame's z axis, each with a random orientation. angleOf measures where a result lies along the
 * travel, and carriedAlong checks that an orientation turned with the circle. The tests cover the
 * collinearity tolerance, the centre and radius, the fourth point that closes the circle and
 * points along an arc, each with golden values and with inputs that must be rejected while the
 * outputs stay untouched.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "math_testing.h"
#include "robot_math/circle.h"
#include "robot_math/pose.h"

namespace telm::robot_math {
namespace {

using namespace testing;

// Three random poses on a random circle, p1 → p2 → p3 in order of travel.
struct RandomCircle {
  Eigen::Vector3d center;
  Eigen::Vector3d axis;  // p1 → p2 → p3 turns counter-clockwise about it
  double radius;
  Values p1, p2, p3;

  // angle2 and angle3 are travel angles from p1. The tests draw them from [0.1, 3.0] and [3.1,
  // 6.0], so p2 always lies between p1 and p3.
  RandomCircle(RandomPoses& random, double angle2, double angle3) {
    const Eigen::Affine3d frame = to_matrix(random.pose());
    center = frame.translation();
    axis = frame.linear().col(2);
    radius = random.uniform(0.05, 0.5);
    p1 = poseAt(frame, 0.0, random);
    p2 = poseAt(frame, angle2, random);
    p3 = poseAt(frame, angle3, random);
  }

  Values poseAt(const Eigen::Affine3d& frame, double angle, RandomPoses& random) const {
    // The point lies on a circle in the frame's xy plane, mapped into the base. Its orientation
    // comes from a separate random pose and is unrelated to the circle.
    const Eigen::Vector3d p = frame * Eigen::Vector3d(radius * std::cos(angle), radius * std::sin(angle), 0.0);
    const Values angles = random.pose();
    return {p[0], p[1], p[2], angles[3], angles[4], angles[5]};
  }

  // Signed angle from p1 to a point about the axis, in [0, 2π).
  double angleOf(const Values& point) const {
    const Eigen::Vector3d u = at(p1) - center, v = at(point) - center;
    // The axis component of u × v is the sine term and u·v the cosine term, so atan2 gives the
    // turn from u to v about the axis in (−π, π]; negative values get 2π added.
    double angle = std::atan2(axis.dot(u.cross(v)), u.dot(v));
    return angle < 0 ? angle + 2 * M_PI : angle;
  }
};

// The orientation of `pose` is p1's, turned about the circle's axis with the travel.
::testing::AssertionResult carriedAlong(const RandomCircle& circle, const Values& pose) {
  // turn takes p1's orientation to the pose's. It must keep the axis fixed and carry p1's radius
  // vector onto the pose's, which means the orientation turned by exactly the angle the position
  // travelled.
  const Eigen::Matrix3d turn = rotationOf(pose) * rotationOf(circle.p1).transpose();
  const Eigen::Vector3d expected = at(pose) - circle.center;
  if (!(turn * circle.axis).isApprox(circle.axis, 1e-7) ||
      !(turn * (at(circle.p1) - circle.center)).isApprox(expected, 1e-7)) {
    return ::testing::AssertionFailure() << "orientation not carried along the circle";
  }
  return ::testing::AssertionSuccess();
}

TEST(Collinearity, ToleranceIsAbsoluteAndStrict) {
  struct Case {
    Values p3;
    bool collinear;
  };
  // Against the line through (0,0,0) and (1,0,0), offsets of 0.0005 and −0.0009 count as collinear
  // but 0.001 does not. A point beyond the segment still counts, and a two-value point does not.
  const Case cases[] = {{{2, 0.0005, 0}, true}, {{2, 0.001, 0}, false}, {{2, -0.0009, 0}, true},
                        {{5, 0, 0}, true},      {{0, 0, 1}, false},     {{2, 0}, false}};
  for (const Case& c : cases) EXPECT_EQ(arePointsCollinear({0, 0, 0}, {1, 0, 0}, c.p3), c.collinear) << c.p3[1];
}

TEST(CircleCenter, GoldenAndRandomCircles) {
  Values center;
  double rad = 0.0;
  // The right triangle's circumcentre is the hypotenuse midpoint (0.5, 0.5, 0), with radius √0.5 ≈
  // 0.7071.
  ASSERT_TRUE(circleCenter({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, center, rad));
  EXPECT_TRUE(sameValues(center, {0.5, 0.5, 0}, 1e-15));
  EXPECT_NEAR(rad, std::sqrt(0.5), 1e-15);

  RandomPoses random(41);
  for (int n = 0; n < 300; ++n) {
    const RandomCircle circle(random, random.uniform(0.1, 3.0), random.uniform(3.1, 6.0));
    ASSERT_TRUE(circleCenter(circle.p1, circle.p2, circle.p3, center, rad));
    EXPECT_TRUE(at(center).isApprox(circle.center, 1e-9));
    EXPECT_NEAR(rad, circle.radius, 1e-9);
    for (const Values* p : {&circle.p1, &circle.p2, &circle.p3}) EXPECT_NEAR((at(*p) - at(center)).norm(), rad, 1e-9);
  }
}

TEST(CircleCenter, PointsThatFixNoCircleLeaveTheOutputs) {
  struct Case {
    const char* what;
    Values p1, p2, p3;
  };
  const Case cases[] = {
      {"collinear", {0, 0, 0}, {1, 1, 1}, {2, 2, 2}},
      {"first two coincide", {1, 2, 3}, {1, 2, 3}, {0, 1, 0}},
      {"first and last coincide", {1, 2, 3}, {0, 1, 0}, {1, 2, 3}},
      {"last two coincide", {0, 0, 0}, {1, 2, 3}, {1, 2, 3}},
      {"all coincide", {1, 1, 1}, {1, 1, 1}, {1, 1, 1}},
      {"not a number", {0, 0, 0}, {1, kNaN, 0}, {0, 1, 0}},
      {"point of two values", {0, 0, 0}, {1, 0}, {0, 1, 0}},
  };
  // The sentinel 9s show that a refused call writes neither output.
  for (const Case& c : cases) {
    Values center{9, 9, 9};
    double rad = 9.0;
    EXPECT_FALSE(circleCenter(c.p1, c.p2, c.p3, center, rad)) << c.what;
    EXPECT_EQ(center, (Values{9, 9, 9})) << c.what;
    EXPECT_EQ(rad, 9.0) << c.what;
  }
}

TEST(CircleFourthPoint, GoldenValues) {
  // The points lie on the unit circle about +z at angles 0, π/2 and π.
  const Values p1{1, 0, 0, 0, 0, 0}, p2{0, 1, 0, 0, 0, 0}, p3{-1, 0, 0, 0, 0, 0};
  Values p4{5.0};
  // The fourth point (0,−1,0) sits at 3π/2, halfway along the arc from p3 back round to p1. Since
  // both ends have zero angles, mode 1 keeps them zero.
  ASSERT_TRUE(circleFourthPoint(p1, p2, p3, 1, p4));
  EXPECT_TRUE(sameValues(p4, {5, 0, -1, 0, 0, 0, 0}, 1e-12));  // appended behind earlier contents
  p4.clear();
  // Mode 0's 3π/2 turn about z is written as the equivalent yaw −π/2.
  ASSERT_TRUE(circleFourthPoint(p1, p2, p3, 0, p4));
  EXPECT_TRUE(sameValues(p4, {0, -1, 0, 0, 0, -M_PI / 2}, 1e-12));  // turned three quarters with the circle
}

TEST(CircleFourthPoint, ClosesTheArcOppositeTheMiddlePoint) {
  RandomPoses random(43);
  for (int n = 0; n < 200; ++n) {
    const RandomCircle circle(random, random.uniform(0.1, 3.0), random.uniform(3.1, 6.0));
    for (int mode : {0, 1}) {
      Values p4;
      ASSERT_TRUE(circleFourthPoint(circle.p1, circle.p2, circle.p3, mode, p4));
      ASSERT_EQ(p4.size(), 6u);
      EXPECT_NEAR((at(p4) - circle.center).norm(), circle.radius, 1e-9);
      const double angle3 = circle.angleOf(circle.p3);
      // This is the midpoint between p3's angle and a full turn: with p3 at π, it is (π + 2π)/2 =
      // 3π/2.
      EXPECT_NEAR(circle.angleOf(p4), (angle3 + 2 * M_PI) / 2, 1e-8);
      if (mode == 0) {
        EXPECT_TRUE(carriedAlong(circle, p4));
      } else {
        // Mode 1 instead halves the orientation change from p1 to p3, as measured by
        // pose_angle_distance.
        const double half = pose_angle_distance(circle.p1, circle.p3) / 2;
        EXPECT_NEAR(pose_angle_distance(circle.p1, p4), half, 1e-7);
        EXPECT_NEAR(pose_angle_distance(p4, circle.p3), half, 1e-7);
      }
    }
  }
}

TEST(CircleFourthPoint, RejectedInputLeavesTheOutput) {
  const Values p1{1, 0, 0, 0, 0, 0}, p2{0, 1, 0, 0, 0, 0}, p3{-1, 0, 0, 0, 0, 0};
  struct Case {
    const char* what;
    Values a, b, c;
    int mode;
  };
  // The mode must be 0 or 1, every pose must have six values, and the points must fix a circle.
  const Case cases[] = {
      {"unknown orientation mode", p1, p2, p3, 2},
      {"negative orientation mode", p1, p2, p3, -1},
      {"pose of five values", p1, {0, 1, 0, 0, 0}, p3, 0},
      {"collinear", p1, {0, 0, 0, 0, 0, 0}, p3, 0},
      {"coincident", p1, p1, p3, 1},
  };
  for (const Case& c : cases) {
    Values p4{3.0};
    EXPECT_FALSE(circleFourthPoint(c.a, c.b, c.c, c.mode, p4)) << c.what;
    EXPECT_EQ(p4, Values{3.0}) << c.what;
  }
}

TEST(ArcPoint, GoldenValues) {
  const Values p1{1, 0, 0, 0, 0, 0}, p2{0, 1, 0, 0, 0, 0}, p3{-1, 0, 0, 0, 0, 0};
  // arc is replaced, not appended: its one-element start is gone, and three poses remain, p1, a
  // via pose and the end.
  Poses arc{{1.0}};
  // At 0.75 the end lies at 0.75 × 2π = 3π/2, which is (0,−1,0). p2 at π/2 comes first and stays
  // the via pose.
  ASSERT_TRUE(calculateArcPoint(p1, p2, p3, 1, 0.75, arc));
  ASSERT_EQ(arc.size(), 3u);
  EXPECT_EQ(arc[0], p1);
  EXPECT_EQ(arc[1], p2);
  EXPECT_TRUE(sameValues(arc[2], {0, -1, 0, 0, 0, 0}, 1e-12));

  // At 0.2 the end is at 0.4π, before p2 at 0.5π, so the via pose becomes the midpoint at 0.2π.
  // Mode 0 turns each orientation by its own angle about z.
  ASSERT_TRUE(calculateArcPoint(p1, p2, p3, 0, 0.2, arc));
  ASSERT_EQ(arc.size(), 3u);
  EXPECT_TRUE(sameValues(arc[1], {std::cos(0.2 * M_PI), std::sin(0.2 * M_PI), 0, 0, 0, 0.2 * M_PI}, 1e-12));
  EXPECT_TRUE(sameValues(arc[2], {std::cos(0.4 * M_PI), std::sin(0.4 * M_PI), 0, 0, 0, 0.4 * M_PI}, 1e-12));

  ASSERT_TRUE(calculateArcPoint(p1, p2, p3, 1, 1.0, arc));
  EXPECT_TRUE(sameValues({arc[2][0], arc[2][1], arc[2][2]}, {1, 0, 0}, 1e-12));
}

TEST(ArcPoint, PosesFollowTheCircleThroughTheMiddlePoint) {
  RandomPoses random(47);
  for (int n = 0; n < 200; ++n) {
    const RandomCircle circle(random, random.uniform(0.1, 3.0), random.uniform(3.1, 6.0));
    const double percent = random.uniform(0.0, 1.0);
    for (int mode : {0, 1}) {
      Poses arc;
      ASSERT_TRUE(calculateArcPoint(circle.p1, circle.p2, circle.p3, mode, percent, arc));
      ASSERT_EQ(arc.size(), 3u);
      EXPECT_EQ(arc[0], circle.p1);
      for (const Values& pose : arc) EXPECT_NEAR((at(pose) - circle.center).norm(), circle.radius, 1e-9);
      const double end = circle.angleOf(arc[2]);
      // remainder folds the difference into [−π, π], so an end angle that wraps to 0 at percent 1
      // still matches.
      EXPECT_NEAR(std::remainder(end - percent * 2 * M_PI, 2 * M_PI), 0.0, 1e-8);
      const double via = circle.angleOf(arc[1]);
      const double angle2 = circle.angleOf(circle.p2);
      // The via pose is p2 when p2 comes before the end, and otherwise the midpoint at percent·π.
      EXPECT_NEAR(via, angle2 < percent * 2 * M_PI ? angle2 : percent * M_PI, 1e-8);
      if (mode == 0) {
        EXPECT_TRUE(carriedAlong(circle, arc[2]));
        // A via pose equal to p2 keeps p2's random orientation, so only a computed via pose is
        // checked.
        if (arc[1] != circle.p2) {
          EXPECT_TRUE(carriedAlong(circle, arc[1]));
        }
      }
    }
  }
}

TEST(ArcPoint, RejectedInputLeavesTheOutput) {
  const Values p1{1, 0, 0, 0, 0, 0}, p2{0, 1, 0, 0, 0, 0}, p3{-1, 0, 0, 0, 0, 0};
  struct Case {
    const char* what;
    Values b;
    int mode;
    double percent;
  };
  // percent must be a number within [0, 1], the mode 0 or 1 and each pose six values; arc keeps
  // its sentinel on every rejection.
  const Case cases[] = {
      {"percent above one", p2, 0, 1.5},   {"negative percent", p2, 0, -0.1}, {"percent not a number", p2, 0, kNaN},
      {"unknown orientation mode", p2, 2, 0.5}, {"pose of seven values", {0, 1, 0, 0, 0, 0, 0}, 0, 0.5},
      {"collinear", {0, 0, 0, 0, 0, 0}, 1, 0.5},
  };
  for (const Case& c : cases) {
    Poses arc{{4.0}};
    EXPECT_FALSE(calculateArcPoint(p1, c.b, p3, c.mode, c.percent, arc)) << c.what;
    EXPECT_EQ(arc, Poses{{4.0}}) << c.what;
  }
}

}  // namespace
}  // namespace telm::robot_math
