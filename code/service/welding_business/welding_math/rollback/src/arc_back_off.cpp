/*
 * Samples back-off points on the circular arc through three points. The circle is fitted and the
 * stop is projected into the arc's plane. Points are then generated at angles measured from p1
 * along the turn p1→p2→p3.
 */
#include "rollback/arc_back_off.h"

#include <algorithm>

namespace weldpath {

double arcAngleFromStart(const Point& p1, const Point& p2, const Point& center, double angle_p1_p2,
                         const Point& p) {
    const double from_p1 = calculateAngleRadians(p1, p, center);
    // The unsigned angle from p1 is used only while it is below the p1→p2 span; otherwise p is
    // taken as past p2, so a span of 1.0 and 0.3 from p2 give 1.3.
    if (angle_p1_p2 - from_p1 > 0.0) return from_p1;
    return angle_p1_p2 + calculateAngleRadians(p2, p, center);
}

bool sampleArcBackOff(const Point& p1, const Point& p2, const Point& p3, Point stop, double back_distance,
                      int num, ArcBackOffSamples& out) {
    out = ArcBackOffSamples{};
    out.circle = circleCenter(p1, p2, p3);
    const Point& c = out.circle.center;
    if (!isFinite(c) || !std::isfinite(out.circle.radius) || !(out.circle.radius > 0.0)) return false;

    Point n = crossProduct(p1 - c, p2 - c);
    if (n.x == 0.0 && n.y == 0.0 && n.z == 0.0) n = crossProduct(p1 - c, p3 - c);  // p1, p2 opposite
    n = normalize(n, false);
    const double off_plane = dotProduct(stop - c, n);
    if (off_plane != 0.0) stop = stop - n * off_plane;

    out.angle_p1_p2 = calculateAngleRadians(p1, p2, c);
    out.angle_p2_p3 = calculateAngleRadians(p2, p3, c);
    out.stop_angle = arcAngleFromStart(p1, p2, c, out.angle_p1_p2, stop);
    const double r = out.circle.radius;
    const Matrix T = transformationMatrix(p1, p2, p3, out.circle);
    if (back_distance != 0.0) {
        // The back-off distance becomes an angle capped at stop_angle, so sampling never starts
        // before p1; r 0.1, back 0.02 and stop angle 1.0 start sampling at 0.8.
        const double back_angle = std::min(out.stop_angle, back_distance / r);
        out.points = calculateCircleVecPoints(r, out.stop_angle - back_angle, back_angle, out.stop_angle, num, T);
    } else {
        // Two samples: the stop itself and the point halfway from the stop to p3.
        const double whole = out.angle_p1_p2 + out.angle_p2_p3;
        out.points = calculateCircleVecPoints(r, out.stop_angle, whole - out.stop_angle, whole, 2, T);
    }
    return true;
}

}  // namespace weldpath
