#pragma once

#include <vector>

#include "robot_math/export.h"

// Conversions between roll-pitch-yaw angles, rotation matrices and
// quaternions. Angles rx, ry, rz are rotations about the fixed X, Y, Z axes:
// R = Rz(rz)·Ry(ry)·Rx(rx). Quaternions are [w, x, y, z], scalar first.
namespace telm::robot_math {

// Fills the row-major 3×3 matrix R from the three angles ang = [rx, ry, rz].
ROBOT_MATH_EXPORT void eulerToRotation(const double* ang, double (*R)[3]);

// [w, x, y, z] of [rx, ry, rz]; [0, 0, 0, 0] unless rpy holds three values.
ROBOT_MATH_EXPORT std::vector<double> rpy_to_quaternion(const std::vector<double>& rpy);

// [roll, pitch, yaw] of [w, x, y, z] (pitch in [-π/2, π/2]); [0, 0, 0] unless
// the quaternion holds four values.
ROBOT_MATH_EXPORT std::vector<double> quaternion_to_rpy(const std::vector<double>& quaternion);

// Appends the unit quaternion [w, x, y, z] of the row-major rotation eerot
// (nine values) to quat. Returns 0; appends nothing for NaN input.
ROBOT_MATH_EXPORT int MatrixToQuaternion(const double* eerot, std::vector<double>& quat);

// Spherical interpolation along the shorter arc between two quaternions
// (four values each), with linear weights when they are nearly equal.
ROBOT_MATH_EXPORT std::vector<double> slerp_interp(const std::vector<double>& start,
                                                   const std::vector<double>& end, double t);

}  // namespace telm::robot_math
