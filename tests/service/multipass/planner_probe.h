/*
 * Exposes the multipass planners' inner operations and state to tests and supplies builders for
 * poses and for line and arc segments, plus pose comparisons done with Eigen. Probe derives from a
 * planner type and re-exports its members with using-declarations, so a test creates a PAProbe or
 * PBProbe and calls the offset, blend and frame steps directly. useBaseFrame sets the reference
 * frame and its inverse to the zero pose, which lets offset tests skip building a frame from a
 * seam. The comparison helpers return gtest AssertionResult values, so a failure prints both
 * poses.
 */
#pragma once
// Test access to the planners' inner operations, and small seam builders.

#include <gtest/gtest.h>

#include <Eigen/Geometry>
#include <cmath>

#include "multipass/pamultipassplanner.h"
#include "multipass/pbmultipassplanner.h"

namespace mptest {

using namespace multipass;

// Probe adds no state of its own; the using-declarations only widen access, so a probe behaves
// exactly as the planner it wraps.
template <class Planner>
class Probe : public Planner {
public:
    using Planner::autoBlend;
    using Planner::dimExpand;
    using Planner::dimReduce;
    using Planner::getArcOffsetIntersectionType;
    using Planner::getIntersection;
    using Planner::getLineFoldingDirection;
    using Planner::getSeamFrameRpy;
    using Planner::initializeRefVector;
    using Planner::movepBlend;
    using Planner::pathOffsetArcArc;
    using Planner::pathOffsetArcLine;
    using Planner::pathOffsetLineArc;
    using Planner::pathOffsetLineLine;
    using Planner::pointOffset;
    using Planner::segmentOffset;

    using Planner::auto_optimize_path_;
    using Planner::blender_;
    using Planner::current_offset_;
    using Planner::ref_frame_;
    using Planner::ref_frame_data_;
    using Planner::ref_frame_inv_;
    using Planner::ref_vector_;

    // Seam frame equal to the base frame, holding ref_vector.
    void useBaseFrame(bool h_plane, const Vec3D& ref_vector) {
        ref_frame_data_.h_plane = h_plane;
        // An all-zero pose has its position at the origin and, under rotationOf's convention, the
        // identity rotation. The inverse is set to the same pose so the two stay consistent.
        ref_frame_ = Pose{};
        ref_frame_inv_ = Pose{};
        ref_vector_ = ref_vector;
    }
};

using PAProbe = Probe<PAMultiPassPlanner>;
using PBProbe = Probe<PBMultiPassPlanner>;

// The default rx of pi with zero ry and rz turns the tool z axis to base -z under rotationOf, so
// the torch points down.
inline Pose at(double x, double y, double z, double rx = M_PI, double ry = 0, double rz = 0) {
    return {x, y, z, rx, ry, rz};
}

// Only start and end are set. The line flag keeps the segment's default, which the segment tests
// expect to be true, and via stays default.
inline LineArcSegment line(const Pose& a, const Pose& b) {
    LineArcSegment s;
    s.start = a;
    s.end = b;
    return s;
}

inline LineArcSegment arc(const Pose& a, const Pose& v, const Pose& b) {
    LineArcSegment s;
    s.line = false;
    s.start = a;
    s.via = v;
    s.end = b;
    return s;
}

// Joint fields that tell segments apart: k, k+1, ... for start, via, end.
inline LineArcSegment withJoints(LineArcSegment s, double k) {
    // For example, with k = 1 the start joints run 1.00..1.05, via 1.10..1.15 and end 1.20..1.25,
    // so each of the 18 values differs and a swapped or copied field shows up in EXPECT_EQ.
    for (int i = 0; i < 6; ++i) {
        s.start_j[i] = k + 0.01 * i;
        s.via_j[i] = k + 0.1 + 0.01 * i;
        s.end_j[i] = k + 0.2 + 0.01 * i;
    }
    return s;
}

inline Eigen::Matrix3d rotationOf(const Pose& p) {
    // Composes Rz(rz)·Ry(ry)·Rx(rx), so rx acts first about the fixed base axes. Tests compare
    // these matrices rather than raw angles, so equivalent triples such as rx = pi and rx = -pi
    // count as equal.
    return (Eigen::AngleAxisd(p[5], Eigen::Vector3d::UnitZ()) *
            Eigen::AngleAxisd(p[4], Eigen::Vector3d::UnitY()) *
            Eigen::AngleAxisd(p[3], Eigen::Vector3d::UnitX()))
        .toRotationMatrix();
}

inline Eigen::Vector3d positionOf(const Pose& p) { return {p[0], p[1], p[2]}; }

inline ::testing::AssertionResult samePosition(const Pose& a, const Pose& b, double tol = 1e-9) {
    if ((positionOf(a) - positionOf(b)).norm() <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "positions differ: (" << a[0] << ", " << a[1] << ", "
                                         << a[2] << ") vs (" << b[0] << ", " << b[1] << ", "
                                         << b[2] << ")";
}

inline ::testing::AssertionResult sameRotation(const Pose& a, const Pose& b, double tol = 1e-9) {
    // Uses the Frobenius norm of the matrix difference, so the tolerance applies to the whole
    // rotation and not to each rpy value.
    if ((rotationOf(a) - rotationOf(b)).norm() <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ: (" << a[3] << ", " << a[4] << ", "
                                         << a[5] << ") vs (" << b[3] << ", " << b[4] << ", "
                                         << b[5] << ")";
}

// Position is checked first, and its failure is returned as is, so the message names only the
// first part that differs.
inline ::testing::AssertionResult samePose(const Pose& a, const Pose& b, double tol = 1e-9) {
    auto r = samePosition(a, b, tol);
    if (!r) return r;
    return sameRotation(a, b, tol);
}

inline bool allFinite(const Pose& p) {
    for (double v : p)
        if (!std::isfinite(v)) return false;
    return true;
}

}  // namespace mptest
