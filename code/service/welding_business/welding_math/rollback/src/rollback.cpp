/*
 * Validates a back-off request and dispatches it by pose count: three (stop, start, end) go to the
 * straight-seam back-off, four (stop, start, middle, end) to the arc back-off. The line case
 * places one point on the segment and takes its orientation from the injected controller
 * interpolator. The arc case samples points on the arc and orients each by slerp between the
 * neighbouring taught poses. Failed checks and any thrown std::exception become (false, empty).
 */
#include "rollback/rollback.h"

#include <exception>

#include "rollback/arc_back_off.h"
#include "rollback/path_limits.h"

namespace weldpath {

namespace {

bool isValidRequest(const std::vector<Pose>& points, double back_distance, int num) {
    // The negated comparison also rejects a NaN distance, and num is bounded because it sets how
    // many arc samples are generated.
    if (!(back_distance >= 0.0) || num <= 0 || num > kMaxPathPoints) return false;
    if (points.size() != 3 && points.size() != 4) return false;
    const std::size_t length = points.front().size();
    if (length < 3) return false;  // no position to work with
    for (const Pose& pose : points)
        if (pose.size() != length) return false;
    return true;
}

// The via point lies more than half a turn from the start (in the arc's
// turning sense): unsigned angles cannot place points on such an arc.
bool viaBeyondHalfTurn(const Point& p1, const Point& p2, const Point& p3, const Point& center) {
    // The turning normal comes from the chords p1→p2→p3, and the radius cross product points the
    // other way exactly when the short way from p1 to p2 is not the way the arc runs.
    const Point turning = crossProduct(p2 - p1, p3 - p2);
    return dotProduct(crossProduct(p1 - center, p2 - center), turning) < 0.0;
}

}  // namespace

rollback::rollback(PoseInterpolator controller_interpolation)
    : controller_interpolation_(std::move(controller_interpolation)) {}

rollback::Result rollback::getRollbackPoints(const std::vector<Pose>& points, double back_distance,
                                             int num) const {
    if (!isValidRequest(points, back_distance, num)) return {false, {}};
    try {
        if (points.size() == 3) {
            auto [ok, pose] = getLineRollbackPoint(points[0], points[1], points[2], back_distance);
            if (!ok) return {false, {}};
            return {true, {pose}};
        }
        return getArcRollbackPoint(points[0], points[1], points[2], points[3], back_distance, num);
    } catch (const std::exception&) {
        return {false, {}};
    }
}

std::pair<bool, Pose> rollback::getLineRollbackPoint(const Pose& stop_point, const Pose& start_point,
                                                     const Pose& end_point, double back_distance) const {
    if (stop_point.size() != 6 || start_point.size() != 6 || end_point.size() != 6 || !(back_distance >= 0.0))
        return {false, {}};
    const Point S = positionOf(stop_point), A = positionOf(start_point), B = positionOf(end_point);
    const Point d = B - A;
    const double length_squared = dotProduct(d, d);
    // A zero-length segment, or a foot point on the start, leaves nowhere to
    // back off to but the start itself.
    if (length_squared == 0.0) return {true, start_point};
    // k is the parameter of the foot of S on A + t·d, and h is the share of the start-to-foot
    // distance left after backing off. For example, A (0,0,0), B (1,0,0), S (0.6,0.2,0) and back
    // 0.1 give k 0.6, m 0.6, h 0.833, position (0.5,0,0) and interpolator fraction k·h 0.5.
    const double k = -dotProduct(A - S, d) / length_squared;
    const Point F = A + d * k;
    const double m = distance(F, A);
    if (m == 0.0) return {true, start_point};
    const double h = (m - back_distance) / m;
    // Backing off the whole start-to-foot distance or more clamps to the start pose.
    if (h <= 0.0) return {true, start_point};

    if (!controller_interpolation_) return {false, {}};
    const Pose oriented = controller_interpolation_(start_point, end_point, k * h);
    if (oriented.size() < 6) return {false, {}};
    const Point position = A + (F - A) * h;
    return {true, {position.x, position.y, position.z, oriented[3], oriented[4], oriented[5]}};
}

rollback::Result rollback::getArcRollbackPoint(const Pose& stop_point, const Pose& start_point,
                                               const Pose& middle_point, const Pose& end_point,
                                               double back_distance, int num) const {
    const Point P1 = positionOf(start_point), P2 = positionOf(middle_point), P3 = positionOf(end_point);
    ArcBackOffSamples samples;
    if (!sampleArcBackOff(P1, P2, P3, positionOf(stop_point), back_distance, num, samples)) return {false, {}};
    if (viaBeyondHalfTurn(P1, P2, P3, samples.circle.center)) return {false, {}};
    Result result{true, {}};
    backPointsAddPosture(samples.points, P1, P2, samples.circle, start_point, middle_point, end_point, result,
                         samples.angle_p1_p2, samples.angle_p2_p3, back_distance == 0.0);
    return result;
}

void rollback::backPointsAddPosture(const std::vector<Point>& points, const Point& P1, const Point& P2,
                                    const Circle& circle, const Pose& start_point, const Pose& middle_point,
                                    const Pose& end_point, Result& result, double angle_radians_p1_p2,
                                    double angle_radians_p2_p3, bool is_back_distance_zero) const {
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point& p = points[i];
        const double a = arcAngleFromStart(P1, P2, circle.center, angle_radians_p1_p2, p);
        // Up to the first span, a picks start→middle at a/span; beyond it, middle→end, so spans
        // 1.0 and 0.5 with a 1.2 give fraction 0.4.
        const Pose pose = angle_radians_p1_p2 >= a
                              ? interpolatePose(start_point, middle_point, a / angle_radians_p1_p2)
                              : interpolatePose(middle_point, end_point, (a - angle_radians_p1_p2) / angle_radians_p2_p3);
        if (pose.size() != 6) {
            result.second.clear();
            return;
        }
        // With zero back distance the samples are the stop itself and the point halfway to the
        // end, and only the second is kept.
        if (!is_back_distance_zero || i == 1) result.second.push_back({p.x, p.y, p.z, pose[3], pose[4], pose[5]});
    }
}

}  // namespace weldpath
