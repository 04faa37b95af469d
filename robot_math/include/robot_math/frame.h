#pragma once

#include <vector>

#include <Eigen/Core>

#include "robot_math/export.h"

// Re-orienting poses and frames: small increments, seam-tracking offsets and
// re-aligning a frame to a direction.
namespace telm::robot_math {

// pose_tar with its position and tool (z) axis kept, turned about that axis
// so that its y axis lies in the plane of its z axis and pose_ref's y axis
// (pose_ref's x axis decides when those two axes are parallel). Six zeros
// unless both poses hold six values.
ROBOT_MATH_EXPORT std::vector<double> changePoseWithXYRef(const std::vector<double>& pose_tar,
                                                          const std::vector<double>& pose_ref);

// The pose moved by the base-frame increment v_in_b = [dx, dy, dz, wx, wy, wz]
// (translation, then rotation vector in radians). Six zeros on bad sizes.
ROBOT_MATH_EXPORT std::vector<double> addDeltaPose(const std::vector<double>& pose_a_in_b,
                                                   const std::vector<double>& v_in_b);

// The rotation by `angle` about `axis`, which is normalised in place (set to
// the x axis for an angle below 1e-10; an angle of exactly 0 is replaced by
// the axis's original length). The identity below 1e-6 rad.
ROBOT_MATH_EXPORT Eigen::Matrix3d axisAngleToRotation(Eigen::Vector3d& axis, double angle);

// Seam-tracking correction from more than three distance readings taken at
// equal angles on a circle of `radius`: pose_off = [0, 0, dz, roll, pitch,
// yaw]·track_scale, dz being the mean reading minus `position` and the
// angles those that tilt z onto the readings' plane normal. False (pose_off
// untouched) with three or fewer readings or when no plane fits them.
ROBOT_MATH_EXPORT bool utlCalDeltaPose(const std::vector<double>& distances, const double& position,
                                       const double& radius, const double& track_scale,
                                       std::vector<double>& pose_off);

// The frame F_b_a_old (same origin) re-aligned to the base-frame direction
// vec (three values): type 1 makes vec the new y axis; type 2 keeps the z
// axis and turns x towards vec. The old frame comes back unchanged when vec
// has no usable direction (zero, or along z for type 2). Empty for any other
// type or a frame without six values.
std::vector<double> transferRefFrame(const std::vector<double>& F_b_a_old, const double* vec,
                                                       int type);

}  // namespace telm::robot_math
