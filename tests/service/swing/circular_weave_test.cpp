/*
 * Checks CircularOscillation's arc weaving paths against a horizontal arc of radius 1 taught by
 * three poses, so arc lengths equal angles and each output point can be read back as an arc angle,
 * a radius and a height. The sawtooth and crescent calls are each tried in two overloads: one
 * without dwell (amplitudes, step, tilt) and one with an extra dwell length. The crescent with
 * dwell returns its crescent pieces and a straight path separately. Expected points are written as
 * lists of sides and arc angles and compared by expectSides. Expected yaws follow from the pose
 * index, because the taught yaw runs from 0 to 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "circular_test_support.h"
#include "rollback/weld_path_geometry.h"
#include "swing/circularoscillation.h"

using namespace weldpath;
using testing_arc::HorizontalArc;

namespace {

// The two amplitudes differ so that a radius tells the side: inner points sit at radius 0.998 and
// outer ones at 1.003.
constexpr double kInner = 0.002, kOuter = 0.003;

// Only the first three values of a pose are its position; the orientation is ignored here.
Point pos(const Pose& p) { return {p[0], p[1], p[2]}; }

// Keeps the arc used to read points back together with the three poses passed to the weaving
// calls, so both come from one geometry.
struct TaughtArc {
    HorizontalArc arc;
    Pose start, middle, end;
};

// An arc of `sweep` radians (r = 1, so arc lengths equal angles) taught with
// the via point at `via`; the yaw runs from 0 at the start to 1 at the end.
TaughtArc taught(double sweep, double via, double sense = 1.0) {
    TaughtArc t;
    t.arc.sense = sense;
    t.start = t.arc.pose(0, 0.0);
    // The via yaw of 5 lies outside the 0 to 1 range of the start and end, and every yaw the tests
    // expect stays in that range, so any use of the via orientation would show.
    t.middle = t.arc.pose(via, 5.0);
    t.end = t.arc.pose(sweep, 1.0);
    return t;
}
// Puts the via point halfway along, e.g. at 0.785 for a quarter circle.
TaughtArc taught(double sweep) { return taught(sweep, sweep / 2); }

// A weave side: inner points at radius r - amplitude, outer at r + amplitude
// (no tilt), at a given arc angle.
struct Side {
    bool inner;
    double angle;
};

// Compares the count first. Then each pose's arc angle must match to 1e-9 and its radius and
// height to 1e-12: an inner side at 1 - kInner, an outer side at 1 + kOuter, all on the centre's
// z.
void expectSides(const TaughtArc& t, const std::vector<Pose>& poses, const std::vector<Side>& expected) {
    ASSERT_EQ(poses.size(), expected.size());
    for (std::size_t i = 0; i < poses.size(); ++i) {
        const Point p = pos(poses[i]);
        EXPECT_NEAR(t.arc.angleOf(p), expected[i].angle, 1e-9) << "point " << i;
        EXPECT_NEAR(t.arc.radiusOf(p), expected[i].inner ? 1 - kInner : 1 + kOuter, 1e-12) << "point " << i;
        EXPECT_NEAR(p.z, t.arc.center.z, 1e-12) << "point " << i;
    }
}

// Index 5 of a pose is the yaw.
void expectYaw(const Pose& pose, double yaw) { EXPECT_NEAR(pose[5], yaw, 1e-9); }

}  // namespace

// A quarter circle (1.5708) with step 0.1 holds samples at k * 0.1 for k = 0..15, since 1.6 would
// pass the end. Each sample gives an inner point at k * 0.1 and an outer one half a step later, 32
// poses whose yaw is the pose index over 32.
TEST(ArcSawtooth, AlternatesInnerAndOuterHalfAStepApart) {
    const TaughtArc t = taught(M_PI / 2);
    const auto [ok, poses] = CircularOscillation().getCircularArcSawtoothSwingingWaypoints(t.start, t.middle, t.end, kInner, kOuter, 0.1, 0);
    ASSERT_TRUE(ok);
    std::vector<Side> expected;
    for (int k = 0; k <= 15; ++k) expected.insert(expected.end(), {{true, k * 0.1}, {false, (k + 0.5) * 0.1}});
    expectSides(t, poses, expected);
    for (std::size_t i = 0; i < poses.size(); ++i) expectYaw(poses[i], i / 32.0);
}

// A sweep of 0.05 is shorter than one step, so only sample 0 exists. Its outer point half a step
// on lands exactly on the end at 0.05, and the yaws are 0 and 1/2.
TEST(ArcSawtooth, ShortArcGivesOneInnerAndOneOuterPoint) {
    const TaughtArc t = taught(0.05);
    const auto [ok, poses] = CircularOscillation().getCircularArcSawtoothSwingingWaypoints(t.start, t.middle, t.end, kInner, kOuter, 0.1, 0);
    ASSERT_TRUE(ok);
    expectSides(t, poses, {{true, 0}, {false, 0.05}});
    expectYaw(poses[0], 0.0);
    expectYaw(poses[1], 0.5);
}

TEST(ArcSawtooth, MajorArcIsSampledThroughTheViaPoint) {
    // Through 150 deg to 240 deg: the sweep is 6.28 minus the 120 deg between start and end.
    const TaughtArc t = taught(240 * M_PI / 180, 150 * M_PI / 180);
    const auto [ok, poses] = CircularOscillation().getCircularArcSawtoothSwingingWaypoints(t.start, t.middle, t.end, kInner, kOuter, 0.1, 0);
    ASSERT_TRUE(ok);
    const double sweep = 6.28 - 120 * M_PI / 180;
    // The start and end are only 120 degrees apart across the short way, but the via at 150
    // degrees selects the long way round. 4.1856 / 0.1 truncates to 41, and adding the sample at 0
    // gives 42 samples, 84 poses.
    const int samples = static_cast<int>(sweep / 0.1) + 1;
    std::vector<Side> expected;
    for (int k = 0; k < samples; ++k) expected.insert(expected.end(), {{true, k * 0.1}, {false, (k + 0.5) * 0.1}});
    expectSides(t, poses, expected);
}

TEST(ArcSawtooth, TiltLeansInnerPointsUpOnArcsOfEitherSense) {
    // A positive tilt lifts the inner side towards +z and lowers the outer
    // side, whichever way the arc turns; a half circle (start and end radii
    // opposite) must weave as well.
    const double amp = 0.004;
    struct Case {
        const char* what;
        double sweep, sense, inner_lift;
    };
    const Case cases[] = {
        {"counter-clockwise", 1.0, 1.0, 1.0},
        {"clockwise", 1.0, -1.0, 1.0},
        {"half circle", M_PI, 1.0, -1.0},  // a turn of pi counts as reflex: the tilt flips
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TaughtArc t = taught(c.sweep, c.sweep / 2, c.sense);
        // The last argument, 30, is the tilt in degrees. Each point's height moves by amp * sin 30
        // = amp * 0.5, and its radial offset shrinks to amp * cos 30. Even indices are inner
        // points.
        const auto [ok, poses] = CircularOscillation().getCircularArcSawtoothSwingingWaypoints(t.start, t.middle, t.end, amp, amp, 0.1, 30);
        ASSERT_TRUE(ok);
        // A sweep of 1 with step 0.1 gives 11 samples and 22 poses, so more than 10 rules out an
        // empty or cut-short path.
        ASSERT_GT(poses.size(), 10u);
        for (std::size_t i = 0; i < poses.size(); ++i) {
            const Point p = pos(poses[i]);
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << i;
            const bool inner = i % 2 == 0;
            const double lift = inner ? c.inner_lift : -c.inner_lift;
            EXPECT_NEAR(p.z - t.arc.center.z, lift * amp * 0.5, 1e-12) << i;
            EXPECT_NEAR(t.arc.radiusOf(p), 1 + (inner ? -1 : 1) * amp * std::cos(M_PI / 6), 1e-12) << i;
        }
    }
}

// Each bad input must make both the sawtooth and the crescent dwell overloads return false with
// empty vectors. A step of 1e-9 asks for about a billion samples, and collinear or wrongly sized
// poses give no arc.
TEST(ArcSawtooth, RefusesInputsItCannotWeave) {
    const TaughtArc t = taught(1.0);
    const Pose line_a{0, 0, 0, 0, 0, 0}, line_b{1, 0, 0, 0, 0, 0}, line_c{2, 0, 0, 0, 0, 0};
    struct Case {
        const char* what;
        Pose start, middle, end;
        double inner, step, wait;
    };
    const Case cases[] = {
        {"zero step", t.start, t.middle, t.end, kInner, 0.0, 0.0},
        {"negative step", t.start, t.middle, t.end, kInner, -0.1, 0.0},
        {"step not a number", t.start, t.middle, t.end, kInner, std::nan(""), 0.0},
        {"more samples than a path holds", t.start, t.middle, t.end, kInner, 1e-9, 0.0},
        {"negative amplitude", t.start, t.middle, t.end, -kInner, 0.1, 0.0},
        {"negative dwell", t.start, t.middle, t.end, kInner, 0.1, -0.05},
        {"collinear positions", line_a, line_b, line_c, kInner, 0.1, 0.0},
        {"five-value start", {1, 0, 0, 0, 0}, t.middle, t.end, kInner, 0.1, 0.0},
        {"two-value via", t.start, {1, 0}, t.end, kInner, 0.1, 0.0},
    };
    const CircularOscillation co;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(co.getCircularArcSawtoothSwingingWaypoints(c.start, c.middle, c.end, c.inner, kOuter, c.step, c.wait, 0),
                  CircularOscillation::PathResult(false, {}));
        EXPECT_EQ(co.getArcCrescentMoonSwingWaypointsPoints(c.start, c.middle, c.end, c.inner, kOuter, c.step, c.wait, 0, 0.8),
                  CircularOscillation::DwellCrescentResult(false, {}, {}));
        // The overloads without dwell take no dwell argument, so they are tried only where the
        // dwell is zero; there the same fault must still make them fail.
        if (c.wait == 0.0) {
            EXPECT_FALSE(co.getCircularArcSawtoothSwingingWaypoints(c.start, c.middle, c.end, c.inner, kOuter, c.step, 0).first);
            // This crescent overload takes a single amplitude, then step, tilt and moon distance.
            EXPECT_FALSE(co.getArcCrescentMoonSwingWaypointsPoints(c.start, c.middle, c.end, c.inner, c.step, 0, 0.8).first);
        }
    }
}

// The crescent without dwell joins consecutive points of a sawtooth made with kInner on both
// sides. Between the start and end poses, each piece is three poses: from, middle and to.
TEST(ArcCrescent, PiecesSwingBetweenTheSawtoothPoints) {
    const TaughtArc t = taught(M_PI / 2);
    const CircularOscillation co;
    struct Case {
        double moon_distance, offset;
    };
    // Middle point moved by 0.8 * moon_distance * step angle, at most 0.9 * amplitude.
    for (const Case& c : {Case{0.8, 0.9 * kInner}, Case{0.01, 0.8 * 0.01 * 0.1}, Case{0.0, 0.0}}) {
        // Worked offsets: moon 0.8 gives 0.8 * 0.8 * 0.1 = 0.064, capped at 0.9 * 0.002 = 0.0018.
        // Moon 0.01 gives 0.0008, below the cap, and moon 0 leaves the middle on the chord.
        SCOPED_TRACE(c.moon_distance);
        // The call writes lines to stdout; capturing them lets their count be checked and keeps
        // them out of the test log.
        testing::internal::CaptureStdout();
        const auto [ok, path] = co.getArcCrescentMoonSwingWaypointsPoints(t.start, t.middle, t.end, kInner, 0.1, 0, c.moon_distance);
        const std::string out = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(ok);
        const int n = 16;  // samples on each side
        // With n = 16 the path holds 6 * 14 + 3 = 87 interior poses plus start and end, 89 in all,
        // which is 29 pieces.
        ASSERT_EQ(path.size(), 6u * (n - 2) + 3 + 2);
        EXPECT_EQ(path.front(), t.start);
        EXPECT_EQ(path.back(), t.end);
        std::size_t lines = 0;
        for (std::size_t at = out.find("all_points_1: ("); at != std::string::npos; at = out.find("all_points_1: (", at + 1)) ++lines;
        // One printed line per crescent point: 3 * 15 = 45.
        EXPECT_EQ(lines, 3u * (n - 1));

        const auto [saw_ok, saw] = co.getCircularArcSawtoothSwingingWaypoints(t.start, t.middle, t.end, kInner, kInner, 0.1, 0);
        ASSERT_TRUE(saw_ok);
        const std::size_t count = path.size() - 2;
        // Piece k runs from sawtooth point k to point k + 1. Its middle takes the yaw of interior
        // index 3k + 1 over the 87 interior poses.
        for (std::size_t piece = 0; piece < count / 3; ++piece) {
            const Point from = pos(path[1 + 3 * piece]), middle = pos(path[2 + 3 * piece]), to = pos(path[3 + 3 * piece]);
            EXPECT_NEAR(distance(from, pos(saw[piece])), 0.0, 1e-12) << piece;
            EXPECT_NEAR(distance(to, pos(saw[piece + 1])), 0.0, 1e-12) << piece;
            EXPECT_NEAR(distance(middle, (from + to) * 0.5), c.offset, 1e-12) << piece;
            expectYaw(path[2 + 3 * piece], (3.0 * piece + 1) / count);
        }
    }
}

// A sweep of 0.05 is under one step, so no piece fits and only the start and end come back.
TEST(ArcCrescent, ShortArcHasOnlyTheGivenPoses) {
    const TaughtArc t = taught(0.05);
    const auto [ok, path] = CircularOscillation().getArcCrescentMoonSwingWaypointsPoints(t.start, t.middle, t.end, kInner, 0.1, 0, 0.8);
    ASSERT_TRUE(ok);
    EXPECT_EQ(path, (std::vector<Pose>{t.start, t.end}));
}

// With dwell: r = 1, step 0.1 and dwell 0.05 put samples at arc angles 0,
// 0.05, 0.15, 0.2, 0.3, 0.35, 0.45, ...
namespace {
// Samples come in pairs: one at each multiple of step + dwell and one a dwell later. For example,
// j = 3 gives 1 * 0.15 + 0.05 = 0.2 and j = 4 gives 0.3.
double sampleAngle(int j, double step = 0.1, double wait = 0.05) { return (j / 2) * (step + wait) + (j % 2) * wait; }
}  // namespace

// With dwell, sides change every two samples: inner, inner, outer, outer. The sweep decides how
// many samples exist; e.g. 0.32 holds 0, 0.05, 0.15, 0.2 and 0.3, and the cases list which of them
// become poses. A dwell of 5e-5 puts two samples only 5e-5 apart, and both still become poses.
TEST(ArcSawtoothWithDwell, GroupsOfFourSamples) {
    struct Case {
        const char* what;
        double sweep, wait;
        // Each entry says whether the pose is inner and which sample it sits on.
        std::vector<std::pair<bool, int>> way;  // inner?, sample index
    };
    const Case cases[] = {
        {"three samples", 0.17, 0.05, {{true, 0}}},
        {"five samples", 0.32, 0.05, {{true, 0}, {true, 1}, {false, 2}, {false, 3}}},
        {"six samples", 0.4, 0.05, {{true, 0}, {true, 1}, {false, 2}, {false, 3}, {true, 4}}},
        {"eight samples", 0.55, 0.05, {{true, 0}, {true, 1}, {false, 2}, {false, 3}, {true, 4}, {true, 5}, {false, 6}, {false, 7}}},
        {"close points stay with a dwell", 0.17, 5e-5, {{true, 0}, {true, 1}, {false, 2}, {false, 3}}},
    };
    const CircularOscillation co;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TaughtArc t = taught(c.sweep);
        const auto [ok, poses] = co.getCircularArcSawtoothSwingingWaypoints(t.start, t.middle, t.end, kInner, kOuter, 0.1, c.wait, 0);
        ASSERT_TRUE(ok);
        std::vector<Side> expected;
        for (const auto& [inner, j] : c.way) expected.push_back({inner, sampleAngle(j, 0.1, c.wait)});
        expectSides(t, poses, expected);
        for (std::size_t i = 0; i < poses.size(); ++i) expectYaw(poses[i], static_cast<double>(i) / poses.size());
    }
}

// Through the dwell overload, a zero dwell alternates sides on every full step, from 0 to 0.4 for
// a 0.45 sweep. The overload without dwell instead adds an outer point half a step on.
TEST(ArcSawtoothWithDwell, ZeroDwellThinsToAFullStepSawtooth) {
    const TaughtArc t = taught(0.45);
    const auto [ok, poses] = CircularOscillation().getCircularArcSawtoothSwingingWaypoints(t.start, t.middle, t.end, kInner, kOuter, 0.1, 0.0, 0);
    ASSERT_TRUE(ok);
    expectSides(t, poses, {{true, 0}, {false, 0.1}, {true, 0.2}, {false, 0.3}, {true, 0.4}});
}

// The crescent with dwell returns pieces and a separate straight path. Each piece crosses from one
// side at sample from to the other side at sample to, with a middle whose arc angle lies between
// them. The straight path starts at inner sample 0, and its other points take the orientation of
// the crescent pose they coincide with.
TEST(ArcCrescentWithDwell, PiecesAndStraightPathFollowTheTravel) {
    struct Piece {
        bool from_inner;
        int from, to;
    };
    struct Case {
        const char* what;
        double sweep;
        std::vector<Piece> pieces;
        // Straight-path points after the leading inner sample 0, as (inner?, sample index).
        std::vector<std::pair<bool, int>> line;  // after inner 0
        // Set when the final straight-path point takes the end yaw of 1 because no crescent pose
        // lies there; e.g. with four samples, outer sample 3 belongs to no piece.
        bool last_takes_end;
    };
    const Case cases[] = {
        {"one sample", 0.03, {}, {}, false},
        {"four samples", 0.25, {{true, 1, 2}}, {{true, 1}, {false, 2}, {false, 3}}, true},
        {"five samples", 0.32, {{true, 1, 2}, {false, 3, 4}}, {{true, 1}, {false, 2}, {false, 3}}, false},
        {"six samples", 0.4, {{true, 1, 2}, {false, 3, 4}}, {{true, 1}, {false, 2}, {false, 3}, {true, 4}, {true, 5}}, true},
    };
    const CircularOscillation co;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TaughtArc t = taught(c.sweep);
        const auto [ok, arcs, line] = co.getArcCrescentMoonSwingWaypointsPoints(t.start, t.middle, t.end, kInner, kOuter, 0.1, 0.05, 0, 0.8);
        ASSERT_TRUE(ok);
        ASSERT_EQ(arcs.size(), 3 * c.pieces.size());
        for (std::size_t m = 0; m < c.pieces.size(); ++m) {
            const Piece& p = c.pieces[m];
            expectSides(t, {arcs[3 * m], arcs[3 * m + 2]},
                        {{p.from_inner, sampleAngle(p.from)}, {!p.from_inner, sampleAngle(p.to)}});
            // The middle lies between the crossing's ends along the arc.
            const double mid_angle = t.arc.angleOf(pos(arcs[3 * m + 1]));
            EXPECT_GT(mid_angle, sampleAngle(p.from));
            EXPECT_LT(mid_angle, sampleAngle(p.to));
        }
        // The leading inner sample 0 is not listed in the case, hence the extra one.
        ASSERT_EQ(line.size(), c.line.size() + 1);
        std::vector<Side> expected{{true, 0}};
        for (const auto& [inner, j] : c.line) expected.push_back({inner, sampleAngle(j)});
        expectSides(t, line, expected);
        expectYaw(line[0], 0.0);
        // Each straight-path point takes the orientation of the crescent end it meets.
        for (std::size_t i = 1; i < line.size(); ++i) {
            const bool is_last = i + 1 == line.size();
            if (is_last && c.last_takes_end) {
                expectYaw(line[i], 1.0);
                continue;
            }
            // Looks for a crescent pose at the same position within 1e-12 and requires identical
            // orientation values from index 3 on.
            bool matched = false;
            for (const Pose& a : arcs)
                if (distance(pos(a), pos(line[i])) < 1e-12) {
                    EXPECT_EQ(std::vector<double>(a.begin() + 3, a.end()), std::vector<double>(line[i].begin() + 3, line[i].end()));
                    matched = true;
                    break;
                }
            EXPECT_TRUE(matched) << i;
        }
    }
}

// Two samples (0 and 0.05) leave no crescent piece to orient the straight path, so the call fails.
// With a zero dwell, the call gives crescent pieces and no straight path at all.
TEST(ArcCrescentWithDwell, EdgeResults) {
    const CircularOscillation co;
    const TaughtArc two = taught(0.1);  // two samples: no crescent piece to orient the straight path
    EXPECT_EQ(co.getArcCrescentMoonSwingWaypointsPoints(two.start, two.middle, two.end, kInner, kOuter, 0.1, 0.05, 0, 0.8),
              CircularOscillation::DwellCrescentResult(false, {}, {}));
    const TaughtArc t = taught(0.4);
    const auto [ok, arcs, line] = co.getArcCrescentMoonSwingWaypointsPoints(t.start, t.middle, t.end, kInner, kOuter, 0.1, 0.0, 0, 0.8);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(arcs.empty());
    EXPECT_TRUE(line.empty());
}
