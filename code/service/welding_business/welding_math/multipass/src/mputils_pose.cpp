/*
 * Pose algebra on x, y, z, rx, ry, rz poses through Eigen. Angles go in through
 * eulerToRotationMatrix and come out through rotationMatrixToEuler, so every returned pose has its
 * rz in [0, pi]. Composition and interpolation work on normalised quaternions.
 */
#include <Eigen/Geometry>
#include <algorithm>
#include <cmath>

#include "multipass/mputils.h"

namespace multipass {

namespace {

Eigen::Quaterniond quaternionOf(const MPUtils& u, const Pose& p) {
    return Eigen::Quaterniond(u.eulerToRotationMatrix(p[3], p[4], p[5])).normalized();
}

Pose poseFrom(const MPUtils& u, const Eigen::Vector3d& t, const Eigen::Matrix3d& R) {
    const Vec3D rpy = u.rotationMatrixToEuler(R);
    return {t.x(), t.y(), t.z(), rpy[0], rpy[1], rpy[2]};
}

// Component of a unit vector, or 0 for a zero vector: a degenerate axis then
// gives finite (if meaningless) angles instead of NaN.
double unitComponent(const Vec3D& v, int i, double n) { return n > 0.0 ? v[i] / n : 0.0; }

}  // namespace

Eigen::Matrix3d MPUtils::eulerToRotationMatrix(double rx, double ry, double rz) const {
    const Eigen::Quaterniond q = Eigen::AngleAxisd(rz, Eigen::Vector3d::UnitZ()) *
                                 Eigen::AngleAxisd(ry, Eigen::Vector3d::UnitY()) *
                                 Eigen::AngleAxisd(rx, Eigen::Vector3d::UnitX());
    return q.normalized().toRotationMatrix();
}

// When atan2 gives a negative psi, adding pi yields the same rotation as long as theta is taken
// with a negated cosine. This keeps psi in [0, pi].
Vec3D MPUtils::rotationMatrixToEuler(const Eigen::Matrix3d& R) const {
    // Euler angles about the axes 2, 1, 0, the first one kept in [0, pi].
    double psi = std::atan2(R(1, 0), R(0, 0));
    const double c = std::sqrt(R(2, 2) * R(2, 2) + R(2, 1) * R(2, 1));
    double theta;
    if (psi < 0.0) {
        psi += M_PI;
        theta = std::atan2(-R(2, 0), -c);
    } else {
        theta = std::atan2(-R(2, 0), c);
    }
    const double s1 = std::sin(psi), c1 = std::cos(psi);
    // phi is recovered from the first two rows once psi is known, so it stays consistent with the
    // shifted psi.
    const double phi = std::atan2(s1 * R(0, 2) - c1 * R(1, 2), c1 * R(1, 1) - s1 * R(0, 1));
    return {phi, theta, psi};
}

Vec3D MPUtils::noa2Rpy(Vec3D n, Vec3D o, Vec3D a) const {
    const double nn = norm(n), on = norm(o), an = norm(a);
    // ry comes from the z component of the unit n axis. Near cos(ry) of 0 rx and rz cannot be told
    // apart, so rx is set to 0 and rz is taken from o.
    const double ry = std::asin(std::clamp(-unitComponent(n, 2, nn), -1.0, 1.0));
    if (std::fabs(std::cos(ry)) > 1e-6) {
        return {std::atan2(unitComponent(o, 2, on), unitComponent(a, 2, an)), ry,
                std::atan2(unitComponent(n, 1, nn), unitComponent(n, 0, nn))};
    }
    return {0.0, ry, std::atan2(-unitComponent(o, 0, on), unitComponent(o, 1, on))};
}

Pose MPUtils::poseTrans(const Pose& f_b_a, const Pose& f_c_b) const {
    const Eigen::Quaterniond q_cb = quaternionOf(*this, f_c_b);
    const Eigen::Quaterniond q_ba = quaternionOf(*this, f_b_a);
    // Position is R_cb * t_ba + t_cb, and the rotation is q_cb applied after q_ba.
    const Eigen::Vector3d t = q_cb.toRotationMatrix() * Eigen::Vector3d(f_b_a[0], f_b_a[1], f_b_a[2]) +
                              Eigen::Vector3d(f_c_b[0], f_c_b[1], f_c_b[2]);
    return poseFrom(*this, t, (q_cb * q_ba).normalized().toRotationMatrix());
}

Pose MPUtils::poseInv(const Pose& pose) const {
    // The inverse rotation is the transpose, and the inverse position is -R^T * t.
    const Eigen::Matrix3d Rt = eulerToRotationMatrix(pose[3], pose[4], pose[5]).transpose();
    return poseFrom(*this, -Rt * Eigen::Vector3d(pose[0], pose[1], pose[2]), Rt);
}

Pose MPUtils::interpolation(const Pose& p1, const Pose& p2, double s) const {
    // NaN or s outside [0, 1] gives the all-zero pose; otherwise the position is linear and the
    // orientation is slerped.
    if (!(s >= 0.0 && s <= 1.0)) return Pose{};
    const Eigen::Vector3d a(p1[0], p1[1], p1[2]), b(p2[0], p2[1], p2[2]);
    const Eigen::Quaterniond q = quaternionOf(*this, p1).slerp(s, quaternionOf(*this, p2));
    return poseFrom(*this, a + s * (b - a), q.toRotationMatrix());
}

}  // namespace multipass
