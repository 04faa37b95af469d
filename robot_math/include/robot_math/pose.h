#pragma once

#include <vector>

#include <Eigen/Geometry>

#include "robot_math/export.h"

// Pose algebra. A pose is [x, y, z, rx, ry, rz]: a position and the angles of
// R = Rz(rz)·Ry(ry)·Rx(rx). Every pose these functions build has roll and yaw
// in [-π, π] and pitch in [-π/2, π/2]. None throws; a wrong input size gives
// the fixed fallback named per function (a caller that needs to tell the
// fallback from a result checks the sizes itself). All are reentrant.
namespace telm::robot_math {

// The affine transform of a pose; the identity for a pose without six values.
ROBOT_MATH_EXPORT Eigen::Affine3d to_matrix(const std::vector<double>& pose);
// The pose of a transform; scale or shear in its linear part is removed first.
ROBOT_MATH_EXPORT std::vector<double> from_matrix(const Eigen::Affine3d& T);

// Row-major 4×4 homogeneous matrix of a pose (sixteen values).
std::vector<double> poseToHomMatrix(const std::vector<double>& pose);
// Pose of a row-major 4×4 matrix; six zeros unless it holds sixteen values.
std::vector<double> homMatrixToPose(const std::vector<double>& homMatrix);

// Positions and rotations combined separately in the base frame:
// position p1 ± p2, rotation R1·R2 (add) or R1·R2ᵀ (sub). Six zeros on bad sizes.
ROBOT_MATH_EXPORT std::vector<double> pose_add(const std::vector<double>& p1, const std::vector<double>& p2);
ROBOT_MATH_EXPORT std::vector<double> pose_sub(const std::vector<double>& p1, const std::vector<double>& p2);

// Frame composition T(pose_from)·T(pose_from_to). Six zeros on bad sizes.
ROBOT_MATH_EXPORT std::vector<double> pose_trans(const std::vector<double>& pose_from,
                                                 const std::vector<double>& pose_from_to);
// The inverse transform's pose. Six zeros on a bad size.
ROBOT_MATH_EXPORT std::vector<double> pose_inverse(const std::vector<double>& pose);

// Distance of the positions (angles ignored). 0.0 on bad sizes.
ROBOT_MATH_EXPORT double pose_distance(const std::vector<double>& p1, const std::vector<double>& p2);
// Angle between the two orientations in [0, π] (positions ignored). 0.0 on bad sizes.
ROBOT_MATH_EXPORT double pose_angle_distance(const std::vector<double>& p1, const std::vector<double>& p2);

// Relative comparison: positions within eps of the shorter position vector
// and quaternions (q and -q alike) within eps. False on bad sizes.
ROBOT_MATH_EXPORT bool pose_equal(const std::vector<double>& p1, const std::vector<double>& p2, double eps);

// Linear position and shorter-arc spherical rotation at alpha in [0, 1];
// alpha < 0 returns p1 and alpha > 1 returns p2 unchanged. Empty on bad sizes.
ROBOT_MATH_EXPORT std::vector<double> interpolate_pose(const std::vector<double>& p1,
                                                       const std::vector<double>& p2, double alpha);

}  // namespace telm::robot_math
