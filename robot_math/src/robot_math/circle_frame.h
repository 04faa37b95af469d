#pragma once

#include <vector>

#include <Eigen/Core>

// The frame of the circle through three poses and the poses along it,
// shared by the fourth-point and arc functions and the circular path.
namespace telm::robot_math {

// Axes [n o a] of the circle frame: n from the centre towards p1, a normal to
// the circle so that p1 → p2 → p3 turns counter-clockwise, o = a × n.
Eigen::Matrix3d circleAxes(const std::vector<double>& p1, const std::vector<double>& p2,
                           const std::vector<double>& p3, const Eigen::Vector3d& center, double rad);

// Angle in [0, 2π) of a circle-frame point, measured from the x axis.
double circleAngle(double x, double y);

class CircleFrame {
 public:
  // False when the three poses do not fix a circle.
  bool build(const std::vector<double>& p1, const std::vector<double>& p2, const std::vector<double>& p3);

  // Circle angle of a point (first three values), p1 being at 0.
  double angleOf(const std::vector<double>& point) const;
  // Position on the circle at the given angle (three values).
  std::vector<double> positionAt(double angle) const;
  // p1's orientation turned with the circle about its axis up to the given
  // angle, so that it keeps its attitude to the path (three angles).
  std::vector<double> carriedAnglesAt(double angle) const;

  double angle2() const { return angle2_; }
  double angle3() const { return angle3_; }

 private:
  Eigen::Vector3d center_;
  double rad_ = 0.0;
  Eigen::Matrix3d axes_;
  Eigen::Matrix3d startRotation_;
  double angle2_ = 0.0, angle3_ = 0.0;
};

// The three angles of the pose of mode oriIntType at the given circle angle:
// carried from p1 (mode 0) or interpolated from `from` to `to` at fraction s (mode 1).
std::vector<double> arcAngles(const CircleFrame& frame, int oriIntType, double angle,
                              const std::vector<double>& from, const std::vector<double>& to, double s);

bool isOrientationMode(int oriIntType);

}  // namespace telm::robot_math
