#pragma once
// Conversions between poses and Eigen transforms, shared by the pose math and
// the kinematics.

#include <vector>

#include <Eigen/Geometry>

namespace telm::sim::pose {

// Throws std::invalid_argument unless the pose holds six finite values.
void requirePose(const std::vector<double>& p, const char* what);
Eigen::Quaterniond toQuaternion(double rx, double ry, double rz);
Eigen::Isometry3d toTransform(const std::vector<double>& p);
std::vector<double> fromTransform(const Eigen::Isometry3d& t);
std::vector<double> fromRotation(const Eigen::Vector3d& position, const Eigen::Matrix3d& rotation);

}  // namespace telm::sim::pose
