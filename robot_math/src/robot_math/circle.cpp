/*
 * Circle geometry through three points or poses: a collinearity test, the centre by a planar
 * construction, and two pose generators that build a CircleFrame and sample it, with orientations
 * from arcAngles in mode 0 (carried) or 1 (interpolated). Any failed check returns false with the
 * outputs untouched.
 */
#include "robot_math/circle.h"

#include <cmath>

#include "robot_math/circle_frame.h"
#include "robot_math/euler_rules.h"

namespace telm::robot_math {

namespace {

bool holdPoses(const std::vector<double>& p1, const std::vector<double>& p2, const std::vector<double>& p3) {
  return p1.size() == 6 && p2.size() == 6 && p3.size() == 6;
}

bool holdPoints(const std::vector<double>& p1, const std::vector<double>& p2, const std::vector<double>& p3) {
  return p1.size() >= 3 && p2.size() >= 3 && p3.size() >= 3;
}

std::vector<double> poseAt(const CircleFrame& frame, double angle, const std::vector<double>& angles) {
  std::vector<double> pose = frame.positionAt(angle);
  pose.insert(pose.end(), angles.begin(), angles.end());
  return pose;
}

}  // namespace

bool arePointsCollinear(const std::vector<double>& p1, const std::vector<double>& p2,
                        const std::vector<double>& p3) {
  if (!holdPoints(p1, p2, p3)) return false;
  const Eigen::Vector3d c = (positionOf(p2) - positionOf(p1)).cross(positionOf(p3) - positionOf(p1));
  // The 0.001 bound is absolute on each cross-product component, whose size grows with both
  // distances from p1.
  return (c.array().abs() < 0.001).all();
}

bool circleCenter(const std::vector<double>& p1, const std::vector<double>& p2, const std::vector<double>& p3,
                  std::vector<double>& center, double& rad) {
  if (!holdPoints(p1, p2, p3)) return false;
  const Eigen::Vector3d a = positionOf(p2) - positionOf(p1);
  const Eigen::Vector3d b = positionOf(p3) - positionOf(p1);
  // Coincident points leave a direction undefined; collinear ones have no circle.
  if (!(a.norm() > 0.0) || !(b.norm() > 0.0)) return false;
  const Eigen::Vector3d u = a / a.norm();
  if ((u.cross(b / b.norm()).array() == 0.0).all()) return false;
  const Eigen::Vector3d w = b.cross(a).normalized();
  const Eigen::Vector3d v = w.cross(u);
  const double bx = a.dot(u), cx = b.dot(u), cy = b.dot(v);
  // u and v span the circle's plane with p1 at the origin and p2 at (bx, 0); the centre lies on x
  // = bx/2 and h makes it equidistant from p3 at (cx, cy). E.g. p1 = 0, p2 = (2,0,0), p3 =
  // (0,2,0): bx = 2, cx = 0, cy = -2, h = -1, centre (1,1,0), radius √2.
  const double h = ((cx - bx / 2) * (cx - bx / 2) + cy * cy - (bx / 2) * (bx / 2)) / (2 * cy);
  const Eigen::Vector3d c = positionOf(p1) + (bx / 2) * u + h * v;
  const double r = (c - positionOf(p1)).norm();
  // cy = 0 divides by zero; this catches the resulting infinities or NaN.
  if (!c.allFinite() || !std::isfinite(r)) return false;
  center = toStd(c);
  rad = r;
  return true;
}

bool circleFourthPoint(const std::vector<double>& p1, const std::vector<double>& p2, const std::vector<double>& p3,
                       int oriIntType, std::vector<double>& p4) {
  if (!holdPoses(p1, p2, p3) || !isOrientationMode(oriIntType)) return false;
  CircleFrame frame;
  if (!frame.build(p1, p2, p3)) return false;
  // The middle of the arc from p1 to p3 that does not pass p2.
  const double angle = frame.angle3() / 2 + (frame.angle2() > frame.angle3() ? 0.0 : M_PI);
  const std::vector<double> pose = poseAt(frame, angle, arcAngles(frame, oriIntType, angle, p1, p3, 0.5));
  // p4 is appended to, not replaced.
  p4.insert(p4.end(), pose.begin(), pose.end());
  return true;
}

bool calculateArcPoint(const std::vector<double>& p1, const std::vector<double>& p2, const std::vector<double>& p3,
                       int oriIntType, double percent, std::vector<std::vector<double>>& point) {
  if (!holdPoses(p1, p2, p3) || !(percent >= 0.0 && percent <= 1.0) || !isOrientationMode(oriIntType)) {
    return false;
  }
  CircleFrame frame;
  if (!frame.build(p1, p2, p3)) return false;
  const double angle2 = frame.angle2(), angle3 = frame.angle3();
  // percent is a share of the full circle: 0.5 sweeps π from p1.
  const double sweep = percent * 2 * M_PI;
  double endAngle = sweep;
  double viaAngle = 0.0;
  if (angle2 > angle3) {
    // Points running clockwise in the circle frame: the arc is measured backwards.
    endAngle = 2 * M_PI - sweep;
    viaAngle = angle2 < endAngle ? 2 * M_PI - sweep / 2 : angle2;
  } else {
    // The via pose is p2 when the sweep passes it, otherwise the sweep's midpoint.
    viaAngle = angle2 < sweep ? angle2 : sweep / 2;
  }

  std::vector<std::vector<double>> arc{p1};
  if (viaAngle == angle2) {
    arc.push_back(p2);
  } else {
    arc.push_back(poseAt(frame, viaAngle, arcAngles(frame, oriIntType, viaAngle, p1, p2, viaAngle / angle2)));
  }
  // Orientation fraction from p1 to p3; past p3 it falls back towards 0 at 2π. E.g. angle3 = π,
  // endAngle = 3π/2 gives 1.5, then (π/2)/π = 0.5.
  double s = endAngle / angle3;
  if (s > 1.0) s = (2 * M_PI - endAngle) / (2 * M_PI - angle3);
  arc.push_back(poseAt(frame, endAngle, arcAngles(frame, oriIntType, endAngle, p1, p3, s)));
  // point is replaced by p1, the via pose and the end pose.
  point = std::move(arc);
  return true;
}

}  // namespace telm::robot_math
