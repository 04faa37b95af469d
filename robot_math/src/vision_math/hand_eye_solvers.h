#pragma once

#include <Eigen/Core>

// The three solving variants of the target-point hand-eye calibration. Row i
// of `inTool` is a_i = Hg_i⁻¹·Pg, the target in the tool frame of pose i, and
// row i of `sensor` is Pc_i, the target in the sensor frame; the model is
// a_i = R·Pc_i + t. Each returns false when the data fixes no transform.
namespace telm::vision_math {

// The rigid inverse [Rᵀ, −Rᵀ·t; 0 0 0 1] (R assumed orthonormal).
Eigen::Matrix4d homogeneousInverse(const Eigen::Matrix4d& T);

// Sensor points spread in three dimensions: X from pinv(A)·X = pinv(B), A and
// B holding the homogeneous a_i and Pc_i as columns.
bool calibrateHandEyeTargetPointIgnoreNothing(const Eigen::MatrixX3d& inTool, const Eigen::MatrixX3d& sensor,
                                              Eigen::Matrix3d& R_cam2gripper, Eigen::Vector3d& t_cam2gripper);

// Sensor measuring in its y-z plane (x = 0): a_i = y_i·R(:,1) + z_i·R(:,2) + t.
bool calibrateHandEyeTargetPointIgnoreX(const Eigen::MatrixX3d& inTool, const Eigen::MatrixX3d& sensor,
                                        Eigen::Matrix3d& R_cam2gripper, Eigen::Vector3d& t_cam2gripper);

// Sensor measuring in its x-z plane (y = 0): a_i = x_i·R(:,0) + z_i·R(:,2) + t.
bool calibrateHandEyeTargetPointIgnoreY(const Eigen::MatrixX3d& inTool, const Eigen::MatrixX3d& sensor,
                                        Eigen::Matrix3d& R_cam2gripper, Eigen::Vector3d& t_cam2gripper);

}  // namespace telm::vision_math
