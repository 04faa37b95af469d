/*
 * Tests IntermittentWelding, which splits a straight or circular seam into alternating welded and
 * unwelded pieces, and the arc geometry and point sampling it relies on. The helpers build a line
 * along x and arcs on a circle about the origin. Positions can then be read back as distance along
 * the seam: x for a line, angle times radius for an arc. That lets each expected layout be written
 * as a table of from/to distances. The tests check piece boundaries, contiguity and alternation,
 * exact ends under rounding, the piece-count limit, degenerate input, and the orientation modes of
 * arc samples.
 */
#include "intermittent/intermittentwelding.h"

#include <gtest/gtest.h>

#include <Eigen/Geometry>

#include <cmath>

#include "rollback/pose_rotation.h"

using namespace weldpath;
using FixedPose = IntermittentWelding::FixedPose;

namespace {

// One expected piece: its start and end as distances along the seam, and whether it is welded.
struct Piece {
    double from, to;
    bool on;
};

// The orientation is constant and the line starts at the origin, so a piece's x coordinate is its
// distance from the seam start.
LineSegment lineAlongX(double length) {
    LineSegment line;
    line.start = {0, 0, 0, M_PI, 0, 0};
    line.end = {length, 0, 0, M_PI, 0, 0};
    return line;
}

// Arc in the horizontal plane about the origin, angles in radians.
FixedPose onCircle(double r, double angle, double yaw = 0.0) {
    // Roll and pitch stay zero and z stays in the base plane; only the yaw is free, so the start,
    // via and end of an arc can carry distinct orientations.
    return {r * std::cos(angle), r * std::sin(angle), 0, 0, 0, yaw};
}

// The yaws 0.1, 0.5 and 0.9 differ at each point, so any orientation a sample takes can be traced
// back to the point it came from.
ArcSegment arcThrough(double r, double a_start, double a_via, double a_end) {
    ArcSegment arc;
    arc.start = onCircle(r, a_start, 0.1);
    arc.via = onCircle(r, a_via, 0.5);
    arc.end = onCircle(r, a_end, 0.9);
    return arc;
}

// Comparing rotation matrices rather than roll/pitch/yaw triples lets two poses match even when
// their angles are written differently, for example a yaw of -2.9 against one in [0, pi].
Eigen::Matrix3d rotationOf(const FixedPose& p) { return rpyToQuaternion(p[3], p[4], p[5]).toRotationMatrix(); }

// Gives the position's angle about the origin in [0, 2*pi). A tiny negative angle above -1e-9 is
// kept, so a start at angle 0 that rounds to -1e-12 is not read as a full turn. A true -pi/2
// becomes 3*pi/2.
double arcAngleOf(const FixedPose& p) {
    double a = std::atan2(p[1], p[0]);
    return a < -1e-9 ? a + 2 * M_PI : a;
}

}  // namespace

// Layouts on a 1 m line. Centred (mode 0, gap 0.1, piece 0.3): two pieces and one gap take 0.7 m,
// and the 0.3 m left is split as 0.15 m unwelded at each end. From the start (mode 1), welding
// begins at 0 and the last piece is cut at the seam end. A zero piece length gives one unwelded
// piece whatever the mode. Mode 2 gives nothing.
TEST(IntermittentWelding, LinePieceLayouts) {
    struct Case {
        const char* what;
        double gap, segment_length;
        int mode;
        std::vector<Piece> pieces;
    };
    const Case cases[] = {
        {"centred", 0.1, 0.3, 0,
         {{0, 0.15, false}, {0.15, 0.45, true}, {0.45, 0.55, false}, {0.55, 0.85, true}, {0.85, 1.0, false}}},
        {"from the start, welded piece cut", 0.1, 0.3, 1,
         {{0, 0.3, true}, {0.3, 0.4, false}, {0.4, 0.7, true}, {0.7, 0.8, false}, {0.8, 1.0, true}}},
        {"from the start, gap cut", 0.3, 0.3, 1, {{0, 0.3, true}, {0.3, 0.6, false}, {0.6, 0.9, true}, {0.9, 1.0, false}}},
        {"no welded length, any mode", 0.1, 0.0, 7, {{0, 1, false}}},
        {"no gap", 0.0, 0.3, 0, {{0, 1, true}}},
        {"welded piece longer than the seam, centred", 0.1, 1.2, 0, {{0, 1, true}}},
        {"welded piece longer than the seam, from start", 0.1, 1.0, 1, {{0, 1, true}}},
        {"unknown mode", 0.1, 0.3, 2, {}},
        {"gap and piece too small to count", 1e-9, 1e-9, 1, {{0, 1, false}}},
    };
    const IntermittentWelding iw;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto segments = iw.getLineSegments(lineAlongX(1.0), c.gap, c.segment_length, c.mode);
        ASSERT_EQ(segments.size(), c.pieces.size());
        for (std::size_t i = 0; i < segments.size(); ++i) {
            EXPECT_NEAR(segments[i].start[0], c.pieces[i].from, 1e-12) << i;
            EXPECT_NEAR(segments[i].end[0], c.pieces[i].to, 1e-12) << i;
            EXPECT_EQ(segments[i].on, c.pieces[i].on) << i;
        }
    }
}

// Each case is a seam that its gaps and pieces fill exactly, up to rounding. The ends are compared
// with exact equality, so the first and last boundaries must be pinned to the seam ends rather
// than accumulated.
TEST(IntermittentWelding, LayoutsThatFillTheSeamExactlySurviveRounding) {
    // Rounding puts the first boundary a hair before the start, or the last
    // one a hair past the end, of these seams.
    struct Case {
        double length, gap, segment_length;
    };
    const Case cases[] = {{0.036999999999999998, 0.00148, 0.0049333333333333338},
                          {0.185, 0.02642857142857143, 0.02642857142857143},
                          {0.11099999999999999, 0.0032647058823529408, 0.0043529411764705881}};
    const IntermittentWelding iw;
    for (const Case& c : cases) {
        const auto segments = iw.getLineSegments(lineAlongX(c.length), c.gap, c.segment_length, 0);
        ASSERT_FALSE(segments.empty()) << c.length;
        EXPECT_EQ(segments.front().start[0], 0.0);
        EXPECT_EQ(segments.back().end[0], c.length);
    }
}

// A 10 m seam with 2e-6 m pieces and gaps would need millions of pieces and is refused in both
// modes. 1 m at 0.001 m in mode 1 is accepted: exactly 1000 pieces, alternating welded and
// unwelded.
TEST(IntermittentWelding, RefusesMorePiecesThanAPathMayHold) {
    const IntermittentWelding iw;
    for (int mode : {0, 1}) EXPECT_TRUE(iw.getLineSegments(lineAlongX(10.0), 2e-6, 2e-6, mode).empty()) << mode;
    EXPECT_EQ(iw.getLineSegments(lineAlongX(1.0), 0.001, 0.001, 1).size(), 1000u);
}

// A line tilted in all three axes with a changing orientation. The piece lengths must add up to
// the seam length, each piece must start where the previous one ended, and the welded flag must
// alternate. The last end must also carry the line end's rotation.
TEST(IntermittentWelding, LinePiecesCoverTheSeamContiguouslyAndAlternate) {
    LineSegment line;
    line.start = {0.3, -0.2, 0.1, 3.0, 0.2, -0.4};
    line.end = {0.5, 0.45, -0.05, 2.5, -0.1, 0.9};
    const double length = (Eigen::Vector3d(0.5, 0.45, -0.05) - Eigen::Vector3d(0.3, -0.2, 0.1)).norm();
    struct Case {
        double gap, segment_length;
        int mode;
    };
    // Includes layouts whose welded pieces and gaps fill the seam exactly.
    const Case cases[] = {{0.05, 0.1, 0}, {0.05, 0.1, 1}, {0.013, 0.021, 0}, {0.013, 0.021, 1},
                          {length / 7, length / 7, 0}, {length / 7, length / 7, 1}, {length / 9, length / 9 * 2, 0},
                          {0.2, 0.3, 1}};
    const IntermittentWelding iw;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gap << " " << c.segment_length << " mode " << c.mode);
        const auto segments = iw.getLineSegments(line, c.gap, c.segment_length, c.mode);
        ASSERT_GE(segments.size(), 2u);
        double sum = 0.0;
        for (std::size_t i = 0; i < segments.size(); ++i) {
            const auto& s = segments[i];
            sum += (Eigen::Vector3d(s.end[0], s.end[1], s.end[2]) - Eigen::Vector3d(s.start[0], s.start[1], s.start[2])).norm();
            if (i > 0) {
                for (int k = 0; k < 3; ++k) EXPECT_NEAR(s.start[k], segments[i - 1].end[k], 1e-12);
                EXPECT_NE(s.on, segments[i - 1].on);
            }
        }
        EXPECT_NEAR(sum, length, 1e-12);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(segments.front().start[k], line.start[k]);
            EXPECT_NEAR(segments.back().end[k], line.end[k], 1e-12);
        }
        EXPECT_TRUE(rotationOf(segments.back().end).isApprox(rotationOf(line.end), 1e-12));
    }
}

// The two ends share a position and differ only in yaw. A change of orientation alone gives no
// length, and so no pieces, for either mode and either piece length.
TEST(IntermittentWelding, ZeroLengthLineGivesNoPieces) {
    LineSegment line;
    line.start = {0.1, 0.2, 0.3, 0, 0, 0};
    line.end = {0.1, 0.2, 0.3, 0, 0, 1};
    const IntermittentWelding iw;
    for (int mode : {0, 1})
        for (double segment_length : {0.0, 0.1}) EXPECT_TRUE(iw.getLineSegments(line, 0.1, segment_length, mode).empty());
}

// The via sets the direction of travel. "More than half a turn" goes from 0 through -pi/2 to pi/2
// clockwise: 3*pi/2 from start to end, pi/2 from start to via, pi from via to end. The arc length
// is radius times the start-to-end angle.
TEST(IntermittentWelding, ArcDetailFindsTheSweptAngles) {
    struct Case {
        const char* what;
        ArcSegment arc;
        double se, sv, ve;
    };
    const double r = 1.0;
    const Case cases[] = {
        {"half circle", arcThrough(r, 0, M_PI / 2, M_PI), M_PI, M_PI / 2, M_PI / 2},
        {"more than half a turn", arcThrough(r, 0, -M_PI / 2, M_PI / 2), 3 * M_PI / 2, M_PI / 2, M_PI},
        {"via past the half turn", arcThrough(r, 0, 4.0, 5.0), 5.0, 4.0, 1.0},
        {"small arc", arcThrough(r, 0.2, 0.3, 0.5), 0.3, 0.1, 0.2},
    };
    const IntermittentWelding iw;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArcDetail detail;
        ASSERT_TRUE(iw.getArcDetail(c.arc, detail));
        EXPECT_NEAR(detail.center[0], 0, 1e-9);
        EXPECT_NEAR(detail.center[1], 0, 1e-9);
        EXPECT_NEAR(detail.center[2], 0, 1e-9);
        EXPECT_NEAR(detail.radius, r, 1e-9);
        EXPECT_NEAR(detail.angle_start_end, c.se, 1e-7);
        EXPECT_NEAR(detail.angle_start_via, c.sv, 1e-7);
        EXPECT_NEAR(detail.angle_end_via, c.ve, 1e-7);
        EXPECT_NEAR(iw.getArcLength(c.arc), r * c.se, 1e-7);
    }
}

// Collinear points define no circle. The detail fails, the length is 0, no pieces are made and no
// point can be sampled.
TEST(IntermittentWelding, CollinearArcHasNoGeometry) {
    ArcSegment arc;
    arc.start = {0, 0, 0, 0, 0, 0};
    arc.via = {1, 1, 1, 0, 0, 0};
    arc.end = {2, 2, 2, 0, 0, 0};
    const IntermittentWelding iw;
    ArcDetail detail;
    EXPECT_FALSE(iw.getArcDetail(arc, detail));
    EXPECT_EQ(iw.getArcLength(arc), 0.0);
    EXPECT_TRUE(iw.getArcSegments(arc, 0.1, 0.2, 1, 1).empty());
    FixedPose pose{};
    EXPECT_FALSE(iw.getPointOnArc(arc, 0.5, 1, pose));
}

// With radius 3/pi the half circle is 3 m long. In mode 0 (gap 0.5, piece 1.0), two pieces and a
// gap take 2.5 m, leaving 0.25 m unwelded at each end. In mode 1 the last 0.5 m is a gap. Each
// piece's via must lie at its mid-angle, and all three of its points must stay on the circle in z
// = 0.
TEST(IntermittentWelding, ArcPieceLayoutsWithViaInTheMiddle) {
    const double r = 3.0 / M_PI;  // half circle 3 m long
    const ArcSegment arc = arcThrough(r, 0, M_PI / 2, M_PI);
    struct Case {
        int mode;
        std::vector<Piece> pieces;
    };
    const Case cases[] = {
        {0, {{0, 0.25, false}, {0.25, 1.25, true}, {1.25, 1.75, false}, {1.75, 2.75, true}, {2.75, 3, false}}},
        {1, {{0, 1, true}, {1, 1.5, false}, {1.5, 2.5, true}, {2.5, 3, false}}},
    };
    const IntermittentWelding iw;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const auto segments = iw.getArcSegments(arc, 0.5, 1.0, c.mode, 1);
        ASSERT_EQ(segments.size(), c.pieces.size());
        for (std::size_t i = 0; i < segments.size(); ++i) {
            const auto& s = segments[i];
            EXPECT_EQ(s.on, c.pieces[i].on);
            EXPECT_NEAR(arcAngleOf(s.start) * r, c.pieces[i].from, 1e-9) << i;
            EXPECT_NEAR(arcAngleOf(s.via) * r, (c.pieces[i].from + c.pieces[i].to) / 2, 1e-9) << i;
            EXPECT_NEAR(arcAngleOf(s.end) * r, c.pieces[i].to, 1e-9) << i;
            for (const FixedPose* p : {&s.start, &s.via, &s.end}) {
                EXPECT_NEAR(std::hypot((*p)[0], (*p)[1]), r, 1e-12);
                EXPECT_NEAR((*p)[2], 0.0, 1e-12);
            }
        }
    }
}

// u and v are orthonormal, since v is built perpendicular to u and normalised, and u x v is the
// plane normal. The arc sweeps 3.8 rad, more than half a turn. Every sample must stay at radius r
// and in the plane, and the last piece must end at the arc end.
TEST(IntermittentWelding, ArcSamplesStayOnATiltedCircle) {
    // A circle about (0.4, -0.2, 0.3) in a plane tilted against every base plane.
    const Eigen::Vector3d c(0.4, -0.2, 0.3);
    const Eigen::Vector3d u = Eigen::Vector3d(1, 1, 0).normalized();
    const Eigen::Vector3d v = Eigen::Vector3d(0.2, -0.3, 1).cross(u).normalized();
    const double r = 0.25;
    auto at = [&](double t) {
        const Eigen::Vector3d p = c + r * std::cos(t) * u + r * std::sin(t) * v;
        return FixedPose{p.x(), p.y(), p.z(), 2.8, 0.1, t};
    };
    ArcSegment arc;
    arc.start = at(0.3);
    arc.via = at(2.0);
    arc.end = at(4.1);  // more than half a turn
    const IntermittentWelding iw;
    const auto segments = iw.getArcSegments(arc, 0.05, 0.12, 0, 2);
    ASSERT_GT(segments.size(), 5u);
    for (const auto& s : segments)
        for (const FixedPose* p : {&s.start, &s.via, &s.end}) {
            const Eigen::Vector3d d = Eigen::Vector3d((*p)[0], (*p)[1], (*p)[2]) - c;
            EXPECT_NEAR(d.norm(), r, 1e-12);
            EXPECT_NEAR(d.dot(u.cross(v)), 0.0, 1e-12);
        }
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(segments.back().end[k], arc.end[k], 1e-12);
}

// Fractions below 0, above 1 or NaN fail. For a line the output pose is also left untouched. A
// fraction of 0 gives the start: x 0 on the line, (1, 0) on the arc.
TEST(IntermittentWelding, PointFractionsOutsideTheSegmentFail) {
    const IntermittentWelding iw;
    const LineSegment line = lineAlongX(1.0);
    const ArcSegment arc = arcThrough(1.0, 0, 0.5, 1.0);
    FixedPose untouched{7, 7, 7, 7, 7, 7};
    for (double s : {-0.1, 1.5, std::nan("")}) {
        FixedPose pose = untouched;
        EXPECT_FALSE(iw.getPointOnLine(line, s, pose)) << s;
        EXPECT_EQ(pose, untouched);
        EXPECT_FALSE(iw.getPointOnArc(arc, s, 1, pose)) << s;
    }
    FixedPose pose{};
    ASSERT_TRUE(iw.getPointOnLine(line, 0.0, pose));
    EXPECT_EQ(pose[0], 0.0);
    ASSERT_TRUE(iw.getPointOnArc(arc, 0.0, 1, pose));
    EXPECT_NEAR(pose[0], 1.0, 1e-12);
    EXPECT_NEAR(pose[1], 0.0, 1e-12);
}

// Mode 0 copies the start orientation exactly at any fraction. Mode 1 at fraction 1 gives the end
// rotation, with its yaw rewritten into [0, pi]. In mode 2, the via sits at angle 0.4 of a 1 rad
// arc, so fraction 0.4 gives the via's rotation. Fraction 0.2 gives the slerp halfway between the
// start and via rotations.
TEST(IntermittentWelding, ArcOrientationModes) {
    const IntermittentWelding iw;
    ArcSegment arc = arcThrough(1.0, 0, 0.4, 1.0);
    arc.start = {1, 0, 0, 0.3, -0.2, 0.1};
    arc.via[3] = 2.0;
    arc.end[3] = -2.9;
    arc.end[5] = -2.9;  // comes back with a yaw in [0, pi]

    FixedPose pose{};
    ASSERT_TRUE(iw.getPointOnArc(arc, 0.7, 0, pose));
    EXPECT_EQ(pose[3], 0.3);
    EXPECT_EQ(pose[4], -0.2);
    EXPECT_EQ(pose[5], 0.1);

    ASSERT_TRUE(iw.getPointOnArc(arc, 1.0, 1, pose));
    EXPECT_TRUE(rotationOf(pose).isApprox(rotationOf(arc.end), 1e-12));
    EXPECT_GE(pose[5], 0.0);
    EXPECT_LE(pose[5], M_PI);

    ASSERT_TRUE(iw.getPointOnArc(arc, 0.4, 2, pose));
    EXPECT_TRUE(rotationOf(pose).isApprox(rotationOf(arc.via), 1e-9));
    ASSERT_TRUE(iw.getPointOnArc(arc, 0.2, 2, pose));
    const Eigen::Quaterniond half = rpyToQuaternion(0.3, -0.2, 0.1).slerp(0.5, rpyToQuaternion(2.0, 0, 0.5));
    EXPECT_TRUE(rotationOf(pose).isApprox(half.toRotationMatrix(), 1e-9));
}

// Orientation mode 3 is unknown: no pieces come back and exactly one line is printed to standard
// output.
TEST(IntermittentWelding, UnknownOrientationModeFailsWithOneLine) {
    const IntermittentWelding iw;
    testing::internal::CaptureStdout();
    const auto segments = iw.getArcSegments(arcThrough(1.0, 0, 0.5, 1.0), 0.1, 0.2, 1, 3);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(segments.empty());
    EXPECT_EQ(out, "invalid ori mode 3\n");
}
