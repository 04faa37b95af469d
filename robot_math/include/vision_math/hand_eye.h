#pragma once

#include <limits>
#include <vector>

#include <Eigen/Core>
#include <Eigen/StdVector>

#include "robot_math/export.h"

// Hand-eye calibration of a seam sensor from one fixed target point: finds
// the transform X from the sensor frame to the tool frame such that
// Pb = Hg_i · X · Pc_i for every robot pose i (Hg_i tool to base, Pc_i the
// target as the sensor sees it, Pb the target in the base frame). A sensor
// that measures in its own y-z plane (every x exactly 0) or x-z plane (every
// y exactly 0) is solved as planar; other sensor points must not lie in one plane.
namespace telm::vision_math {

inline constexpr int kHandEyeTargetPoint = 0;  // handeye_type
inline constexpr int kSensorLineLaser = 3;     // sensor_type

// sensor_to_tool = X as a pose vector [x, y, z, rx, ry, rz] and error = the
// mean distance between Pb and the target reconstructed from each pose.
// False, outputs untouched, with fewer than three robot poses, a sensor
// point list of another length, a robot pose or sensor point not of six
// values, a target of fewer than three values, a type pair other than
// (kHandEyeTargetPoint, kSensorLineLaser), or data that fixes no transform
// (sensor points on one line, poses all alike, a non-planar case in one plane).
ROBOT_MATH_EXPORT bool calibrateHandEye(int handeye_type, int sensor_type, const std::vector<double>& fp_in_base,
                                        const std::vector<std::vector<double>>& robot_pose_list,
                                        const std::vector<std::vector<double>>& sensor_point_list,
                                        std::vector<double>& sensor_to_tool, double& error);

// The target-point calibration over the first min(poses, points) entries:
// laser_to_tool_R (nine values, column-major), laser_to_tool_t and the mean
// reconstruction error. False, outputs untouched, on short entries or data
// that fixes no transform.
ROBOT_MATH_EXPORT bool calibrateHandEyeTargetPoint(const std::vector<double>& target_in_base,
                                                   const std::vector<std::vector<double>>& tool_pose,
                                                   const std::vector<std::vector<double>>& target_in_laser,
                                                   std::vector<double>& laser_to_tool_R,
                                                   std::vector<double>& laser_to_tool_t, double& l2_norm_error);

// The solver: R and t of X from the tool rotations and translations, the
// target in the base frame and the target in the sensor frame per pose.
// False, outputs untouched, when the lists are shorter than the rotations
// or the data fixes no transform.
ROBOT_MATH_EXPORT bool computeHandEyeTransformation(const std::vector<Eigen::Matrix3d>& R_gripper2base,
                                                    const std::vector<Eigen::Vector3d>& t_gripper2base,
                                                    const Eigen::Vector3d& t_target2base,
                                                    const std::vector<Eigen::Vector3d>& t_target2cam,
                                                    Eigen::Matrix3d& R_cam2gripper, Eigen::Vector3d& t_cam2gripper);

// Moore–Penrose pseudo-inverse of a 4×N matrix by singular value
// decomposition; singular values below epsilon·max(4, N)·σmax count as zero.
ROBOT_MATH_EXPORT void pseudoInverse(const Eigen::Matrix4Xd& a, Eigen::MatrixX4d& a_inv,
                                     double epsilon = std::numeric_limits<double>::epsilon());

}  // namespace telm::vision_math
