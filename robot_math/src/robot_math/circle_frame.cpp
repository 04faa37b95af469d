/*
 * Builds the frame of the circle through three poses and maps circle angles to base-frame poses.
 * build must run first: it fills the centre, radius, axes, p1's rotation and the angles of p2 and
 * p3, which the other members read; arcAngles then picks the orientation rule per mode.
 */
#include "robot_math/circle_frame.h"

#include <cmath>

#include "robot_math/circle.h"
#include "robot_math/euler_rules.h"
#include "robot_math/rotation.h"

namespace telm::robot_math {

Eigen::Matrix3d circleAxes(const std::vector<double>& p1, const std::vector<double>& p2,
                           const std::vector<double>& p3, const Eigen::Vector3d& center, double rad) {
  const Eigen::Vector3d a =
      (positionOf(p2) - positionOf(p1)).cross(positionOf(p3) - positionOf(p2)).normalized();
  // A unit vector, since p1 lies at distance rad from the centre.
  const Eigen::Vector3d n = (positionOf(p1) - center) / rad;
  Eigen::Matrix3d axes;
  axes << n, a.cross(n), a;
  return axes;
}

double circleAngle(double x, double y) {
  const double angle = std::atan2(y, x);
  // atan2 gives (-π, π]; lower half-plane angles gain 2π, e.g. (0, -1) gives 3π/2.
  return y < 0.0 ? angle + 2.0 * M_PI : angle;
}

bool CircleFrame::build(const std::vector<double>& p1, const std::vector<double>& p2,
                        const std::vector<double>& p3) {
  std::vector<double> center;
  if (!circleCenter(p1, p2, p3, center, rad_)) return false;
  center_ = positionOf(center);
  axes_ = circleAxes(p1, p2, p3, center_, rad_);
  startRotation_ = poseQuaternion(p1).toRotationMatrix();
  angle2_ = angleOf(p2);
  angle3_ = angleOf(p3);
  return axes_.allFinite();
}

double CircleFrame::angleOf(const std::vector<double>& point) const {
  // The orthonormal axes' transpose takes base offsets into circle coordinates; the out-of-plane
  // part is dropped.
  const Eigen::Vector3d q = axes_.transpose() * (positionOf(point) - center_);
  return circleAngle(q[0], q[1]);
}

std::vector<double> CircleFrame::positionAt(double angle) const {
  return toStd(center_ + axes_ * Eigen::Vector3d(rad_ * std::cos(angle), rad_ * std::sin(angle), 0.0));
}

std::vector<double> CircleFrame::carriedAnglesAt(double angle) const {
  // Premultiplying turns p1's orientation about the circle normal in the base frame.
  const Eigen::Matrix3d turn(Eigen::AngleAxisd(angle, axes_.col(2)));
  return toStd(RotationToEuler(turn * startRotation_));
}

std::vector<double> arcAngles(const CircleFrame& frame, int oriIntType, double angle,
                              const std::vector<double>& from, const std::vector<double>& to, double s) {
  if (oriIntType == 0) return frame.carriedAnglesAt(angle);
  // Reads values 3 to 5 of from and to, so both need six values.
  return quaternion_to_rpy(slerp_interp(rpy_to_quaternion({from[3], from[4], from[5]}),
                                        rpy_to_quaternion({to[3], to[4], to[5]}), s));
}

bool isOrientationMode(int oriIntType) { return oriIntType == 0 || oriIntType == 1; }

}  // namespace telm::robot_math
