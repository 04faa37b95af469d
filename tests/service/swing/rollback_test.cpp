/*
 * Tests the rollback class. It takes a stop pose followed by two line poses or three arc poses and
 * returns poses that back off a given distance from the stop towards the start. On a line, the
 * position comes from the seam and the orientation comes from an injected PoseInterpolator, called
 * with the start, the end and a fraction. On an arc, the orientation is interpolated between the
 * taught poses. Malformed requests, a missing or failing interpolator, and degenerate arcs all
 * give Result(false, {}).
 */
#include "rollback/rollback.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace weldpath;

namespace {

constexpr double kDeg = M_PI / 180.0;

// Records what the back-off asks of the controller and answers with a fixed
// orientation.
struct FakeController {
    // The fields hold the call count and the last arguments, so a test can check what the back-off
    // asked for.
    int calls = 0;
    Pose p1, p2;
    double alpha = 0.0;
    // The position 9, 9, 9 differs from every seam point, so a test can see that only the
    // orientation of the answer is used.
    Pose answer{9, 9, 9, 0.1, 0.2, 0.3};

    // The lambda captures this, so the FakeController must outlive every rollback built from it;
    // each test keeps both in the same scope.
    rollback::PoseInterpolator interpolator() {
        return [this](const Pose& a, const Pose& b, double t) {
            ++calls;
            p1 = a;
            p2 = b;
            alpha = t;
            return answer;
        };
    }
};

void expectPose(const Pose& actual, const Pose& expected, double tol = 1e-12) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], tol) << "value " << i;
}

// Quarter arc of radius 0.5 about (0.1, 0.2, 0.3) in a horizontal plane, from
// 0 deg through 45 deg to 90 deg. The taught yaw is the arc angle in degrees
// / 100, so an interpolated yaw tells where on the arc a point was oriented.
struct QuarterArc {
    static constexpr double r = 0.5;
    Pose at(double deg, double z_offset = 0.0) const {
        // The yaw is deg / 100, so a pose that equals at(d) shows both the position and the
        // orientation of angle d.
        return {0.1 + r * std::cos(deg * kDeg), 0.2 + r * std::sin(deg * kDeg), 0.3 + z_offset, 0, 0, deg / 100};
    }
    std::vector<Pose> request(double stop_deg, double z_offset = 0.0) const {
        // The stop pose comes first, then the start, via and end poses of the arc.
        return {at(stop_deg, z_offset), at(0), at(45), at(90)};
    }
};

}  // namespace

TEST(RollbackLine, BacksOffAlongTheSeamWithTheControllerOrientation) {
    struct Case {
        const char* what;
        Pose stop;
        double back;
        double expected_x;
        double expected_alpha;
    };
    // Segment from the origin to 0.5 m along x.
    const Case cases[] = {
        {"stop on the seam", {0.1, 0, 0, 1, 1, 1}, 0.03, 0.07, 0.14},
        {"stop off the seam uses its foot", {0.1, 0.05, -0.02, 1, 1, 1}, 0.03, 0.07, 0.14},
        {"foot behind the start", {-0.2, 0, 0, 1, 1, 1}, 0.05, -0.15, -0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeController controller;
        rollback back_off(controller.interpolator());
        const Pose start{0, 0, 0, 3.0, 0.0, 0.5};
        const Pose end{0.5, 0, 0, 3.0, 0.0, 0.7};
        const auto [ok, poses] = back_off.getRollbackPoints({c.stop, start, end}, c.back, 1);
        ASSERT_TRUE(ok);
        ASSERT_EQ(poses.size(), 1u);
        // The position is the seam point, and the orientation is the controller's 0.1, 0.2, 0.3.
        expectPose(poses[0], {c.expected_x, 0, 0, 0.1, 0.2, 0.3});
        EXPECT_EQ(controller.calls, 1);
        EXPECT_EQ(controller.p1, start);
        EXPECT_EQ(controller.p2, end);
        EXPECT_NEAR(controller.alpha, c.expected_alpha, 1e-12);
    }
}

TEST(RollbackLine, GivesTheWholeStartPoseWhenTheBackOffReachesTheStart) {
    const Pose start{0.1, 0.2, 0.3, 3.0, 0.1, 0.5};
    const Pose end{1.1, 0.2, 0.3, 3.0, 0.1, 0.7};
    struct Case {
        const char* what;
        Pose stop, end;
        double back;
    };
    const Case cases[] = {
        {"back-off equal to the distance", {0.2, 0.2, 0.3, 0, 0, 0}, end, 0.1},
        {"back-off beyond the start", {0.2, 0.2, 0.3, 0, 0, 0}, end, 0.25},
        {"zero-length segment", {0.5, 0.5, 0.5, 0, 0, 0}, {0.1, 0.2, 0.3, 0, 0, 1}, 0.01},
        {"foot on the start, no back-off", {0.1, 0.9, 0.3, 0, 0, 0}, end, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeController controller;
        const auto [ok, poses] = rollback(controller.interpolator()).getRollbackPoints({c.stop, start, c.end}, c.back, 1);
        ASSERT_TRUE(ok);
        ASSERT_EQ(poses.size(), 1u);
        EXPECT_EQ(poses[0], start);
        EXPECT_EQ(controller.calls, 0);
    }
}

TEST(RollbackLine, FailsWhenTheControllerCannotOrientThePoint) {
    const std::vector<Pose> request{{0.2, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}};
    // The three failures are a default rollback with no interpolator, an interpolator that throws
    // (the exception is turned into a failure), and an answer with only three values.
    EXPECT_EQ(rollback().getRollbackPoints(request, 0.05, 1), rollback::Result(false, {}));
    auto throwing = [](const Pose&, const Pose&, double) -> Pose { throw std::runtime_error("link down"); };
    EXPECT_EQ(rollback(throwing).getRollbackPoints(request, 0.05, 1), rollback::Result(false, {}));
    auto short_answer = [](const Pose&, const Pose&, double) { return Pose{1, 2, 3}; };
    EXPECT_EQ(rollback(short_answer).getRollbackPoints(request, 0.05, 1), rollback::Result(false, {}));
}

TEST(Rollback, RefusesInvalidRequests) {
    const Pose p{0, 0, 0, 0, 0, 0};
    const Pose q{1, 0, 0, 0, 0, 0};
    struct Case {
        const char* what;
        std::vector<Pose> points;
        double back;
        int num;
    };
    // A count of 2000000000 is refused as well as zero and negative counts. Only three or four
    // poses are accepted, each of equal length and with at least three values. Lines also need
    // orientation, so three-value poses fail there.
    const Case cases[] = {
        {"negative distance", {p, p, q}, -0.001, 1},
        {"distance not a number", {p, p, q}, std::nan(""), 1},
        {"no poses wanted", {p, p, q}, 0.01, 0},
        {"negative count", {p, p, q, q}, 0.01, -2},
        {"count beyond any path", {p, p, q, q}, 0.01, 2000000000},
        {"no poses", {}, 0.01, 1},
        {"two poses", {p, q}, 0.01, 1},
        {"five poses", {p, p, q, q, q}, 0.01, 1},
        {"an empty pose", {p, {}, q}, 0.01, 1},
        {"lengths differ", {p, p, {1, 0, 0, 0, 0}}, 0.01, 1},
        {"no position", {{0, 0}, {0, 0}, {1, 0}}, 0.01, 1},
        {"line of three-value poses", {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}, 0.01, 1},
    };
    FakeController controller;
    for (const Case& c : cases) {
        EXPECT_EQ(rollback(controller.interpolator()).getRollbackPoints(c.points, c.back, c.num),
                  rollback::Result(false, {}))
            << c.what;
    }
    // No refused request reaches the controller.
    EXPECT_EQ(controller.calls, 0);
}

TEST(RollbackArc, PointsBackAlongTheArcOrientedBetweenTheTaughtPoses) {
    const QuarterArc arc;
    struct Case {
        const char* what;
        double stop_deg;
        double back;
        int num;
        double z_offset;
        std::vector<double> expected_deg;
    };
    const double ten_degrees = QuarterArc::r * M_PI / 18;
    // The first point lies the back-off before the stop, and the rest step back / num towards the
    // stop. Example: stop 30, back 10 degrees, num 2 gives 20 and 25; num 3 from 60 gives 50,
    // 53.33 and 56.67. A back-off longer than the arc so far is cut at the start, so 30 degrees of
    // arc split in two gives 0 and 15.
    const Case cases[] = {
        {"stop before the via point", 30, ten_degrees, 2, 0.0, {20, 25}},
        {"stop past the via point", 60, ten_degrees, 2, 0.0, {50, 55}},
        {"back-off longer than the arc so far", 30, 1.0, 2, 0.0, {0, 15}},
        {"stop off the arc plane", 30, ten_degrees, 2, 0.07, {20, 25}},
        {"three poses wanted", 60, ten_degrees, 3, 0.0, {50, 53.333333333333333, 56.666666666666667}},
        {"no back-off: middle of the rest", 30, 0.0, 2, 0.0, {60}},
        {"stop at the start", 0, ten_degrees, 2, 0.0, {}},
        {"stop at the end, no back-off", 90, 0.0, 2, 0.0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [ok, poses] = rollback().getRollbackPoints(arc.request(c.stop_deg, c.z_offset), c.back, c.num);
        EXPECT_TRUE(ok);
        ASSERT_EQ(poses.size(), c.expected_deg.size());
        for (std::size_t i = 0; i < poses.size(); ++i) expectPose(poses[i], arc.at(c.expected_deg[i]), 1e-9);
    }
}

TEST(RollbackArc, DegenerateArcsFailInsteadOfGivingNonNumbers) {
    const QuarterArc arc;
    const Pose stop = arc.at(30);
    struct Case {
        const char* what;
        std::vector<Pose> points;
    };
    // Each of these cases makes the circle or the arc angle undefined. The request then fails
    // instead of returning poses that hold NaN.
    const Case cases[] = {
        {"collinear", {stop, {0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0}}},
        {"coincident", {stop, arc.at(0), arc.at(0), arc.at(90)}},
        {"via more than half a turn on", {stop, arc.at(0), arc.at(200), arc.at(270)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rollback().getRollbackPoints(c.points, 0.05, 2), rollback::Result(false, {})) << c.what;
}

TEST(RollbackArc, PosesWithoutOrientationGiveNoPoint) {
    const std::vector<Pose> points{{0.5, 0.2, 0}, {0.5, 0, 0}, {0.35355, 0.35355, 0}, {0, 0.5, 0}};
    // On an arc, three-value poses are accepted but yield no point, unlike the line case, which
    // refuses them.
    EXPECT_EQ(rollback().getRollbackPoints(points, 0.01, 2), rollback::Result(true, {}));
}
