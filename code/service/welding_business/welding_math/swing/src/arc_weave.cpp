/*
 * Turns three poses into the arc geometry that every arc weave pattern needs, and holds the small
 * steps those patterns share. setUp checks the poses, fits the circle and fills an ArcFrame with
 * centre, radius, plane normal, frame matrix, signed tilt and swept angle. isUsableWeave then
 * checks the step, dwell and amplitudes against that frame. sidePoint places each weave sample
 * beside the arc, and crescentDepth and moveTowards shape the crescent middles. orientAlong and
 * withOrientation give the final positions orientations interpolated from the start pose to the
 * end pose.
 */
#include "arc_weave.h"

#include <cmath>

#include "rollback/path_limits.h"

namespace weldpath::arc_weave {

std::optional<ArcFrame> setUp(const CircularOscillation& co, const Pose& start_point, const Pose& middle_point,
                              const Pose& end_point, double angle_input_degrees) {
    // Start and end must be full poses because their orientations are interpolated later; the
    // middle pose only lends its position.
    if (start_point.size() != 6 || end_point.size() != 6 || middle_point.size() < 3) return std::nullopt;
    if (!std::isfinite(angle_input_degrees)) return std::nullopt;
    const Point P1 = positionOf(start_point), P2 = positionOf(middle_point), P3 = positionOf(end_point);
    const Circle circle = co.circleCenter(P1, P2, P3);
    if (!isFinite(circle.center) || !std::isfinite(circle.radius) || !(circle.radius > 0.0)) return std::nullopt;

    ArcFrame arc;
    arc.center = circle.center;
    arc.radius = circle.radius;
    arc.normal = co.calculateNormalVector(P1, P3, circle.center);
    if (co.calculateLength(arc.normal) == 0.0) {
        // A half circle: the radii to the start and the end are opposite.
        const Point n = co.crossProduct(P1 - circle.center, P2 - circle.center);
        arc.normal = {n.x, n.y, n.z};
    }
    arc.normal_point = co.convertToStruct(arc.normal);
    arc.T = co.transformationMatrix(P1, P2, P3, circle);

    const double turn = co.calculateAngleAndAdjust(P1, P3, circle.center, P1 - circle.center, P3 - circle.center);
    // calculateAngleAndAdjust returns 2π minus the angle when the z component of the radii's cross
    // product is negative, which lifts the turn to π or more for angles up to π; in that case the
    // caller's tilt is negated.
    arc.tilt_degrees = turn >= 3.1415926 ? -angle_input_degrees : angle_input_degrees;

    arc.sweep = co.calculateAngleRadians(P1, P3, circle.center);
    // The middle point decides which way round the arc runs. Example: with the start at 0°, the
    // end at 90° and the middle at 225°, both part angles are 135°, their sum exceeds π, and the
    // sweep becomes 2π − π/2 = 3π/2.
    if (co.calculateAngleRadians(P1, P2, circle.center) + co.calculateAngleRadians(P2, P3, circle.center) > 3.14)
        arc.sweep = 6.28 - arc.sweep;
    return arc;
}

bool isUsableWeave(const ArcFrame& arc, double step, double wait_step, double amplitude_inner,
                   double amplitude_outer) {
    for (double v : {step, wait_step, amplitude_inner, amplitude_outer})
        if (!std::isfinite(v) || v < 0.0) return false;
    // Two samples per step and dwell.
    return isBoundedRepeat(2.0 * arc.sweep * arc.radius, step + wait_step) && step > 0.0;
}

Point sidePoint(const Point& q, const Point& center, const Point& normal, double x, double amplitude, bool inner) {
    const Point u = normalize(inner ? center - q : q - center, false);
    // The radial part has length amplitude, and with x from calculateX the normal part has length
    // tan(tilt)·amplitude, so the direction from q leaves the arc plane at the tilt angle; inner
    // and outer take opposite signs of x, and the point is then put amplitude away from q along
    // that direction.
    const Point towards = normal * (inner ? x : -x) + q + u * amplitude;
    const Point d = normalize(towards - q, false);
    return q + d * amplitude;
}

double crescentDepth(double step, double moon_distance, double amplitude) {
    const double percent = moon_distance * 0.8 * step;
    // Example: step 0.01 and moon_distance 0.5 give 0.004; an amplitude of 0.003 yields 0.0027 and
    // one of 0.01 yields 0.004, so a positive amplitude is never reached.
    return amplitude <= percent ? amplitude * 0.9 : percent;
}

Point moveTowards(const CircularOscillation& co, const Point& from, const Point& target, double length) {
    // norm gives a zero vector when from equals target, so the point stays where it is.
    return from + co.norm(target - from) * length;
}

Pose withOrientation(const Point& p, const Pose& oriented) {
    return {p.x, p.y, p.z, oriented[3], oriented[4], oriented[5]};
}

std::optional<std::vector<Pose>> orientAlong(const std::vector<Point>& points, const Pose& start_point,
                                             const Pose& end_point) {
    std::vector<Pose> poses;
    poses.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Fractions run 0, 1/N, …, (N−1)/N, so the first point takes the start orientation and the
        // last stops one share short of the end orientation; an empty list gives an empty,
        // successful result.
        const Pose pose = interpolatePose(start_point, end_point, static_cast<double>(i) / points.size());
        if (pose.size() != 6) return std::nullopt;
        poses.push_back(withOrientation(points[i], pose));
    }
    return poses;
}

}  // namespace weldpath::arc_weave
