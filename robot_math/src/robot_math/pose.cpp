/*
 * Converts six-value poses (position, then Euler angles read through poseQuaternion and written
 * with toEulerAngle) to and from Eigen transforms and row-major 4×4 arrays. On these conversions
 * it builds pose arithmetic: composition, inverse, distances, equality and interpolation. Most
 * functions go through to_matrix and from_matrix, so their results come back in one Euler
 * convention. Inputs that are not six values give the identity, a zero pose, 0, false or an empty
 * vector, depending on the function.
 */
#include "robot_math/pose.h"

#include <algorithm>

#include "robot_math/euler_rules.h"
#include "robot_math/pose_internal.h"

namespace telm::robot_math {

namespace {

bool isPose(const std::vector<double>& v) { return v.size() == 6; }

std::vector<double> zeroPose() { return std::vector<double>(6, 0.0); }

}  // namespace

Eigen::Affine3d transformOf(const Eigen::Vector3d& translation, const Eigen::Matrix3d& rotation) {
  Eigen::Affine3d T = Eigen::Affine3d::Identity();
  T.linear() = rotation;
  T.translation() = translation;
  return T;
}

std::vector<double> poseOf(const Eigen::Vector3d& translation, const Eigen::Matrix3d& rotation) {
  return from_matrix(transformOf(translation, rotation));
}

Eigen::Affine3d to_matrix(const std::vector<double>& pose) {
  // A wrong-size pose becomes the identity, so poseToHomMatrix, which does no check of its own,
  // returns the identity matrix for it.
  if (!isPose(pose)) return Eigen::Affine3d::Identity();
  return transformOf(positionOf(pose), poseQuaternion(pose).toRotationMatrix());
}

// The rotation factor of a linear part. A proper rotation is its own factor;
// only scaled or sheared parts pay for the polar decomposition.
Eigen::Matrix3d rotationFactor(const Eigen::Affine3d& T) {
  const Eigen::Matrix3d& linear = T.linear();
  const bool orthonormal = (linear.transpose() * linear - Eigen::Matrix3d::Identity()).cwiseAbs().maxCoeff() < 1e-14;
  if (orthonormal && linear.determinant() > 0.0) return linear;
  return T.rotation();
}

std::vector<double> from_matrix(const Eigen::Affine3d& T) {
  // The angles come from the rotation factor, so scale or shear in T does not enter them; the
  // translation is copied as is.
  const Eigen::Quaterniond q(rotationFactor(T));
  std::vector<double> pose{T.translation()[0], T.translation()[1], T.translation()[2], 0.0, 0.0, 0.0};
  toEulerAngle(q, pose[3], pose[4], pose[5]);
  return pose;
}

std::vector<double> poseToHomMatrix(const std::vector<double>& pose) {
  const Eigen::Matrix4d m = to_matrix(pose).matrix();
  std::vector<double> values(16);
  for (int row = 0; row < 4; ++row) {
    // Row-major, so values 3, 7 and 11 hold the translation and 12–15 the row 0 0 0 1.
    for (int col = 0; col < 4; ++col) values[4 * row + col] = m(row, col);
  }
  return values;
}

std::vector<double> homMatrixToPose(const std::vector<double>& homMatrix) {
  if (homMatrix.size() != 16) return zeroPose();
  Eigen::Affine3d T = Eigen::Affine3d::Identity();
  for (int row = 0; row < 3; ++row) {
    // Only the first three rows are read; the bottom row stays 0 0 0 1 whatever the array holds.
    for (int col = 0; col < 4; ++col) T.matrix()(row, col) = homMatrix[4 * row + col];
  }
  return from_matrix(T);
}

std::vector<double> pose_add(const std::vector<double>& p1, const std::vector<double>& p2) {
  if (!isPose(p1) || !isPose(p2)) return zeroPose();
  // Translations add component-wise while rotations compose p1·p2, so p2's translation is not
  // rotated by p1 as in pose_trans.
  const Eigen::Quaterniond q = poseQuaternion(p1) * poseQuaternion(p2);
  return poseOf(positionOf(p1) + positionOf(p2), q.toRotationMatrix());
}

std::vector<double> pose_sub(const std::vector<double>& p1, const std::vector<double>& p2) {
  if (!isPose(p1) || !isPose(p2)) return zeroPose();
  // pose_add(pose_sub(a, b), b) gives back a up to Euler conversion: the rotation becomes
  // (a·b⁻¹)·b and the translation (a − b) + b.
  const Eigen::Quaterniond q = poseQuaternion(p1) * poseQuaternion(p2).inverse();
  return poseOf(positionOf(p1) - positionOf(p2), q.toRotationMatrix());
}

std::vector<double> pose_trans(const std::vector<double>& pose_from, const std::vector<double>& pose_from_to) {
  if (!isPose(pose_from) || !isPose(pose_from_to)) return zeroPose();
  // pose_from_to is expressed in pose_from's frame and is applied on the right.
  return from_matrix(to_matrix(pose_from) * to_matrix(pose_from_to));
}

std::vector<double> pose_inverse(const std::vector<double>& pose) {
  if (!isPose(pose)) return zeroPose();
  const Eigen::Affine3d T = to_matrix(pose);
  // (R, t)⁻¹ = (R⁻¹, −R⁻¹·t).
  const Eigen::Matrix3d inverse = T.linear().inverse();
  return from_matrix(transformOf(-inverse * T.translation(), inverse));
}

double pose_distance(const std::vector<double>& p1, const std::vector<double>& p2) {
  if (!isPose(p1) || !isPose(p2)) return 0.0;
  return (positionOf(p1) - positionOf(p2)).norm();
}

double pose_angle_distance(const std::vector<double>& p1, const std::vector<double>& p2) {
  if (!isPose(p1) || !isPose(p2)) return 0.0;
  const Eigen::Matrix3d relative =
      poseQuaternion(p1).toRotationMatrix() * poseQuaternion(p2).toRotationMatrix().inverse();
  // Only the rotation of T reaches the result; the translation difference has no effect.
  const Eigen::Affine3d T = transformOf(positionOf(p1) - positionOf(p2), relative);
  // Through a quaternion, as the angle-axis of a rotation matrix is usually
  // taken: the angle lies in [0, π].
  return Eigen::AngleAxisd(Eigen::Quaterniond(rotationFactor(T))).angle();
}

bool pose_equal(const std::vector<double>& p1, const std::vector<double>& p2, double eps) {
  if (!isPose(p1) || !isPose(p2)) return false;
  const Eigen::Vector3d t1 = positionOf(p1), t2 = positionOf(p2);
  const bool positions =
      (t1 - t2).squaredNorm() <= eps * eps * std::min(t1.squaredNorm(), t2.squaredNorm());
  const Eigen::Vector4d q1 = poseQuaternion(p1).coeffs(), q2 = poseQuaternion(p2).coeffs();
  const double tolerance = eps * eps * std::min(q1.squaredNorm(), q2.squaredNorm());
  // q and −q are the same rotation, so either the difference or the sum may be small.
  const bool rotations = (q1 - q2).squaredNorm() <= tolerance || (q1 + q2).squaredNorm() <= tolerance;
  return positions && rotations;
}

std::vector<double> interpolate_pose(const std::vector<double>& p1, const std::vector<double>& p2, double alpha) {
  if (!isPose(p1) || !isPose(p2)) return {};
  // An alpha outside [0, 1] returns the endpoint unchanged, without an Euler round trip.
  if (alpha < 0.0) return p1;
  if (alpha > 1.0) return p2;
  const Eigen::Vector3d t1 = positionOf(p1);
  // Eigen's slerp takes the shorter of the two arcs between q and −q.
  const Eigen::Quaterniond q = poseQuaternion(p1).slerp(alpha, poseQuaternion(p2));
  return poseOf(t1 + alpha * (positionOf(p2) - t1), q.toRotationMatrix());
}

}  // namespace telm::robot_math
