/*
 * Checks that LineStitchPath forwards each of its path, rollback and segment calls to
 * LinearOscillation, CircularOscillation or IntermittentWelding and returns what those give for
 * the same inputs. The MotionParam it receives is unpacked into the generators' positional
 * arguments in a fixed order. The file also tests getFallbackPoint, which gives resume points
 * behind a pause on a line or an arc. A last test checks that the instruction inserters append
 * copies of the action to the end of the list.
 */
#include "swing/linestitchpath.h"

#include <gtest/gtest.h>

#include <cmath>

#include "circular_test_support.h"
#include "swing/weld_path_instructions.h"

using weldpath::testing_arc::HorizontalArc;
using Pose = LineStitchPath::Pose;
using Fixed = std::array<double, 6>;

namespace {

// Copies the first six values of a Pose into the fixed array that the segment structs hold; the
// pose must have at least six values.
Fixed fixed(const Pose& p) { return {p[0], p[1], p[2], p[3], p[4], p[5]}; }

MotionParam weave(std::uint8_t direction) {
    MotionParam m;
    m.welding_speed = 10;
    m.frequency = 1;
    m.amplitude = 4;
    m.hold_distance = 1;
    m.angle = 0.2;
    m.direction = direction;
    return m;
}

}  // namespace

TEST(LineStitchPath, ForwardsToTheGenerators) {
    const LineStitchPath path;
    const weldpath::LinearOscillation liner;
    const weldpath::CircularOscillation circular;
    const weldpath::IntermittentWelding stitch;
    const Pose begin{0, 0, 0, M_PI, 0, 0}, end{0.1, 0.02, 0, M_PI, 0.1, 0.3};

    EXPECT_EQ(path.getStraightSawtoothSwingPath(begin, end, weave(1)),
              liner.obtainSawtoothOscillationWaypoints(begin, end, 0.2, 10, 1, 1, 4, 1));
    // Proves that direction reaches the generator, because flipping it from 1 to 0 changes the
    // waypoints.
    EXPECT_NE(path.getStraightSawtoothSwingPath(begin, end, weave(1)), path.getStraightSawtoothSwingPath(begin, end, weave(0)));
    EXPECT_EQ(path.getStraightCrescentSwingingPath(begin, end, weave(0)),
              liner.obtainSwingWaypointCrescentMoon(begin, end, 0.2, 10, 1, 1, 4, 0));
    EXPECT_EQ(path.getLineRollbackPoint({0.05, 0.01, 0, 0, 0, 0}, begin, end, 0.01),
              liner.getLineRollbackPoint({0.05, 0.01, 0, 0, 0, 0}, begin, end, 0.01));
    EXPECT_EQ(path.getLinearIntermittentWeldingPoint(begin, end, 0.03), liner.getLinearIntermittentWeldingPoint(begin, end, 0.03));

    const HorizontalArc arc;
    const Pose a = arc.pose(0, 0.1), b = arc.pose(0.5, 0.2), c = arc.pose(1.0, 0.3), stop = arc.pose(0.7);
    EXPECT_EQ(path.getCircularArcSawtoothSwingingPath(a, b, c, 0.002, 0.003, 0.05, 10),
              circular.getCircularArcSawtoothSwingingWaypoints(a, b, c, 0.002, 0.003, 0.05, 10));
    // Both crescent calls run inside the capture, so whatever they print is swallowed rather than
    // cluttering the test output.
    testing::internal::CaptureStdout();
    EXPECT_EQ(path.getCircularMoonSwingingPath(a, b, c, 0.002, 0.05, 10, 0.8),
              circular.getArcCrescentMoonSwingWaypointsPoints(a, b, c, 0.002, 0.05, 10, 0.8));
    testing::internal::GetCapturedStdout();
    const auto back = path.getArcRollbackPoint(a, stop, b, c, 0.1, 3);
    EXPECT_EQ(back, circular.getArcRollbackPoint(a, stop, b, c, 0.1, 3));
    // The last argument, 3, is the number of rollback poses, carried in the second member of the
    // returned pair.
    EXPECT_EQ(back.second.size(), 3u);

    weldpath::LineSegment line;
    line.start = fixed(begin);
    line.end = fixed(end);
    // Line pieces are compared only by their count and by the end of the last piece, not piece by
    // piece.
    const auto pieces = path.getLineSegments(line, 0.01, 0.02, 1);
    ASSERT_EQ(pieces.size(), stitch.getLineSegments(line, 0.01, 0.02, 1).size());
    EXPECT_EQ(pieces.back().end, stitch.getLineSegments(line, 0.01, 0.02, 1).back().end);
    weldpath::ArcSegment arc_piece;
    arc_piece.start = fixed(a);
    arc_piece.via = fixed(b);
    arc_piece.end = fixed(c);
    const auto arc_pieces = path.getArcSegments(arc_piece, 0.1, 0.2, 0, 2);
    ASSERT_EQ(arc_pieces.size(), stitch.getArcSegments(arc_piece, 0.1, 0.2, 0, 2).size());
    EXPECT_EQ(arc_pieces[1].via, stitch.getArcSegments(arc_piece, 0.1, 0.2, 0, 2)[1].via);
}

TEST(FallbackPoint, ResumePointsBehindThePause) {
    HorizontalArc arc;
    arc.r = 0.5;
    const double deg = M_PI / 180;
    const Fixed start = fixed(arc.pose(0, 0.0)), via = fixed(arc.pose(45 * deg)), end = fixed(arc.pose(90 * deg, 0.9));
    const Fixed arc_pause = fixed(arc.pose(30 * deg));
    // The line runs from the origin along x to 1. The pause sits 0.1 off the seam, with its foot
    // at x 0.2, so a back-off of 0.05 gives x 0.15 and no back-off gives the foot itself.
    const Fixed line_start{0, 0, 0, 3, 0, 0}, line_end{1, 0, 0, 3, 0, 1};
    const Fixed line_pause{0.2, 0.1, 0, 0, 0, 0};
    struct Case {
        const char* what;
        std::vector<Fixed> base;
        double distance;
        Fixed pause;
        std::vector<double> expected_x;  // of each resume point
    };
    // The arc length of ten degrees on radius 0.5. From a pause at 30 degrees it gives points at
    // 20 and 25 degrees. With no distance, the single point is 60 degrees, halfway along the rest
    // of the arc from 30 to 90.
    const double ten_degrees = 0.5 * 10 * deg;
    const Case cases[] = {
        {"line", {line_start, line_end}, 0.05, line_pause, {0.15}},
        {"line, no distance", {line_start, line_end}, 0.0, line_pause, {0.2}},
        {"negative distance", {line_start, line_end}, -0.001, line_pause, {}},
        {"distance not a number", {line_start, line_end}, std::nan(""), line_pause, {}},
        {"arc: two points", {start, via, end}, ten_degrees, arc_pause, {arc.at(20 * deg).x, arc.at(25 * deg).x}},
        {"arc, no distance: one point", {start, via, end}, 0.0, arc_pause, {arc.at(60 * deg).x}},
        {"arc that is a line", {line_start, {0.5, 0, 0, 0, 0, 0}, line_end}, 0.05, line_pause, {}},
        {"one base point", {line_start}, 0.05, line_pause, {}},
        {"four base points", {start, via, end, end}, 0.05, arc_pause, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Negative or NaN distances, three collinear base points, and base lists of one or four
        // points all give an empty result rather than a failure value.
        const auto points = getFallbackPoint(c.base, c.distance, c.pause);
        ASSERT_EQ(points.size(), c.expected_x.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            ASSERT_EQ(points[i].size(), 6u);
            EXPECT_NEAR(points[i][0], c.expected_x[i], 1e-9) << i;
        }
    }
}

TEST(WeldPathInstructions, InsertersAppendCopies) {
    std::vector<MetaInstruction> instructions(1);
    Action action;
    action.index = 7;
    action.motion_param.standing_time = 2.5;
    const std::vector<MetaInstructionType> types{Robot_MoveLine, Robot_WaitArrival};

    // The list starts with one entry, so the two inserted copies land at indices 1 and 2 behind
    // it.
    insertLineToArcStart(types, action, instructions);
    insertLineLaserOpenSleep({Sleep}, action, instructions);

    ASSERT_EQ(instructions.size(), 3u);
    EXPECT_EQ(instructions[1].types_, types);
    EXPECT_EQ(instructions[1].action_.index, 7u);
    EXPECT_EQ(instructions[1].action_.motion_param.standing_time, 2.5);
    EXPECT_EQ(instructions[2].types_, std::vector<MetaInstructionType>{Sleep});
    EXPECT_EQ(instructions[2].action_.motion_param.standing_time, 1000.0);
    EXPECT_EQ(action.motion_param.standing_time, 2.5);
}
