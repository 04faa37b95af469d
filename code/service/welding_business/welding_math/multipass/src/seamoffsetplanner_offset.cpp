// Segment offset and corner classification shared by both planners.
#include <Eigen/Geometry>
#include <cmath>

#include "multipass/seamoffsetplanner.h"
#include "segmentbuild.h"

namespace multipass {

namespace {



Vec3D inPlane(const Point2D& v) { return {v[0], v[1], 0.0}; }

// A point of the arc's circle lies on the arc when it is on the via's side of
// the chord from start to end.
bool onArcSide(const LineArc2D& arc, const Point2D& x) {
    const auto side = [&](const Point2D& v) {
        return (arc.end[0] - arc.start[0]) * (v[1] - arc.start[1]) -
               (arc.end[1] - arc.start[1]) * (v[0] - arc.start[0]);
    };
    return side(x) * side(arc.via) > 0.0;
}

}  // namespace

LineArcSegment SeamOffsetPlanner::segmentOffset(const LineArcSegment& src,
                                                const Offset& offset) const {
    LineArcSegment ret = src;
    const auto offsetAt = [&](const Pose& p, const Vec3D& travel) {
        return pointOffset(p, withAngles(p, getSeamFrameRpy(travel)), offset);
    };
    if (src.line) {
        const Vec3D t = vecSub(positionOf(src.end), positionOf(src.start));
        ret.start = offsetAt(src.start, t);
        ret.end = offsetAt(src.end, t);
        return ret;
    }
    const std::array<Vec3D, 3> tangents = getArcTangent(src);
    ret.start = offsetAt(src.start, tangents[0]);
    ret.via = offsetAt(src.via, tangents[1]);
    ret.end = offsetAt(src.end, tangents[2]);
    return ret;
}

bool SeamOffsetPlanner::getIntersection(const LineArcSegment& seg1, const LineArcSegment& seg2,
                                        Pose& intersection) const {
    const LineArc2D s1 = dimReduce(seg1), s2 = dimReduce(seg2);
    Point2D point{};
    bool found = false;
    if (seg1.line && seg2.line) {
        found = findIntersection(lineGeneralForm(s1), lineGeneralForm(s2), point);
    } else {
        std::vector<Point2D> points;
        if (seg1.line)
            findIntersection(lineGeneralForm(s1), cirStandardForm(s2), points);
        else if (seg2.line)
            findIntersection(cirStandardForm(s1), lineGeneralForm(s2), points);
        else
            findIntersection(cirStandardForm(s1), cirStandardForm(s2), points);
        found = !points.empty();
        if (points.size() == 1) {
            point = points[0];
        } else if (points.size() >= 2) {
            const Point2D &p = points[0], &q = points[1];
            if (!seg1.line && !seg2.line) {
                // The crossing nearer the start of the second segment.
                point = distance(q, s2.start) > distance(p, s2.start) ? p : q;
            } else {
                const Vec3D pq{q[0] - p[0], q[1] - p[1], 0.0};
                const Vec3D l1 = inPlane({s1.end[0] - s1.start[0], s1.end[1] - s1.start[1]});
                const bool along = angleBetweenVecs(pq, l1) < 0.01;
                // Line first: the crossing met first along the line.
                point = seg1.line ? (along ? p : q) : (along ? q : p);
                // Arc first: a crossing on the arc itself beats one on the rest
                // of its circle, whichever order the formula gave them in.
                if (!seg1.line) {
                    const bool p_on = onArcSide(s1, p), q_on = onArcSide(s1, q);
                    if (p_on != q_on) point = p_on ? p : q;
                }
            }
        }
    }
    if (!found) return false;
    const Pose half = interpolation(seg1.end, seg2.start, 0.5);
    intersection = withAngles(dimExpand(point, s1.height), {half[3], half[4], half[5]});
    return true;
}

LineArcSegment SeamOffsetPlanner::trimmed(const LineArcSegment& seg, const Pose& start,
                                          const Pose& end) const {
    LineArcSegment ret = seg;
    ret.start = start;
    ret.end = end;
    ArcDetail detail;
    if (seg.line || !getArcDetail(seg, detail)) return ret;
    const Eigen::Vector3d C = toEigen(detail.center);
    const Eigen::Vector3d S = toEigen(positionOf(seg.start)) - C;
    const Eigen::Vector3d n =
        (toEigen(positionOf(seg.via)) - toEigen(positionOf(seg.start)))
            .cross(toEigen(positionOf(seg.end)) - toEigen(positionOf(seg.via)))
            .normalized();
    // Angle travelled from the segment's start to x, in [0, 2*pi).
    const auto sweepTo = [&](const Pose& x) {
        const Eigen::Vector3d v = toEigen(positionOf(x)) - C;
        const double a = std::atan2(n.dot(S.cross(v)), S.dot(v));
        return a < 0 ? a + 2 * M_PI : a;
    };
    // Ends off the circle (a neighbour's corner after a pair that could not be
    // joined) say nothing about the part kept.
    for (const Pose* x : {&start, &end})
        if (std::fabs((toEigen(positionOf(*x)) - C).norm() - detail.radius) > 1e-6) return ret;
    double from = sweepTo(start);
    const double to = sweepTo(end);
    if (from > to) from -= 2 * M_PI;  // the new start lies before the old one
    const double via = detail.angle_start_via;
    if (via > from && via < to) return ret;
    const double middle = (from + to) / 2;
    const Eigen::Vector3d v = C + Eigen::AngleAxisd(middle, n) * S;
    const Pose half = interpolation(start, end, 0.5);
    ret.via = {v.x(), v.y(), v.z(), half[3], half[4], half[5]};
    return ret;
}

SeamOffsetPlanner::ArcIntersectionType SeamOffsetPlanner::getArcOffsetIntersectionType(
    const LineArcSegment& arc1, const LineArcSegment& arc2, const Offset& offset) const {
    if (arc1.line || arc2.line) return NoIntersection;
    if (std::fabs(offset.y) < 0.001 && std::fabs(offset.z) < 0.001) {
        // Unshifted pass: the offsets meet where the seam does; only a kink
        // makes them cross.
        const Vec3D end_tangent = getArcTangent(arc1)[2];
        const Vec3D start_tangent = getArcTangent(arc2)[0];
        return std::fabs(angleBetweenVecs(end_tangent, start_tangent)) < 0.001 ? Tangent
                                                                               : Intersection;
    }
    return shiftedArcIntersectionType(arc1, arc2, offset);
}

}  // namespace multipass

namespace multipass {

Vec3D SeamOffsetPlanner::axisOf(const Pose& pose, int i) const {
    return fromEigen(eulerToRotationMatrix(pose[3], pose[4], pose[5]).col(i));
}

Pose SeamOffsetPlanner::rotatedInFrame(const Pose& frame, const Pose& rotation,
                                       const Pose& target) const {
    // frame o rotation o inv(frame) o target, composed as matrices so that the
    // angles are extracted once.
    const Eigen::Matrix3d Rf = eulerToRotationMatrix(frame[3], frame[4], frame[5]);
    const Eigen::Matrix3d Rr = eulerToRotationMatrix(rotation[3], rotation[4], rotation[5]);
    const Eigen::Vector3d tf(frame[0], frame[1], frame[2]), tr(rotation[0], rotation[1], rotation[2]);
    const Eigen::Vector3d local = Rf.transpose() * (Eigen::Vector3d(target[0], target[1], target[2]) - tf);
    const Eigen::Vector3d t = Rf * (Rr * local + tr) + tf;
    const Eigen::Matrix3d R = Rf * Rr * Rf.transpose() * eulerToRotationMatrix(target[3], target[4], target[5]);
    return withAngles(Pose{t.x(), t.y(), t.z(), 0, 0, 0}, rotationMatrixToEuler(R));
}

Pose SeamOffsetPlanner::withAxes(const Pose& position, const Vec3D& x, const Vec3D& y,
                                 const Vec3D& z) const {
    Eigen::Matrix3d m;
    m.col(0) = toEigen(x);
    m.col(1) = toEigen(y);
    m.col(2) = toEigen(z);
    return withAngles(position, rotationMatrixToEuler(m));
}

}  // namespace multipass
