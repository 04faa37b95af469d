#pragma once
// Geometry of weld paths on lines and arcs: the position record, the circle
// through three points, the arc-plane frame, sampling along an arc and pose
// interpolation. Shared by the restart back-off (`rollback`) and the arc
// weaving code (`CircularOscillation`). Pure functions: no state, no logging,
// no exceptions; degenerate geometry shows as non-finite values.

#include <Eigen/Geometry>

#include <vector>

namespace weldpath {

// A position or a vector, metres.
struct Point {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    Point() = default;
    Point(double px, double py, double pz) : x(px), y(py), z(pz) {}

    Point operator-(const Point& other) const { return {x - other.x, y - other.y, z - other.z}; }
    Point operator*(double factor) const { return {x * factor, y * factor, z * factor}; }
};

struct Circle {
    Point center;
    double radius = 0.0;
};

// Row-major table of doubles, rows of any length.
using Matrix = std::vector<std::vector<double>>;

// x, y, z (metres), roll, pitch, yaw (radians); rotation Rz(yaw)*Ry(pitch)*Rx(roll).
using Pose = std::vector<double>;

// First three values of a pose as a Point; the pose must hold at least three.
Point positionOf(const Pose& pose);
Point operator+(const Point& a, const Point& b);
bool isFinite(const Point& p);

Point calculateVec(const Point& p1, const Point& p2);  // p1 - p2
Point crossProduct(const Point& p1, const Point& p2);
double dotProduct(const Point& p1, const Point& p2);
double distance(const Point& p1, const Point& p2);

// p / |p|; a zero vector comes back unchanged. With round_off each component
// of the unit vector is rounded to the nearest integer (halves away from 0).
Point normalize(const Point& p, bool round_off);

// Unsigned angle at circle_center between p1 and p3, in [0, pi]. The cosine is
// clamped to [-1, 1] so that rounding cannot turn a straight angle into NaN; a
// point on the centre still gives NaN.
double calculateAngleRadians(const Point& p1, const Point& p3, const Point& circle_center);

// Circle through three points; collinear or coincident points give
// non-finite values.
Circle circleCenter(const Point& p1, const Point& p2, const Point& p3);

// 4x4 frame of the arc plane: x axis from the centre to p1, z axis the turning
// sense p1 -> p2 -> p3, origin at the centre.
Matrix transformationMatrix(const Point& p1, const Point& p2, const Point& p3, const Circle& circle);

// Ordinary matrix product; an empty result when the operands are empty,
// ragged, or their inner dimensions differ.
Matrix matrixMultiply(const Matrix& a, const Matrix& b);
// Transpose (columns = length of the first row); empty for an empty or ragged input.
Matrix transposeMatrix(const Matrix& matrix);

// The point at angle theta on the circle of radius r in the arc frame T:
// T * [r cos theta, r sin theta, 0, 1].
Point pointOnArcFrame(const Matrix& T, double r, double theta);

// Points at theta_restart, theta_restart + theta_back/num, ... while theta
// stays below base2stop_angle_radians and fewer than num points exist.
std::vector<Point> calculateCircleVecPoints(double r, double theta_restart, double theta_back,
                                            double base2stop_angle_radians, int num, const Matrix& T);

// Pose at fraction alpha between two six-value poses (positions linear,
// orientations by quaternion slerp); alpha < 0 gives p1, alpha > 1 gives p2;
// empty when either pose does not hold six values.
Pose interpolatePose(const Pose& p1, const Pose& p2, double alpha);

// x, y, z, roll, pitch, yaw of an affine transform (rotation taken from its
// polar decomposition).
Pose from_matrix(const Eigen::Affine3d& transform);

}  // namespace weldpath
