/*
 * Frame adjustments built on one pattern: rotation matrices from pose angles, new axes or a
 * right-multiplied rotation, and angles back through RotationToEuler, keeping or shifting the
 * position. Size errors give six zeros, false or an empty vector per function; rodrigues builds
 * rotations about unit axes and unitOrZero normalises without dividing by zero.
 */
#include "robot_math/frame.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <Eigen/LU>

#include "robot_math/euler_rules.h"
#include "robot_math/plane.h"
#include "robot_math/pose.h"
#include "robot_math/pose_internal.h"

namespace telm::robot_math {

namespace {

std::vector<double> poseWith(const Eigen::Vector3d& position, const Eigen::Vector3d& angles) {
  return {position[0], position[1], position[2], angles[0], angles[1], angles[2]};
}

// Rotation by `angle` about the unit vector `axis`.
Eigen::Matrix3d rodrigues(const Eigen::Vector3d& axis, double angle) {
  const double c = std::cos(angle), s = std::sin(angle), v = 1.0 - c;
  const double x = axis[0], y = axis[1], z = axis[2];
  Eigen::Matrix3d m;
  m << v * x * x + c, v * x * y - s * z, v * x * z + s * y,  //
      v * x * y + s * z, v * y * y + c, v * y * z - s * x,   //
      v * x * z - s * y, v * y * z + s * x, v * z * z + c;
  return m;
}

Eigen::Vector3d unitOrZero(const Eigen::Vector3d& v) { return v.squaredNorm() > 0.0 ? v.normalized() : v; }

}  // namespace

std::vector<double> changePoseWithXYRef(const std::vector<double>& pose_tar, const std::vector<double>& pose_ref) {
  if (pose_tar.size() != 6 || pose_ref.size() != 6) return std::vector<double>(6, 0.0);
  const Eigen::Matrix3d target = poseRotation(pose_tar);
  const Eigen::Matrix3d reference = poseRotation(pose_ref);
  const Eigen::Vector3d z = target.col(2);
  // x is perpendicular to the reference's y axis and the target's z axis, so the result keeps the
  // target's position and z axis and takes its turn from the reference.
  Eigen::Vector3d x = reference.col(1).cross(z);
  if (x.norm() < 1e-9) {
    // The reference's y axis runs along the tool axis and fixes no turn about
    // it; its x axis, then perpendicular to the tool axis, does.
    const Eigen::Vector3d xRef = reference.col(0);
    x = xRef - xRef.dot(z) * z;
  }
  x.normalize();
  const Eigen::Vector3d y = z.cross(x).normalized();
  Eigen::Matrix3d rotation;
  rotation << x, y, z;
  return poseWith(positionOf(pose_tar), RotationToEuler(rotation));
}

std::vector<double> addDeltaPose(const std::vector<double>& pose_a_in_b, const std::vector<double>& v_in_b) {
  if (pose_a_in_b.size() != 6 || v_in_b.size() != 6) return std::vector<double>(6, 0.0);
  const Eigen::Affine3d T = to_matrix(pose_a_in_b);
  const Eigen::Matrix3d R = rotationFactor(T);
  const Eigen::Vector3d position = T.translation() + positionOf(v_in_b);
  // The base-frame rotation vector in the pose's own frame, applied on the right.
  const Eigen::Vector3d k = R.inverse() * Eigen::Vector3d(v_in_b[3], v_in_b[4], v_in_b[5]);
  const double angle = k.norm();
  // Below 1e-10 the rotation is nearly the identity, so the axis choice hardly matters.
  const Eigen::Vector3d axis = angle < 1e-10 ? Eigen::Vector3d::UnitX() : Eigen::Vector3d(k / angle);
  // Right-multiplying by the rotation about k equals rotating about the base-frame vector on the
  // left.
  return poseWith(position, RotationToEuler(R * rodrigues(axis, angle)));
}

Eigen::Matrix3d axisAngleToRotation(Eigen::Vector3d& axis, double angle) {
  const double norm0 = axis.norm();
  // axis is also an output: X below 1e-10, otherwise normalised.
  if (angle < 1e-10) {
    axis = Eigen::Vector3d::UnitX();
  } else {
    axis = unitOrZero(axis);
  }
  if (angle == 0.0) angle = norm0;
  // Any angle below 1e-6, negatives included, yields the identity.
  if (angle < 1e-6) return Eigen::Matrix3d::Identity();
  return rodrigues(axis, angle);
}

bool utlCalDeltaPose(const std::vector<double>& distances, const double& position, const double& radius,
                     const double& track_scale, std::vector<double>& pose_off) {
  const std::size_t count = distances.size();
  // Needs at least four readings; reading i sits at angle 2πi/count on the circle of the given
  // radius, with height distances[i].
  if (count <= 3) return false;
  double sum = 0.0;
  std::vector<std::vector<double>> points;
  points.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double phi = static_cast<double>(i) * 2 * M_PI / static_cast<double>(count);
    points.push_back({radius * std::cos(phi), radius * std::sin(phi), distances[i]});
    sum += distances[i];
  }
  std::vector<double> plane(4, 0.0);
  // The far point on +z turns the normal upwards; a failed or poor fit returns false with pose_off
  // untouched.
  if (!definePlane(points, {0.0, 0.0, std::numeric_limits<double>::max()}, plane)) return false;

  Eigen::Vector3d n = unitOrZero(positionOf(plane));
  // E.g. readings 1, 1, 1, 1, position 0.5, track_scale 2: deltaZ = 1, the normal is along z and
  // pose_off = [0, 0, 1, 0, 0, 0].
  const double deltaZ = (sum / static_cast<double>(count) - position) * track_scale;
  n = (n.array().abs() < 1e-6).select(0.0, n);
  if (n[0] == 0.0 && n[1] == 0.0) {
    pose_off = {0.0, 0.0, deltaZ, 0.0, 0.0, 0.0};
    return true;
  }
  // (-ny, nx, 0) is z × n, so turning by theta about it takes z onto n; theta near π is folded to
  // 0.
  Eigen::Vector3d axis = Eigen::Vector3d(-n[1], n[0], 0.0).normalized();
  double theta = std::acos(std::clamp(n[2] / n.norm(), -1.0, 1.0));
  if (std::abs(theta - M_PI) < 1e-6) theta = 0.0;
  // The angles, not the rotation, are scaled by track_scale.
  const Eigen::Vector3d angles = RotationToEuler(axisAngleToRotation(axis, theta)) * track_scale;
  pose_off = {0.0, 0.0, deltaZ, angles[0], angles[1], angles[2]};
  return true;
}

std::vector<double> transferRefFrame(const std::vector<double>& F_b_a_old, const double* vec, int type) {
  // vec must point to three values; type 1 aims y along vec, type 2 turns x towards it about the
  // kept z axis.
  if (F_b_a_old.size() != 6 || (type != 1 && type != 2)) return {};
  const Eigen::Affine3d T = to_matrix(F_b_a_old);
  const Eigen::Matrix3d old = rotationFactor(T);
  const Eigen::Vector3d v = Eigen::Vector3d(vec[0], vec[1], vec[2]);
  // A zero or NaN vec returns the frame unchanged.
  if (!(v.squaredNorm() > 0.0)) return F_b_a_old;
  const Eigen::Vector3d direction = v.normalized();

  Eigen::Vector3d x, y, z;
  if (type == 1) {
    y = direction;
    const Eigen::Matrix3d P = Eigen::Matrix3d::Identity() - y * y.transpose();
    x = P * old.col(0);
    // 1e-4 bounds the sine of the angle between old x and y; below it old z, projected, fixes the
    // turn instead.
    if (x.norm() < 1e-4) {
      z = unitOrZero(P * old.col(2));
      x = unitOrZero(y.cross(z));
    } else {
      x = unitOrZero(x);
      z = unitOrZero(x.cross(y));
    }
  } else {
    z = old.col(2);
    x = (Eigen::Matrix3d::Identity() - z * z.transpose()) * direction;
    // vec nearly along z fixes no x, so the frame is returned unchanged.
    if (x.norm() < 1e-4) return F_b_a_old;
    x = unitOrZero(x);
    y = unitOrZero(z.cross(x));
  }
  Eigen::Matrix3d rotation;
  rotation << x, y, z;
  return poseOf(T.translation(), rotation);
}

}  // namespace telm::robot_math
