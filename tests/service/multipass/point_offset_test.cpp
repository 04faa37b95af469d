/*
 * Tests how each planner moves and turns one taught pose by an Offset, and how segmentOffset
 * applies this to whole line and arc segments. pointOffset takes the taught pose, a seam frame and
 * an offset whose fields run x, y, z, a, b. The checks compare rotations through rotationOf and
 * tool axes through axis, never raw angles. The PA planner shifts within the frame and tilts by a
 * about seam x and by b about seam y. The PB planner changes the sign of its shifts by the torch
 * direction. With optimisation, each planner rebuilds the torch orientation from the seam frame.
 */
#include <gtest/gtest.h>

#include <random>

#include "planner_probe.h"

using namespace mptest;

namespace {

// Column i of the pose's rotation, that is the tool's x, y or z axis in base coordinates.
Eigen::Vector3d axis(const Pose& p, int i) { return rotationOf(p).col(i); }

// Zero pose: the seam frame's axes coincide with the base axes.
const Pose kBaseFrame = Pose{};

}  // namespace

TEST(ButtPointOffset, ShiftAndTiltWithoutOptimisation) {
    PAProbe p;
    const Pose taught = at(0, 0, 0, M_PI, 0, 0);
    // The y 0.01 and z 0.02 shifts land the point at (0,0.01,0.02). The a = 0.1 tilt takes rx from
    // pi to pi + 0.1, which equals 0.1 - pi, so rx is compared modulo 2pi.
    const Pose got = p.pointOffset(taught, kBaseFrame, {0, 0.01, 0.02, 0.1, 0});
    EXPECT_TRUE(samePosition(got, at(0, 0.01, 0.02)));
    EXPECT_NEAR(std::remainder(got[3] - (0.1 - M_PI), 2 * M_PI), 0.0, 1e-9);
    EXPECT_NEAR(got[4], 0.0, 1e-9);
    EXPECT_NEAR(got[5], 0.0, 1e-9);

    // A zero offset keeps the taught pose (as a rotation); a quarter tilt turns
    // it about the seam's x axis, b about the seam's y axis.
    std::mt19937 rng(21);
    std::uniform_real_distribution<double> ang(-M_PI, M_PI);
    for (int i = 0; i < 50; ++i) {
        const Pose src = at(0.3, -0.2, 0.1, ang(rng), ang(rng) / 2, ang(rng));
        const Pose frame = at(0.3, -0.2, 0.1, ang(rng), ang(rng) / 2, ang(rng));
        EXPECT_TRUE(samePose(p.pointOffset(src, frame, {}), src));
        const Eigen::Matrix3d Rf = rotationOf(frame);
        const Pose a_turned = p.pointOffset(src, frame, {0, 0, 0, M_PI / 2, 0});
        // Conjugating the x-axis turn by the frame rotation makes it turn about the frame's x axis
        // in base coordinates; it then acts on the left of the taught rotation.
        const Eigen::Matrix3d want_a =
            Rf * Eigen::AngleAxisd(M_PI / 2, Eigen::Vector3d::UnitX()) * Rf.transpose() * rotationOf(src);
        EXPECT_TRUE(rotationOf(a_turned).isApprox(want_a, 1e-9));
        EXPECT_TRUE(samePosition(a_turned, src));
        const Pose b_turned = p.pointOffset(src, frame, {0, 0, 0, 0, 0.3});
        const Eigen::Matrix3d want_b =
            Rf * Eigen::AngleAxisd(0.3, Eigen::Vector3d::UnitY()) * Rf.transpose() * rotationOf(src);
        EXPECT_TRUE(rotationOf(b_turned).isApprox(want_b, 1e-9));
    }
}

TEST(ButtPointOffset, OptimisationPutsTheTorchAgainstSeamZ) {
    PAProbe p;
    p.setAutoPathOptimization(true);
    std::mt19937 rng(22);
    std::uniform_real_distribution<double> ang(-M_PI, M_PI);
    for (int i = 0; i < 50; ++i) {
        const Pose src = at(0.1, 0.2, 0.3, ang(rng), ang(rng) / 2, ang(rng));
        const Pose frame = at(0.1, 0.2, 0.3, ang(rng), ang(rng) / 2, ang(rng));
        const Pose got = p.pointOffset(src, frame, {});
        EXPECT_TRUE(samePosition(got, src));
        // Optimisation sets tool z to the opposite of the frame's z for every sampled pose and
        // leaves the position unchanged.
        EXPECT_TRUE(axis(got, 2).isApprox(-axis(frame, 2), 1e-9)) << i;
        // The taught y axis still fixes the turn about the torch: new x is
        // perpendicular to it.
        EXPECT_NEAR(axis(got, 0).dot(axis(src, 1)), 0.0, 1e-9);
    }
}

TEST(FilletPointOffset, ShiftAgainstTheTorchAxis) {
    PBProbe p;
    // Torch along -z: perpendicular to seam y (counts as outside), opposite seam z.
    const Pose taught = at(0, 0, 0, M_PI, 0, 0);
    const Pose got = p.pointOffset(taught, kBaseFrame, {0, 0.01, 0.02, 0, 0});
    EXPECT_TRUE(samePosition(got, at(0, 0.01, 0.02)));
    EXPECT_TRUE(sameRotation(got, taught));

    // Torch leaning between +y and +z: both shifts flip to the other side.
    const Pose leaning = at(0, 0, 0, -M_PI / 4, 0, 0);
    EXPECT_TRUE(samePosition(p.pointOffset(leaning, kBaseFrame, {0, 0.01, 0.02, 0, 0}),
                             at(0, -0.01, -0.02)));
    p.setAutoPathOptimization(true);
    const Pose opt = p.pointOffset(leaning, kBaseFrame, {0, 0.01, 0.02, 0, 0});
    // After optimisation, the PB tool z in this case lies along that same leaning direction.
    EXPECT_TRUE(axis(opt, 2).isApprox(Eigen::Vector3d(0, std::sqrt(0.5), std::sqrt(0.5)), 1e-9));
}

TEST(FilletPointOffset, OptimisedAxesByPlane) {
    struct Case {
        bool h_plane;
        Eigen::Vector3d x, y, z;
    };
    // The taught torch points down with the zero frame. Both planes give tool z as
    // (0,-1,-1)/sqrt2; only the x and y axes change with h_plane, which the test sets directly in
    // ref_frame_data_.
    const Case cases[] = {
        {true, Eigen::Vector3d(2, 1, -1) / std::sqrt(6), Eigen::Vector3d(1, -1, 1) / std::sqrt(3),
         Eigen::Vector3d(0, -1, -1) / std::sqrt(2)},
        {false, Eigen::Vector3d(2, -1, 1) / std::sqrt(6), Eigen::Vector3d(-1, -1, 1) / std::sqrt(3),
         Eigen::Vector3d(0, -1, -1) / std::sqrt(2)},
    };
    for (const Case& c : cases) {
        PBProbe p;
        p.setAutoPathOptimization(true);
        p.ref_frame_data_.h_plane = c.h_plane;
        const Pose got = p.pointOffset(at(0, 0, 0, M_PI, 0, 0), kBaseFrame, {0, 0.01, 0.02, 0, 0});
        EXPECT_TRUE(samePosition(got, at(0, 0.01, 0.02)));
        EXPECT_TRUE(axis(got, 0).isApprox(c.x, 1e-9)) << c.h_plane << "\n" << axis(got, 0);
        EXPECT_TRUE(axis(got, 1).isApprox(c.y, 1e-9)) << c.h_plane << "\n" << axis(got, 1);
        EXPECT_TRUE(axis(got, 2).isApprox(c.z, 1e-9)) << c.h_plane;
    }
}

TEST(SegmentOffset, LineKeepsViaAndJointsBitForBit) {
    PAProbe pa;
    PBProbe pb;
    pa.useBaseFrame(true, {0, 0, 1});
    pb.useBaseFrame(true, {0, 0, 1});
    LineArcSegment src = withJoints(line(at(0, 0, 0), at(0.1, 0, 0)), 1);
    src.via = {0.123, 0.456, 0.789, 1, 2, 3};
    // For a line, both planners return the via pose and all joint arrays unchanged. Start and end
    // shift by (0.001,0.01,0.002), and the 0.1 tilts do not move positions.
    for (const LineArcSegment& got : {pa.segmentOffset(src, {0.001, 0.01, 0.002, 0.1, 0.1}),
                                      pb.segmentOffset(src, {0.001, 0.01, 0.002, 0.1, 0.1})}) {
        EXPECT_TRUE(got.line);
        EXPECT_EQ(got.via, src.via);
        EXPECT_EQ(got.start_j, src.start_j);
        EXPECT_EQ(got.via_j, src.via_j);
        EXPECT_EQ(got.end_j, src.end_j);
        EXPECT_TRUE(samePosition(got.start, at(0.001, 0.01, 0.002)));
        EXPECT_TRUE(samePosition(got.end, at(0.101, 0.01, 0.002)));
    }
}

TEST(SegmentOffset, ArcPointsMoveInTheirOwnFrames) {
    // This arc lies on a circle of radius 0.1 about the origin in z = 0, running from (0.1,0)
    // through (0.08,0.06) to (0,0.1).
    const LineArcSegment src = withJoints(arc(at(0.1, 0, 0), at(0.08, 0.06, 0), at(0, 0.1, 0)), 2);
    struct Case {
        Offset offset;
        Pose start, via, end;
    };
    // An x offset moves each point along its tangent: the via point's tangent is (-0.6,0.8), so it
    // shifts by (-0.006,0.008). A y offset of 0.01 moves each point toward the centre, taking the
    // via point to 0.9 of its radius, (0.072,0.054).
    const Case cases[] = {
        {{0.01, 0, 0, 0, 0}, at(0.1, 0.01, 0), at(0.08 - 0.006, 0.06 + 0.008, 0), at(-0.01, 0.1, 0)},
        {{0, 0.01, 0, 0, 0}, at(0.09, 0, 0), at(0.072, 0.054, 0), at(0, 0.09, 0)},
    };
    for (const Case& c : cases) {
        PAProbe pa;
        PBProbe pb;
        pa.useBaseFrame(true, {0, 0, 1});
        pb.useBaseFrame(true, {0, 0, 1});
        for (const LineArcSegment& got : {pa.segmentOffset(src, c.offset), pb.segmentOffset(src, c.offset)}) {
            EXPECT_FALSE(got.line);
            EXPECT_TRUE(samePosition(got.start, c.start, 1e-12));
            EXPECT_TRUE(samePosition(got.via, c.via, 1e-12));
            EXPECT_TRUE(samePosition(got.end, c.end, 1e-12));
            EXPECT_EQ(got.start_j, src.start_j);
            EXPECT_EQ(got.via_j, src.via_j);
            EXPECT_EQ(got.end_j, src.end_j);
        }
    }
}

TEST(SegmentOffset, DegenerateSegmentsStayFinite) {
    const LineArcSegment cases[] = {
        line(at(0.1, 0, 0), at(0.1, 0, 0)),                   // no length
        line(at(0, 0, 0), at(0, 0, 0.1)),                     // along the held axis
        arc(at(0, 0, 0), at(0.05, 0, 0), at(0.1, 0, 0)),      // collinear arc
    };
    for (const LineArcSegment& seg : cases) {
        // Each degenerate shape is run with and without optimisation on both planners, and every
        // returned pose must stay finite.
        for (bool optimise : {false, true}) {
            PAProbe pa;
            PBProbe pb;
            pa.useBaseFrame(true, {0, 0, 1});
            pb.useBaseFrame(true, {0, 0, 1});
            pa.setAutoPathOptimization(optimise);
            pb.setAutoPathOptimization(optimise);
            for (const LineArcSegment& got : {pa.segmentOffset(seg, {0, 0.01, 0.01, 0.1, 0.1}),
                                              pb.segmentOffset(seg, {0, 0.01, 0.01, 0.1, 0.1})}) {
                EXPECT_TRUE(allFinite(got.start));
                EXPECT_TRUE(allFinite(got.end));
                EXPECT_TRUE(allFinite(got.via));
            }
        }
    }
}
