#pragma once

#include <cmath>
#include <vector>

#include <Eigen/Geometry>

#include "robot_math/rotation.h"

// Internal rules shared by the pose, geometry and path functions: the one
// place that turns angles into rotations and rotations back into angles.
namespace telm::robot_math {

// Pitch beyond this is treated as gimbal lock (roll folded into yaw).
constexpr double kGimbalLockPitch = M_PI / 2 - 1e-12;

// [roll, pitch, yaw] of a rotation matrix; roll, yaw in [-π, π].
inline Eigen::Vector3d RotationToEuler(const Eigen::Matrix3d& rotation) {
  const double pitch =
      std::atan2(-rotation(2, 0), std::sqrt(rotation(0, 0) * rotation(0, 0) + rotation(1, 0) * rotation(1, 0)));
  if (std::abs(pitch) > kGimbalLockPitch) {
    return {0.0, pitch, std::atan2(-rotation(0, 1), rotation(1, 1))};
  }
  return {std::atan2(rotation(2, 1), rotation(2, 2)), pitch, std::atan2(rotation(1, 0), rotation(0, 0))};
}

inline void toEulerAngle(const Eigen::Quaterniond& q, double& roll, double& pitch, double& yaw) {
  const Eigen::Vector3d angles = RotationToEuler(q.toRotationMatrix());
  roll = angles[0];
  pitch = angles[1];
  yaw = angles[2];
}

// The unit quaternion of Rz(rz)·Ry(ry)·Rx(rx).
inline Eigen::Quaterniond quaternionFromAngles(double rx, double ry, double rz) {
  Eigen::Quaterniond q = Eigen::AngleAxisd(rz, Eigen::Vector3d::UnitZ()) *
                         Eigen::AngleAxisd(ry, Eigen::Vector3d::UnitY()) *
                         Eigen::AngleAxisd(rx, Eigen::Vector3d::UnitX());
  q.normalize();
  return q;
}

// The rotation quaternion of a pose [x, y, z, rx, ry, rz].
inline Eigen::Quaterniond poseQuaternion(const std::vector<double>& pose) {
  return quaternionFromAngles(pose[3], pose[4], pose[5]);
}

// The matrix of the angle-to-matrix rule for the angles of a pose.
inline Eigen::Matrix3d poseRotation(const std::vector<double>& pose) {
  double R[3][3];
  eulerToRotation(pose.data() + 3, R);
  Eigen::Matrix3d m;
  m << R[0][0], R[0][1], R[0][2], R[1][0], R[1][1], R[1][2], R[2][0], R[2][1], R[2][2];
  return m;
}

// The first three values of a pose or point.
inline Eigen::Vector3d positionOf(const std::vector<double>& v) { return {v[0], v[1], v[2]}; }

inline std::vector<double> toStd(const Eigen::Vector3d& v) { return {v[0], v[1], v[2]}; }

inline std::vector<double> toStd(const Eigen::Quaterniond& q) { return {q.w(), q.x(), q.y(), q.z()}; }

}  // namespace telm::robot_math
