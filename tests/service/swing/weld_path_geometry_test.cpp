/*
 * Tests the weldpath geometry helpers: vector normalisation with optional rounding, the angle at a
 * centre, the circle through three points, the arc frame matrix and sampling along it, small
 * matrix algebra, pose interpolation, and roll-pitch-yaw conversion. Most cases pin edge
 * behaviour: zero vectors, cosines rounded past -1, collinear points, ragged matrices,
 * interpolation fractions outside [0, 1] and gimbal lock. Points are compared one axis at a time
 * through expectNear with a given tolerance.
 */
#include "rollback/weld_path_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "rollback/pose_rotation.h"

using namespace weldpath;

namespace {

void expectNear(const Point& actual, const Point& expected, double tol = 1e-12) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

}  // namespace

TEST(WeldPathGeometry, NormalizeKeepsZeroVectorAndRoundsOnRequest) {
    // A zero vector comes back as zero instead of being divided by its length.
    expectNear(normalize({0, 0, 0}, false), {0, 0, 0});
    expectNear(normalize({3, 0, 4}, false), {0.6, 0, 0.8});
    // 0.6 -> 1, 0.8 -> 1; halves go away from zero.
    expectNear(normalize({3, 0, 4}, true), {1, 0, 1});
    const double h = std::sqrt(0.5);
    // Both components are about 0.707, so each rounds away from zero, keeping its sign, to -1 and
    // 1.
    expectNear(normalize({-h, h, 0}, true), {-1, 1, 0});
    expectNear(normalize({-1, 0, 0}, true), {-1, 0, 0});
}

TEST(WeldPathGeometry, AngleAtCentreIsNeverNanForOppositeRadii) {
    // Opposite radii of assorted lengths: rounding can push the cosine just past
    // -1, which must still read as a straight angle.
    const Point centre{0.31, -0.27, 0.93};
    const Point directions[] = {{0.1, 0.2, 0.3}, {1e-3, 7e-4, -3e-3}, {0.7, -0.11, 0.013}, {3, 5, 7}};
    for (const Point& v : directions) {
        for (double k : {0.3, 1.0, 2.7, 13.0}) {
            // The result is the angle at the third point between the rays to the first two. The
            // second point is scaled by k so that the two radii differ in length.
            const double a = calculateAngleRadians(centre + v, centre - v * k, centre);
            EXPECT_NEAR(a, M_PI, 1e-7) << v.x << " " << k;
            const double same = calculateAngleRadians(centre + v, centre + v * k, centre);
            EXPECT_NEAR(same, 0.0, 1e-7) << v.x << " " << k;
        }
    }
    EXPECT_NEAR(calculateAngleRadians({1, 0, 0}, {0, 2, 0}, {0, 0, 0}), M_PI / 2, 1e-15);
    // A radius of zero length has no direction, and the angle is NaN rather than the clamped value
    // of the opposite-radii case.
    EXPECT_TRUE(std::isnan(calculateAngleRadians({0, 0, 0}, {0, 2, 0}, {0, 0, 0})));
}

TEST(WeldPathGeometry, CircleThroughThreePoints) {
    const Point c{0.2, -0.1, 0.5};
    const double r = 0.3;
    // A circle tilted out of every base plane.
    const Point u = normalize({1, 1, 0}, false);
    // v is the normalised cross product with u, so u and v form an orthonormal pair spanning the
    // circle's tilted plane.
    const Point v = normalize(crossProduct({0.2, -0.3, 1}, u), false);
    auto on = [&](double t) { return c + u * (r * std::cos(t)) + v * (r * std::sin(t)); };
    const Circle circle = circleCenter(on(0.1), on(1.3), on(2.9));
    expectNear(circle.center, c, 1e-12);
    EXPECT_NEAR(circle.radius, r, 1e-12);

    const Circle collinear = circleCenter({0, 0, 0}, {1, 0, 0}, {2, 0, 0});
    // For collinear points the test only requires that the centre or the radius is not finite.
    EXPECT_FALSE(isFinite(collinear.center) && std::isfinite(collinear.radius));
}

TEST(WeldPathGeometry, ArcFrameStartsAtFirstPointAndTurnsTowardsTheOthers) {
    const Point c{1, 2, 3};
    const double r = 0.5;
    // Clockwise seen from +z: the frame's z axis must point down.
    auto on = [&](double t) { return Point{c.x + r * std::cos(-t), c.y + r * std::sin(-t), c.z}; };
    const Point p1 = on(0.4), p2 = on(1.0), p3 = on(2.0);
    const Circle circle = circleCenter(p1, p2, p3);
    const Matrix T = transformationMatrix(p1, p2, p3, circle);
    ASSERT_EQ(T.size(), 4u);
    EXPECT_NEAR(T[2][2], -1.0, 1e-12);
    // Angles are measured from p1 along the arc, so p2 at t = 1.0 sits at 1.0 - 0.4 = 0.6, and p3
    // at 1.6.
    expectNear(pointOnArcFrame(T, r, 0.0), p1, 1e-12);
    expectNear(pointOnArcFrame(T, r, 0.6), p2, 1e-12);
    expectNear(pointOnArcFrame(T, r, 1.6), p3, 1e-12);
    // The last row is the homogeneous row of a rigid transform.
    EXPECT_EQ(T[3], (std::vector<double>{0, 0, 0, 1}));
}

TEST(WeldPathGeometry, MatrixProductAndTranspose) {
    const Matrix a{{1, 2, 3}, {4, 5, 6}};
    const Matrix b{{7, 8}, {9, 10}, {11, 12}};
    // Example: the top-left entry is 1*7 + 2*9 + 3*11 = 58.
    EXPECT_EQ(matrixMultiply(a, b), (Matrix{{58, 64}, {139, 154}}));
    EXPECT_EQ(transposeMatrix(a), (Matrix{{1, 4}, {2, 5}, {3, 6}}));
    // Mismatched, ragged or empty operands give an empty product instead of
    // reading past a row.
    EXPECT_TRUE(matrixMultiply(a, a).empty());
    EXPECT_TRUE(matrixMultiply(a, Matrix{{1, 2}, {3}, {4, 5}}).empty());
    EXPECT_TRUE(matrixMultiply({}, b).empty());
    EXPECT_TRUE(transposeMatrix({}).empty());
    EXPECT_TRUE(transposeMatrix({{1, 2}, {3}}).empty());
}

TEST(WeldPathGeometry, CircleSamplesStopBeforeTheLimitAndAtTheCount) {
    const Matrix identity{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    struct Case {
        double restart, back, limit;
        int num;
        std::vector<double> angles;
    };
    const Case cases[] = {
        {0.2, 0.4, 1.0, 2, {0.2, 0.4}},        // count reached first
        {0.2, 0.4, 0.35, 4, {0.2, 0.3}},       // limit reached first (strict)
        {0.5, 0.1, 0.5, 3, {}},                // start not below the limit
        {0.1, 0.4, 1.0, 0, {}},                // no points asked for
        {0.0, 1.0, 2.0, 1, {0.0}},
    };
    for (const Case& c : cases) {
        const auto points = calculateCircleVecPoints(2.0, c.restart, c.back, c.limit, c.num, identity);
        ASSERT_EQ(points.size(), c.angles.size()) << c.restart << " " << c.limit;
        for (std::size_t i = 0; i < points.size(); ++i)
            expectNear(points[i], {2 * std::cos(c.angles[i]), 2 * std::sin(c.angles[i]), 0}, 1e-12);
    }
}

TEST(WeldPathGeometry, InterpolatePoseEndsAndMiddle) {
    const Pose p1{0, 0, 0, 0, 0, 0};
    const Pose p2{1, 2, 3, 0, 0, 1};
    // Fractions outside [0, 1] are clamped to the end poses.
    EXPECT_EQ(interpolatePose(p1, p2, -0.5), p1);
    EXPECT_EQ(interpolatePose(p1, p2, 1.5), p2);
    const Pose mid = interpolatePose(p1, p2, 0.5);
    ASSERT_EQ(mid.size(), 6u);
    const Pose expected{0.5, 1, 1.5, 0, 0, 0.5};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(mid[i], expected[i], 1e-12) << i;
    // Both poses must have exactly six values; five or seven give an empty pose.
    EXPECT_TRUE(interpolatePose({0, 0, 0, 0, 0}, p2, 0.5).empty());
    EXPECT_TRUE(interpolatePose(p1, {1, 2, 3, 0, 0, 1, 7}, 0.5).empty());
}

TEST(WeldPathGeometry, InterpolatePoseTakesTheShorterRotation) {
    // Yaw 3.0 to yaw -3.0 is 0.28 rad the short way, through pi.
    const Pose mid = interpolatePose({0, 0, 0, 0, 0, 3.0}, {0, 0, 0, 0, 0, -3.0}, 0.5);
    ASSERT_EQ(mid.size(), 6u);
    EXPECT_NEAR(std::fabs(mid[5]), M_PI, 1e-9);
}

TEST(WeldPathGeometry, FromMatrixAtGimbalLockPutsEverythingIntoYaw) {
    struct Case {
        double roll, pitch, yaw, expected_yaw;
    };
    // At pitch +pi/2 roll is set to zero and yaw carries 0.2 - 0.3 = -0.1. At -pi/2 it carries 0.2
    // + 0.3 = 0.5.
    for (const Case& c : {Case{0.3, M_PI / 2, 0.2, -0.1}, Case{0.3, -M_PI / 2, 0.2, 0.5}}) {
        Eigen::Affine3d t = Eigen::Affine3d::Identity();
        t.linear() = rpyToQuaternion(c.roll, c.pitch, c.yaw).toRotationMatrix();
        t.translation() = Eigen::Vector3d(1, 2, 3);
        const Pose pose = from_matrix(t);
        ASSERT_EQ(pose.size(), 6u);
        EXPECT_DOUBLE_EQ(pose[0], 1);
        EXPECT_DOUBLE_EQ(pose[3], 0.0);
        EXPECT_NEAR(pose[4], c.pitch, 1e-6);
        EXPECT_NEAR(pose[5], c.expected_yaw, 1e-6);
    }
}

TEST(WeldPathGeometry, YawPositiveReadBackKeepsTheRotation) {
    // A yaw of -2.9 comes back as about 0.24 with roll and pitch changed, the
    // rotation itself unchanged.
    const Eigen::Matrix3d r = rpyToQuaternion(0.1, 0.2, -2.9).toRotationMatrix();
    const auto rpy = rotationToRpyYawPositive(r);
    EXPECT_NEAR(rpy[2], -2.9 + M_PI, 1e-12);
    const Eigen::Matrix3d back = rpyToQuaternion(rpy[0], rpy[1], rpy[2]).toRotationMatrix();
    EXPECT_TRUE(back.isApprox(r, 1e-12));
    const auto plain = rotationToRpy(r);
    EXPECT_NEAR(plain[0], 0.1, 1e-12);
    EXPECT_NEAR(plain[1], 0.2, 1e-12);
    EXPECT_NEAR(plain[2], -2.9, 1e-12);
}
