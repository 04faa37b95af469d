/*
 * Samples Cartesian paths as lists of poses whose first three values are a position and last three
 * roll, pitch, yaw: a straight line, a circular arc through three points, and a spiral or helix
 * about a centre. Each generator checks its inputs and steps one parameter by `interval` through
 * forEachStep. Line and arc samples slerp orientation between the end quaternions; pathMoveSpiral
 * builds its samples with toStd from positions alone. Any failure returns an empty list, and
 * pathMovec falls back to pathMovel whenever its points do not fix a circle.
 */
#include "robot_math/path.h"

#include <cmath>

#include <Eigen/LU>

#include "robot_math/circle.h"
#include "robot_math/circle_frame.h"
#include "robot_math/euler_rules.h"
#include "robot_math/rotation.h"

namespace telm::robot_math {

namespace {

bool hasSixValues(const std::vector<double>& v) { return v.size() == 6; }

// Rejects zero, negative, NaN and infinite steps, which would never advance or never end.
bool isStep(double interval) { return std::isfinite(interval) && interval > 0.0; }

// Calls sample(start + k·interval) for k = 0, 1, … while the value stays
// below `limit`. Stepping by index keeps a tiny interval from stalling on
// rounding; false when more than kMaxPathSamples samples would be taken.
template <typename Sample>
bool forEachStep(double start, double limit, double interval, Sample sample) {
  // Checked up front so a huge range fails at once; when limit is below start the ratio is
  // negative and the loop below returns with no samples.
  if ((limit - start) / interval > static_cast<double>(kMaxPathSamples)) return false;
  for (std::size_t k = 0;; ++k) {
    const double value = start + static_cast<double>(k) * interval;
    // Written as !(value < limit) so a NaN value also ends the loop.
    if (!(value < limit)) return true;
    if (k >= kMaxPathSamples) return false;
    sample(value);
  }
}

std::vector<double> anglesOf(const std::vector<double>& pose) {
  return rpy_to_quaternion({pose[3], pose[4], pose[5]});
}

std::vector<double> poseWith(const Eigen::Vector3d& position, const std::vector<double>& angles) {
  return {position[0], position[1], position[2], angles[0], angles[1], angles[2]};
}

}  // namespace

std::vector<std::vector<double>> pathMovel(const std::vector<double>& p1, double r1, const std::vector<double>& p2,
                                           double r2, double interval) {
  // r1 and r2 trim the segment at both ends: with length 1.0, r1 0.1, r2 0.2 and interval 0.25,
  // samples fall at 0.1, 0.35 and 0.6, and 0.8 is appended.
  if (!hasSixValues(p1) || !hasSixValues(p2) || !isStep(interval) || !std::isfinite(r1) || !std::isfinite(r2)) return {};
  const Eigen::Vector3d start = positionOf(p1);
  const Eigen::Vector3d d = positionOf(p2) - start;
  const double len = d.norm();
  // Coincident positions give no direction to move along; the finiteness check catches a norm that
  // overflowed.
  if (!(len > 0.0) || !std::isfinite(len)) return {};
  const std::vector<double> q1 = anglesOf(p1), q2 = anglesOf(p2);
  const auto poseAt = [&](double distance) {
    // s is the fraction of the full, untrimmed length and drives both position and orientation, so
    // the trim also shifts the orientation.
    const double s = distance / len;
    return poseWith(start + d * s, quaternion_to_rpy(slerp_interp(q1, q2, s)));
  };
  std::vector<std::vector<double>> path;
  if (!forEachStep(r1, len - r2, interval, [&](double i) { path.push_back(poseAt(i)); })) return {};
  // Appended unconditionally so the path ends exactly at the trimmed end; if r1 exceeds len − r2,
  // this is the only sample.
  path.push_back(poseAt(len - r2));
  return path;
}

std::vector<std::vector<double>> pathMovec(const std::vector<double>& p1, double r1, const std::vector<double>& p2,
                                           const std::vector<double>& p3, double r3, double interval) {
  // r1 and r3 matter only on the straight-line fallbacks; the arc itself is not trimmed.
  if (!hasSixValues(p1) || !hasSixValues(p2) || !hasSixValues(p3) || !isStep(interval)) return {};
  const Eigen::Vector3d d12 = positionOf(p2) - positionOf(p1);
  const Eigen::Vector3d d13 = positionOf(p3) - positionOf(p1);
  const double len12 = d12.norm(), len13 = d13.norm();
  // A point within 1e-4 of p1 gives no usable direction: one such point reduces the move to the
  // line p1→p3, two make it empty.
  const bool near12 = len12 < 1e-4, near13 = len13 < 1e-4;
  if (near12 && near13) return {};
  if (near12 || near13) return pathMovel(p1, r1, p3, r3, interval);
  // The cross product of unit directions has length sin of the angle between them, so
  // near-parallel points, which lie on a line, fall back to pathMovel.
  const Eigen::Vector3d nv = (d12 / len12).cross(d13 / len13);
  if ((nv.array() == 0.0).all() || nv.cwiseAbs().sum() < 1e-5) return pathMovel(p1, r1, p3, r3, interval);

  std::vector<double> center;
  double r = 0.0;
  if (!circleCenter(p1, p2, p3, center, r)) return pathMovel(p1, r1, p3, r3, interval);
  // T maps the circle frame (origin at the centre, axes from circleAxes) to the base; its inverse
  // puts p3 in that frame, where circleAngle of x and y gives the arc angle from the angle-0
  // start.
  Eigen::Matrix4d T = Eigen::Matrix4d::Identity();
  T.topLeftCorner<3, 3>() = circleAxes(p1, p2, p3, positionOf(center), r);
  T.topRightCorner<3, 1>() = positionOf(center);
  const Eigen::Vector4d q3 = T.inverse() * Eigen::Vector4d(p3[0], p3[1], p3[2], 1.0);
  const double theta13 = circleAngle(q3[0], q3[1]);
  // A zero or NaN arc angle leaves nothing to sample.
  if (!(theta13 > 0.0)) return {};

  const std::vector<double> qStart = anglesOf(p1), qEnd = anglesOf(p3);
  std::vector<std::vector<double>> path;
  // Here interval is an angle step in radians. Unlike pathMovel, nothing is appended at theta13,
  // so p3's own angle is never sampled.
  const bool bounded = forEachStep(0.0, theta13, interval, [&](double phi) {
    const Eigen::Vector4d p = T * Eigen::Vector4d(r * std::cos(phi), r * std::sin(phi), 0.0, 1.0);
    // phi / theta13 runs from 0 toward 1, turning the orientation from p1's toward p3's.
    path.push_back(poseWith(p.head<3>(), quaternion_to_rpy(slerp_interp(qStart, qEnd, phi / theta13))));
  });
  return bounded ? path : std::vector<std::vector<double>>{};
}

std::vector<std::vector<double>> pathMoveSpiral(const std::vector<double>& p1, const std::vector<double>& p2,
                                                int plane, double angle, double spiral, double helix,
                                                double interval) {
  // The unsigned cast turns negative planes into large values, so this one test admits only 0, 1
  // and 2.
  if (!hasSixValues(p1) || !hasSixValues(p2) || static_cast<unsigned>(plane) > 2) return {};
  // interval is checked only when there is a positive angle to step through; otherwise the path is
  // the single end point.
  if (!std::isfinite(angle) || (angle > 0.0 && !isStep(interval))) return {};
  const Eigen::Vector3d center = positionOf(p2);
  // n runs from the centre p2 to the start p1, and its length is the starting radius.
  const Eigen::Vector3d n = positionOf(p1) - center;
  if (!(n.norm() > 0.0)) return {};

  // An auxiliary point beside the centre fixes the spiral's plane.
  const int first = plane, second = (plane + 1) % 3;
  // p3 sits 0.02 off the centre along axes plane and plane + 1 (plane 2 pairs z with x); if that
  // lands on the line through p1 and p2, the first coordinate is moved 0.01 more.
  std::vector<double> p3 = p2;
  p3[first] += 0.02;
  p3[second] += 0.02;
  if (arePointsCollinear(p1, p2, p3)) p3[first] += 0.01;

  // w is normal to the plane of n and p3, and a = w × n lies in that plane perpendicular to n;
  // since n × a points along w, the columns of R form a right-handed frame with x toward p1.
  const Eigen::Vector3d w = n.cross(positionOf(p3) - center);
  const Eigen::Vector3d a = w.cross(n);
  Eigen::Matrix3d R;
  R.col(0) = n.normalized();
  // Zero vectors are kept as they are rather than normalised.
  R.col(1) = a.squaredNorm() > 0.0 ? a.normalized() : a;
  R.col(2) = w.squaredNorm() > 0.0 ? w.normalized() : w;

  const double startRadius = n.norm();
  // Per radian the radius grows by spiral/(2π) and the height by helix/(2π), so both inputs are
  // changes per full turn: spiral 0.01 adds 0.01 to the radius at phi = 2π.
  const double growth = spiral / (2 * M_PI), rise = helix / (2 * M_PI);
  const auto pointAt = [&](double phi, double turn) {
    // Radius and height follow phi, while the in-plane direction follows turn.
    const double rho = startRadius + growth * phi;
    return toStd(center + R * Eigen::Vector3d(rho * std::cos(turn), rho * std::sin(turn), rise * phi));
  };
  std::vector<std::vector<double>> path;
  if (angle > 0.0 &&
      !forEachStep(0.0, angle, interval, [&](double phi) { path.push_back(pointAt(phi, phi)); })) {
    return {};
  }
  // With angle 0 this is p1's position. The end point turns by |angle| but takes radius and height
  // from the signed angle.
  path.push_back(pointAt(angle, std::abs(angle)));
  return path;
}

}  // namespace telm::robot_math
