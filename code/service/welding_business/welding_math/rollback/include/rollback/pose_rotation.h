#pragma once
// Conversions between the system's roll-pitch-yaw poses (rotation
// Rz(yaw)*Ry(pitch)*Rx(roll)) and Eigen rotations, in the two read-back
// conventions the weld-path code uses.

#include <Eigen/Geometry>

#include <array>

namespace weldpath {

// Unit quaternion of Rz(yaw)*Ry(pitch)*Rx(roll), from the half-angle formula.
Eigen::Quaterniond rpyToQuaternion(double roll, double pitch, double yaw);

// Roll, pitch, yaw with pitch = atan2(-r20, hypot(r00, r10)); past the gimbal
// threshold pi/2 - 1e-12 the roll is 0 and the yaw carries the rest.
std::array<double, 3> rotationToRpy(const Eigen::Matrix3d& r);

// Roll, pitch, yaw as Eigen's eulerAngles(2, 1, 0) reads them: yaw in [0, pi].
std::array<double, 3> rotationToRpyYawPositive(const Eigen::Matrix3d& r);

}  // namespace weldpath
