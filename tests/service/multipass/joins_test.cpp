/*
 * Exercises the four corner joins, pathOffsetLineLine, pathOffsetLineArc, pathOffsetArcLine and
 * pathOffsetArcArc. Each takes two consecutive seam segments and one offset and returns the offset
 * path through their corner as a segment list. Tests build planners with planner(), choosing blend
 * type, radius and merging, then check segment counts, which entries are arcs, key points and,
 * through expectContinuous, that each segment ends where the next begins. Inside corners are cut
 * at a crossing, while outside corners are lengthened, bridged or filled with a corner arc. Joint
 * fields set by withJoints show which input a result's joints come from, and logcapture checks the
 * debug trace.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "log_capture.h"
#include "planner_probe.h"

using namespace mptest;

namespace {

// A left turn: A along +x, B along +y. A positive y shift lies inside the turn.
const LineArcSegment kA = withJoints(line(at(0, 0, 0), at(0.1, 0, 0)), 1);
// kA then kB turn left at (0.1, 0). With shift 0.01 the offsets are y = 0.01 and x = 0.09; with
// -0.01 they are y = -0.01 and x = 0.11.
const LineArcSegment kB = withJoints(line(at(0.1, 0, 0), at(0.1, 0.1, 0)), 2);
// Quarter arc about the origin from (0.1, 0) to (0, 0.1), and a sharp turn after it.
const LineArcSegment kJointedArcA = withJoints(arc(at(0.1, 0, 0), at(0.08, 0.06, 0), at(0, 0.1, 0)), 3);
// kSharp leaves the arc's end (0, 0.1) at an angle, while kSmooth continues on the arc's circle of
// radius 0.1.
const LineArcSegment kSharp = withJoints(arc(at(0, 0.1, 0), at(-0.02, 0.14, 0), at(-0.05, 0.15, 0)), 4);
const LineArcSegment kSmooth = withJoints(arc(at(0, 0.1, 0), at(-0.06, 0.08, 0), at(-0.1, 0, 0)), 5);
// A line running into kJointedArcA at 45 degrees (left turn), and one leaving its end upwards (right turn).
const LineArcSegment kIntoArc = withJoints(line(at(0, -0.1, 0), at(0.1, 0, 0)), 6);
// The arc reaches (0, 0.1) heading -x and kOutOfArc heads +y, so at that right turn a 0.01 shift
// lies on the outside.
const LineArcSegment kOutOfArc = withJoints(line(at(0, 0.1, 0), at(0, 0.2, 0)), 7);

// Uses the plane flag and +z reference of the fold tests, so y shifts follow the inside/outside
// rule traced there. optimise sets auto_optimize_path_, which lets collinear offset lines merge.
template <class P>
P planner(BlendType type = BlendType::None, double r = 0, bool optimise = false) {
    P p;
    p.useBaseFrame(true, {0, 0, 1});
    p.blender_ = {type, r};
    p.auto_optimize_path_ = optimise;
    return p;
}

Offset shiftY(double y) { return {0, y, 0, 0, 0}; }

// A tolerance of 1e-12 means joins must hand over exact end points, not nearly equal ones.
void expectContinuous(const std::vector<LineArcSegment>& segs) {
    for (std::size_t i = 1; i < segs.size(); ++i)
        EXPECT_TRUE(samePosition(segs[i - 1].end, segs[i].start, 1e-12)) << "between " << i - 1 << " and " << i;
}

}  // namespace

// Each join rejects input kinds that do not match its name by returning an empty list, without
// writing even a debug line.
TEST(Joins, WrongKindsGiveNothingAndLogNothing) {
    PAProbe p = planner<PAProbe>();
    logcapture::reset(spdlog::level::debug);
    const Offset o = shiftY(0.01);
    EXPECT_TRUE(p.pathOffsetLineLine(kA, kJointedArcA, o).empty());
    EXPECT_TRUE(p.pathOffsetLineLine(kJointedArcA, kA, o).empty());
    EXPECT_TRUE(p.pathOffsetLineArc(kJointedArcA, kA, o).empty());
    EXPECT_TRUE(p.pathOffsetLineArc(kA, kB, o).empty());
    EXPECT_TRUE(p.pathOffsetArcLine(kA, kJointedArcA, o).empty());
    EXPECT_TRUE(p.pathOffsetArcLine(kJointedArcA, kSharp, o).empty());
    EXPECT_TRUE(p.pathOffsetArcArc(kA, kJointedArcA, o).empty());
    EXPECT_TRUE(p.pathOffsetArcArc(kJointedArcA, kB, o).empty());
    EXPECT_TRUE(logcapture::lines().empty());
}

template <class P>
class LineLineJoin : public ::testing::Test {};
using Planners = ::testing::Types<PAProbe, PBProbe>;
TYPED_TEST_SUITE(LineLineJoin, Planners);

TYPED_TEST(LineLineJoin, InsideCornerIsCutAtTheCrossing) {
    // Crossing of the offsets y = 0.01 and x = 0.09.
    const Pose p = at(0.09, 0.01, 0);
    const auto none = planner<TypeParam>().pathOffsetLineLine(kA, kB, shiftY(0.01));
    ASSERT_EQ(none.size(), 2u);
    EXPECT_TRUE(samePosition(none[0].start, at(0, 0.01, 0)));
    EXPECT_TRUE(samePosition(none[0].end, p));
    EXPECT_TRUE(samePosition(none[1].start, p));
    EXPECT_TRUE(samePosition(none[1].end, at(0.09, 0.1, 0)));
    // The outer ends keep the joints of the outer inputs.
    EXPECT_EQ(none[0].start_j, kA.start_j);
    EXPECT_EQ(none[1].end_j, kB.end_j);
    // Auto blends a crossing of two lines as Movep does.
    const auto movep = planner<TypeParam>(BlendType::Movep, 0.02).pathOffsetLineLine(kA, kB, shiftY(0.01));
    const auto autob = planner<TypeParam>(BlendType::Auto, 0.02).pathOffsetLineLine(kA, kB, shiftY(0.01));
    ASSERT_EQ(movep.size(), 4u);
    ASSERT_EQ(autob.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(samePose(movep[i].start, autob[i].start));
        EXPECT_TRUE(samePose(movep[i].end, autob[i].end));
    }
    EXPECT_TRUE(samePosition(movep[0].end, at(0.07, 0.01, 0)));
    EXPECT_TRUE(samePosition(movep[3].start, at(0.09, 0.03, 0)));
    expectContinuous(movep);
}

TEST(LineLineJoin, OutsideCornerByBlendType) {
    // Butt planner, shift to the right of a left turn: the offsets leave a gap.
    const Offset o = shiftY(-0.01);
    // The offsets y = -0.01 and x = 0.11, once extended, meet at (0.11, -0.01).
    const Pose p = at(0.11, -0.01, 0);
    const auto none = planner<PAProbe>().pathOffsetLineLine(kA, kB, o);
    ASSERT_EQ(none.size(), 2u);
    EXPECT_TRUE(samePosition(none[0].end, p));  // lengthened at its end
    EXPECT_TRUE(samePosition(none[1].start, p));  // and at its start
    // d = 0.01, the distance from that meeting point back to where offset A ends unextended.
    const double d = MPUtils().distance(p, at(0.1, -0.01, 0));

    // An arc fits while the radius does not exceed the gap.
    const auto arc_case = planner<PAProbe>(BlendType::Auto, d).pathOffsetLineLine(kA, kB, o);
    ASSERT_EQ(arc_case.size(), 3u);
    EXPECT_TRUE(samePosition(arc_case[0].end, at(0.1, -0.01, 0)));
    const LineArcSegment& corner = arc_case[1];
    EXPECT_FALSE(corner.line);
    EXPECT_TRUE(samePosition(corner.via, at(0.1 + 0.01 * std::sqrt(0.5), -0.01 * std::sqrt(0.5), 0), 1e-12));
    EXPECT_TRUE(samePosition(arc_case[2].start, at(0.11, 0, 0)));
    // The corner arc carries the joints it runs between, also in the butt planner.
    EXPECT_EQ(corner.start_j, kA.end_j);
    EXPECT_EQ(corner.via_j, kA.end_j);
    EXPECT_EQ(corner.end_j, kB.start_j);
    expectContinuous(arc_case);

    // One step above d, Auto gives the same four segment ends as Movep, and movep[1] ends at the
    // extended meeting point p.
    const auto wider = planner<PAProbe>(BlendType::Auto, std::nextafter(d, 1.0)).pathOffsetLineLine(kA, kB, o);
    const auto movep = planner<PAProbe>(BlendType::Movep, std::nextafter(d, 1.0)).pathOffsetLineLine(kA, kB, o);
    ASSERT_EQ(wider.size(), 4u);
    ASSERT_EQ(movep.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(samePose(wider[i].end, movep[i].end));
    EXPECT_TRUE(samePosition(movep[1].end, p));
}

TYPED_TEST(LineLineJoin, CollinearLinesKeepTheirLength) {
    const LineArcSegment next = withJoints(line(at(0.1, 0, 0), at(0.25, 0, 0)), 8);
    // Without merging, the two offset lines stay separate and share the point (0.1, 0.01).
    const auto kept = planner<TypeParam>().pathOffsetLineLine(kA, next, shiftY(0.01));
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_TRUE(samePosition(kept[0].start, at(0, 0.01, 0)));
    EXPECT_TRUE(samePosition(kept[1].end, at(0.25, 0.01, 0)));
    expectContinuous(kept);
    // Merged, they become one line from (0, 0.01) to (0.25, 0.01), carrying kA's start joints and
    // next's end joints.
    const auto merged =
        planner<TypeParam>(BlendType::None, 0, true).pathOffsetLineLine(kA, next, shiftY(0.01));
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_TRUE(samePosition(merged[0].start, at(0, 0.01, 0)));
    EXPECT_TRUE(samePosition(merged[0].end, at(0.25, 0.01, 0)));
    EXPECT_EQ(merged[0].start_j, kA.start_j);
    EXPECT_EQ(merged[0].end_j, next.end_j);
}

TYPED_TEST(LineLineJoin, ReversalKeepsBothEvenWhenMerging) {
    // back returns along kA, so its offset for the same shift lies at y = -0.01. Merging still
    // leaves two segments.
    const LineArcSegment back = line(at(0.1, 0, 0), at(0, 0, 0));
    const auto got = planner<TypeParam>(BlendType::None, 0, true).pathOffsetLineLine(kA, back, shiftY(0.01));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(samePosition(got[0].end, at(0.1, 0.01, 0)));
    EXPECT_TRUE(samePosition(got[1].start, at(0.1, -0.01, 0)));
}

TEST(LineArcJoin, OutsideCornerBridgedByTheTangent) {
    // Right of a left turn: a gap at the line's end.
    const Offset o = shiftY(-0.01);
    // kIntoArc meets the arc's start (0.1, 0) at 45 degrees. With -0.01 a bridge line, none[1],
    // joins the offset line to the offset arc's start (0.11, 0).
    const auto none = planner<PAProbe>().pathOffsetLineArc(kIntoArc, kJointedArcA, o);
    ASSERT_EQ(none.size(), 3u);
    EXPECT_TRUE(none[1].line);
    EXPECT_FALSE(none[2].line);
    EXPECT_TRUE(samePosition(none[2].start, at(0.11, 0, 0)));
    // The arc's offset is untouched: concentric at radius 0.11.
    EXPECT_TRUE(samePosition(none[2].end, at(0, 0.11, 0), 1e-12));
    expectContinuous(none);
    // The bridge meets the offset line on the tangent through the offset arc's start.
    EXPECT_NEAR(none[1].start[0], 0.11, 1e-12);

    // A Movep radius of 0.005 turns the three pieces into five, still ending on the offset arc.
    const auto movep = planner<PAProbe>(BlendType::Movep, 0.005).pathOffsetLineArc(kIntoArc, kJointedArcA, o);
    ASSERT_EQ(movep.size(), 5u);
    EXPECT_FALSE(movep[4].line);
    expectContinuous(movep);

    // Auto with radius 0 replaces the bridge by a corner arc and keeps three segments.
    const auto arc_case = planner<PAProbe>(BlendType::Auto, 0.0).pathOffsetLineArc(kIntoArc, kJointedArcA, o);
    ASSERT_EQ(arc_case.size(), 3u);
    EXPECT_FALSE(arc_case[1].line);
    // The corner arc leads into the offset arc and carries its start joints.
    EXPECT_EQ(arc_case[1].start_j, kIntoArc.end_j);
    EXPECT_EQ(arc_case[1].via_j, kIntoArc.end_j);
    EXPECT_EQ(arc_case[1].end_j, kJointedArcA.start_j);
    expectContinuous(arc_case);
}

TEST(LineArcJoin, InsideCornerCutOnTheArcsCircle) {
    const Offset o = shiftY(0.01);
    // With +0.01 the offsets cross inside the turn. The line is cut on the offset circle of radius
    // 0.09, and the offset arc keeps its own end.
    const auto none = planner<PAProbe>().pathOffsetLineArc(kIntoArc, kJointedArcA, o);
    ASSERT_EQ(none.size(), 2u);
    EXPECT_NEAR(positionOf(none[0].end).norm(), 0.09, 1e-12) << "the crossing lies on the offset circle";
    EXPECT_EQ(none[1].end, planner<PAProbe>().segmentOffset(kJointedArcA, o).end);
    expectContinuous(none);
    // Auto keeps the arc side an arc; Movep straightens it.
    const auto autob = planner<PAProbe>(BlendType::Auto, 0.01).pathOffsetLineArc(kIntoArc, kJointedArcA, o);
    const auto movep = planner<PAProbe>(BlendType::Movep, 0.01).pathOffsetLineArc(kIntoArc, kJointedArcA, o);
    ASSERT_EQ(autob.size(), 4u);
    ASSERT_EQ(movep.size(), 4u);
    EXPECT_FALSE(autob[2].line);
    EXPECT_TRUE(movep[2].line);
}

TEST(LineArcJoin, SmoothEntryKeepsBothOffsets) {
    // tangent_in runs up x = 0.1 into the arc's start along the arc's own start direction, so
    // there is no corner to join.
    const LineArcSegment tangent_in = line(at(0.1, -0.1, 0), at(0.1, 0, 0));
    for (bool optimise : {false, true}) {
        const auto got =
            planner<PAProbe>(BlendType::Auto, 0.01, optimise).pathOffsetLineArc(tangent_in, kJointedArcA, shiftY(0.01));
        ASSERT_EQ(got.size(), 2u);
        EXPECT_TRUE(got[0].line);
        EXPECT_FALSE(got[1].line);
        expectContinuous(got);
    }
}

TEST(ArcLineJoin, SmoothExitKeepsBothOffsets) {
    // tangent_out leaves (0, 0.1) along -x, the arc's direction at its end, so both shifts keep
    // just the two offsets.
    const LineArcSegment tangent_out = line(at(0, 0.1, 0), at(-0.1, 0.1, 0));
    for (double y : {0.01, -0.01}) {
        const auto got = planner<PAProbe>(BlendType::Auto, 0.01).pathOffsetArcLine(kJointedArcA, tangent_out, shiftY(y));
        ASSERT_EQ(got.size(), 2u) << y;
        EXPECT_FALSE(got[0].line);
        EXPECT_TRUE(got[1].line);
        expectContinuous(got);
    }
}

TEST(ArcLineJoin, OutsideCornerByBlendType) {
    const Offset o = shiftY(0.01);  // left of a right turn: a gap
    // The offset arc of radius 0.09 ends at (0, 0.09). The offset line x = -0.01 is lengthened
    // down to y = 0.09, and a 0.01 bridge joins the two.
    const auto none = planner<PAProbe>().pathOffsetArcLine(kJointedArcA, kOutOfArc, o);
    ASSERT_EQ(none.size(), 3u);
    EXPECT_FALSE(none[0].line);
    EXPECT_TRUE(samePosition(none[0].end, at(0, 0.09, 0), 1e-12));
    EXPECT_TRUE(samePosition(none[1].end, at(-0.01, 0.09, 0), 1e-12));
    EXPECT_TRUE(samePosition(none[2].start, at(-0.01, 0.09, 0), 1e-12));
    EXPECT_TRUE(samePosition(none[2].end, at(-0.01, 0.2, 0), 1e-12));
    expectContinuous(none);

    // Auto 0.005 fills the corner with an arc that ends at the lengthened line's start. Its via
    // lies 0.01 from the seam corner (0, 0.1).
    const auto arc_case = planner<PAProbe>(BlendType::Auto, 0.005).pathOffsetArcLine(kJointedArcA, kOutOfArc, o);
    ASSERT_EQ(arc_case.size(), 3u);
    EXPECT_FALSE(arc_case[1].line);
    EXPECT_TRUE(samePosition(arc_case[1].end, at(-0.01, 0.09, 0), 1e-12));
    EXPECT_NEAR(MPUtils().distance(arc_case[1].via, at(0, 0.1, 0)), 0.01, 1e-12);
    EXPECT_EQ(arc_case[1].end_j, kOutOfArc.start_j);
    expectContinuous(arc_case);

    // With radius 0.02, larger than the 0.01 bridge, Auto gives five segments that still start
    // with the offset arc.
    const auto movep = planner<PAProbe>(BlendType::Auto, 0.02).pathOffsetArcLine(kJointedArcA, kOutOfArc, o);
    ASSERT_EQ(movep.size(), 5u);
    EXPECT_FALSE(movep[0].line);
    expectContinuous(movep);
}

TEST(ArcLineJoin, InsideCornerCutOnTheArcsCircle) {
    // With -0.01 the offset arc has radius 0.11 and the offset line is x = 0.01, so the cut lies
    // at x = 0.01 on that circle.
    const auto none = planner<PAProbe>().pathOffsetArcLine(kJointedArcA, kOutOfArc, shiftY(-0.01));
    ASSERT_EQ(none.size(), 2u);
    EXPECT_NEAR(positionOf(none[0].end).norm(), 0.11, 1e-12);
    EXPECT_NEAR(none[0].end[0], 0.01, 1e-12);
    expectContinuous(none);
    // With Auto 0.01 the inside cut gains an arc piece on the arc side and a line piece on the
    // line side.
    const auto autob = planner<PAProbe>(BlendType::Auto, 0.01).pathOffsetArcLine(kJointedArcA, kOutOfArc, shiftY(-0.01));
    ASSERT_EQ(autob.size(), 4u);
    EXPECT_FALSE(autob[1].line);
    EXPECT_TRUE(autob[2].line);
}

TYPED_TEST(LineLineJoin, ArcArcByCornerClass) {
    // Tangent: both offsets unchanged, whatever the blend.
    const auto tangent = planner<TypeParam>(BlendType::Movep, 0.01).pathOffsetArcArc(kJointedArcA, kSmooth, shiftY(0.01));
    ASSERT_EQ(tangent.size(), 2u);
    expectContinuous(tangent);

    // Intersection: cut at the crossing nearer the second offset's start.
    const auto cut = planner<TypeParam>().pathOffsetArcArc(kJointedArcA, kSharp, shiftY(-0.01));
    ASSERT_EQ(cut.size(), 2u);
    const TypeParam p = planner<TypeParam>();
    const LineArcSegment a1 = p.segmentOffset(kJointedArcA, shiftY(-0.01)), a2 = p.segmentOffset(kSharp, shiftY(-0.01));
    EXPECT_EQ(cut[0].via, a1.via);
    EXPECT_EQ(cut[1].via, a2.via);
    EXPECT_NEAR(positionOf(cut[0].end).norm(), 0.11, 1e-9);
    expectContinuous(cut);

    // No intersection: bridged by the tangents of the offset arcs.
    const auto bridged = planner<TypeParam>().pathOffsetArcArc(kJointedArcA, kSharp, shiftY(0.01));
    ASSERT_EQ(bridged.size(), 4u);
    EXPECT_TRUE(bridged[1].line);
    EXPECT_TRUE(bridged[2].line);
    expectContinuous(bridged);
    // Auto radius 0 swaps the two tangent lines for one corner arc. Its via lies 0.01, the offset
    // size, from the seam corner kJointedArcA.end.
    const auto arc_case = planner<TypeParam>(BlendType::Auto, 0.0).pathOffsetArcArc(kJointedArcA, kSharp, shiftY(0.01));
    ASSERT_EQ(arc_case.size(), 3u);
    EXPECT_FALSE(arc_case[1].line);
    EXPECT_EQ(arc_case[1].start_j, kJointedArcA.end_j);
    EXPECT_EQ(arc_case[1].end_j, kSharp.start_j);
    EXPECT_NEAR(MPUtils().distance(arc_case[1].via, kJointedArcA.end), 0.01, 1e-9);
    // A Movep radius of 0.001 gives six segments.
    const auto blended = planner<TypeParam>(BlendType::Movep, 0.001).pathOffsetArcArc(kJointedArcA, kSharp, shiftY(0.01));
    ASSERT_EQ(blended.size(), 6u);
    expectContinuous(blended);
}

TEST(FilletJoins, CornerArcJointsFollowTheSegmentItLeadsInto) {
    // Torch leaning into the left turn: the fillet offsets leave a gap.
    const LineArcSegment a = withJoints(line(at(0, 0, 0, M_PI + 0.5), at(0.1, 0, 0, M_PI + 0.5)), 1);
    const LineArcSegment b = withJoints(line(at(0.1, 0, 0, M_PI + 0.5), at(0.1, 0.1, 0, M_PI + 0.5)), 2);
    // Auto radius 0 fills that gap with a corner arc whose joints the checks below trace to a and
    // b.
    const auto got = planner<PBProbe>(BlendType::Auto, 0.0).pathOffsetLineLine(a, b, shiftY(0.01));
    ASSERT_EQ(got.size(), 3u);
    EXPECT_FALSE(got[1].line);
    EXPECT_EQ(got[1].start_j, a.end_j);
    EXPECT_EQ(got[1].via_j, a.end_j);
    EXPECT_EQ(got[1].end_j, b.start_j);
}

// An inside line-line corner writes exactly six debug lines in this order, so adding a log line or
// changing its wording breaks the test.
TEST(JoinLogs, LineLineTraceInOrder) {
    PAProbe p = planner<PAProbe>();
    logcapture::reset(spdlog::level::debug);
    const Offset o = shiftY(0.01);
    const auto ret = p.pathOffsetLineLine(kA, kB, o);
    const auto lines = logcapture::lines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].text, "[Multipass]----------------- Line-Line begin --------------- \n  line1:" +
                                 p.seg2str(kA) + "\n  line2:" + p.seg2str(kB) + "\n  offset:" + p.offset2str(o));
    EXPECT_EQ(lines[1].text, "[Multipass]\n  line1_offset:" + p.seg2str(p.segmentOffset(kA, o)) +
                                 "\n  line2_offset:" + p.seg2str(p.segmentOffset(kB, o)));
    EXPECT_EQ(lines[2].text, "[Multipass]FoldingDirection = Inward");
    // The logged crossing is the end of the first returned segment.
    EXPECT_EQ(lines[3].text, "[Multipass]intersection:" + p.pose2str(ret[0].end));
    EXPECT_EQ(lines[4].text, "[Multipass]line-line get 2 segs\n" + p.segs2str(ret));
    EXPECT_EQ(lines[5].text, "[Multipass]----------------- Line-Line end ---------------");
    for (const auto& l : lines) EXPECT_EQ(l.level, spdlog::level::debug);
}

// For this no-intersection case pathOffsetArcArc logs its class and both tangent lines. It writes
// neither the segment-count line nor an end line.
TEST(JoinLogs, ArcArcWritesNoClosingLines) {
    PBProbe p = planner<PBProbe>();
    logcapture::reset(spdlog::level::debug);
    p.pathOffsetArcArc(kJointedArcA, kSharp, shiftY(0.01));
    EXPECT_EQ(logcapture::count("[Multipass]ArcIntersectionType = NoIntersection"), 1);
    EXPECT_TRUE(logcapture::contains("[Multipass]arc1_offset_tangent_line:   Line -> start:"));
    EXPECT_TRUE(logcapture::contains("[Multipass]arc2_offset_tangent_line:   Line -> start:"));
    EXPECT_FALSE(logcapture::contains("get "));
    EXPECT_FALSE(logcapture::contains(" end -"));
}

TEST(ArcLineJoin, CutBeforeTheViaKeepsTheShortWay) {
    // The arc's via lies near its end; the inside cut falls before it.
    const double via_angle = 78.7 * M_PI / 180;
    const LineArcSegment late_via =
        arc(at(0.1, 0, 0), at(0.1 * std::cos(via_angle), 0.1 * std::sin(via_angle), 0), at(0, 0.1, 0));
    // Shift -0.05 gives an offset arc of radius 0.15 and the offset line x = 0.05.
    const auto got = planner<PAProbe>().pathOffsetArcLine(late_via, kOutOfArc, shiftY(-0.05));
    ASSERT_EQ(got.size(), 2u);
    // cut = acos(0.05 / 0.15), about 70.5 degrees, is where x = 0.05 meets the circle of radius
    // 0.15. It falls before the via.
    const double cut = std::acos(0.05 / 0.15);
    EXPECT_TRUE(samePosition(got[0].end, at(0.15 * std::cos(cut), 0.15 * std::sin(cut), 0), 1e-9));
    ArcDetail d;
    // The kept arc spans exactly the cut angle from its start, so it runs the short way from 0 to
    // about 70.5 degrees.
    ASSERT_TRUE(MPUtils().getArcDetail(got[0], d));
    EXPECT_NEAR(d.angle_start_end, cut, 1e-9);
    EXPECT_NEAR(d.radius, 0.15, 1e-9);
    // A via that stays inside the cut is kept as the offset put it.
    const auto early = planner<PAProbe>().pathOffsetArcLine(kJointedArcA, kOutOfArc, shiftY(-0.05));
    // kJointedArcA's via is at atan(0.06 / 0.08), about 36.9 degrees, below the 70.5-degree cut.
    ASSERT_EQ(early.size(), 2u);
    EXPECT_EQ(early[0].via, planner<PAProbe>().segmentOffset(kJointedArcA, shiftY(-0.05)).via);
}
