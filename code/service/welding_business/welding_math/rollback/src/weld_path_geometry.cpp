/*
 * Provides the vector, circle and pose arithmetic behind the arc back-off, with Pose holding x, y,
 * z and then roll, pitch, yaw. circleCenter and transformationMatrix define a frame at the circle
 * centre whose x axis points at p1 and whose z axis follows the turn p1→p2→p3. With that frame,
 * calculateCircleVecPoints maps angles measured from p1 to base positions. interpolatePose and
 * from_matrix carry orientations through quaternions.
 */
#include "rollback/weld_path_geometry.h"

#include <algorithm>
#include <cmath>

#include "rollback/pose_rotation.h"

namespace weldpath {

// Reads only the first three elements, so the pose must hold at least three.
Point positionOf(const Pose& pose) { return {pose[0], pose[1], pose[2]}; }

Point operator+(const Point& a, const Point& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

bool isFinite(const Point& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

Point calculateVec(const Point& p1, const Point& p2) { return p1 - p2; }

Point crossProduct(const Point& p1, const Point& p2) {
    return {p1.y * p2.z - p1.z * p2.y, p1.z * p2.x - p1.x * p2.z, p1.x * p2.y - p1.y * p2.x};
}

double dotProduct(const Point& p1, const Point& p2) { return p1.x * p2.x + p1.y * p2.y + p1.z * p2.z; }

double distance(const Point& p1, const Point& p2) {
    const Point d = p1 - p2;
    return std::sqrt(dotProduct(d, d));
}

// A zero vector comes back unchanged; round_off rounds each unit component to the nearest integer,
// so (0.6, 0.8, 0) becomes (1, 1, 0).
Point normalize(const Point& p, bool round_off) {
    const double length = std::sqrt(dotProduct(p, p));
    if (length == 0.0) return p;
    Point unit{p.x / length, p.y / length, p.z / length};
    if (round_off) unit = {std::round(unit.x), std::round(unit.y), std::round(unit.z)};
    return unit;
}

double calculateAngleRadians(const Point& p1, const Point& p3, const Point& circle_center) {
    const Point a = p1 - circle_center;
    const Point b = p3 - circle_center;
    // A zero-length radius makes this 0/0, and the NaN is returned as is. The clamp only absorbs
    // rounding just past ±1, so results lie in [0, pi] with no turning sense.
    const double cosine = dotProduct(a, b) / (std::sqrt(dotProduct(b, b)) * std::sqrt(dotProduct(a, a)));
    if (std::isnan(cosine)) return cosine;
    return std::acos(std::clamp(cosine, -1.0, 1.0));
}

// Works in a plane frame with p1 at the origin, p2 on the e1 axis and p3 at (cx, cy); the centre
// sits at x = bx/2 and height h, equally far from p1 and p3. For example, (0,0,0), (2,0,0),
// (1,1,0) give cy -1, h 0, centre (1,0,0) and radius 1. Collinear or coincident points yield
// non-finite values.
Circle circleCenter(const Point& p1, const Point& p2, const Point& p3) {
    const Point b = p2 - p1;
    const Point c = p3 - p1;
    const Point e1 = b * (1.0 / std::sqrt(dotProduct(b, b)));
    const Point w = crossProduct(c, b);
    const Point e2 = crossProduct(w * (1.0 / std::sqrt(dotProduct(w, w))), e1);
    const double bx = std::sqrt(dotProduct(b, b));
    const double cx = dotProduct(c, e1);
    const double cy = dotProduct(c, e2);
    const double half = bx / 2.0;
    const double h = ((cx - half) * (cx - half) + cy * cy - half * half) / (2.0 * cy);
    Circle circle;
    circle.center = p1 + e1 * half + e2 * h;
    circle.radius = distance(circle.center, p1);
    return circle;
}

Matrix transformationMatrix(const Point& p1, const Point& p2, const Point& p3, const Circle& circle) {
    const Point& c = circle.center;
    // The x axis runs from the centre to p1 and the z axis is the turning normal, so angle 0 maps
    // to p1 and angles grow in the direction p1→p2→p3.
    const Point n = (p1 - c) * (1.0 / circle.radius);
    Point a = crossProduct(p2 - p1, p3 - p2);
    a = a * (1.0 / std::sqrt(dotProduct(a, a)));
    const Point o = crossProduct(a, n);
    return {{n.x, o.x, a.x, c.x}, {n.y, o.y, a.y, c.y}, {n.z, o.z, a.z, c.z}, {0.0, 0.0, 0.0, 1.0}};
}

namespace {
bool isRectangular(const Matrix& m) {
    if (m.empty() || m.front().empty()) return false;
    return std::all_of(m.begin(), m.end(), [&](const auto& row) { return row.size() == m.front().size(); });
}
}  // namespace

Matrix matrixMultiply(const Matrix& a, const Matrix& b) {
    // A ragged, empty or size-mismatched operand gives an empty matrix.
    if (!isRectangular(a) || !isRectangular(b) || a.front().size() != b.size()) return {};
    const std::size_t inner = b.size();
    const std::size_t cols = b.front().size();
    Matrix product(a.size(), std::vector<double>(cols, 0.0));
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < cols; ++j)
            for (std::size_t k = 0; k < inner; ++k) product[i][j] += a[i][k] * b[k][j];
    return product;
}

Matrix transposeMatrix(const Matrix& matrix) {
    if (!isRectangular(matrix)) return {};
    Matrix t(matrix.front().size(), std::vector<double>(matrix.size()));
    for (std::size_t i = 0; i < matrix.size(); ++i)
        for (std::size_t j = 0; j < matrix[i].size(); ++j) t[j][i] = matrix[i][j];
    return t;
}

Point pointOnArcFrame(const Matrix& T, double r, double theta) {
    // Same sums, in the same order, as T * transpose([r cos, r sin, 0, 1]).
    const double column[4] = {r * std::cos(theta), r * std::sin(theta), 0.0, 1.0};
    double out[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 4; ++k) out[i] += T[i][k] * column[k];
    return {out[0], out[1], out[2]};
}

std::vector<Point> calculateCircleVecPoints(double r, double theta_restart, double theta_back,
                                            double base2stop_angle_radians, int num, const Matrix& T) {
    std::vector<Point> points;
    // There are no samples when the start angle is not below the limit (NaN included) or num is 0.
    // Otherwise the start is always emitted, then steps of theta_back/num follow while below the
    // limit, up to num points.
    if (!(theta_restart < base2stop_angle_radians) || num == 0) return points;
    const double increment = theta_back / num;
    double theta = theta_restart;
    do {
        points.push_back(pointOnArcFrame(T, r, theta));
        theta += increment;
    } while (base2stop_angle_radians > theta && static_cast<int>(points.size()) < num);
    return points;
}

Pose interpolatePose(const Pose& p1, const Pose& p2, double alpha) {
    if (p1.size() != 6 || p2.size() != 6) return {};
    // An out-of-range alpha returns that endpoint pose unchanged, with no quaternion round trip.
    if (alpha < 0.0) return p1;
    if (alpha > 1.0) return p2;
    const Eigen::Vector3d position(p1[0] + alpha * (p2[0] - p1[0]), p1[1] + alpha * (p2[1] - p1[1]),
                                   p1[2] + alpha * (p2[2] - p1[2]));
    const Eigen::Quaterniond q1 = rpyToQuaternion(p1[3], p1[4], p1[5]);
    const Eigen::Quaterniond q2 = rpyToQuaternion(p2[3], p2[4], p2[5]);
    Eigen::Affine3d transform = Eigen::Affine3d::Identity();
    transform.linear() = q1.slerp(alpha, q2).toRotationMatrix();
    transform.translation() = position;
    return from_matrix(transform);
}

Pose from_matrix(const Eigen::Affine3d& transform) {
    const Eigen::Quaterniond q(Eigen::Matrix3d(transform.rotation()));
    const Eigen::Quaterniond u = q.normalized();
    const double x = u.x(), y = u.y(), z = u.z(), w = u.w();
    // Only the seven entries that rotationToRpy reads are filled; r(0,2) and r(1,2) stay zero.
    Eigen::Matrix3d r = Eigen::Matrix3d::Zero();
    r(0, 0) = 1 - 2 * (y * y + z * z);
    r(1, 0) = 2 * (x * y + w * z);
    r(2, 0) = 2 * (x * z - w * y);
    r(2, 1) = 2 * (y * z + w * x);
    r(2, 2) = 1 - 2 * (x * x + y * y);
    r(0, 1) = 2 * (x * y - w * z);
    r(1, 1) = 1 - 2 * (x * x + z * z);
    const auto rpy = rotationToRpy(r);
    const Eigen::Vector3d t = transform.translation();
    return {t.x(), t.y(), t.z(), rpy[0], rpy[1], rpy[2]};
}

}  // namespace weldpath
