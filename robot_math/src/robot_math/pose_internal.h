#pragma once

#include <vector>

#include <Eigen/Geometry>

// Internal helpers of the pose functions that the geometry and path code share.
namespace telm::robot_math {

// The transform with the given translation and linear part.
Eigen::Affine3d transformOf(const Eigen::Vector3d& translation, const Eigen::Matrix3d& rotation);

// from_matrix of the transform with the given translation and linear part.
std::vector<double> poseOf(const Eigen::Vector3d& translation, const Eigen::Matrix3d& rotation);

// The proper rotation nearest to T's linear part (polar decomposition).
Eigen::Matrix3d rotationFactor(const Eigen::Affine3d& T);

}  // namespace telm::robot_math
