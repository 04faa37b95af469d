/*
 * Splits a straight or arc seam into stitch pieces and gives each piece full poses. A seam's
 * length comes from its geometry, layStitchPieces lays out the pieces as distances, and each
 * distance divided by the length becomes a fraction from 0 to 1. getPointOnLine and getPointOnArc
 * turn a fraction into a pose: position on the line or circle, orientation by quaternion slerp of
 * roll, pitch and yaw. Arc geometry comes from getArcDetail, which finds the circle centre and the
 * angles, including reflex ones. If any pose fails, the whole result is empty.
 */
#include "intermittent/intermittentwelding.h"

#include <Eigen/Geometry>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>

#include "intermittent/stitch_layout.h"
#include "rollback/pose_rotation.h"

namespace weldpath {

namespace {

// Below this, the cross product shows that the three arc points are collinear or coincident.
constexpr double kCollinear = 1e-6;
// Tolerance for the start-to-end angle equalling start-to-via plus via-to-end.
constexpr double kAngleMatch = 1e-6;
constexpr double kTwoPi = 6.283185307179586;

Eigen::Vector3d positionOf(const IntermittentWelding::FixedPose& pose) { return {pose[0], pose[1], pose[2]}; }

Eigen::Quaterniond rotationOf(const IntermittentWelding::FixedPose& pose) {
    return rpyToQuaternion(pose[3], pose[4], pose[5]);
}

// Orientation goes back through rotationToRpyYawPositive, so the roll, pitch and yaw written may
// differ from the inputs for the same rotation.
void writeOrientation(const Eigen::Quaterniond& q, IntermittentWelding::FixedPose& pose) {
    const auto rpy = rotationToRpyYawPositive(q.toRotationMatrix());
    pose[3] = rpy[0];
    pose[4] = rpy[1];
    pose[5] = rpy[2];
}

// Unsigned angle between two vectors; the cosine is clamped so that rounding
// cannot make a straight angle undefined.
double angleBetween(const Eigen::Vector3d& a, const Eigen::Vector3d& b) {
    const double cosine = a.dot(b) / (a.norm() * b.norm());
    // A zero-length vector gives 0/0, and the NaN goes back to the caller unchanged.
    if (std::isnan(cosine)) return cosine;
    return std::acos(std::clamp(cosine, -1.0, 1.0));
}

// Its direction follows start, via, end; rotating positively about it moves from start towards end
// through via.
Eigen::Vector3d arcNormal(const ArcSegment& arc) {
    const Eigen::Vector3d s = positionOf(arc.start), v = positionOf(arc.via), e = positionOf(arc.end);
    return (v - s).cross(e - v);
}

}  // namespace

std::vector<LineSegment> IntermittentWelding::getLineSegments(const LineSegment& line, double gap,
                                                              double segment_length, int mode) const {
    // A zero-length line makes layStitchPieces return nothing, so the loop never divides by zero.
    const double length = (positionOf(line.end) - positionOf(line.start)).norm();
    std::vector<LineSegment> segments;
    for (const StitchPiece& piece : layStitchPieces(length, gap, segment_length, mode)) {
        LineSegment segment;
        segment.on = piece.on;
        // The layout keeps piece ends within the length, so both fractions stay from 0 to 1.
        if (!getPointOnLine(line, piece.from / length, segment.start) ||
            !getPointOnLine(line, piece.to / length, segment.end))
            return {};
        segments.push_back(segment);
    }
    return segments;
}

std::vector<ArcSegment> IntermittentWelding::getArcSegments(const ArcSegment& arc, double gap, double segment_length,
                                                            int mode, int ori_mode) const {
    // An arc that gives no circle has length 0 and so yields no pieces.
    const double length = getArcLength(arc);
    std::vector<ArcSegment> segments;
    for (const StitchPiece& piece : layStitchPieces(length, gap, segment_length, mode)) {
        ArcSegment segment;
        segment.on = piece.on;
        // The via of each piece is taken halfway along it, so the piece's circle is the seam's
        // own.
        const double middle = (piece.from + piece.to) / 2.0;
        if (!getPointOnArc(arc, piece.from / length, ori_mode, segment.start) ||
            !getPointOnArc(arc, middle / length, ori_mode, segment.via) ||
            !getPointOnArc(arc, piece.to / length, ori_mode, segment.end))
            return {};
        segments.push_back(segment);
    }
    return segments;
}

double IntermittentWelding::getArcLength(const ArcSegment& arc) const {
    ArcDetail detail;
    if (!getArcDetail(arc, detail)) return 0.0;
    return detail.radius * detail.angle_start_end;
}

bool IntermittentWelding::getArcDetail(const ArcSegment& arc, ArcDetail& detail) const {
    const Eigen::Vector3d S = positionOf(arc.start), V = positionOf(arc.via), E = positionOf(arc.end);
    const Eigen::Vector3d n = arcNormal(arc);
    if (!(n.norm() >= kCollinear)) return false;

    // The centre lies on both chord bisectors: each midpoint plus a multiple of a direction in the
    // plane perpendicular to its chord.
    const Eigen::Vector3d m1 = (S + V) / 2.0, m2 = (V + E) / 2.0;
    Eigen::Vector3d p1 = (V - S).cross(n), p2 = (E - V).cross(n);
    if (p1.squaredNorm() > 0.0) p1.normalize();
    if (p2.squaredNorm() > 0.0) p2.normalize();
    Eigen::Matrix3d system;
    system.col(0) = p1;
    system.col(1) = p2;
    system.col(2).setZero();
    // With a zero third column this is a least-squares solve for the two bisector parameters; only
    // the first one is used to place the centre.
    const Eigen::Vector3d solution = system.colPivHouseholderQr().solve(m2 - m1);
    const Eigen::Vector3d C = m1 + solution[0] * p1;

    const Eigen::Vector3d cs = S - C, cv = V - C, ce = E - C;
    // The unsigned angles from the centre: start to end, start to via, and via to end.
    const double computed[3] = {angleBetween(cs, ce), angleBetween(cs, cv), angleBetween(cv, ce)};
    // The unsigned angles cannot exceed pi while an arc may: find which of
    // them are reflex by trying combinations in a fixed order (bit k set:
    // angle k is replaced by 2 pi minus itself).
    static constexpr unsigned kReflexTries[] = {0b000, 0b001, 0b010, 0b100, 0b011, 0b101, 0b110, 0b111};
    for (unsigned reflex : kReflexTries) {
        double a[3];
        for (int k = 0; k < 3; ++k) a[k] = (reflex >> k) & 1u ? kTwoPi - computed[k] : computed[k];
        if (std::fabs(a[0] - (a[1] + a[2])) < kAngleMatch) {
            detail.arc = arc;
            detail.center = {C.x(), C.y(), C.z()};
            // Radius is measured to the start point.
            detail.radius = cs.norm();
            detail.angle_start_end = a[0];
            detail.angle_start_via = a[1];
            detail.angle_end_via = a[2];
            return true;
        }
    }
    std::cout << "can not find angle\n" << std::flush;  // one write: a whole line
    return false;
}

bool IntermittentWelding::getPointOnArc(const ArcSegment& arc, double s, int ori_mode, FixedPose& pose) const {
    // Also rejects NaN.
    if (!(s >= 0.0 && s <= 1.0)) return false;
    const Eigen::Vector3d n = arcNormal(arc);
    if (!(n.norm() >= kCollinear)) return false;
    ArcDetail detail;
    if (!getArcDetail(arc, detail)) return false;

    const Eigen::Vector3d C(detail.center[0], detail.center[1], detail.center[2]);
    const Eigen::Vector3d cs = positionOf(arc.start) - C;
    const Eigen::Vector3d radial =
        (Eigen::AngleAxisd(detail.angle_start_end * s, n.normalized()) * cs).normalized() * detail.radius;
    const Eigen::Vector3d position = C + radial;
    pose[0] = position.x();
    pose[1] = position.y();
    pose[2] = position.z();

    switch (ori_mode) {
        case 0:
            pose[3] = arc.start[3];
            pose[4] = arc.start[4];
            pose[5] = arc.start[5];
            return true;
        case 1:
            // Orientation blends by s, that is in proportion to the arc angle.
            writeOrientation(rotationOf(arc.start).slerp(s, rotationOf(arc.end)), pose);
            return true;
        case 2: {
            // Splits at the via's angle. With 1 rad to via, 2 rad from via to end and s = 0.5, a
            // is 1.5, so the second branch blends 0.25 of the way from via to end.
            const double a = detail.angle_start_end * s;
            const Eigen::Quaterniond q =
                detail.angle_start_via > a
                    ? rotationOf(arc.start).slerp(a / detail.angle_start_via, rotationOf(arc.via))
                    : rotationOf(arc.via).slerp((a - detail.angle_start_via) / detail.angle_end_via, rotationOf(arc.end));
            writeOrientation(q, pose);
            return true;
        }
        default:
            // One string, so the message goes out in a single write.
            std::cout << "invalid ori mode " + std::to_string(ori_mode) + "\n" << std::flush;
            return false;
    }
}

bool IntermittentWelding::getPointOnLine(const LineSegment& line, double s, FixedPose& pose) const {
    if (!(s >= 0.0 && s <= 1.0)) return false;
    // Position is linear in s; orientation is slerped by the same fraction.
    for (int k = 0; k < 3; ++k) pose[k] = line.start[k] + s * (line.end[k] - line.start[k]);
    writeOrientation(rotationOf(line.start).slerp(s, rotationOf(line.end)), pose);
    return true;
}

}  // namespace weldpath
