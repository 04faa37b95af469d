/*
 * Small helpers on the Vec3D, Vec2D and Pose arrays, plus conversions to and from Eigen. Angles go
 * through safeAcos, so a zero-length vector gives an angle of 0 rather than NaN.
 */
#include <algorithm>
#include <cmath>

#include "multipass/mputils.h"

namespace multipass {

// Any non-zero component counts as set, and an all-zero value counts as unset; this is how
// SeamOffsetPlanner tells reset state apart.
bool MPUtils::isInitialized(const Vec3D& vec) const {
    return std::any_of(vec.begin(), vec.end(), [](double v) { return v != 0.0; });
}

bool MPUtils::isInitialized(const Pose& pose) const {
    return std::any_of(pose.begin(), pose.end(), [](double v) { return v != 0.0; });
}

Vec3D MPUtils::vecSub(const Vec3D& a, const Vec3D& b) const {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Vec3D MPUtils::vecCross(const Vec3D& a, const Vec3D& b) const {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Scalar 2D cross product, positive when b lies counterclockwise of a; e.g. (1,0) and (0,1) give
// 1.
double MPUtils::vecCorss(const Vec2D& a, const Vec2D& b) const {
    return a[0] * b[1] - a[1] * b[0];
}

void MPUtils::normalize(Vec3D& w) const {
    const double n = norm(w);
    // A zero (or non-finite) length has no direction: leave the vector as it is
    // rather than filling it with NaN.
    if (!(n > 0.0) || !std::isfinite(n)) return;
    for (double& v : w) v /= n;
}

double MPUtils::norm(const Vec3D& v) const {
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

double MPUtils::angleBetweenVecs(const Vec3D& a, const Vec3D& b) const {
    const double q = (a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) / (norm(a) * norm(b));
    return safeAcos(q);
}

double MPUtils::safeAcos(double x) const {
    // NaN gives 0, and rounding just past ±1 is clamped, e.g. 1.0000001 gives 0.
    if (std::isnan(x)) return 0.0;
    return std::acos(std::clamp(x, -1.0, 1.0));
}

double MPUtils::distance(const Vec2D& p1, const Vec2D& p2) const {
    return std::hypot(p1[0] - p2[0], p1[1] - p2[1]);
}

double MPUtils::distance(const Pose& p1, const Pose& p2) const {
    return norm({p1[0] - p2[0], p1[1] - p2[1], p1[2] - p2[2]});
}

Eigen::Vector3d MPUtils::toEigen(const Vec3D& v) const { return {v[0], v[1], v[2]}; }

Vec3D MPUtils::fromEigen(const Eigen::Vector3d& v) const { return {v.x(), v.y(), v.z()}; }

}  // namespace multipass
