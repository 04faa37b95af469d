/*
 * Validates six-value poses (x, y, z, then three rotation angles), converts them to Eigen
 * rotations and transforms, does the arithmetic there, and converts results back to angles with
 * fromRotation. Every public pose operation checks its poses with requirePose before indexing
 * them, so a short or non-finite pose throws std::invalid_argument instead of reading out of
 * range. One angle convention holds throughout: R = Rz(rz)·Ry(ry)·Rx(rx), and fromRotation inverts
 * exactly that product.
 */
#include "sim_controller/pose_math.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include <Eigen/QR>

#include "pose_math_eigen.h"

namespace telm::sim::pose {

void requirePose(const std::vector<double>& p, const char* what) {
  if (p.size() != 6) {
    throw std::invalid_argument(std::string(what) + " must hold six values");
  }
  for (double v : p) {
    if (!std::isfinite(v)) {
      throw std::invalid_argument(std::string(what) + " must hold finite values");
    }
  }
}

// Applies rx about X first, then ry about Y, then rz about Z, all about fixed axes; normalizing
// keeps rounding in the product from drifting the quaternion off unit length.
Eigen::Quaterniond toQuaternion(double rx, double ry, double rz) {
  return (Eigen::AngleAxisd(rz, Eigen::Vector3d::UnitZ()) * Eigen::AngleAxisd(ry, Eigen::Vector3d::UnitY()) *
          Eigen::AngleAxisd(rx, Eigen::Vector3d::UnitX()))
      .normalized();
}

Eigen::Isometry3d toTransform(const std::vector<double>& p) {
  Eigen::Isometry3d t = Eigen::Isometry3d::Identity();
  t.linear() = toQuaternion(p[3], p[4], p[5]).toRotationMatrix();
  t.translation() = Eigen::Vector3d(p[0], p[1], p[2]);
  return t;
}

std::vector<double> fromRotation(const Eigen::Vector3d& position, const Eigen::Matrix3d& r) {
  // r(2,0) equals -sin(pitch) and the square root gives cos(pitch) ≥ 0, so pitch always lands in
  // [-pi/2, pi/2].
  const double pitch = std::atan2(-r(2, 0), std::sqrt(r(0, 0) * r(0, 0) + r(1, 0) * r(1, 0)));
  double roll = 0.0;
  double yaw = 0.0;
  // Within 1e-12 of ±pi/2, r(0,0), r(1,0), r(2,1) and r(2,2) all vanish, so the atan2 calls of the
  // normal branch would only read rounding noise.
  if (std::fabs(pitch) > M_PI / 2 - 1e-12) {
    // Gimbal lock: only the difference (or sum) of roll and yaw is defined; put it all in yaw.
    yaw = std::atan2(-r(0, 1), r(1, 1));
  } else {
    roll = std::atan2(r(2, 1), r(2, 2));
    yaw = std::atan2(r(1, 0), r(0, 0));
  }
  return {position.x(), position.y(), position.z(), roll, pitch, yaw};
}

std::vector<double> fromTransform(const Eigen::Isometry3d& t) {
  return fromRotation(t.translation(), t.linear());
}

Pose add(const Pose& p1, const Pose& p2) {
  requirePose(p1, "p1");
  requirePose(p2, "p2");
  // Positions are added component-wise in the base frame while rotations compose as R1·R2; unlike
  // trans, p2's position is not rotated by p1's orientation.
  const Eigen::Vector3d position(p1[0] + p2[0], p1[1] + p2[1], p1[2] + p2[2]);
  return fromRotation(position, toTransform(p1).linear() * toTransform(p2).linear());
}

Pose sub(const Pose& p1, const Pose& p2) {
  requirePose(p1, "p1");
  requirePose(p2, "p2");
  // Position is a plain difference and the rotation is R1·R2ᵀ, so sub(add(p, q), q) gives back p
  // up to rounding and angle representation.
  const Eigen::Vector3d position(p1[0] - p2[0], p1[1] - p2[1], p1[2] - p2[2]);
  return fromRotation(position, toTransform(p1).linear() * toTransform(p2).linear().transpose());
}

Pose trans(const Pose& from, const Pose& from_to) {
  requirePose(from, "pose_from");
  requirePose(from_to, "pose_from_to");
  // Rigid composition: from_to is read in the frame of from, so its translation is rotated by
  // from's orientation before it is added.
  return fromTransform(toTransform(from) * toTransform(from_to));
}

Pose transInv(const Pose& from, const Pose& to) {
  requirePose(from, "pose_from");
  requirePose(to, "pose_to_from");
  // Gives the pose of to as seen from the frame of from; transInv(a, trans(a, b)) returns b up to
  // rounding and angle representation.
  return fromTransform(toTransform(from).inverse() * toTransform(to));
}

Pose inverse(const Pose& p) {
  requirePose(p, "pose");
  return fromTransform(toTransform(p).inverse());
}

Pose interpolate(const Pose& p1, const Pose& p2, double alpha) {
  requirePose(p1, "p1");
  requirePose(p2, "p2");
  if (!std::isfinite(alpha)) {
    throw std::invalid_argument("alpha must be finite");
  }
  // Out-of-range alpha returns the endpoint as given, skipping the round trip through fromRotation
  // that in-range values take, so its angles keep the caller's representation.
  if (alpha < 0.0) {
    return p1;
  }
  if (alpha > 1.0) {
    return p2;
  }
  const Eigen::Vector3d a(p1[0], p1[1], p1[2]);
  const Eigen::Vector3d b(p2[0], p2[1], p2[2]);
  // Position is interpolated linearly and orientation by quaternion slerp; e.g. alpha 0.5 between
  // yaw 0 and yaw 1 rad gives yaw 0.5 at the midpoint position.
  const Eigen::Quaterniond q = toQuaternion(p1[3], p1[4], p1[5]).slerp(alpha, toQuaternion(p2[3], p2[4], p2[5]));
  return fromRotation(a + alpha * (b - a), q.toRotationMatrix());
}

Pose rotate(const Pose& p, const std::vector<double>& rotv) {
  requirePose(p, "pose");
  if (rotv.size() != 3) {
    throw std::invalid_argument("rotv must hold three values");
  }
  const Eigen::Vector3d v(rotv[0], rotv[1], rotv[2]);
  const double angle = v.norm();
  // rotv is a rotation vector: its direction is the axis and its length the angle, e.g. (0, 0,
  // pi/2) turns 90 degrees about Z. A zero vector has no axis, so it maps to identity instead of
  // dividing by zero.
  const Eigen::Matrix3d r =
      angle > 0.0 ? Eigen::AngleAxisd(angle, v / angle).toRotationMatrix() : Eigen::Matrix3d::Identity();
  // The rotation multiplies from the left, so it turns the orientation about the base axes; the
  // position stays as it was.
  return fromRotation(Eigen::Vector3d(p[0], p[1], p[2]), r * toTransform(p).linear());
}

double distance(const Pose& p1, const Pose& p2) {
  requirePose(p1, "p1");
  requirePose(p2, "p2");
  return std::sqrt((p1[0] - p2[0]) * (p1[0] - p2[0]) + (p1[1] - p2[1]) * (p1[1] - p2[1]) +
                   (p1[2] - p2[2]) * (p1[2] - p2[2]));
}

double angleDistance(const Pose& p1, const Pose& p2) {
  requirePose(p1, "p1");
  requirePose(p2, "p2");
  // angularDistance gives the angle of the relative rotation in radians, within [0, pi], whatever
  // Euler angles describe each pose.
  return toQuaternion(p1[3], p1[4], p1[5]).angularDistance(toQuaternion(p2[3], p2[4], p2[5]));
}

bool equal(const Pose& p1, const Pose& p2, double eps) {
  // One eps bounds both the translation distance and the angle in radians.
  return distance(p1, p2) <= eps && angleDistance(p1, p2) <= eps;
}

std::vector<double> tcpOffsetIdentify(const std::vector<Pose>& flange_poses) {
  // Fewer than three poses returns empty without validating them; an empty result also means the
  // poses do not determine the answer.
  if (flange_poses.size() < 3) {
    return {};
  }
  // R_i * t + p_i = c for every pose: unknowns t (TCP in the flange) and c (the fixed point).
  Eigen::MatrixXd a = Eigen::MatrixXd::Zero(3 * static_cast<Eigen::Index>(flange_poses.size()), 6);
  Eigen::VectorXd b(a.rows());
  for (std::size_t i = 0; i < flange_poses.size(); ++i) {
    requirePose(flange_poses[i], "poses");
    const Eigen::Isometry3d t = toTransform(flange_poses[i]);
    const auto row = 3 * static_cast<Eigen::Index>(i);
    // Each pose contributes three rows [R_i, -I]·[t; c] = -p_i to the stacked system.
    a.block<3, 3>(row, 0) = t.linear();
    a.block<3, 3>(row, 3) = -Eigen::Matrix3d::Identity();
    b.segment<3>(row) = -t.translation();
  }
  Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(a);
  qr.setThreshold(1e-6);
  // Rank below 6 means t or c is not fixed by the data; e.g. poses that all share one orientation
  // repeat [R, -I] and give rank 3. The 1e-6 threshold treats nearly dependent columns as
  // dependent.
  if (qr.rank() < 6) {
    return {};
  }
  // Least-squares solution; only t, the first three entries, is returned with zero rotation, and
  // the fixed point c in x[3..5] is dropped.
  const Eigen::VectorXd x = qr.solve(b);
  return {x[0], x[1], x[2], 0.0, 0.0, 0.0};
}

std::vector<double> rpyToQuaternion(const std::vector<double>& rpy) {
  if (rpy.size() != 3) {
    throw std::invalid_argument("rpy must hold three values");
  }
  const Eigen::Quaterniond q = toQuaternion(rpy[0], rpy[1], rpy[2]);
  // Components come out in w, x, y, z order, the order quaternionToRpy reads them in.
  return {q.w(), q.x(), q.y(), q.z()};
}

std::vector<double> quaternionToRpy(const std::vector<double>& q) {
  if (q.size() != 4) {
    throw std::invalid_argument("quaternion must hold four values");
  }
  const Eigen::Quaterniond quat(q[0], q[1], q[2], q[3]);
  // The negated comparison also rejects a NaN norm, since NaN fails every comparison.
  if (!(quat.norm() > 0.0) || !std::isfinite(quat.norm())) {
    throw std::invalid_argument("quaternion must have a finite, non-zero norm");
  }
  // Normalizing first means any non-zero scaling of a quaternion yields the same angles.
  const std::vector<double> pose = fromRotation(Eigen::Vector3d::Zero(), quat.normalized().toRotationMatrix());
  return {pose[3], pose[4], pose[5]};
}

}  // namespace telm::sim::pose
