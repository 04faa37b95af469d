/*
 * Typed tests run both planner probes through movepBlend and autoBlend. Each call splits two
 * consecutive segments around their shared corner into four pieces: the first segment up to the
 * cut, the cut to the corner, the corner to the cut on the second segment, and the rest. The
 * fixtures are two 0.1 m lines meeting at a right angle and a quarter arc leaving the same corner.
 * The tests check cut positions, clipping, carried joints, arc-length splits, degenerate segments,
 * orientation under path optimisation and the debug log.
 */
#include <gtest/gtest.h>

#include <random>

#include "log_capture.h"
#include "planner_probe.h"

using namespace mptest;

namespace {

// Each fixture gets a different withJoints argument, so the joint checks can tell which source
// segment a piece's joints came from.
const LineArcSegment kLine1 = withJoints(line(at(0, 0, 0), at(0.1, 0, 0)), 1);
const LineArcSegment kLine2 = withJoints(line(at(0.1, 0, 0), at(0.1, 0.1, 0)), 2);
// Quarter arc of radius 0.1 about (0.2, 0) from (0.1, 0) to (0.2, 0.1).
const LineArcSegment kArc2 = withJoints(
    arc(at(0.1, 0, 0), at(0.1 + 0.1 - 0.1 * std::sqrt(0.5), 0.1 * std::sqrt(0.5), 0), at(0.2, 0.1, 0)), 3);

// Lets one loop cover both blend calls with the same expectations.
template <class P>
std::vector<LineArcSegment> blend(const P& p, bool movep, const LineArcSegment& a,
                                  const LineArcSegment& b, double r) {
    return movep ? p.movepBlend(a, b, r) : p.autoBlend(a, b, r);
}

}  // namespace

template <class P>
class Blends : public ::testing::Test {};
using Planners = ::testing::Types<PAProbe, PBProbe>;
TYPED_TEST_SUITE(Blends, Planners);

// At r = 0.02, the cuts sit 0.02 m before the corner on the first line, at (0.08, 0), and 0.02 m
// after it on the second, at (0.1, 0.02). A zero, negative or NaN radius puts both cuts at the
// corner. A radius of 0.5 is clipped to the 0.1 m segments, so the cuts land on their far ends.
// The two middle pieces are always lines.
TYPED_TEST(Blends, CutPointsAtTheRadiusClippedToEachSegment) {
    const TypeParam p;
    struct Case {
        double r;
        Pose p1, p2;
    };
    const Case cases[] = {
        {0.02, at(0.08, 0, 0), at(0.1, 0.02, 0)},
        {0.0, kLine1.end, kLine2.start},
        {-1.0, kLine1.end, kLine2.start},
        {0.5, kLine1.start, kLine2.end},
        {std::nan(""), kLine1.end, kLine2.start},
    };
    for (const Case& c : cases) {
        for (bool movep : {true, false}) {
            const auto pieces = blend(p, movep, kLine1, kLine2, c.r);
            ASSERT_EQ(pieces.size(), 4u);
            EXPECT_TRUE(samePose(pieces[0].start, kLine1.start)) << c.r;
            EXPECT_TRUE(samePose(pieces[0].end, c.p1)) << c.r;
            EXPECT_TRUE(samePose(pieces[1].start, c.p1)) << c.r;
            EXPECT_EQ(pieces[1].end, kLine1.end);
            EXPECT_EQ(pieces[2].start, kLine2.start);
            EXPECT_TRUE(samePose(pieces[2].end, c.p2)) << c.r;
            EXPECT_TRUE(samePose(pieces[3].start, c.p2)) << c.r;
            EXPECT_EQ(pieces[3].end, kLine2.end);
            for (const auto& piece : {pieces[1], pieces[2]}) EXPECT_TRUE(piece.line);
        }
    }
}

// The pieces from kLine1 keep its joints, and the piece into the corner has kLine1's end joints at
// both ends. The piece leaving the corner has kArc2's start joints at both ends. The cut arc keeps
// its via and via joints. Only with autoBlend is the corner piece itself an arc, with the start
// joints as its via joints.
TYPED_TEST(Blends, PiecesCarryTheSourceJoints) {
    const TypeParam p;
    for (bool movep : {true, false}) {
        const auto pieces = blend(p, movep, kLine1, kArc2, 0.03);
        ASSERT_EQ(pieces.size(), 4u);
        EXPECT_EQ(pieces[0].start_j, kLine1.start_j);
        EXPECT_EQ(pieces[0].end_j, kLine1.end_j);
        EXPECT_EQ(pieces[1].start_j, kLine1.end_j);
        EXPECT_EQ(pieces[1].end_j, kLine1.end_j);
        EXPECT_EQ(pieces[2].start_j, kArc2.start_j);
        EXPECT_EQ(pieces[2].end_j, kArc2.start_j);
        EXPECT_EQ(pieces[3].via_j, kArc2.via_j);
        EXPECT_EQ(pieces[3].via, kArc2.via) << "the cut arc keeps its via";
        EXPECT_FALSE(pieces[3].line);
        if (!movep) {
            EXPECT_FALSE(pieces[2].line);
            EXPECT_EQ(pieces[2].via_j, kArc2.start_j);
        }
    }
}

// The arc is about 0.157 m long (a quarter turn of radius 0.1). The corner piece is 0.03 m of it,
// and its via is the arc point at fraction 0.03 / 2 / 0.157, about 0.095, which is its middle by
// arc length. In reverse order, a radius of 0.9 of the length gives a corner piece that long.
TYPED_TEST(Blends, AutoBlendSplitsAnArcByArcLength) {
    const TypeParam p;
    const double r = 0.03, len = p.length(kArc2);
    const auto pieces = p.autoBlend(kLine1, kArc2, r);
    ASSERT_EQ(pieces.size(), 4u);
    const LineArcSegment& corner = pieces[2];
    EXPECT_NEAR(p.length(corner), r, 1e-9);
    EXPECT_TRUE(samePosition(corner.via, p.interpolation(kArc2, r / 2 / len), 1e-12));
    EXPECT_NEAR(p.length(pieces[3]), len - r, 1e-9);
    const auto back = p.autoBlend(kArc2, kLine1, len * 0.9);
    EXPECT_NEAR(p.length(back[1]), len * 0.9, 1e-9);
}

// The fixed seed makes the 100 cases repeatable. Radii of at least 0.05 with sweeps of at least 1
// rad give arcs of at least 0.05 m. The cut on the line is clipped to the line's length.
TYPED_TEST(Blends, CutLengthsAddUp) {
    const TypeParam p;
    std::mt19937 rng(201);
    // Arc pieces stay a few centimetres long: shorter ones fall under the
    // toolbox's collinearity tolerance and count as having no length.
    std::uniform_real_distribution<double> coord(-0.3, 0.3), radius(0.0, 0.2), ang(0, 2 * M_PI),
        sweep(1.0, 3.0), part(0.2, 0.8);
    for (int i = 0; i < 100; ++i) {
        const LineArcSegment l = line(at(coord(rng), coord(rng), 0), at(coord(rng), coord(rng), 0));
        const double cx = coord(rng), cy = coord(rng), rr = 0.05 + radius(rng), a0 = ang(rng),
                     sw = sweep(rng);
        const auto on = [&](double t) { return at(cx + rr * std::cos(t), cy + rr * std::sin(t), 0); };
        const LineArcSegment a = arc(on(a0), on(a0 + sw / 2), on(a0 + sw));
        const double r = part(rng) * p.length(a);
        const auto pieces = p.autoBlend(l, a, r);
        ASSERT_EQ(pieces.size(), 4u);
        EXPECT_NEAR(p.length(pieces[0]) + p.length(pieces[1]), p.length(l), 1e-9) << i;
        EXPECT_NEAR(p.length(pieces[2]) + p.length(pieces[3]), p.length(a), 1e-9) << i;
        EXPECT_NEAR(p.length(pieces[1]), std::min(r, p.length(l)), 1e-9) << i;
    }
}

// Covers a zero-length line and an arc whose three points coincide, at radius 0 and 0.02, in each
// order.
TYPED_TEST(Blends, SegmentsWithoutLengthGiveFinitePieces) {
    TypeParam p;
    p.setAutoPathOptimization(true);
    const Pose corner = at(0.6, 0.5, 0);
    const LineArcSegment before = withJoints(line(at(0.5, 0.5, 0), corner), 1);
    const LineArcSegment after = withJoints(line(corner, at(0.6, 0.6, 0)), 2);
    const LineArcSegment point = withJoints(line(corner, corner), 4);
    const LineArcSegment flat_arc = withJoints(arc(corner, corner, corner), 5);
    for (double r : {0.0, 0.02}) {
        for (const auto& [a, b] : {std::pair{point, after}, std::pair{before, flat_arc},
                                   std::pair{flat_arc, point}}) {
            for (bool movep : {true, false}) {
                const auto pieces = blend(p, movep, a, b, r);
                ASSERT_EQ(pieces.size(), 4u);
                for (const auto& s : pieces)
                    EXPECT_TRUE(allFinite(s.start) && allFinite(s.end) && allFinite(s.via));
                // The cut of a segment without length stays at the corner
                // (not at the base origin, where a failed interpolation lands).
                if (p.length(a) == 0.0) {
                    EXPECT_TRUE(samePosition(pieces[0].end, corner));
                }
                if (p.length(b) == 0.0) {
                    EXPECT_TRUE(samePosition(pieces[3].start, corner));
                }
            }
        }
    }
}

// The arc is about 0.157 m long, so only the 0.02 cut falls before the via at half its length.
// There the cut arc must keep the original via. The other two cuts only need the remaining length
// len - r.
TYPED_TEST(Blends, CutArcKeepsItsSweep) {
    const TypeParam p;
    // Cuts on either side of the via, on the first and on the second segment.
    for (double r : {0.02, 0.1, 0.14}) {
        const auto into = p.autoBlend(kLine1, kArc2, r);
        const auto from = p.autoBlend(kArc2, kLine1, r);
        const double len = p.length(kArc2);
        EXPECT_NEAR(p.length(into[3]), len - r, 1e-9) << r;
        EXPECT_NEAR(p.length(from[0]), len - r, 1e-9) << r;
        if (r < len / 2) {
            EXPECT_EQ(into[3].via, kArc2.via);
            EXPECT_EQ(from[0].via, kArc2.via);
        }
    }
}

// The lines are 0.1 m with yaw running 0 to 0.3 and 0.3 to 0.6, and a 0.02 cut is 20% of each.
// Without optimisation the cut yaws are interpolated: 0.3 - 0.2 * 0.3 = 0.24 and 0.3 + 0.2 * 0.3 =
// 0.36. With optimisation they take the far ends' yaws, 0 and 0.6.
TEST(FilletBlend, OptimisationTakesTheFarAnglesOfLines) {
    const LineArcSegment s1 = withJoints(line(at(0, 0, 0, M_PI, 0, 0), at(0.1, 0, 0, M_PI, 0, 0.3)), 1);
    const LineArcSegment s2 = withJoints(line(at(0.1, 0, 0, M_PI, 0, 0.3), at(0.1, 0.1, 0, M_PI, 0, 0.6)), 2);
    struct Case {
        bool optimise;
        Pose p1, p2;
    };
    const Case cases[] = {
        {false, at(0.08, 0, 0, M_PI, 0, 0.24), at(0.1, 0.02, 0, M_PI, 0, 0.36)},
        {true, at(0.08, 0, 0, M_PI, 0, 0), at(0.1, 0.02, 0, M_PI, 0, 0.6)},
    };
    for (const Case& c : cases) {
        PBProbe p;
        p.setAutoPathOptimization(c.optimise);
        const auto pieces = p.movepBlend(s1, s2, 0.02);
        ASSERT_EQ(pieces.size(), 4u);
        EXPECT_TRUE(samePose(pieces[0].end, c.p1)) << c.optimise;
        EXPECT_TRUE(samePose(pieces[1].start, c.p1)) << c.optimise;
        EXPECT_TRUE(samePose(pieces[2].end, c.p2)) << c.optimise;
        EXPECT_TRUE(samePose(pieces[3].start, c.p2)) << c.optimise;
        EXPECT_EQ(pieces[0].via, s1.via);
        EXPECT_EQ(pieces[3].end_j, s2.end_j);
    }
    // The butt planner keeps the interpolated angles whatever the switch.
    PAProbe pa;
    pa.setAutoPathOptimization(true);
    EXPECT_TRUE(samePose(pa.movepBlend(s1, s2, 0.02)[0].end, cases[0].p1));
}

// The cut on the arc keeps kArc2's position at fraction 0.03 / len. Its rotation comes from the
// arc moved by segmentOffset with the last two offset values, 0.2 and 0.1.
TEST(FilletBlend, OptimisedArcCutTakesTheSeamFrameOrientation) {
    PBProbe p;
    p.useBaseFrame(true, {0, 0, 1});
    p.setAutoPathOptimization(true);
    p.current_offset_ = {0, 0.01, 0, 0.2, 0.1};
    const auto pieces = p.autoBlend(kLine1, kArc2, 0.03);
    const double s2 = 0.03 / p.length(kArc2);
    const Pose want = p.interpolation(p.segmentOffset(kArc2, {0, 0, 0, 0.2, 0.1}), s2);
    EXPECT_TRUE(samePosition(pieces[3].start, p.interpolation(kArc2, s2), 1e-12));
    EXPECT_TRUE(sameRotation(pieces[3].start, want));
    // The half-way point takes the orientation half-way to the corner.
    EXPECT_TRUE(sameRotation(pieces[2].via, p.interpolation(pieces[3].start, kArc2.start, 0.5)));
}

// PAProbe's lines carry a "PA " tag after "[Multipass]". The movepBlend message lists both
// segments, the radius printed with six decimals, the piece count and the pieces, and it must be
// captured once at debug. After reset() with no level, the same autoBlend call captures no lines.
TYPED_TEST(Blends, LogsTheDetailsAtDebug) {
    const TypeParam p;
    const std::string tag = std::is_same<TypeParam, PAProbe>::value ? "PA " : "";
    logcapture::reset(spdlog::level::debug);
    const auto pieces = p.movepBlend(kLine1, kLine2, 0.02);
    EXPECT_EQ(logcapture::count("[Multipass]" + tag + "movepBlend details:\n  seg1:[" + p.seg2str(kLine1) +
                                    "]\n  seg2:[" + p.seg2str(kLine2) +
                                    "]\n  blend_radius:0.020000\n  ret: 4 segs\n" + p.segs2str(pieces),
                                spdlog::level::debug),
              1);
    p.autoBlend(kLine1, kLine2, 0.02);
    EXPECT_TRUE(logcapture::contains("[Multipass]" + tag + "autoBlend details:\n  seg1:["));
    logcapture::reset();
    p.autoBlend(kLine1, kLine2, 0.02);
    EXPECT_TRUE(logcapture::lines().empty());
}
