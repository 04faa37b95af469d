/*
 * Checks, for both planner probes, how the corner between two seam segments is classified and
 * where offset segments meet. Each typed test builds its planner through baseFramePlanner. It then
 * calls getIntersection or getArcOffsetIntersectionType on fixed segments around the quarter arc
 * kArcA, with expected points worked by hand from the radius 0.1 and lines at y = 0.06. The
 * ButtFold and ButtArcCorner tests run only PAProbe, and FilletFold runs only PBProbe. PAProbe's
 * getLineFoldingDirection takes an offset and PBProbe's does not.
 */
#include <gtest/gtest.h>

#include "planner_probe.h"

using namespace mptest;

namespace {

// Quarter arc of radius 0.1 about the origin, from +x to +y.
const LineArcSegment kArcA = arc(at(0.1, 0, 0), at(0.08, 0.06, 0), at(0, 0.1, 0));

// Every typed test starts from this setup: plane flag on and a +z reference. The fold tests below
// call useBaseFrame directly so that they can vary both arguments.
template <class P>
P baseFramePlanner() {
    P p;
    p.useBaseFrame(true, {0, 0, 1});
    return p;
}

}  // namespace

template <class P>
class CornerIntersection : public ::testing::Test {};
using Planners = ::testing::Types<PAProbe, PBProbe>;
TYPED_TEST_SUITE(CornerIntersection, Planners);

TYPED_TEST(CornerIntersection, WorkedCrossings) {
    const TypeParam p = baseFramePlanner<TypeParam>();
    struct Case {
        LineArcSegment seg1, seg2;
        Pose want;
    };
    // Line y = 0.06 meets the circle of radius 0.1 where x*x = 0.01 - 0.0036, so at x = ±0.08. In
    // the first case the expected (-0.08, 0.06) lies on the line but off the quarter arc, while in
    // the second it lies on both. The arcs of the third case share (0.08, 0.06), and the last two
    // lines cross at (0.05, 0).
    const Case cases[] = {
        {line(at(-0.2, 0.06, 0), at(0, 0.06, 0)), kArcA, at(-0.08, 0.06, 0)},
        {kArcA, line(at(0, 0.06, 0), at(0.2, 0.06, 0)), at(0.08, 0.06, 0)},
        {kArcA, arc(at(0.1, 0.08, 0), at(0.08, 0.06, 0), at(0.06, 0, 0)), at(0.08, 0.06, 0)},
        {line(at(0, 0, 0), at(0.1, 0, 0)), line(at(0.05, -0.1, 0), at(0.05, 0.1, 0)), at(0.05, 0, 0)},
    };
    for (const Case& c : cases) {
        Pose got{};
        // An ASSERT inside the loop ends the whole test at the first pair that reports no
        // crossing.
        ASSERT_TRUE(p.getIntersection(c.seg1, c.seg2, got));
        EXPECT_TRUE(samePose(got, c.want, 1e-9));
    }
}

TYPED_TEST(CornerIntersection, ArcThenLineTakesTheCrossingOnTheArc) {
    const TypeParam p = baseFramePlanner<TypeParam>();
    // The worked case mirrored: the arc lies left of the y axis.
    const LineArcSegment mirrored = arc(at(-0.1, 0, 0), at(-0.08, 0.06, 0), at(0, 0.1, 0));
    Pose got{};
    // The mirrored line runs in -x from (0, 0.06), so for the left-hand arc the crossing (-0.08,
    // 0.06) lies on both segments.
    ASSERT_TRUE(p.getIntersection(mirrored, line(at(0, 0.06, 0), at(-0.2, 0.06, 0)), got));
    EXPECT_TRUE(samePosition(got, at(-0.08, 0.06, 0), 1e-9));
    // With kArcA the expected (0.08, 0.06) lies on the arc but not on the line, which only spans x
    // in [-0.2, 0].
    ASSERT_TRUE(p.getIntersection(kArcA, line(at(0, 0.06, 0), at(-0.2, 0.06, 0)), got));
    EXPECT_TRUE(samePosition(got, at(0.08, 0.06, 0), 1e-9));
}

TYPED_TEST(CornerIntersection, HeightAndOrientationOfTheMeetingPoint) {
    const TypeParam p = baseFramePlanner<TypeParam>();
    // l1 climbs from z 0.01 to 0.02 and its last angle goes from 0 to 0.4. l2 sits at z 0.5 with
    // last angles 0.8 and then 0.
    const LineArcSegment l1 = line(at(0, 0, 0.01, M_PI, 0, 0), at(0.1, 0, 0.02, M_PI, 0, 0.4));
    const LineArcSegment l2 = line(at(0.1, -0.05, 0.5, M_PI, 0, 0.8), at(0.1, 0.1, 0.5));
    Pose got{};
    ASSERT_TRUE(p.getIntersection(l1, l2, got));
    // The xy crossing (0.1, 0) is l1's end. Its expected height 0.02 is l1's height there, not
    // l2's 0.5.
    EXPECT_TRUE(samePosition(got, at(0.1, 0, 0.02)));
    // The expected last angle 0.6 lies midway between l1's end value 0.4 and l2's start value 0.8.
    EXPECT_TRUE(sameRotation(got, at(0, 0, 0, M_PI, 0, 0.6)));
}

TYPED_TEST(CornerIntersection, NoMeetingLeavesTheOutputAlone) {
    const TypeParam p = baseFramePlanner<TypeParam>();
    const Pose sentinel = at(9, 9, 9);
    // Its three points also lie on the circle of radius 0.1 about the origin, so it shares kArcA's
    // circle.
    const LineArcSegment concentric = arc(at(0.1, 0, 0), at(0.06, 0.08, 0), at(0, 0.1, 0));
    const std::pair<LineArcSegment, LineArcSegment> cases[] = {
        {line(at(0, 0, 0), at(1, 0, 0)), line(at(0, 0.01, 0), at(1, 0.01, 0))},
        {kArcA, concentric},
        {line(at(-1, 0.5, 0), at(1, 0.5, 0)), kArcA},
    };
    for (const auto& c : cases) {
        Pose got = sentinel;
        EXPECT_FALSE(p.getIntersection(c.first, c.second, got));
        // A failed search must not write its output, so got still equals the sentinel.
        EXPECT_EQ(got, sentinel);
    }
}

TEST(ButtFold, TurnAgainstReferenceAndOffsetSide) {
    const LineArcSegment l1 = line(at(0, 0, 0), at(1, 0, 0));
    const LineArcSegment l2 = line(at(1, 0, 0), at(1, 1, 0));  // left turn about +z
    using F = PAProbe::FoldingDirection;
    struct Case {
        bool h_plane;
        double ref_z;
        double v;
        F want;
    };
    // With the plane flag on and a +z reference, a positive y offset folds Inward and a negative
    // one Outward. Flipping the reference to -z, or moving the offset to z with the flag off,
    // swaps the two, and flipping both restores them. Every listed zero offset gives Inward.
    const Case cases[] = {
        {true, 1, 0.01, F::Inward},   {true, 1, -0.01, F::Outward}, {true, 1, 0, F::Inward},
        {true, -1, 0.01, F::Outward}, {true, -1, -0.01, F::Inward}, {true, -1, 0, F::Inward},
        {false, 1, 0.01, F::Outward}, {false, 1, -0.01, F::Inward}, {false, 1, 0, F::Inward},
        {false, -1, 0.01, F::Inward}, {false, -1, -0.01, F::Outward},
    };
    for (const Case& c : cases) {
        PAProbe p;
        p.useBaseFrame(c.h_plane, {0, 0, c.ref_z});
        // The varied component is y when the plane flag is set and z otherwise.
        const Offset o = c.h_plane ? Offset{0, c.v, 0, 0, 0} : Offset{0, 0, c.v, 0, 0};
        EXPECT_EQ(p.getLineFoldingDirection(l1, l2, o), c.want)
            << c.h_plane << " " << c.ref_z << " " << c.v;
    }
}

TEST(ButtFold, LinesContinuingEachOtherAreCollinear) {
    PAProbe p;
    p.useBaseFrame(true, {0, 0, 1});
    const LineArcSegment a = line(at(0, 0, 0), at(0.1, 0, 0));
    // A straight continuation is Collinear for either offset sign and for zero.
    for (double v : {0.01, -0.01, 0.0}) {
        EXPECT_EQ(p.getLineFoldingDirection(a, line(at(0.1, 0, 0), at(0.3, 0, 0)), {0, v, 0, 0, 0}),
                  PAProbe::Collinear);
    }
    // A reversal has parallel offsets too.
    EXPECT_EQ(p.getLineFoldingDirection(a, line(at(0.1, 0, 0), at(0, 0, 0)), {0, 0.01, 0, 0, 0}),
              PAProbe::Collinear);
    // A line without length has no direction: it folds by the table.
    EXPECT_EQ(p.getLineFoldingDirection(a, line(at(0.1, 0, 0), at(0.1, 0, 0)), {0, -0.01, 0, 0, 0}),
              PAProbe::Outward);
}

TEST(FilletFold, TorchIntoTheTurnLeavesAGap) {
    PBProbe p;
    p.useBaseFrame(true, {0, 0, 1});
    const LineArcSegment l2 = line(at(0.1, 0, 0), at(0.1, 0.1, 0));
    struct Case {
        double rx;
        PBProbe::FoldingDirection want;
    };
    // Only l1's end leans about x. pi + 0.5 gives Outward, the gap named by the test, while pi -
    // 0.5 and the upright pi give Inward.
    const Case cases[] = {{M_PI + 0.5, PBProbe::Outward}, {M_PI - 0.5, PBProbe::Inward}, {M_PI, PBProbe::Inward}};
    for (const Case& c : cases)
        EXPECT_EQ(p.getLineFoldingDirection(line(at(0, 0, 0), at(0.1, 0, 0, c.rx)), l2), c.want) << c.rx;
    EXPECT_EQ(p.getLineFoldingDirection(line(at(0, 0, 0), at(0.1, 0, 0)), line(at(0.1, 0, 0), at(0.3, 0, 0))),
              PBProbe::Collinear);
}

TYPED_TEST(CornerIntersection, ArcCornerClasses) {
    const TypeParam p = baseFramePlanner<TypeParam>();
    // sharp leaves kArcA's end (0, 0.1) at an angle, whereas smooth continues on the same circle
    // of radius 0.1.
    const LineArcSegment sharp = arc(at(0, 0.1, 0), at(-0.02, 0.14, 0), at(-0.05, 0.15, 0));
    using T = typename TypeParam::ArcIntersectionType;
    // The offsets do not meet against a line leaving upward, nor against sharp with +0.01. With
    // -0.01 against sharp they do meet.
    EXPECT_EQ(p.getArcOffsetIntersectionType(kArcA, line(at(0, 0.1, 0), at(0, 0.2, 0)), {0, 0.01, 0, 0, 0}),
              T::NoIntersection);
    EXPECT_EQ(p.getArcOffsetIntersectionType(kArcA, sharp, {0, 0.01, 0, 0, 0}), T::NoIntersection);
    EXPECT_EQ(p.getArcOffsetIntersectionType(kArcA, sharp, {0, -0.01, 0, 0, 0}), T::Intersection);
    // Offsets below a millimetre: only the kink of the seam counts.
    EXPECT_EQ(p.getArcOffsetIntersectionType(kArcA, sharp, {0, 5e-4, 5e-4, 0, 0}), T::Intersection);
    const LineArcSegment smooth = arc(at(0, 0.1, 0), at(-0.06, 0.08, 0), at(-0.1, 0, 0));
    EXPECT_EQ(p.getArcOffsetIntersectionType(kArcA, smooth, {0, 5e-4, 5e-4, 0, 0}), T::Tangent);
}

TEST(ButtArcCorner, SmoothContinuationIsTangentWhateverTheShift) {
    PAProbe p;
    p.useBaseFrame(true, {0, 0, 1});
    const LineArcSegment smooth = arc(at(0, 0.1, 0), at(-0.06, 0.08, 0), at(-0.1, 0, 0));
    // Unlike sharp, whose class changes with the offset sign, the smooth continuation gives
    // Tangent for both +0.01 and -0.01.
    for (double y : {0.01, -0.01})
        EXPECT_EQ(p.getArcOffsetIntersectionType(kArcA, smooth, {0, y, 0, 0, 0}), PAProbe::Tangent) << y;
}
