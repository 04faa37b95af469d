/*
 * Tests LinearOscillation, which weaves along a straight seam in a welding plane whose x runs
 * along the seam and whose z follows the tool. Sawtooth and crescent paths are checked point by
 * point on a 100 mm seam with the tool pointing down. Speed over frequency sets the period; speed
 * 10 at frequency 1 gives 10 mm. Points sit at half the amplitude on either side. The weaving
 * calls take begin, end, tilt, speed, frequency, dwell, amplitude and direction. Further tests
 * cover refusals, back-off along the line, evenly spaced points and the matrix and pose helpers.
 */
#include "swing/linearoscillation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "rollback/weld_path_geometry.h"

using namespace weldpath;
using Pose = LinearOscillation::Pose;

namespace {

constexpr double kTol = 1e-6;  // the welding plane carries single-precision angles

// 100 mm along base X from the origin, tool pointing straight down.
const Pose kBegin{0, 0, 0, M_PI, 0, 0};
// Same orientation as the begin pose, so orientations along the seam stay constant and only
// positions differ.
const Pose kEnd{0.1, 0, 0, M_PI, 0, 0};

// Millimetres along the seam (base x) and across it (base y).
struct Expected {
    double along_mm;
    double y_mm;
};

// The path must be exactly the begin pose, the listed interior points (compared in metres) and the
// end pose.
void expectPathPositions(const std::vector<Pose>& path, const std::vector<Expected>& interior) {
    ASSERT_EQ(path.size(), interior.size() + 2);
    EXPECT_EQ(path.front(), kBegin);
    EXPECT_EQ(path.back(), kEnd);
    for (std::size_t j = 0; j < interior.size(); ++j) {
        const Pose& p = path[j + 1];
        ASSERT_EQ(p.size(), 6u);
        EXPECT_NEAR(p[0], interior[j].along_mm / 1000, kTol) << "point " << j + 1;
        EXPECT_NEAR(p[1], interior[j].y_mm / 1000, kTol) << "point " << j + 1;
        EXPECT_NEAR(p[2], 0.0, kTol) << "point " << j + 1;
    }
}

// The cross product's length is |ab| times the distance, so dividing its square by |ab| squared
// gives the squared distance.
double distanceToLine(const Pose& p, const Pose& a, const Pose& b) {
    const Point ab = positionOf(b) - positionOf(a);
    const Point ap = positionOf(p) - positionOf(a);
    const Point c = crossProduct(ab, ap);
    return std::sqrt(dotProduct(c, c) / dotProduct(ab, ab));
}

}  // namespace

// For a tool pointing down, z is base -Z and x is base +X, so y = z cross x is base -Y. A tilt of
// 0.5 turns y to (0, -cos 0.5, -sin 0.5). Equal ends, or a tool axis along the seam, leave no
// plane and give NaN values.
TEST(LinearOscillation, WeldingPlaneAcrossAxisIsPerpendicularToToolAndSeam) {
    const LinearOscillation lo;
    const Pose plane = lo.getWeldingPlane(kBegin, kEnd, 0.0);
    const auto m = lo.poseToMatrix(plane);
    EXPECT_NEAR(m[0][0], 1, kTol);   // x along the seam
    EXPECT_NEAR(m[1][1], -1, kTol);  // y is base -Y for a tool pointing down
    EXPECT_NEAR(m[2][2], -1, kTol);  // z follows the tool axis
    // A positive tilt turns the across axis towards the tool axis.
    const auto tilted = lo.poseToMatrix(lo.getWeldingPlane(kBegin, kEnd, 0.5));
    EXPECT_NEAR(tilted[1][1], -std::cos(0.5), kTol);
    EXPECT_NEAR(tilted[2][1], -std::sin(0.5), kTol);
    EXPECT_TRUE(lo.isNanVector(lo.getWeldingPlane(kBegin, kBegin, 0.0)));
    // Tool axis along the seam.
    EXPECT_TRUE(lo.isNanVector(lo.getWeldingPlane({0, 0, 0, 0, 0, 0}, {0, 0, 0.1, 0, 0, 0}, 0.0)));
}

// Ten 10 mm periods; points lie at odd multiples of 2.5 mm. Point 1 is at 2.5 on -2 and point 2 at
// 7.5 on +2, 22 points in all, with 2 being half the 4 mm amplitude.
TEST(LinearOscillation, SawtoothWithoutDwellIsAZigzagAtOddQuarterSteps) {
    const auto [ok, path] = LinearOscillation().obtainSawtoothOscillationWaypoints(kBegin, kEnd, 0, 10, 1, 0, 4, 1);
    ASSERT_TRUE(ok);
    std::vector<Expected> interior;
    for (int j = 1; j <= 22; ++j) interior.push_back({(2 * j - 1) * 2.5, j % 2 ? -2.0 : 2.0});
    expectPathPositions(path, interior);
}

TEST(LinearOscillation, SawtoothWithDwellHoldsAtEachEdge) {
    const auto [ok, path] = LinearOscillation().obtainSawtoothOscillationWaypoints(kBegin, kEnd, 0, 10, 1, 2, 4, 1);
    ASSERT_TRUE(ok);
    std::vector<Expected> interior;
    for (int k = 0; k <= 10; ++k) {
        interior.push_back({10.0 * k + 1.5, -2});
        interior.push_back({10.0 * k + 3.5, -2});
        interior.push_back({10.0 * k + 6.5, 2});
        if (k < 10) interior.push_back({10.0 * k + 8.5, 2});
    }
    expectPathPositions(path, interior);
}

// A 6 mm seam, shorter than a period, still gets one period of points. Direction 0 swaps the
// sides, and any other value acts as 1. A 6 mm dwell in a 10 mm period reaches past half a period,
// so each crossing keeps the same x.
TEST(LinearOscillation, SawtoothEdgeCases) {
    const LinearOscillation lo;
    const Pose short_end{0.006, 0, 0, M_PI, 0, 0};
    struct Case {
        const char* what;
        Pose end;
        double hold;
        int direction;
        std::vector<double> along_mm, y_mm;
    };
    const Case cases[] = {
        {"shorter than a period, dwell", short_end, 2, 1, {1.5, 3.5, 6.5}, {-2, -2, 2}},
        {"shorter than a period, no dwell", short_end, 0, 1, {2.5, 7.5}, {-2, 2}},
        {"direction 0 mirrors", short_end, 0, 0, {2.5, 7.5}, {2, -2}},
        {"any other direction is 1", short_end, 0, 7, {2.5, 7.5}, {-2, 2}},
        // Dwell of 6 mm in a 10 mm period: crossings go straight across.
        {"dwell longer than half a period", {0.013, 0, 0, M_PI, 0, 0}, 6, 1, {0, 6, 6, 12, 12, 18, 18}, {-2, -2, 2, 2, -2, -2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [ok, path] = lo.obtainSawtoothOscillationWaypoints(kBegin, c.end, 0, 10, 1, c.hold, 4, c.direction);
        ASSERT_TRUE(ok);
        ASSERT_EQ(path.size(), c.along_mm.size() + 2);
        for (std::size_t j = 0; j < c.along_mm.size(); ++j) {
            EXPECT_NEAR(path[j + 1][0], c.along_mm[j] / 1000, kTol) << j;
            EXPECT_NEAR(path[j + 1][1], c.y_mm[j] / 1000, kTol) << j;
        }
    }
}

// Four swings. The point at (2i - 1) * 10 mm lies on alternating sides at 2 mm. The next one, at
// 2i * 10 mm, is pushed 7.2 / sqrt 26 mm along x and five times that across, about 7.06 mm from
// the seam.
TEST(LinearOscillation, CrescentSwingsAroundEveryOtherStep) {
    const auto [ok, path] = LinearOscillation().obtainSwingWaypointCrescentMoon(kBegin, kEnd, 0, 12, 1, 99, 4, 1);
    ASSERT_TRUE(ok);
    ASSERT_EQ(path.size(), 10u);
    EXPECT_EQ(path.front(), kBegin);
    EXPECT_EQ(path.back(), kEnd);
    // Middle point: depth 7.2 mm from the chord midpoint along the bisector of slope 5.
    const double past = 7.2 / std::sqrt(26.0);
    for (int i = 1; i <= 4; ++i) {
        const double side = (i % 2) ? -1.0 : 1.0;
        const Pose& p1 = path[2 * i - 1];
        const Pose& p2 = path[2 * i];
        EXPECT_NEAR(p1[0], (2 * i - 1) * 0.01, kTol) << i;
        EXPECT_NEAR(p1[1], side * 0.002, kTol) << i;
        EXPECT_NEAR(p2[0], 2 * i * 0.01 + past / 1000, kTol) << i;
        EXPECT_NEAR(p2[1], side * 5 * past / 1000, kTol) << i;
        EXPECT_NEAR(std::fabs(p2[1]), 0.00706, 1e-5);
    }
}

// Seams of 5, 20 and 39 mm get no swing, only begin and end.
TEST(LinearOscillation, CrescentOnShortSeamsHasOnlyTheEnds) {
    const LinearOscillation lo;
    for (double length : {0.005, 0.02, 0.039}) {
        const auto [ok, path] = lo.obtainSwingWaypointCrescentMoon(kBegin, {length, 0, 0, M_PI, 0, 0}, 0, 12, 1, 0, 4, 1);
        ASSERT_TRUE(ok) << length;
        EXPECT_EQ(path.size(), 2u) << length;
    }
}

TEST(LinearOscillation, WeavePointsLieAtTheAmplitudeWithInterpolatedOrientation) {
    // A seam slanting through space with a tool that is neither vertical nor
    // square to it, and a tilted weave.
    const Pose begin{0.4, -0.1, 0.3, 2.9, 0.3, 0.7};
    const Pose end{0.55, 0.05, 0.22, 2.6, 0.1, 1.1};
    const LinearOscillation lo;
    // Tilt 0.3, speed 8, frequency 2, dwell 1, amplitude 6: every interior point must still be 3
    // mm from the seam line.
    const auto [ok, path] = lo.obtainSawtoothOscillationWaypoints(begin, end, 0.3, 8, 2, 1, 6, 1);
    ASSERT_TRUE(ok);
    const std::size_t total = path.size() - 2;
    ASSERT_GT(total, 20u);
    for (std::size_t j = 1; j + 1 < path.size(); ++j)
        EXPECT_NEAR(distanceToLine(path[j], begin, end), 0.003, kTol) << j;

    // Orientation of the first weave point comes from fraction 1 / (4n + 4).
    const int n = lo.getNumberOfPeriods(begin, end, 8.0 / 2 / 1000);
    const Pose expected = interpolatePose(begin, end, 1.0 / (4 * n + 4));
    for (int k = 3; k < 6; ++k) EXPECT_NEAR(path[1][k], expected[k], 1e-12);

    const auto [crescent_ok, crescent] = lo.obtainSwingWaypointCrescentMoon(begin, end, 0.3, 8, 2, 0, 6, 1);
    ASSERT_TRUE(crescent_ok);
    ASSERT_GT(crescent.size(), 10u);
    // Only the swing ends, at odd indices, are held to half the amplitude; the middles are pushed
    // beyond it.
    for (std::size_t j = 1; j + 1 < crescent.size(); j += 2)
        EXPECT_NEAR(distanceToLine(crescent[j], begin, end), 0.003, kTol) << j;
}

// Each input either fails with an empty path or succeeds, as its two flags say. The crescent
// accepts a negative dwell and the sawtooth accepts a zero amplitude, while the other call refuses
// each. Speed 1e-6 over 100 m asks for more periods than a path can hold.
TEST(LinearOscillation, RefusesInputsThatGiveNoUsablePeriod) {
    const LinearOscillation lo;
    struct Case {
        const char* what;
        Pose end;
        double speed, frequency, hold, amplitude;
        bool sawtooth_ok, crescent_ok;
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {"zero speed", kEnd, 0, 1, 0, 4, false, false},
        {"negative speed", kEnd, -10, 1, 0, 4, false, false},
        {"zero frequency", kEnd, 10, 0, 0, 4, false, false},
        {"negative frequency", kEnd, 10, -1, 0, 4, false, false},
        {"frequency not a number", kEnd, 10, nan, 0, 4, false, false},
        {"negative dwell", kEnd, 10, 1, -1, 4, false, true},
        {"negative amplitude", kEnd, 10, 1, 0, -4, false, false},
        {"zero amplitude", kEnd, 10, 1, 0, 0, true, false},
        {"more periods than a path can hold", {100, 0, 0, M_PI, 0, 0}, 1e-6, 10, 0, 4, false, false},
        {"same start and end", kBegin, 10, 1, 0, 4, false, false},
        {"five-value end pose", {0.1, 0, 0, M_PI, 0}, 10, 1, 0, 4, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto saw = lo.obtainSawtoothOscillationWaypoints(kBegin, c.end, 0, c.speed, c.frequency, c.hold, c.amplitude, 1);
        EXPECT_EQ(saw.first, c.sawtooth_ok);
        if (!saw.first) {
            EXPECT_TRUE(saw.second.empty());
        }
        const auto moon = lo.obtainSwingWaypointCrescentMoon(kBegin, c.end, 0, c.speed, c.frequency, c.hold, c.amplitude, 1);
        EXPECT_EQ(moon.first, c.crescent_ok);
        if (!moon.first) {
            EXPECT_TRUE(moon.second.empty());
        }
    }
}

TEST(LinearOscillation, LineBackOffPoint) {
    const LinearOscillation lo;
    const Pose start{0, 0, 0, 3.0, 0.1, 0.2};
    const Pose end{1, 0, 0, 2.0, 0.0, 0.5};
    struct Case {
        const char* what;
        Pose current, end;
        double fallback;
        Pose expected;
    };
    const Case cases[] = {
        {"on the seam", {0.2, 0, 0, 0, 0, 0}, end, 0.05, {0.15, 0, 0, 3.0, 0.1, 0.2}},
        {"off the seam", {0.2, 0.3, -0.1, 0, 0, 0}, end, 0.05, {0.15, 0, 0, 3.0, 0.1, 0.2}},
        {"never before the start", {0.2, 0, 0, 0, 0, 0}, end, 0.3, start},
        {"foot behind the start", {-0.2, 0, 0, 0, 0, 0}, end, 0.05, {-0.15, 0, 0, 3.0, 0.1, 0.2}},
        {"zero-length seam", {0.2, 0, 0, 0, 0, 0}, {0, 0, 0, 1, 1, 1}, 0.05, start},
        {"foot on the start, nothing to back off", {0, 0.4, 0, 0, 0, 0}, end, 0.0, start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [ok, pose] = lo.getLineRollbackPoint(c.current, start, c.end, c.fallback);
        EXPECT_TRUE(ok);
        ASSERT_EQ(pose.size(), 6u);
        for (int k = 0; k < 6; ++k) EXPECT_NEAR(pose[k], c.expected[k], 1e-12) << k;
    }
}

TEST(LinearOscillation, EvenlySpacedPointsLeaveOutBothEnds) {
    const LinearOscillation lo;
    const Pose begin{0, 0, 0, M_PI, 0, 0.4};
    const Pose end{0, 1, 0, M_PI, 0.2, 0.4};
    struct Case {
        double spacing;
        bool ok;
        std::vector<double> at;
    };
    const Case cases[] = {
        {0.3, true, {0.3, 0.6}}, {0.25, true, {0.25, 0.5, 0.75}}, {0.6, true, {}},
        {0.0, false, {}}, {-0.3, false, {}}, {1e-9, false, {}},
    };
    for (const Case& c : cases) {
        const auto [ok, points] = lo.getLinearIntermittentWeldingPoint(begin, end, c.spacing);
        EXPECT_EQ(ok, c.ok) << c.spacing;
        ASSERT_EQ(points.size(), c.at.size()) << c.spacing;
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i][0], 0, kTol);
            EXPECT_NEAR(points[i][1], c.at[i], kTol);
            EXPECT_EQ(std::vector<double>(points[i].begin() + 3, points[i].end()),
                      std::vector<double>(begin.begin() + 3, begin.end()));
        }
    }
    EXPECT_FALSE(lo.getLinearIntermittentWeldingPoint(begin, begin, 0.1).first);
}

TEST(LinearOscillation, BuildingBlocks) {
    const LinearOscillation lo;
    // Pitch +-90 deg: r00 = r10 = 0, so the yaw is taken as 0.
    const Pose gimbal = lo.matrixToPose({{0, 0, 1, 0.1}, {0, 1, 0, 0.2}, {-1, 0, 0, 0.3}, {0, 0, 0, 1}});
    ASSERT_EQ(gimbal.size(), 6u);
    EXPECT_DOUBLE_EQ(gimbal[5], 0.0);
    EXPECT_NEAR(gimbal[4], M_PI / 2, 1e-6);
    EXPECT_DOUBLE_EQ(gimbal[2], 0.3);
    // Angles go through single-precision degrees.
    const Pose back = lo.matrixToPose(lo.poseToMatrix({0, 0, 0, 0.1, 0.2, 0.3}));
    EXPECT_NEAR(back[3], 0.1, 1e-7);
    EXPECT_DOUBLE_EQ(back[3], static_cast<float>(0.1 * 180 / M_PI) / 180.0 * 3.141592653589793);

    // Both calls return six zeros rather than a product, while vectorToArray throws on five
    // values.
    EXPECT_EQ(lo.materixMultiply({1, 2, 3}, {1, 2, 3, 4, 5, 6, 7, 8, 9}), std::vector<double>(6, 0.0));
    EXPECT_EQ(lo.materixMultiply({1, 2, 3, 4}, {1, 2, 3, 4}), std::vector<double>(6, 0.0));
    EXPECT_THROW(lo.vectorToArray({1, 2, 3, 4, 5}), std::invalid_argument);
    // Only NaN is flagged; infinity passes.
    EXPECT_TRUE(lo.isNanVector({0, std::nan(""), 0}));
    EXPECT_FALSE(lo.isNanVector({0, INFINITY, 0}));

    const Pose a{0, 0, 0, 0, 0, 0};
    // The whole count: 1 m over 0.3 is 3, a zero period gives 0, and a tiny period is held at
    // INT_MAX.
    EXPECT_EQ(lo.getNumberOfPeriods(a, {1, 0, 0, 0, 0, 0}, 0.3), 3);
    EXPECT_EQ(lo.getNumberOfPeriods(a, {1, 0, 0, 0, 0, 0}, 0.0), 0);
    EXPECT_EQ(lo.getNumberOfPeriods(a, {1, 0, 0, 0, 0, 0}, 1e-30), INT_MAX);

    Pose target{1, 2, 3, 4, 5, 6};
    // A five-value source pose leaves the target unchanged.
    lo.modifyPosture({0, 0, 0, 7, 8}, target);
    EXPECT_EQ(target, (Pose{1, 2, 3, 4, 5, 6}));
    // Sets the target's orientation to the interpolation at 0.25 between the two poses and keeps
    // its position.
    lo.attitudeAssignment({0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1}, target, 0.25);
    EXPECT_NEAR(target[5], 0.25, 1e-12);
    EXPECT_EQ(target[0], 1);
}

TEST(LinearOscillation, ComposedPoseMapsPlaneOffsets) {
    const LinearOscillation lo;
    // A frame at (1, 2, 3) turned 90 deg about z: its x axis is base y.
    const auto pose = lo.poseTrans2({0.5, 0, 0, 0, 0, 0}, {1, 2, 3, 0, 0, M_PI / 2});
    EXPECT_NEAR(pose[0], 1, 1e-12);
    EXPECT_NEAR(pose[1], 2.5, 1e-12);
    EXPECT_NEAR(pose[2], 3, 1e-12);
    EXPECT_NEAR(pose[5], M_PI / 2, 1e-12);
}
