/*
 * The planner that creatMultipassPlanner builds for PA_BUTT, supplying the SeamOffsetPlanner
 * hooks. pointOffset moves a taught pose by the offset in the seam frame and turns it by offset.a,
 * then offset.b, through rotatedInFrame. getLineFoldingDirection decides corners, and arc
 * junctions reuse it on tangent lines. With auto_optimize_path_ set, pointOffset builds the
 * orientation from the seam frame instead of the taught pose.
 */
#include "multipass/pamultipassplanner.h"

#include <cmath>

#include "segmentbuild.h"

namespace multipass {

namespace {

Vec3D times(const Vec3D& v, double k) { return {v[0] * k, v[1] * k, v[2] * k}; }

}  // namespace

PAMultiPassPlanner::PAMultiPassPlanner() { SeamOffsetPlanner::reset(); }

Pose PAMultiPassPlanner::pointOffset(const Pose& src_pose, const Pose& seam_frame,
                                     const Offset& offset) const {
    // The angle slots are overwritten below in both cases. With optimisation, this roll of π and
    // the axes rebuilt from it are where the offset.a rotation starts.
    const double roll = auto_optimize_path_ ? M_PI : 0.0;
    Pose ret = poseTrans({offset.x, offset.y, offset.z, roll, 0, 0}, seam_frame);
    if (auto_optimize_path_) {
        // Torch against the seam frame's z axis; the taught y axis only fixes
        // the turn about the torch axis.
        Vec3D old_y = axisOf(src_pose, 1);
        normalize(old_y);
        const Vec3D new_z = axisOf(ret, 2);
        Vec3D new_x = vecCross(old_y, new_z);
        normalize(new_x);
        // new_y = new_z × (old_y × new_z) is the taught y with its part along new_z removed, which
        // keeps the set right-handed.
        Vec3D new_y = vecCross(new_z, new_x);
        normalize(new_y);
        ret = withAxes(ret, new_x, new_y, new_z);
    }
    const Pose& tilted = auto_optimize_path_ ? ret : src_pose;
    const Pose a_turned = rotatedInFrame(seam_frame, {0, 0, 0, offset.a, 0, 0}, tilted);
    // Only slots 3 to 5 are copied, so the position stays the offset point; offset.b is then
    // applied to this result.
    for (int i = 3; i < 6; ++i) ret[i] = a_turned[i];
    const Pose b_turned = rotatedInFrame(seam_frame, {0, 0, 0, 0, offset.b, 0}, ret);
    for (int i = 3; i < 6; ++i) ret[i] = b_turned[i];
    return ret;
}

SeamOffsetPlanner::FoldingDirection PAMultiPassPlanner::getLineFoldingDirection(
    const LineArcSegment& line1, const LineArcSegment& line2, const Offset& offset) const {
    Vec3D v1 = vecSub(positionOf(line1.end), positionOf(line1.start));
    Vec3D v2 = vecSub(positionOf(line2.end), positionOf(line2.start));
    normalize(v1);
    normalize(v2);
    const Vec3D turn = vecCross(v1, v2);
    // Parallel lines (a straight run, a smooth transition, or the backward
    // tangent of an arc that a line continues) have parallel offsets that
    // never meet: keep both pieces rather than lose the pair.
    if (norm(turn) < 1e-6 && norm(v1) > 0.0 && norm(v2) > 0.0) return Collinear;

    // The side offset is y in a horizontal frame and z otherwise. It is inward when above −1e-6 if
    // positive_side holds, and when below 1e-6 if not, so a zero offset is inward either way. For
    // example, h_plane with a turn along ref_vector_ and offset.y = 0.002 gives Inward.
    const bool turns_with_ref = angleBetweenVecs(turn, ref_vector_) < M_PI / 2;
    const bool h_plane = ref_frame_data_.h_plane;
    const double v = h_plane ? offset.y : offset.z;
    const bool positive_side = turns_with_ref == h_plane;
    const bool inward = positive_side ? v > -1e-6 : v < 1e-6;
    return inward ? Inward : Outward;
}

Pose PAMultiPassPlanner::derivedReferencePoint(const Pose& o, const Pose& best, const Vec3D& d,
                                               bool h_plane) const {
    const Vec3D t = vecSub(positionOf(best), positionOf(o));
    // In a horizontal frame k = d × t is normal to d and t; otherwise d × (t × d) is t's part
    // across d, scaled by |d|².
    Vec3D k = h_plane ? vecCross(d, t) : vecCross(d, vecCross(t, d));
    const double alpha = angleBetweenVecs(k, axisOf(o, 2));
    normalize(k);
    // 0.1 m from o along k, on the side away from the tool's z axis.
    const Vec3D moved = plus(positionOf(o), times(k, alpha < M_PI / 2 ? -0.1 : 0.1));
    Pose p = o;
    for (int i = 0; i < 3; ++i) p[i] = moved[i];
    return p;
}

void PAMultiPassPlanner::frameAxes(const Vec3D& w, const Vec3D& x, bool, Vec3D& y,
                                   Vec3D& z) const {
    y = vecCross(w, x);
    z = vecCross(x, y);
}

SeamOffsetPlanner::FoldingDirection PAMultiPassPlanner::foldAtCorner(
    const LineArcSegment& line1, const LineArcSegment& line2, const Offset& offset) const {
    return getLineFoldingDirection(line1, line2, offset);
}

SeamOffsetPlanner::ArcIntersectionType PAMultiPassPlanner::shiftedArcIntersectionType(
    const LineArcSegment& arc1, const LineArcSegment& arc2, const Offset& offset) const {
    const LineArcSegment tangent1 = tangentLine(arc1.end, getArcTangent(arc1)[2], 1.0, arc1.end_j);
    const LineArcSegment tangent2 =
        tangentLine(arc2.start, getArcTangent(arc2)[0], 1.0, arc2.start_j);
    switch (getLineFoldingDirection(tangent1, tangent2, offset)) {
        case Outward: return NoIntersection;
        case Inward: return Intersection;
        default: return Tangent;
    }
}

}  // namespace multipass
