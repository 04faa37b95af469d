// Properties of offsets and corner classes on seeded random seams.
#include <gtest/gtest.h>

#include <random>

#include "planner_probe.h"

using namespace mptest;

namespace {

// Lateral (seam frame y) and vertical (z) shift of `moved` from `src` for a
// seam travelling along `dir` in the horizontal plane.
Eigen::Vector2d lateralVertical(const Pose& src, const Pose& moved, const Eigen::Vector3d& dir) {
    // x is the unit direction of travel, and y = Z × x is the horizontal left of travel; for dir
    // (1,0,0), y comes out as (0,1,0).
    const Eigen::Vector3d x = dir.normalized();
    const Eigen::Vector3d y = Eigen::Vector3d::UnitZ().cross(x);
    const Eigen::Vector3d delta = positionOf(moved) - positionOf(src);
    // An offset may move a point sideways or up, but never along the seam, so the shift must have
    // no x part.
    EXPECT_NEAR(delta.dot(x), 0.0, 1e-12);
    return {delta.dot(y), delta.z()};
}

}  // namespace

template <class P>
class OffsetProperties : public ::testing::Test {};
using Planners = ::testing::Types<PAProbe, PBProbe>;
// Every typed test below runs once with PAProbe and once with PBProbe.
TYPED_TEST_SUITE(OffsetProperties, Planners);

TYPED_TEST(OffsetProperties, LineOffsetsKeepTheirDistanceFromTheSeam) {
    // A fixed seed keeps the 200 trials the same on every run, and the streamed i names the trial
    // that failed.
    std::mt19937 rng(101);
    std::uniform_real_distribution<double> coord(-0.5, 0.5), shift(-0.02, 0.02);
    for (int i = 0; i < 200; ++i) {
        // A fresh planner in each trial means nothing from an earlier trial can carry over.
        TypeParam p;
        p.useBaseFrame(true, {0, 0, 1});
        const LineArcSegment src = line(at(coord(rng), coord(rng), 0), at(coord(rng), coord(rng), 0));
        // Only the y (lateral) and z (vertical) fields are set, and each end must move by exactly
        // those amounts.
        const Offset o{0, shift(rng), shift(rng), 0, 0};
        const LineArcSegment got = p.segmentOffset(src, o);
        const Eigen::Vector3d dir = positionOf(src.end) - positionOf(src.start);
        // Both ends are checked, because a line offset must shift its start and its end by the
        // same amount.
        for (const auto& [s, m] : {std::pair{src.start, got.start}, std::pair{src.end, got.end}}) {
            const Eigen::Vector2d lv = lateralVertical(s, m, dir);
            EXPECT_NEAR(lv.x(), o.y, 1e-12) << i;
            EXPECT_NEAR(lv.y(), o.z, 1e-12) << i;
        }
    }
}

TYPED_TEST(OffsetProperties, ArcOffsetsStayConcentric) {
    std::mt19937 rng(102);
    std::uniform_real_distribution<double> centre(-0.3, 0.3), radius(0.05, 0.3), ang(0, 2 * M_PI),
        sweep(0.2, 5.5), shift(-0.02, 0.02);
    for (int i = 0; i < 200; ++i) {
        TypeParam p;
        p.useBaseFrame(true, {0, 0, 1});
        // The centre, radius and start angle are fresh for each trial, so every arc sits somewhere
        // new in the plane.
        const double cx = centre(rng), cy = centre(rng), r = radius(rng), a0 = ang(rng);
        // Odd trials sweep counterclockwise and even trials clockwise; the largest sweep, 5.5, is
        // below 2π, so the arc never closes into a full circle.
        const double sw = sweep(rng) * (i % 2 ? 1 : -1);
        const auto onCircle = [&](double t) { return at(cx + r * std::cos(t), cy + r * std::sin(t), 0); };
        // The via point lies a third of the way along the sweep, so it always falls between start
        // and end.
        const LineArcSegment src = arc(onCircle(a0), onCircle(a0 + sw / 3), onCircle(a0 + sw));
        const double y = shift(rng);
        ArcDetail before, after;
        ASSERT_TRUE(p.getArcDetail(src, before));
        ASSERT_TRUE(p.getArcDetail(p.segmentOffset(src, {0, y, 0, 0, 0}), after)) << i;
        EXPECT_NEAR(after.center[0], cx, 1e-9) << i;
        EXPECT_NEAR(after.center[1], cy, 1e-9) << i;
        // Positive y is the left of travel: towards the centre on a left-hand arc.
        EXPECT_NEAR(after.radius, sw > 0 ? r - y : r + y, 1e-9) << i;
        // The offset keeps the swept angle, so the arc grows or shrinks but does not turn further.
        EXPECT_NEAR(after.angle_start_end, before.angle_start_end, 1e-9) << i;
    }
}

TEST(FoldProperties, ButtFoldFlipsWithMirrorOrShiftSide) {
    std::mt19937 rng(103);
    // Turns stay below π, so h + t is always a real left turn and never a reversal.
    std::uniform_real_distribution<double> turn(0.05, 2.8), heading(-M_PI, M_PI), len(0.01, 0.3),
        shift(0.001, 0.02);
    for (int i = 0; i < 300; ++i) {
        PAProbe p;
        p.useBaseFrame(true, {0, 0, 1});
        const double h = heading(rng), t = turn(rng), l1 = len(rng), l2 = len(rng);
        const Pose a = at(0, 0, 0), b = at(l1 * std::cos(h), l1 * std::sin(h), 0);
        const Pose c = at(b[0] + l2 * std::cos(h + t), b[1] + l2 * std::sin(h + t), 0);
        // The mirror negates only the y position, which turns the left corner into a right one.
        const auto mirror = [](Pose q) {
            q[1] = -q[1];
            return q;
        };
        const Offset o{0, shift(rng), 0, 0, 0}, neg{0, -o.y, 0, 0, 0};
        const auto f = p.getLineFoldingDirection(line(a, b), line(b, c), o);
        const auto f_mirror = p.getLineFoldingDirection(line(mirror(a), mirror(b)),
                                                        line(mirror(b), mirror(c)), o);
        const auto f_neg = p.getLineFoldingDirection(line(a, b), line(b, c), neg);
        EXPECT_EQ(f, PAProbe::Inward) << "left turn, shift to the left";
        EXPECT_EQ(f_mirror, PAProbe::Outward) << i;
        // Flipping the turn or flipping the shift side each reverses the fold from Inward to
        // Outward.
        EXPECT_EQ(f_neg, PAProbe::Outward) << i;
    }
}

TEST(FoldProperties, FilletFoldFollowsTheTorchThroughMirroring) {
    std::mt19937 rng(104);
    // Turns stay below π/2, which keeps every corner sharper than a right angle.
    std::uniform_real_distribution<double> turn(0.05, 1.5), heading(-M_PI, M_PI), len(0.01, 0.3),
        lean(0.05, 1.0);
    for (int i = 0; i < 300; ++i) {
        PBProbe p;
        p.useBaseFrame(true, {0, 0, 1});
        const double h = heading(rng), t = turn(rng), l1 = len(rng), l2 = len(rng), k = lean(rng);
        // Torch at the corner leaning towards the left of travel by k (or the right by -k).
        const auto corner = [&](double tilt) {
            // The same corner position gets the torch tilt in orientation index 3, with heading h
            // in index 5.
            return at(l1 * std::cos(h), l1 * std::sin(h), 0, M_PI + tilt, 0, h);
        };
        const Pose a = at(0, 0, 0), b = corner(k), b_right = corner(-k);
        const Pose c = at(b[0] + l2 * std::cos(h + t), b[1] + l2 * std::sin(h + t), 0);
        // Reflection through the xz plane, orientation included.
        const auto mirror = [](Pose q) {
            q[1] = -q[1];
            q[3] = -q[3];
            q[5] = -q[5];
            return q;
        };
        const auto fold = [&](const Pose& p0, const Pose& p1, const Pose& p2) {
            // This two-argument call takes no offset, so the fold depends only on the geometry and
            // the torch at the corner.
            return p.getLineFoldingDirection(line(p0, p1), line(p1, p2));
        };
        // A left turn of less than a quarter: the torch leaning left points into it.
        EXPECT_EQ(fold(a, b, c), PBProbe::Outward) << i;
        EXPECT_EQ(fold(a, b_right, c), PBProbe::Inward) << i;
        // Mirroring flips the turn to the right, yet the expected fold is unchanged: it follows
        // the lean, and the lean is mirrored too.
        EXPECT_EQ(fold(mirror(a), mirror(b), mirror(c)), PBProbe::Outward) << i;
        EXPECT_EQ(fold(mirror(a), mirror(b_right), mirror(c)), PBProbe::Inward) << i;
    }
}

TEST(FoldProperties, ArcCornerClassFlipsWithMirroring) {
    // a1 is a counterclockwise quarter circle of radius 0.1 about the origin, since 0.08² + 0.06²
    // = 0.1², and a2 starts where a1 ends.
    const LineArcSegment a1 = arc(at(0.1, 0, 0), at(0.08, 0.06, 0), at(0, 0.1, 0));
    const LineArcSegment a2 = arc(at(0, 0.1, 0), at(-0.02, 0.14, 0), at(-0.05, 0.15, 0));
    const auto mirror = [](LineArcSegment s) {
        for (Pose* q : {&s.start, &s.via, &s.end}) (*q)[1] = -(*q)[1];
        return s;
    };
    for (double y : {0.01, -0.01}) {
        PAProbe pa;
        pa.useBaseFrame(true, {0, 0, 1});
        const auto plain = pa.getArcOffsetIntersectionType(a1, a2, {0, y, 0, 0, 0});
        const auto mirrored = pa.getArcOffsetIntersectionType(mirror(a1), mirror(a2), {0, y, 0, 0, 0});
        EXPECT_NE(plain, PAProbe::Tangent);
        // For each shift sign, the corner class of the arc pair must change when the seam is
        // mirrored.
        EXPECT_NE(plain, mirrored) << y;
    }
}
