/*
 * Tests pathOffset on both probes, using hand-built polylines and seeded random seams of lines and
 * arcs, offset by single passes. The helpers build a framed planner, number the segments of a
 * polyline through withJoints, and compare results by exact positions or by total length. Before
 * offsetting, a planner needs a reference, given by useBaseFrame or trySetRefFrame. Without one,
 * pathOffset returns nothing and logs an error. Other tests check that the frame is built once and
 * reused, how pieces join across corners, arcs and collinear runs, and the debug log lines each
 * call writes.
 */
#include <gtest/gtest.h>

#include <random>

#include "log_capture.h"
#include "planner_probe.h"

using namespace mptest;

namespace {

// A 0.01 shift to the left of travel, which falls inside on the counterclockwise squares below.
const Offset kPass{0, 0.01, 0, 0, 0};

template <class P>
P framedPlanner() {
    // The same base-frame call is used throughout, so a planner returned from here is ready for
    // pathOffset.
    P p;
    p.useBaseFrame(true, {0, 0, 1});
    return p;
}

std::vector<LineArcSegment> polyline(const std::vector<Pose>& points) {
    std::vector<LineArcSegment> segs;
    for (std::size_t i = 1; i < points.size(); ++i)
        segs.push_back(withJoints(line(points[i - 1], points[i]), static_cast<double>(i)));
    return segs;
}

void expectPath(const std::vector<LineArcSegment>& got, const std::vector<std::pair<Pose, Pose>>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_TRUE(got[i].line);
        // The 1e-12 tolerance demands that the corner points be exact, not just close.
        EXPECT_TRUE(samePosition(got[i].start, want[i].first, 1e-12)) << "segment " << i;
        EXPECT_TRUE(samePosition(got[i].end, want[i].second, 1e-12)) << "segment " << i;
    }
}

double pathLength(const std::vector<LineArcSegment>& segs) {
    double total = 0;
    // Sums the length of every piece, whether line or arc.
    for (const auto& s : segs) total += MPUtils().length(s);
    return total;
}

}  // namespace

template <class P>
class PathOffset : public ::testing::Test {};
using Planners = ::testing::Types<PAProbe, PBProbe>;
TYPED_TEST_SUITE(PathOffset, Planners);

TYPED_TEST(PathOffset, ThreeLinesFormOnePassInside) {
    TypeParam p = framedPlanner<TypeParam>();
    // A counterclockwise U shape: the left shift moves the first line to y = 0.01 and the corners
    // to (0.09,0.01) and (0.09,0.09), while the open ends shift only sideways.
    const auto src = polyline({at(0, 0, 0), at(0.1, 0, 0), at(0.1, 0.1, 0), at(0, 0.1, 0)});
    const auto got = p.pathOffset(src, kPass);
    expectPath(got, {{at(0, 0.01, 0), at(0.09, 0.01, 0)},
                     {at(0.09, 0.01, 0), at(0.09, 0.09, 0)},
                     {at(0.09, 0.09, 0), at(0, 0.09, 0)}});
    for (std::size_t i = 0; i < 3; ++i) {
        // The joint values of each source segment must carry over unchanged to its offset piece.
        EXPECT_EQ(got[i].start_j, src[i].start_j);
        EXPECT_EQ(got[i].end_j, src[i].end_j);
    }
    // The planner remembers the last pass offset it was given.
    EXPECT_EQ(p.current_offset_.y, 0.01);
}

TYPED_TEST(PathOffset, CollinearSegmentsKeepTheWholeSeam) {
    // A straight run taught in pieces, then a turn.
    TypeParam p = framedPlanner<TypeParam>();
    const auto got = p.pathOffset(polyline({at(0, 0, 0), at(0.1, 0, 0), at(0.2, 0, 0), at(0.2, 0.1, 0)}), kPass);
    // The join between the collinear pieces stays at x = 0.1, and only the real turn at x = 0.2 is
    // pulled in to 0.19.
    expectPath(got, {{at(0, 0.01, 0), at(0.1, 0.01, 0)},
                     {at(0.1, 0.01, 0), at(0.19, 0.01, 0)},
                     {at(0.19, 0.01, 0), at(0.19, 0.1, 0)}});

    // Collinear pieces in the middle of the seam.
    TypeParam q = framedPlanner<TypeParam>();
    const auto mid = q.pathOffset(
        polyline({at(0, 0, 0), at(0.1, 0, 0), at(0.1, 0.1, 0), at(0.1, 0.2, 0), at(0, 0.2, 0)}), kPass);
    expectPath(mid, {{at(0, 0.01, 0), at(0.09, 0.01, 0)},
                     {at(0.09, 0.01, 0), at(0.09, 0.1, 0)},
                     {at(0.09, 0.1, 0), at(0.09, 0.19, 0)},
                     {at(0.09, 0.19, 0), at(0, 0.19, 0)}});

    // A straight seam of several pieces: all of it, merged into one line when optimising.
    for (bool optimise : {false, true}) {
        TypeParam r = framedPlanner<TypeParam>();
        // The field is set directly here, while the setter is used in AnySettingGivesFinitePoses.
        r.auto_optimize_path_ = optimise;
        const auto straight = r.pathOffset(
            polyline({at(0, 0, 0), at(0.05, 0, 0), at(0.12, 0, 0), at(0.3, 0, 0)}), kPass);
        // Optimised or not, the offset covers the full 0.3 of the seam; only the piece count
        // changes.
        EXPECT_NEAR(pathLength(straight), 0.3, 1e-12);
        ASSERT_EQ(straight.size(), optimise ? 1u : 3u);
        EXPECT_TRUE(samePosition(straight.front().start, at(0, 0.01, 0)));
        EXPECT_TRUE(samePosition(straight.back().end, at(0.3, 0.01, 0)));
    }
}

TYPED_TEST(PathOffset, OneOrNoSegment) {
    TypeParam p = framedPlanner<TypeParam>();
    const LineArcSegment only = withJoints(arc(at(0.1, 0, 0), at(0.08, 0.06, 0), at(0, 0.1, 0)), 1);
    // Capturing at debug level records every log line pathOffset writes.
    logcapture::reset(spdlog::level::debug);
    const auto one = p.pathOffset({only}, kPass);
    ASSERT_EQ(one.size(), 1u);
    const LineArcSegment want = p.segmentOffset(only, kPass);
    EXPECT_EQ(one[0].start, want.start);
    EXPECT_EQ(one[0].via, want.via);
    EXPECT_EQ(one[0].end, want.end);
    // A single segment comes back as its own segmentOffset, is logged once, and the call returns
    // before the end banner.
    EXPECT_EQ(logcapture::count("[Multipass]pathOffset only one segmens. after offset: " + p.seg2str(want)), 1);
    EXPECT_FALSE(logcapture::contains("pathOffset end"));

    logcapture::reset(spdlog::level::debug);
    EXPECT_TRUE(p.pathOffset({}, kPass).empty());
    EXPECT_EQ(logcapture::lines().size(), 5u) << "only the opening lines";

    // An unframed planner logs the error even for empty input, so the reference check comes before
    // the empty-input check.
    TypeParam fresh;
    logcapture::reset();
    EXPECT_TRUE(fresh.pathOffset({}, kPass).empty());
    EXPECT_EQ(logcapture::count("[Multipass]init ref_vector failed", spdlog::level::err), 1);
}

TYPED_TEST(PathOffset, FrameBuiltOnceAndReused) {
    TypeParam p;
    const auto src = polyline({at(0, 0, 0), at(0.1, 0, 0), at(0.1, 0.1, 0), at(0, 0.1, 0)});
    // A return of 0 means the reference data was accepted; the ref_vector itself is built during
    // the first pathOffset.
    ASSERT_EQ(p.trySetRefFrame(src, true), 0);
    logcapture::reset(spdlog::level::debug);
    const auto first = p.pathOffset(src, kPass);
    EXPECT_TRUE(logcapture::contains("[Multipass]init ref_vector success. ref_vector:"));
    const Pose frame = p.ref_frame_;
    const Vec3D ref = p.ref_vector_;
    ASSERT_EQ(first.size(), 3u);

    logcapture::reset(spdlog::level::debug);
    const Offset second_pass{0, 0.02, 0.003, 0, 0};
    const auto second = p.pathOffset(src, second_pass);
    // The second pass reuses the frame: nothing about it is logged, and both values stay the same.
    EXPECT_FALSE(logcapture::contains("init ref_vector"));
    EXPECT_EQ(p.ref_frame_, frame);
    EXPECT_EQ(p.ref_vector_, ref);
    EXPECT_EQ(p.current_offset_.y, 0.02);
    ASSERT_EQ(second.size(), 3u);
    const auto lines = logcapture::lines();
    std::vector<std::string> ready;
    for (const auto& l : lines)
        if (l.text.rfind("[Multipass]ready to calculate", 0) == 0) ready.push_back(l.text);
    EXPECT_EQ(ready, (std::vector<std::string>{"[Multipass]ready to calculate seg0 and seg1:",
                                               "[Multipass]ready to calculate seg1 and seg2:"}));
    ASSERT_GE(lines.size(), 5u);
    // The log begins with the banner, has the offset on its third line, and ends with the result
    // four lines from the end and the end banner two lines from the end.
    EXPECT_EQ(lines[0].text, "[Multipass]==========================================");
    EXPECT_EQ(lines[2].text, "[Multipass]offset: " + p.offset2str(second_pass));
    EXPECT_EQ(lines[lines.size() - 2].text, "[Multipass]============== pathOffset end ============");
    EXPECT_EQ(lines[lines.size() - 4].text,
              "[Multipass]pathOffset result, 3 segs: \n" + p.segs2str(second));

    // setRefFrame clears the frame: the next pass builds it again.
    p.setRefFrame(p.ref_frame_data_);
    logcapture::reset(spdlog::level::debug);
    p.pathOffset(src, kPass);
    EXPECT_TRUE(logcapture::contains("[Multipass]init ref_vector success."));
}

TYPED_TEST(PathOffset, TwoSegmentsAreTheJoinItself) {
    TypeParam p = framedPlanner<TypeParam>();
    const auto src = polyline({at(0, 0, 0), at(0.1, 0, 0), at(0.1, 0.1, 0)});
    // Even with a Movep blend of 0.02, a two-segment path must equal what pathOffsetLineLine gives
    // for the same pair.
    p.blender_ = {BlendType::Movep, 0.02};
    const auto got = p.pathOffset(src, kPass);
    const auto join = p.pathOffsetLineLine(src[0], src[1], kPass);
    ASSERT_EQ(got.size(), join.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].start, join[i].start);
        EXPECT_EQ(got[i].end, join[i].end);
    }
}

TEST(PathOffsetOpening, ButtAndFilletBeginLines) {
    PAProbe pa = framedPlanner<PAProbe>();
    PBProbe pb = framedPlanner<PBProbe>();
    logcapture::reset(spdlog::level::debug);
    pa.pathOffset({}, kPass);
    EXPECT_EQ(logcapture::count("[Multipass]============= PA pathOffset begin ==========="), 1);
    pb.pathOffset({}, kPass);
    EXPECT_EQ(logcapture::count("[Multipass]============= pathOffset begin ==========="), 1);
    // Both planners log the same source line, so it appears twice.
    EXPECT_EQ(logcapture::count("[Multipass]pathOffset source segments(0):\n\n  offset:" + pa.offset2str(kPass)), 2);
}

namespace {

// A seam of n pieces turning left and right by 0.3 to 1.4 rad, each piece a
// line or (every third) an arc bulging to one side.
std::vector<LineArcSegment> randomSeam(std::mt19937& rng, int n, bool with_arcs) {
    // Turns range from 0.3 to 1.4 rad, so each piece bends at its start and no turn ever reverses
    // the path.
    std::uniform_real_distribution<double> turn(0.3, 1.4), len(0.05, 0.15), bulge(0.2, 0.6);
    std::vector<LineArcSegment> segs;
    Pose here = at(0, 0, 0);
    double heading = 0;
    for (int i = 0; i < n; ++i) {
        // Each rng() % 2 draws a raw value from the generator, so the shared rng moves on between
        // trials.
        heading += (rng() % 2 ? 1 : -1) * turn(rng);
        const double l = len(rng);
        const Pose next = at(here[0] + l * std::cos(heading), here[1] + l * std::sin(heading), 0);
        if (with_arcs && i % 3 == 2) {
            // The bulge is 0.2 to 0.6 of half the chord; for example, l = 0.1 and a bulge of 0.4
            // give a side of 0.02, and positive values bow to the left.
            const double side = (rng() % 2 ? 1 : -1) * bulge(rng) * l / 2;
            const Pose mid = at((here[0] + next[0]) / 2 - side * std::sin(heading),
                                (here[1] + next[1]) / 2 + side * std::cos(heading), 0);
            segs.push_back(withJoints(arc(here, mid, next), i));
        } else {
            segs.push_back(withJoints(line(here, next), i));
        }
        here = next;
    }
    return segs;
}

}  // namespace

TYPED_TEST(PathOffset, UnblendedPiecesAreContinuous) {
    std::mt19937 rng(301);
    for (int trial = 0; trial < 40; ++trial) {
        const auto src = randomSeam(rng, 8, true);
        TypeParam p;
        ASSERT_EQ(p.trySetRefFrame(src, true), 0);
        // Both offsets run on the same planner, so the second pass uses the frame built by the
        // first.
        for (const Offset& o : {Offset{0, 0.005, 0, 0, 0}, Offset{0, -0.005, 0.002, 0, 0}}) {
            const auto got = p.pathOffset(src, o);
            ASSERT_FALSE(got.empty()) << trial;
            for (std::size_t i = 1; i < got.size(); ++i)
                EXPECT_TRUE(samePosition(got[i - 1].end, got[i].start, 1e-9)) << trial << " at " << i;
        }
    }
}

TEST(PathOffsetProperties, OffsetLinesRunParallelAtThePassDistance) {
    std::mt19937 rng(302);
    for (int trial = 0; trial < 40; ++trial) {
        const auto src = randomSeam(rng, 6, false);
        PAProbe p;
        p.useBaseFrame(true, {0, 0, 1});
        // The sign alternates between trials, so both sides of the seam get checked.
        const double y = (trial % 2 ? 1 : -1) * 0.004;
        const auto got = p.pathOffset(src, {0, y, 0, 0, 0});
        ASSERT_EQ(got.size(), src.size()) << trial;
        for (std::size_t i = 0; i < src.size(); ++i) {
            const Eigen::Vector3d d = (positionOf(src[i].end) - positionOf(src[i].start)).normalized();
            const Eigen::Vector3d left = Eigen::Vector3d::UnitZ().cross(d);
            const Eigen::Vector3d dg = positionOf(got[i].end) - positionOf(got[i].start);
            // A zero cross product means parallel, and the positive dot product below means the
            // piece still points the same way.
            EXPECT_NEAR(dg.normalized().cross(d).norm(), 0.0, 1e-9) << trial << " " << i;
            EXPECT_GT(dg.dot(d), 0.0) << trial << " " << i;
            for (const Pose& q : {got[i].start, got[i].end})
                EXPECT_NEAR((positionOf(q) - positionOf(src[i].start)).dot(left), y, 1e-12) << trial << " " << i;
        }
    }
}

TEST(PathOffsetVerticalPlane, ButtPassHoldsTheFrameY) {
    // A seam in the xz plane, taught with the torch pointing down.
    const auto src = polyline({at(0, 0, 0), at(0.1, 0, 0), at(0.1, 0, 0.1), at(0, 0, 0.1)});
    PAProbe p;
    // With false as the second argument, the planner builds its frame from the seam itself rather
    // than from the base frame.
    ASSERT_EQ(p.trySetRefFrame(src, false), 0);
    const auto got = p.pathOffset(src, {0, 0, 0.01, 0, 0});
    // For a seam in the xz plane, the reference vector must point along +y only.
    EXPECT_NEAR(p.ref_vector_[0], 0.0, 1e-15);
    EXPECT_GT(p.ref_vector_[1], 0.0);
    EXPECT_NEAR(p.ref_vector_[2], 0.0, 1e-15);
    // In this frame z lies within the plane, so a 0.01 z offset pulls the U inward, just as y does
    // for a flat seam.
    expectPath(got, {{at(0, 0, 0.01), at(0.09, 0, 0.01)},
                     {at(0.09, 0, 0.01), at(0.09, 0, 0.09)},
                     {at(0.09, 0, 0.09), at(0, 0, 0.09)}});
    // y shifts across the plane, the same for every piece.
    PAProbe q;
    q.trySetRefFrame(src, false);
    for (const auto& s : q.pathOffset(src, {0, 0.02, 0, 0, 0})) {
        EXPECT_NEAR(s.start[1], 0.02, 1e-12);
        EXPECT_NEAR(s.end[1], 0.02, 1e-12);
    }
}

// With no reference data, pathOffset gives an empty result and logs the error, and ref_vector
// stays zero.
TYPED_TEST(PathOffset, NoReferenceDataThenRecovery) {
    const auto src = polyline({at(0, 0, 0), at(0.1, 0, 0), at(0.1, 0.1, 0)});
    TypeParam p;
    logcapture::reset();
    EXPECT_TRUE(p.pathOffset(src, kPass).empty());
    EXPECT_EQ(logcapture::count("[Multipass]init ref_vector failed", spdlog::level::err), 1);
    EXPECT_EQ(p.ref_vector_, Vec3D{});
    // Reference points on the seam's start line give no frame either.
    p.setRefFrame({true, at(0, 0, 0), at(0.2, 0, 0)});
    // The frame stays at its default, so the result is still empty.
    EXPECT_TRUE(p.pathOffset(src, kPass).empty());
    EXPECT_EQ(p.ref_frame_, Pose{});
    ASSERT_EQ(p.trySetRefFrame(src, true), 0);
    // After trySetRefFrame succeeds, the same call returns both pieces.
    EXPECT_EQ(p.pathOffset(src, kPass).size(), 2u);
}

TYPED_TEST(PathOffset, RoundedCornerKeepsEveryPiece) {
    // Line, quarter arc and line meeting tangentially: a smooth seam.
    const double r = 0.05, h = std::sqrt(0.5);
    const std::vector<LineArcSegment> src{
        withJoints(line(at(0, 0, 0), at(0.1, 0, 0)), 1),
        withJoints(arc(at(0.1, 0, 0), at(0.1 + r * h, r - r * h, 0), at(0.15, 0.05, 0)), 2),
        withJoints(line(at(0.15, 0.05, 0), at(0.15, 0.2, 0)), 3)};
    for (double y : {0.01, -0.01}) {
        TypeParam p = framedPlanner<TypeParam>();
        const auto got = p.pathOffset(src, {0, y, 0, 0, 0});
        ASSERT_EQ(got.size(), 3u) << y;
        for (std::size_t i = 1; i < got.size(); ++i)
            EXPECT_TRUE(samePosition(got[i - 1].end, got[i].start, 1e-9)) << y;
        EXPECT_TRUE(samePosition(got[0].start, at(0, y, 0), 1e-12));
        // The last line runs along +y, so its left is −x and it ends at x = 0.15 − y.
        EXPECT_TRUE(samePosition(got[2].end, at(0.15 - y, 0.2, 0), 1e-12));
        ArcDetail d;
        ASSERT_TRUE(p.getArcDetail(got[1], d));
        // Like the arcs in the first file, the arc stays concentric, and its radius shrinks by y
        // on this left-hand turn.
        EXPECT_NEAR(d.radius, r - y, 1e-9);
    }
}

TYPED_TEST(PathOffset, AnySettingGivesFinitePoses) {
    std::mt19937 rng(303);
    std::uniform_real_distribution<double> shift(-0.01, 0.01), tilt(-0.3, 0.3), radius(0.0, 0.05);
    int non_empty = 0;
    for (int trial = 0; trial < 120; ++trial) {
        auto src = randomSeam(rng, 6, true);
        // Every fifth trial adds a zero-length line after the second piece.
        if (trial % 5 == 0) src.insert(src.begin() + 2, line(src[1].end, src[1].end));  // no length
        TypeParam p;
        // Trials whose frame cannot be set are skipped; they count as empty results in the tally.
        if (p.trySetRefFrame(src, trial % 2 == 0) != 0) continue;
        p.setAutoPathOptimization(trial % 3 == 0);
        // The blend type cycles through the values 0 to 2, with a random radius.
        p.setBlender({static_cast<BlendType>(trial % 3), radius(rng)});
        const auto got = p.pathOffset(src, {shift(rng), shift(rng), shift(rng), tilt(rng), tilt(rng)});
        non_empty += !got.empty();
        for (const auto& s : got) {
            ASSERT_TRUE(allFinite(s.start) && allFinite(s.end)) << trial;
            if (!s.line) {
                ASSERT_TRUE(allFinite(s.via)) << trial;
            }
        }
    }
    // At least 101 of the 120 trials must give a non-empty path.
    EXPECT_GT(non_empty, 100);
}
