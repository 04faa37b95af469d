/*
 * Converts between std::vector<double> data and Eigen rotations, translations and 4×4 homogeneous
 * matrices. A pose vector is read as x, y, z followed by three angles about x, y and z, which
 * poseRotation composes as Rz·Ry·Rx. matrixToAttitudeVector goes back to that layout through
 * rotatedMatrixToEulerAngle. Short vectors are padded with zeros rather than rejected, and 3×3
 * matrices travel as nine column-major values.
 */
#include "vision_math/conversions.h"

#include <cmath>

#include <Eigen/Geometry>

namespace telm::vision_math {

namespace {

double valueAt(const std::vector<double>& values, std::size_t index) {
  // Missing entries read as 0.0, so a short or empty vector gives zeros instead of an out-of-range
  // read.
  return index < values.size() ? values[index] : 0.0;
}

// Rotation of the angles of a pose vector, Rz·Ry·Rx.
Eigen::Matrix3d poseRotation(const std::vector<double>& m) {
  return eulerAngleToRotatedMatrix({valueAt(m, 3), valueAt(m, 4), valueAt(m, 5)}, "zyx");
}

}  // namespace

Eigen::Vector3d toEigenVector3d(const std::vector<double>& value) {
  return {valueAt(value, 0), valueAt(value, 1), valueAt(value, 2)};
}

Eigen::Matrix3d toEigenMatrix3d(const std::vector<double>& value) {
  Eigen::Matrix3d m;
  // Fills column by column: k=1 lands at (1,0) and k=3 at (0,1), matching the column-major order
  // toStdVector writes.
  for (int k = 0; k < 9; ++k) m(k % 3, k / 3) = valueAt(value, static_cast<std::size_t>(k));
  return m;
}

std::vector<double> toStdVector(const Eigen::Vector3d& value) { return {value[0], value[1], value[2]}; }

std::vector<double> toStdVector(const Eigen::Matrix3d& value) {
  return std::vector<double>(value.data(), value.data() + 9);  // Eigen stores column-major
}

void splitRt(const Eigen::Matrix4d& Rt, Eigen::Matrix3d& R, Eigen::Vector3d& t) {
  R = Rt.topLeftCorner<3, 3>();
  t = Rt.topRightCorner<3, 1>();
}

Eigen::Matrix4d combinRt(const Eigen::Matrix3d& R, const Eigen::Vector3d& t) {
  // Starting from the identity keeps the bottom row at 0 0 0 1.
  Eigen::Matrix4d Rt = Eigen::Matrix4d::Identity();
  Rt.topLeftCorner<3, 3>() = R;
  Rt.topRightCorner<3, 1>() = t;
  return Rt;
}

Eigen::Matrix4d combinRt(const std::vector<double>& R, const std::vector<double>& t) {
  return combinRt(toEigenMatrix3d(R), toEigenVector3d(t));
}

void combinRt(const std::vector<double>& R, const std::vector<double>& t, Eigen::Matrix4d& Rt) { Rt = combinRt(R, t); }

void combinRt(const Eigen::Matrix3d& R, const Eigen::Vector3d& t, Eigen::Matrix4d& Rt) { Rt = combinRt(R, t); }

Eigen::Matrix4d positionVectorToMatrix(const Eigen::Vector3d& p) { return combinRt(Eigen::Matrix3d::Identity(), p); }

Eigen::Matrix4d poseVectorToHomogeneousMatrix(const std::vector<double>& m) {
  return combinRt(poseRotation(m), toEigenVector3d(m));
}

void attitudeVectorToMatrix(const std::vector<double>& m, std::vector<double>& matrix_R,
                            std::vector<double>& matrix_t) {
  matrix_R = toStdVector(poseRotation(m));
  matrix_t = toStdVector(toEigenVector3d(m));
}

void matrixToAttitudeVector(const std::vector<double>& R, const std::vector<double>& t,
                            std::vector<double>& Rt_vector) {
  const Eigen::Vector3d angles = rotatedMatrixToEulerAngle(toEigenMatrix3d(R));
  // The output is t's values followed by the x, y, z angles.
  Rt_vector = t;
  Rt_vector.insert(Rt_vector.end(), angles.data(), angles.data() + 3);
}

Eigen::Vector3d rotatedMatrixToEulerAngle(const Eigen::Matrix3d& R) {
  // sy is |cos| of the y angle, since R(0,0) and R(1,0) are cos(y)·cos(z) and cos(y)·sin(z); being
  // non-negative, it keeps the y angle within ±90°. Below 1e-6 the x and z rotations cannot be
  // separated, so z is set to 0 and the x angle carries their combined turn.
  const double sy = std::sqrt(R(0, 0) * R(0, 0) + R(1, 0) * R(1, 0));
  if (sy < 1e-6) return {std::atan2(-R(1, 2), R(1, 1)), std::atan2(-R(2, 0), sy), 0.0};
  return {std::atan2(R(2, 1), R(2, 2)), std::atan2(-R(2, 0), sy), std::atan2(R(1, 0), R(0, 0))};
}

Eigen::Matrix3d eulerAngleToRotatedMatrix(const Eigen::Vector3d& eulerAngle, const std::string& seq) {
  const Eigen::Matrix3d Rx(Eigen::AngleAxisd(eulerAngle[0], Eigen::Vector3d::UnitX()));
  const Eigen::Matrix3d Ry(Eigen::AngleAxisd(eulerAngle[1], Eigen::Vector3d::UnitY()));
  const Eigen::Matrix3d Rz(Eigen::AngleAxisd(eulerAngle[2], Eigen::Vector3d::UnitZ()));
  // Anything other than three distinct lowercase letters from x, y, z gives the identity: "zyx"
  // yields Rz·Ry·Rx, while "xxy" or "ZYX" yield the identity.
  if (seq.size() != 3) return Eigen::Matrix3d::Identity();
  const auto factor = [&](char axis) -> const Eigen::Matrix3d* {
    switch (axis) {
      case 'x': return &Rx;
      case 'y': return &Ry;
      case 'z': return &Rz;
      default: return nullptr;
    }
  };
  const Eigen::Matrix3d *first = factor(seq[0]), *second = factor(seq[1]), *third = factor(seq[2]);
  if (!first || !second || !third || first == second || second == third || first == third) {
    return Eigen::Matrix3d::Identity();
  }
  // The last letter's rotation acts on a vector first.
  return *first * *second * *third;
}

bool isRotationMatrix(const Eigen::Matrix3d& R) {
  return (R.transpose() * R - Eigen::Matrix3d::Identity()).norm() < 1e-6;
}

}  // namespace telm::vision_math
