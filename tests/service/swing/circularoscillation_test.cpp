/*
 * Tests CircularOscillation's small geometry helpers, its yaw assignment by arc angle in
 * processPoints, and getArcRollbackPoint, which returns poses backed off along a taught arc from a
 * stop pose. Expected poses are built from HorizontalArc, so their positions and yaws follow
 * directly from arc angles.
 */
#include "swing/circularoscillation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "circular_test_support.h"

using namespace weldpath;
using testing_arc::HorizontalArc;

namespace {

constexpr double kDeg = M_PI / 180.0;

}  // namespace

// A zero vector normalises to a zero x rather than a non-finite one. The angle is counted
// counter-clockwise seen from +z over a full turn, so (1,0,0) to (0,-1,0) is 1.5 pi, not pi / 2.
// calculateX on a zero vector gives a non-finite result.
TEST(CircularOscillation, SmallGeometry) {
    const CircularOscillation co;
    const Point zero{0, 0, 0};
    const Point n = co.norm(zero);
    EXPECT_EQ(n.x, 0.0);
    EXPECT_EQ(co.norm({0, 3, 4}).z, 0.8);
    EXPECT_EQ(co.calculateNormalVector({1, 0, 0}, {0, 2, 0}, zero), (std::array<double, 3>{0, 0, 2}));
    // Counter-clockwise angle seen from +z; a zero z component gives the plain angle.
    EXPECT_NEAR(co.calculateAngleAndAdjust({1, 0, 0}, {0, 1, 0}, zero, {1, 0, 0}, {0, 1, 0}), M_PI / 2, 1e-15);
    EXPECT_NEAR(co.calculateAngleAndAdjust({1, 0, 0}, {0, -1, 0}, zero, {1, 0, 0}, {0, -1, 0}), 1.5 * M_PI, 1e-15);
    EXPECT_NEAR(co.calculateAngleAndAdjust({1, 0, 0}, {0, 0, 1}, zero, {1, 0, 0}, {0, 0, 1}), M_PI / 2, 1e-15);
    EXPECT_DOUBLE_EQ(co.degToRad(180), 3.141592653589793);
    EXPECT_NEAR(co.calculateX(0.002, 45, {0, 0, 4}), 0.0005, 1e-15);
    EXPECT_FALSE(std::isfinite(co.calculateX(0.002, 45, {0, 0, 0})));
}

// Each point gets the yaw fraction of its arc angle over the total passed in, e.g. 0.5 / (1.5 pi).
// A point at -0.5 counts as 2 pi - 0.5, past the total, and takes the end yaw.
TEST(CircularOscillation, ProcessPointsOrientsByArcAngle) {
    const CircularOscillation co;
    const HorizontalArc arc;
    const Pose start = arc.pose(0, 0.0), end = arc.pose(M_PI, 1.0);
    const Point p1 = arc.at(0);
    const auto poses = co.processPoints({arc.at(0.5), arc.at(-0.5)}, p1, arc.center, p1 - arc.center, M_PI / 2 * 3,
                                        start, end);
    ASSERT_EQ(poses.size(), 2u);
    EXPECT_NEAR(poses[0][5], 0.5 / (1.5 * M_PI), 1e-9);
    EXPECT_NEAR(poses[1][5], 1.0, 1e-9);  // the reflex side: beyond the end, clamped to it
    EXPECT_DOUBLE_EQ(poses[0][0], arc.at(0.5).x);

    testing::internal::CaptureStdout();
    // A three-value start pose prints the error line and yields one empty pose per point.
    const auto failed = co.processPoints({arc.at(0.5)}, p1, arc.center, p1 - arc.center, 1.0, {0, 0, 0}, end);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Interpolation posture error\n");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_TRUE(failed[0].empty());
    EXPECT_TRUE(co.processPoints({}, p1, arc.center, p1, 1.0, start, end).empty());
}

// Poses carry a yaw of degrees / 100, so the end at 90 has yaw 0.9 and 20 degrees expects 20 / 90
// * 0.9 = 0.2. Ten degrees on radius 0.5 is about 0.0873 of arc. With two points, a stop at 30
// gives 20 and 25: the back-off point and halfway on to the stop. A stop off the plane or off the
// circle gives the same result as the stop at 30, and a back-off longer than the arc so far starts
// at 0.
TEST(CircularOscillation, ArcBackOffPoints) {
    const CircularOscillation co;
    HorizontalArc arc;
    arc.r = 0.5;
    // The taught yaw is the arc angle in degrees / 100; the via pose's
    // orientation must not matter.
    auto at = [&](double deg) { return arc.pose(deg * kDeg, deg / 100); };
    const Pose middle = arc.pose(45 * kDeg, 2.5);
    const double ten_degrees = arc.r * 10 * kDeg;
    struct Case {
        const char* what;
        Pose stop, middle;
        double back;
        int num;
        bool ok;
        std::vector<double> expected_deg;
    };
    Pose off_plane = at(30);
    off_plane[2] += 0.04;
    const Case cases[] = {
        {"before the via point", at(30), middle, ten_degrees, 2, true, {20, 25}},
        {"past the via point", at(60), middle, ten_degrees, 2, true, {50, 55}},
        {"longer than the arc so far", at(30), middle, 1.0, 2, true, {0, 15}},
        {"off the arc plane", off_plane, middle, ten_degrees, 2, true, {20, 25}},
        {"off the circle in the plane", {arc.center.x + 0.2 * std::cos(0.4 + 30 * kDeg), arc.center.y + 0.2 * std::sin(0.4 + 30 * kDeg), arc.center.z, 0, 0, 0}, middle, ten_degrees, 2, true, {20, 25}},
        {"on the circle before the start", at(-30), middle, ten_degrees, 2, true, {20, 25}},
        {"no back-off: middle of the rest", at(30), middle, 0.0, 2, true, {60}},
        {"at the end, no back-off", at(90), middle, 0.0, 2, true, {}},
        {"negative back-off", at(30), middle, -ten_degrees, 2, true, {}},
        {"no points asked for", at(30), middle, ten_degrees, 0, true, {}},
        {"via opposite the start", at(90), {arc.at(M_PI).x, arc.at(M_PI).y, arc.center.z, 0, 0, 0}, ten_degrees, 2, true, {80, 85}},
        {"count beyond any path", at(30), middle, ten_degrees, 2000000000, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With the via point opposite the start the arc runs on to 270 degrees.
        const Pose end = c.middle == middle ? at(90) : at(270);
        const double whole = c.middle == middle ? 90 : 270;
        const auto [ok, poses] = co.getArcRollbackPoint(at(0), c.stop, c.middle, end, c.back, c.num);
        EXPECT_EQ(ok, c.ok);
        ASSERT_EQ(poses.size(), c.expected_deg.size());
        for (std::size_t i = 0; i < poses.size(); ++i) {
            const Pose expected = arc.pose(c.expected_deg[i] * kDeg, c.expected_deg[i] / whole * end[5]);
            for (int k = 0; k < 6; ++k) EXPECT_NEAR(poses[i][k], expected[k], 1e-9) << i << " " << k;
        }
    }
}

// Collinear poses span no circle, and a two-value via is not a pose; both fail with no points.
TEST(CircularOscillation, ArcBackOffOnADegenerateArcFails) {
    const CircularOscillation co;
    const Pose a{0, 0, 0, 0, 0, 0}, b{1, 0, 0, 0, 0, 0}, c{2, 0, 0, 0, 0, 0};
    EXPECT_EQ(co.getArcRollbackPoint(a, b, b, c, 0.1, 2), CircularOscillation::PathResult(false, {}));
    EXPECT_EQ(co.getArcRollbackPoint(a, b, {1, 1}, c, 0.1, 2), CircularOscillation::PathResult(false, {}));
}
