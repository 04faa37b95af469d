/*
 * Converts between roll-pitch-yaw angles and rotations in the Z-Y-X convention (yaw about z after
 * pitch about y after roll about x). rotationToRpy returns pitch within [-pi/2, pi/2], and
 * rotationToRpyYawPositive returns the other solution, whose yaw lies in [0, pi].
 */
#include "rollback/pose_rotation.h"

#include <cmath>

namespace weldpath {

Eigen::Quaterniond rpyToQuaternion(double roll, double pitch, double yaw) {
    const double cr = std::cos(roll * 0.5), sr = std::sin(roll * 0.5);
    const double cp = std::cos(pitch * 0.5), sp = std::sin(pitch * 0.5);
    const double cy = std::cos(yaw * 0.5), sy = std::sin(yaw * 0.5);
    Eigen::Quaterniond q(cr * cp * cy + sr * sp * sy,   // w
                         sr * cp * cy - cr * sp * sy,   // x
                         cr * sp * cy + sr * cp * sy,   // y
                         cr * cp * sy - sr * sp * cy);  // z
    q.normalize();
    return q;
}

std::array<double, 3> rotationToRpy(const Eigen::Matrix3d& r) {
    constexpr double kGimbalThreshold = 1.5707963267938965;  // pi/2 - 1e-12
    const double pitch = std::atan2(-r(2, 0), std::sqrt(r(0, 0) * r(0, 0) + r(1, 0) * r(1, 0)));
    // Near pitch ±pi/2, roll and yaw cannot be told apart, so roll is fixed at 0 and the whole
    // turn about z goes into yaw.
    if (std::fabs(pitch) > kGimbalThreshold) return {0.0, pitch, std::atan2(-r(0, 1), r(1, 1))};
    return {std::atan2(r(2, 1), r(2, 2)), pitch, std::atan2(r(1, 0), r(0, 0))};
}

std::array<double, 3> rotationToRpyYawPositive(const Eigen::Matrix3d& r) {
    double yaw = std::atan2(r(1, 0), r(0, 0));
    const double c = std::sqrt(r(2, 2) * r(2, 2) + r(2, 1) * r(2, 1));
    double pitch = 0.0;
    if (yaw < 0.0) {
        // Shifting yaw by pi flips the sign of cos(pitch), so -c moves pitch into the other
        // half-plane and roll is then derived from the new yaw.
        yaw += M_PI;
        pitch = std::atan2(-r(2, 0), -c);
    } else {
        pitch = std::atan2(-r(2, 0), c);
    }
    const double s1 = std::sin(yaw), c1 = std::cos(yaw);
    const double roll = std::atan2(s1 * r(0, 2) - c1 * r(1, 2), c1 * r(1, 1) - s1 * r(0, 1));
    return {roll, pitch, yaw};
}

}  // namespace weldpath
