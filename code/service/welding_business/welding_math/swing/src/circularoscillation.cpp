/*
 * Holds the CircularOscillation members that sit beside the arc weave builders: vector helpers,
 * the tilt offset calculateX, orientation interpolation for points along an arc, and the arc
 * rollback. getArcRollbackPoint validates its poses and has sampleArcBackOff produce back-off
 * points and arc angles. It then passes them to backPointsAddPosture, which gives each point an
 * orientation from its angle from the start over the whole arc and writes into the caller's
 * result. The members from circleCenter on return the free weldpath functions of the same name.
 */
#include "swing/circularoscillation.h"

#include <cmath>
#include <iostream>

#include "rollback/arc_back_off.h"
#include "rollback/path_limits.h"

namespace weldpath {

namespace {
constexpr double kTwoPi = 6.283185307179586;
}

Point CircularOscillation::norm(const Point& vector) const {
    const double length = std::sqrt(vector.x * vector.x + vector.y * vector.y + vector.z * vector.z);
    // A zero vector stays zero instead of being divided by zero.
    if (length == 0.0) return {0.0, 0.0, 0.0};
    return {vector.x / length, vector.y / length, vector.z / length};
}

std::array<double, 3> CircularOscillation::calculateNormalVector(const Point& p1, const Point& p3,
                                                                 const Point& pc) const {
    // Unnormalised: its length is |p1 − pc|·|p3 − pc| times the sine of the angle between them, r²
    // sin θ on a circle, and zero when the radii are parallel.
    const Point n = weldpath::crossProduct(p1 - pc, p3 - pc);
    return {n.x, n.y, n.z};
}

double CircularOscillation::calculateAngleAndAdjust(const Point& point1, const Point& point2, const Point& center,
                                                    const Point& vec1, const Point& vec2) const {
    const double angle = calculateAngleRadians(point1, point2, center);
    // Only x and y enter the sign test, giving the z part of vec1 × vec2 in world axes whatever
    // plane the arc lies in. Example: vec1 (1, 0, 0) and vec2 (0, −1, 0) give −1, so an angle of
    // 90° becomes 270°.
    return vec1.x * vec2.y - vec1.y * vec2.x < 0.0 ? kTwoPi - angle : angle;
}

double CircularOscillation::degToRad(double degrees) const { return degrees * 3.141592653589793 / 180.0; }

double CircularOscillation::calculateLength(const std::array<double, 3>& v) const {
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

double CircularOscillation::calculateX(double amplitude, double angle_input_degrees,
                                       const std::array<double, 3>& normal_vector) const {
    // Dividing by the normal's length lets sidePoint scale the unnormalised normal by x and get an
    // offset of tan(tilt)·amplitude. Example: tilt 30°, amplitude 2 and |normal| 4 give x ≈ 0.289,
    // and 4·0.289 ≈ 1.155 = tan 30°·2.
    return std::tan(degToRad(angle_input_degrees)) * amplitude / calculateLength(normal_vector);
}

Point CircularOscillation::convertToStruct(const std::array<double, 3>& v) const { return {v[0], v[1], v[2]}; }

std::vector<Pose> CircularOscillation::processPoints(const std::vector<Point>& road_points,
                                                     const Point& start_point_position, const Point& circle_center,
                                                     const Point& vec_start2center, double start2end_angle_radians,
                                                     const Pose& start_point, const Pose& end_point) const {
    std::vector<Pose> poses;
    for (const Point& p : road_points) {
        double a = calculateAngleRadians(start_point_position, p, circle_center);
        // This is the same sign test as in calculateAngleAndAdjust, taken between the start radius
        // and the point's radius; points on the negative side map to 2π minus their angle.
        if (vec_start2center.x * (p.y - circle_center.y) - vec_start2center.y * (p.x - circle_center.x) < 0.0)
            a = kTwoPi - a;
        const Pose pose = interpolatePose(start_point, end_point, a / start2end_angle_radians);
        if (pose.size() != 6) {
            std::cout << "Interpolation posture error\n" << std::flush;  // one write: a whole line
            // A failure returns a list holding one empty pose, not an empty list.
            return {Pose{}};
        }
        poses.push_back({p.x, p.y, p.z, pose[3], pose[4], pose[5]});
    }
    return poses;
}

CircularOscillation::PathResult CircularOscillation::getArcRollbackPoint(Pose start_point, Pose stop_point,
                                                                         Pose middle_point, Pose end_point,
                                                                         double back_distance, int num) const {
    if (start_point.size() < 3 || stop_point.size() < 3 || middle_point.size() < 3 || end_point.size() < 3)
        return {false, {}};
    // num is checked against kMaxPathPoints before any sampling; a NaN back distance is rejected
    // here, while infinities reach sampleArcBackOff.
    if (num > kMaxPathPoints || std::isnan(back_distance)) return {false, {}};
    const Point P1 = positionOf(start_point), P2 = positionOf(middle_point), P3 = positionOf(end_point);
    ArcBackOffSamples samples;
    if (!sampleArcBackOff(P1, P2, P3, positionOf(stop_point), back_distance, num, samples)) return {false, {}};
    // Positions need only three values, but start and end orientations need six; this is checked
    // after sampling.
    if (start_point.size() != 6 || end_point.size() != 6) return {false, {}};
    PathResult result{true, {}};
    backPointsAddPosture(samples.points, P1, P2, samples.circle, start_point, end_point, result,
                         samples.angle_p1_p2 + samples.angle_p2_p3, samples.angle_p1_p2, back_distance == 0.0);
    return result;
}

void CircularOscillation::backPointsAddPosture(const std::vector<Point>& points, const Point& P1, const Point& P2,
                                               const Circle& circle, const Pose& start_point, const Pose& end_point,
                                               PathResult& result, double angle_circle, double angle_radians_p1_p2,
                                               bool is_back_distance_zero) const {
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point& p = points[i];
        const double along = arcAngleFromStart(P1, P2, circle.center, angle_radians_p1_p2, p);
        const Pose pose = interpolatePose(start_point, end_point, along / angle_circle);
        if (pose.size() != 6) {
            // The points are cleared but result.first keeps the value the caller set, so
            // getArcRollbackPoint reports success with no points.
            result.second.clear();
            return;
        }
        // With a zero back distance only sample 1 is kept, and nothing at all if there are fewer
        // than two samples.
        if (!is_back_distance_zero || i == 1) result.second.push_back({p.x, p.y, p.z, pose[3], pose[4], pose[5]});
    }
}

// The shared arc geometry.
Circle CircularOscillation::circleCenter(const Point& p1, const Point& p2, const Point& p3) const {
    return weldpath::circleCenter(p1, p2, p3);
}
Point CircularOscillation::crossProduct(const Point& p1, const Point& p2) const {
    return weldpath::crossProduct(p1, p2);
}
double CircularOscillation::dotProduct(const Point& p1, const Point& p2) const { return weldpath::dotProduct(p1, p2); }
Point CircularOscillation::calculateVec(const Point& p1, const Point& p2) const {
    return weldpath::calculateVec(p1, p2);
}
Matrix CircularOscillation::transformationMatrix(const Point& p1, const Point& p2, const Point& p3,
                                                 const Circle& circle) const {
    return weldpath::transformationMatrix(p1, p2, p3, circle);
}
double CircularOscillation::distance(const Point& p1, const Point& p2) const { return weldpath::distance(p1, p2); }
double CircularOscillation::calculateAngleRadians(const Point& p1, const Point& p3, const Point& circle_center) const {
    return weldpath::calculateAngleRadians(p1, p3, circle_center);
}
Point CircularOscillation::normalize(const Point& p, bool round_off) const {
    return weldpath::normalize(p, round_off);
}
Matrix CircularOscillation::matrixMultiply(const Matrix& a, const Matrix& b) const {
    return weldpath::matrixMultiply(a, b);
}
Matrix CircularOscillation::transposeMatrix(const Matrix& matrix) const { return weldpath::transposeMatrix(matrix); }
std::vector<Point> CircularOscillation::calculateCircleVecPoints(double r, double theta_restart, double theta_back,
                                                                 double base2stop_angle_radians, int num,
                                                                 const Matrix& T) const {
    return weldpath::calculateCircleVecPoints(r, theta_restart, theta_back, base2stop_angle_radians, num, T);
}
Pose CircularOscillation::interpolatePose(const Pose& p1, const Pose& p2, double alpha) const {
    return weldpath::interpolatePose(p1, p2, alpha);
}
Pose CircularOscillation::from_matrix(const Eigen::Affine3d& transform) const {
    return weldpath::from_matrix(transform);
}

}  // namespace weldpath
