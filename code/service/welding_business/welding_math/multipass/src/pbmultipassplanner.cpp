/*
 * The planner that creatMultipassPlanner builds for PB_FILLET. pointOffset flips offset.y and
 * offset.z on the seam-frame sides the taught torch z axis points into. When optimising, it builds
 * the orientation from fixed rolls and the taught axes. Corners are decided in the reference plane
 * from dimReduce, and arc junctions by comparing the two offset arcs there.
 */
#include "multipass/pbmultipassplanner.h"

#include <cmath>

#include "segmentbuild.h"

namespace multipass {

namespace {

Vec3D minus(const Vec3D& a, const Vec3D& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

// Roll of the optimised torch about the seam axis, by the sides the taught
// torch points to.
double baseRoll(bool y_inside, bool z_inside) {
    // One roll for each quadrant of the seam frame's y–z plane the torch points into; e.g. both
    // inside gives −π/4 and neither gives 3π/4.
    if (y_inside) return z_inside ? -M_PI / 4 : -3 * M_PI / 4;
    return z_inside ? M_PI / 4 : 3 * M_PI / 4;
}

}  // namespace

PBMultiPassPlanner::PBMultiPassPlanner() { SeamOffsetPlanner::reset(); }

Pose PBMultiPassPlanner::pointOffset(const Pose& src_pose, const Pose& seam_frame,
                                     const Offset& offset) const {
    const Vec3D tcp_z = axisOf(src_pose, 2);
    const bool y_inside = angleBetweenVecs(axisOf(seam_frame, 1), tcp_z) < M_PI / 2;
    const bool z_inside = angleBetweenVecs(axisOf(seam_frame, 2), tcp_z) < M_PI / 2;
    // s is −1 when the torch points into exactly one of y and z, which reverses offset.a. For
    // example, y inside and z not gives roll = −offset.a − 3π/4 when optimising.
    const double s = y_inside == z_inside ? 1.0 : -1.0;
    const double roll = auto_optimize_path_ ? s * offset.a + baseRoll(y_inside, z_inside) : 0.0;
    const Pose shift{offset.x, y_inside ? -offset.y : offset.y, z_inside ? -offset.z : offset.z,
                     roll, 0, 0};
    Pose ret = poseTrans(shift, seam_frame);

    if (!auto_optimize_path_)
        ret = withAnglesOf(ret, rotatedInFrame(seam_frame, {0, 0, 0, s * offset.a, 0, 0}, src_pose));

    // Frame across torch and seam: x along the seam, z the torch axis.
    Vec3D torch = axisOf(ret, 2), seam_x = axisOf(seam_frame, 0);
    normalize(torch);
    normalize(seam_x);
    Vec3D across = vecCross(torch, seam_x);
    normalize(across);
    const Pose b_ref = withAxes(ret, seam_x, across, torch);
    const Pose b_tilt{0, 0, 0, 0, -offset.b, 0};

    // Without optimisation the −offset.b rotation is taken in b_ref and only the angles change, so
    // the position stays the offset point.
    if (!auto_optimize_path_) return withAnglesOf(ret, rotatedInFrame(b_ref, b_tilt, ret));

    ret = poseTrans(b_tilt, b_ref);
    // Keep a roll about the torch axis taken from the taught x and z axes.
    Vec3D old_x = axisOf(src_pose, 0), old_z = axisOf(src_pose, 2);
    normalize(old_x);
    normalize(old_z);
    const Vec3D new_z = axisOf(ret, 2);
    // w mixes the taught x and z, as their sum in a horizontal frame and their difference
    // otherwise. new_y is normal to w and the new torch axis, and new_x completes the set.
    const Vec3D w = ref_frame_data_.h_plane ? plus(old_x, old_z) : minus(old_x, old_z);
    Vec3D new_y = vecCross(new_z, w);
    normalize(new_y);
    Vec3D new_x = vecCross(new_y, new_z);
    normalize(new_x);
    return withAxes(ret, new_x, new_y, new_z);
}

SeamOffsetPlanner::FoldingDirection PBMultiPassPlanner::getLineFoldingDirection(
    const LineArcSegment& line1, const LineArcSegment& line2) const {
    const LineArc2D l1 = dimReduce(line1), l2 = dimReduce(line2);
    Point2D centre{};
    // If the two bisectors in the plane do not cross, the pair is Collinear. Otherwise the
    // crossing, lifted back at line1's height, is Outward when it lies within 90° of line1's end z
    // axis.
    if (!findIntersection(perpendicularBisector(l1), perpendicularBisector(l2), centre))
        return Collinear;
    // From the corner towards the inside of the turn.
    const Vec3D bp = vecSub(positionOf(dimExpand(centre, l1.height)), positionOf(line1.end));
    return angleBetweenVecs(bp, axisOf(line1.end, 2)) < M_PI / 2 ? Outward : Inward;
}

std::vector<LineArcSegment> PBMultiPassPlanner::arcBlend(const LineArcSegment&,
                                                         const LineArcSegment&, double) const {
    return {};
}

Pose PBMultiPassPlanner::derivedReferencePoint(const Pose&, const Pose& best, const Vec3D&,
                                               bool) const {
    return best;
}

void PBMultiPassPlanner::frameAxes(const Vec3D& w, const Vec3D& x, bool h_plane, Vec3D& y,
                                   Vec3D& z) const {
    // In a horizontal frame z = x × w is normal to w and x, and y = z × x lies in their plane;
    // otherwise y = w × x is that normal and z lies in the plane.
    if (h_plane) {
        z = vecCross(x, w);
        y = vecCross(z, x);
    } else {
        y = vecCross(w, x);
        z = vecCross(x, y);
    }
}

SeamOffsetPlanner::FoldingDirection PBMultiPassPlanner::foldAtCorner(const LineArcSegment& line1,
                                                                     const LineArcSegment& line2,
                                                                     const Offset&) const {
    return getLineFoldingDirection(line1, line2);
}

SeamOffsetPlanner::ArcIntersectionType PBMultiPassPlanner::shiftedArcIntersectionType(
    const LineArcSegment& arc1, const LineArcSegment& arc2, const Offset& offset) const {
    // Both arcs are offset and taken into the plane. 2D cross products about arc1's centre then
    // tell whether arc2's offset start lies inside arc1's sweep.
    const LineArc2D a1 = dimReduce(segmentOffset(arc1, offset));
    const LineArc2D a2 = dimReduce(segmentOffset(arc2, offset));
    const Arc2DStandardForm circle = cirStandardForm(a1);
    const auto fromCentre = [&](const Point2D& p) -> Vec2D { return {p[0] - circle.x0, p[1] - circle.y0}; };
    const Vec2D o_start = fromCentre(a1.start), o_end = fromCentre(a1.end);
    const Vec2D o_via = fromCentre(a1.via), op = fromCentre(a2.start);
    const double start_end = vecCorss(o_start, o_end), start_via = vecCorss(o_start, o_via);
    const double start_op = vecCorss(o_start, op), op_end = vecCorss(op, o_end);

    // op on the line through the centre and end is Tangent. When start and end are in line with
    // the centre, via's side of start decides instead.
    if (std::fabs(op_end) < 1e-6) return Tangent;
    // Does the second offset start within the sweep of the first, seen from its centre?
    if (std::fabs(start_end) < 1e-6)
        return (start_via > 0 && start_op > 0) || (start_via < 0 && start_op < 0) ? Intersection
                                                                                  : NoIntersection;
    // Example: start (1,0), end (0,1) and op (1,1) give start_op = op_end = 1, so the result is
    // Intersection.
    if (start_end > 0) return start_op > 0 && op_end > 0 ? Intersection : NoIntersection;
    return start_op < 0 && op_end < 0 ? Intersection : NoIntersection;
}

bool PBMultiPassPlanner::reorientCutPoints(const LineArcSegment& seg1, const LineArcSegment& seg2,
                                           double s1, double s2, Pose& p1, Pose& p2) const {
    // Cut points keep their positions. On lines, p1 takes seg1's start angles and p2 takes seg2's
    // end angles. On arcs, the angles come from the arc offset by the current offset.a and
    // offset.b at the cut fraction, and an arc of no length leaves its point as is.
    if (!auto_optimize_path_) return false;
    // Only the tilts of this pass: points stay, orientations follow the seam frame.
    const Offset tilt{0, 0, 0, current_offset_.a, current_offset_.b};
    const auto anglesAlong = [&](const LineArcSegment& seg, double s, const Pose& line_angles,
                                 const Pose& keep) {
        if (seg.line) return withAnglesOf(keep, line_angles);
        if (!(length(seg) > 0.0)) return keep;
        return withAnglesOf(keep, interpolation(segmentOffset(seg, tilt), s));
    };
    p1 = anglesAlong(seg1, 1 - s1, seg1.start, p1);
    p2 = anglesAlong(seg2, s2, seg2.end, p2);
    return true;
}

}  // namespace multipass
