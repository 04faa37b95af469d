/*
 * Geometry of line and three-point arc segments. getArcDetail fits the circle through an arc's
 * start, via and end and finds its swept angles; length, interpolation and getArcTangent build on
 * that fit, while getArcSegment places a via on a circle around a given centre. checkCoplanar
 * tests all defining points of a path against one plane. A failed fit surfaces as a length of 0, a
 * default pose or value-initialised tangents.
 */
#include <Eigen/Dense>
#include <Eigen/Geometry>
#include <cmath>

#include "logger/logger.h"
#include "multipass/mputils.h"
#include "segmentbuild.h"

namespace multipass {

namespace {

Eigen::Vector3d vectorOf(const Pose& p) { return {p[0], p[1], p[2]}; }

void setPosition(Pose& p, const Eigen::Vector3d& v) {
    p[0] = v.x();
    p[1] = v.y();
    p[2] = v.z();
}

// Chooses which of the three swept angles belong to the long way round so that
// start->via plus via->end equals start->end.
bool reconcileArcAngles(double& se, double& sv, double& ev) {
    // Each acos angle lies in [0, π], and its long-way alternative is 2π minus it; combinations
    // are tried fewest flips first. Example: a three-quarter arc with via halfway gives se = π/2
    // and sv = ev = 3π/4, and flipping se alone gives 3π/2 = 3π/4 + 3π/4.
    const double a = 2 * M_PI - se, b = 2 * M_PI - sv, c = 2 * M_PI - ev;
    struct Choice {
        bool se, sv, ev;
    };
    static constexpr Choice choices[] = {
        {false, false, false}, {true, false, false}, {false, true, false}, {false, false, true},
        {true, true, false},   {true, false, true},  {false, true, true},  {true, true, true},
    };
    for (const Choice& ch : choices) {
        const double tse = ch.se ? a : se, tsv = ch.sv ? b : sv, tev = ch.ev ? c : ev;
        if (std::fabs(tse - (tsv + tev)) < kEps) {
            se = tse;
            sv = tsv;
            ev = tev;
            return true;
        }
    }
    return false;
}

}  // namespace

bool MPUtils::getArcDetail(const LineArcSegment& arc, ArcDetail& detail) const {
    const Eigen::Vector3d S = vectorOf(arc.start), V = vectorOf(arc.via), E = vectorOf(arc.end);
    const Eigen::Vector3d u1 = V - S, u2 = E - V, n = u1.cross(u2);
    if (!(n.norm() >= kEps)) return false;

    const Eigen::Vector3d m1 = (S + V) / 2, m2 = (V + E) / 2;
    // d1 and d2 lie in the arc's plane at right angles to their chords, so m1 + s·d1 and m2 + t·d2
    // are the chord bisectors, which cross at the centre.
    const Eigen::Vector3d d1 = u1.cross(n).normalized(), d2 = u2.cross(n).normalized();
    Eigen::Matrix3d A = Eigen::Matrix3d::Zero();
    A.col(0) = d1;
    A.col(1) = d2;
    // A has a zero third column, but s and t can still be solved because m2 − m1 lies in the
    // plane.
    const Eigen::Vector3d st = A.colPivHouseholderQr().solve(m2 - m1);
    const Eigen::Vector3d C = m1 + st(0) * d1;
    if (!C.allFinite()) return false;

    const auto angleAt = [&](const Eigen::Vector3d& p, const Eigen::Vector3d& q) {
        const Eigen::Vector3d a = p - C, b = q - C;
        return safeAcos(a.dot(b) / (a.norm() * b.norm()));
    };
    double se = angleAt(S, E), sv = angleAt(S, V), ev = angleAt(V, E);
    if (!reconcileArcAngles(se, sv, ev)) return false;

    detail.arc = arc;
    detail.center = fromEigen(C);
    detail.radius = (S - C).norm();
    detail.angle_start_end = se;
    detail.angle_start_via = sv;
    detail.angle_end_via = ev;
    return true;
}

// Arc length is radius times the reconciled start-to-end sweep, e.g. 0.02 × 3π/2 ≈ 0.094. An arc
// that cannot be fitted has length 0, and blendCuts treats that as a segment with nothing to
// interpolate.
double MPUtils::length(const LineArcSegment& seg) const {
    if (seg.line) return (vectorOf(seg.end) - vectorOf(seg.start)).norm();
    ArcDetail detail;
    if (!getArcDetail(seg, detail)) return 0.0;
    return std::fabs(detail.radius * detail.angle_start_end);
}

Pose MPUtils::interpolation(const LineArcSegment& seg, double s) const {
    if (!(s >= 0.0 && s <= 1.0)) return Pose{};
    if (seg.line) return interpolation(seg.start, seg.end, s);

    const Eigen::Vector3d S = vectorOf(seg.start), V = vectorOf(seg.via), E = vectorOf(seg.end);
    const Eigen::Vector3d n = (V - S).cross(E - V);
    ArcDetail detail;
    if (n.norm() < kEps || !getArcDetail(seg, detail)) return Pose{};

    const double phi = s * detail.angle_start_end;
    const Eigen::Vector3d C = toEigen(detail.center);
    const Eigen::Vector3d turned = Eigen::AngleAxisd(phi, n.normalized()) * (S - C);
    // Orientation is blended on the half that holds phi, and then only the position is set on the
    // circle. For example, s = 0.5 on a 3π/2 arc with via halfway gives phi = 3π/4 and takes via's
    // orientation.
    Pose ret = detail.angle_start_via > phi
                   ? interpolation(seg.start, seg.via, phi / detail.angle_start_via)
                   : interpolation(seg.via, seg.end,
                                   (phi - detail.angle_start_via) / detail.angle_end_via);
    setPosition(ret, C + detail.radius * turned.normalized());
    return ret;
}

std::array<Vec3D, 3> MPUtils::getArcTangent(const LineArcSegment& arc) const {
    std::array<Vec3D, 3> tangents{};
    ArcDetail detail;
    if (arc.line || !getArcDetail(arc, detail)) return tangents;
    const Eigen::Vector3d C = toEigen(detail.center);
    const Eigen::Vector3d S = vectorOf(arc.start), V = vectorOf(arc.via), E = vectorOf(arc.end);
    // m is −n, so (point − C) × m equals n × (point − C); tangents 0, 1 and 2, at start, via and
    // end, point the way the arc runs.
    const Eigen::Vector3d m = (E - V).cross(V - S);
    const Eigen::Vector3d points[3] = {S, V, E};
    for (int i = 0; i < 3; ++i) tangents[i] = fromEigen((points[i] - C).cross(m).normalized());
    return tangents;
}

// The via is start − center turned about start × end by half their angle, so the arc takes the
// short way. For example, centre at the origin with (1,0,0) and (0,1,0) gives via (0.707, 0.707,
// 0).
LineArcSegment MPUtils::getArcSegment(const Pose& center, const Pose& start, const Pose& end) const {
    LineArcSegment ret;
    ret.line = false;
    ret.start = start;
    ret.end = end;
    // Where no plane is defined (a half turn, or start on end) the via falls
    // back to the chord's midpoint rather than the base origin.
    ret.via = interpolation(start, end, 0.5);
    const Eigen::Vector3d C = vectorOf(center);
    const Eigen::Vector3d u = vectorOf(start) - C, w = vectorOf(end) - C, k = u.cross(w);
    if (k.norm() < kEps) return ret;
    const double phi = angleBetweenVecs(fromEigen(u), fromEigen(w));
    const Eigen::Vector3d half = Eigen::AngleAxisd(phi / 2, k.normalized()) * u;
    setPosition(ret.via, C + u.norm() * half.normalized());
    return ret;
}

// Returns 0 when every start, via and end lies within threshold of one plane, and −1 otherwise;
// three or fewer points fail. The plane passes through the first point and is spanned by the
// second point and the first later point not in line with them.
int MPUtils::checkCoplanar(const std::vector<LineArcSegment>& src, double threshold) const {
    std::vector<Pose> points;
    for (const LineArcSegment& seg : src) {
        points.push_back(seg.start);
        if (!seg.line) points.push_back(seg.via);
        points.push_back(seg.end);
    }
    if (points.size() <= 3) {
        LOG_ERROR("[Multipass]checkCoplanar failed, points size({}) <= 3", points.size());
        return -1;
    }
    const Eigen::Vector3d P0 = vectorOf(points[0]);
    const Eigen::Vector3d u = vectorOf(points[1]) - P0;
    Eigen::Vector3d n = Eigen::Vector3d::Zero();
    bool found = false;
    for (std::size_t k = 2; k < points.size() && !found; ++k) {
        n = u.cross(vectorOf(points[k]) - P0);
        found = n.norm() >= 0.001;
    }
    if (!found) {
        LOG_WARNING("[Multipass]checkCoplanar failed, can not find plane");
        return -1;
    }
    n.normalize();
    for (const Pose& p : points) {
        const double dist = std::fabs((vectorOf(p) - P0).dot(n));
        if (!(dist <= threshold)) {
            LOG_WARNING("[Multipass]point({}) to plane distance({:f}) > {:f}", pose2str(p), dist,
                        threshold);
            return -1;
        }
    }
    return 0;
}

}  // namespace multipass
