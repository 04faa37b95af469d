#pragma once

#include <string>
#include <vector>

#include <Eigen/Core>

#include "robot_math/export.h"

// Conversions of the hand-eye calibration between pose vectors, rotation
// matrices and homogeneous matrices. A pose vector is [x, y, z, rx, ry, rz]
// with R = Rz·Ry·Rx; a 3×3 matrix as a vector holds nine values in
// column-major order (R00, R10, R20, R01, …). Values missing from a short
// vector argument count as 0 (nothing is read past a vector's end).
namespace telm::vision_math {

ROBOT_MATH_EXPORT Eigen::Vector3d toEigenVector3d(const std::vector<double>& value);
ROBOT_MATH_EXPORT Eigen::Matrix3d toEigenMatrix3d(const std::vector<double>& value);
ROBOT_MATH_EXPORT std::vector<double> toStdVector(const Eigen::Vector3d& value);
ROBOT_MATH_EXPORT std::vector<double> toStdVector(const Eigen::Matrix3d& value);

// R = top-left 3×3 and t = top-right 3×1 of Rt.
ROBOT_MATH_EXPORT void splitRt(const Eigen::Matrix4d& Rt, Eigen::Matrix3d& R, Eigen::Vector3d& t);
// [R t; 0 0 0 1].
ROBOT_MATH_EXPORT Eigen::Matrix4d combinRt(const std::vector<double>& R, const std::vector<double>& t);
ROBOT_MATH_EXPORT Eigen::Matrix4d combinRt(const Eigen::Matrix3d& R, const Eigen::Vector3d& t);
ROBOT_MATH_EXPORT void combinRt(const std::vector<double>& R, const std::vector<double>& t, Eigen::Matrix4d& Rt);
ROBOT_MATH_EXPORT void combinRt(const Eigen::Matrix3d& R, const Eigen::Vector3d& t, Eigen::Matrix4d& Rt);

// Identity rotation with translation p.
ROBOT_MATH_EXPORT Eigen::Matrix4d positionVectorToMatrix(const Eigen::Vector3d& p);
ROBOT_MATH_EXPORT Eigen::Matrix4d poseVectorToHomogeneousMatrix(const std::vector<double>& m);
// matrix_R = the rotation of pose vector m (nine values), matrix_t = its position.
ROBOT_MATH_EXPORT void attitudeVectorToMatrix(const std::vector<double>& m, std::vector<double>& matrix_R,
                                              std::vector<double>& matrix_t);
// Rt_vector = all values of t followed by the angles of R (rotatedMatrixToEulerAngle).
ROBOT_MATH_EXPORT void matrixToAttitudeVector(const std::vector<double>& R, const std::vector<double>& t,
                                              std::vector<double>& Rt_vector);

// (x, y, z) angles of a rotation R = Rz·Ry·Rx; near pitch ±90° (singular) z is 0.
ROBOT_MATH_EXPORT Eigen::Vector3d rotatedMatrixToEulerAngle(const Eigen::Matrix3d& rotated_matrix);
// The product of the elementary rotations of the angles (x, y, z) in the
// order seq names: "xyz", "xzy", "yxz", "yzx", "zxy" or "zyx" (e.g. "zyx" =
// Rz·Ry·Rx); the identity for any other seq.
ROBOT_MATH_EXPORT Eigen::Matrix3d eulerAngleToRotatedMatrix(const Eigen::Vector3d& eulerAngle,
                                                            const std::string& seq);
// ‖RᵀR − I‖ below 1e-6 (the determinant is not tested).
ROBOT_MATH_EXPORT bool isRotationMatrix(const Eigen::Matrix3d& R);

}  // namespace telm::vision_math
