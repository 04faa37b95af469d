// Orientation conversions and the circle construction of the legacy API.

#include <algorithm>
#include <cmath>

#include "robot_math/pose.h"
#include "robot_math/rotation.h"
#include "serviceinterface/private_data.h"

using namespace orvo_robot_namespace;
using Vec = std::vector<double>;

namespace {

constexpr double kPi = 3.141592653589793;
// Below this, lengths and cross products count as zero: coinciding points.
constexpr double kDegenerate = 1e-9;

// Euclidean length of four values; dividing each of them by it turns a quaternion into a unit one.
double NORM(double a, double b, double c, double d) { return std::sqrt(a * a + b * b + c * c + d * d); }

}  // namespace

// Normalises q first, so (2,0,0,0) gives the same identity matrix as (1,0,0,0); eerot receives the
// nine values row by row.
void telm::legacy::QuaternionToOriMatrix(Ori q, double* eerot) {
  const double n = NORM(q.w, q.x, q.y, q.z);
  const double w = q.w / n, x = q.x / n, y = q.y / n, z = q.z / n;
  const double m[9] = {1 - 2 * y * y - 2 * z * z, 2 * x * y - 2 * z * w,     2 * x * z + 2 * y * w,
                       2 * x * y + 2 * z * w,     1 - 2 * x * x - 2 * z * z, 2 * y * z - 2 * x * w,
                       2 * x * z - 2 * y * w,     2 * y * z + 2 * x * w,     1 - 2 * x * x - 2 * y * y};
  std::copy(m, m + 9, eerot);
}

namespace {

// Wraps an orientation as a six-element pose with zero position, so the pose functions below
// compose only rotations.
Vec anglesOf(const Ori& q) {
  Rpy rpy{};
  ServiceInterface::quaternionToRPY(q, rpy);
  return {0.0, 0.0, 0.0, rpy.rx, rpy.ry, rpy.rz};
}

// Reads elements 3 to 5 as roll, pitch and yaw; any position part of the pose is dropped.
Ori quaternionOfPose(const Vec& pose) {
  Ori q{};
  ServiceInterface::RPYToQuaternion(Rpy{pose[3], pose[4], pose[5]}, q);
  return q;
}

}  // namespace

int ServiceInterface::quaternionToRPY(const Ori& ori, Rpy& rpy) {
  const Vec angles = telm::robot_math::quaternion_to_rpy({ori.w, ori.x, ori.y, ori.z});
  rpy.rx = angles[0];
  rpy.ry = angles[1];
  rpy.rz = angles[2];
  return 0;
}

int ServiceInterface::RPYToQuaternion(const Rpy& rpy, Ori& ori) {
  const Vec q = telm::robot_math::rpy_to_quaternion({rpy.rx, rpy.ry, rpy.rz});
  ori.w = q[0];
  ori.x = q[1];
  ori.y = q[2];
  ori.z = q[3];
  return 0;
}

// Reads eerot row by row. The identity gives d0 = 1 and the others 0, hence (1,0,0,0); a half turn
// about x, diagonal (1,-1,-1), gives d1 = 1 and the others 0, hence (0,1,0,0) from the second
// case.
int ServiceInterface::robotServiceOriMatrixToQuaternion(double* eerot, Ori& result) {
  const double r11 = eerot[0], r12 = eerot[1], r13 = eerot[2];
  const double r21 = eerot[3], r22 = eerot[4], r23 = eerot[5];
  const double r31 = eerot[6], r32 = eerot[7], r33 = eerot[8];
  // Clamped at 0 but a non-number stays one, so that no case below is taken.
  const auto root = [](double v) { return std::sqrt(v < 0.0 ? 0.0 : v); };
  const double d0 = root((r11 + r22 + r33 + 1) / 4);
  const double d1 = root((r11 - r22 - r33 + 1) / 4);
  const double d2 = root((-r11 + r22 - r33 + 1) / 4);
  const double d3 = root((-r11 - r22 + r33 + 1) / 4);
  // The largest component comes from the diagonal; the others from the
  // off-diagonal sums over 4 times it: the same values and signs as taking
  // every component from the diagonal with the sign of those sums, without
  // the cancellation that costs the small components their precision.
  double q0 = 0, q1 = 0, q2 = 0, q3 = 0;
  if (d0 >= d1 && d0 >= d2 && d0 >= d3) {
    q0 = d0;
    q1 = (r32 - r23) / (4 * d0);
    q2 = (r13 - r31) / (4 * d0);
    q3 = (r21 - r12) / (4 * d0);
  } else if (d1 >= d0 && d1 >= d2 && d1 >= d3) {
    q1 = d1;
    q0 = (r32 - r23) / (4 * d1);
    q2 = (r21 + r12) / (4 * d1);
    q3 = (r13 + r31) / (4 * d1);
  } else if (d2 >= d0 && d2 >= d1 && d2 >= d3) {
    q2 = d2;
    q0 = (r13 - r31) / (4 * d2);
    q1 = (r21 + r12) / (4 * d2);
    q3 = (r32 + r23) / (4 * d2);
  } else if (d3 >= d0 && d3 >= d1 && d3 >= d2) {
    q3 = d3;
    q0 = (r21 - r12) / (4 * d3);
    q1 = (r13 + r31) / (4 * d3);
    q2 = (r32 + r23) / (4 * d3);
  } else {
    return 0;  // only with non-numbers in the matrix
  }
  // Renormalising absorbs rounding, so the result has unit length even when the matrix is not
  // exactly orthogonal.
  const double n = NORM(q0, q1, q2, q3);
  result.w = q0 / n;
  result.x = q1 / n;
  result.y = q2 / n;
  result.z = q3 / n;
  return 0;
}

// Composes endOri with tcpOriInEnd through pose_trans, in that order; swapping the two arguments
// gives a different rotation because rotations do not commute.
int ServiceInterface::endOrientation2ToolOrientation(Ori& tcpOriInEnd, const Ori& endOri, Ori& toolOri) {
  toolOri = quaternionOfPose(telm::robot_math::pose_trans(anglesOf(endOri), anglesOf(tcpOriInEnd)));
  return 0;
}

// Composes toolOri with the inverse of tcpOriInEnd, the reverse of the composition in
// endOrientation2ToolOrientation.
int ServiceInterface::toolOrientation2EndOrientation(Ori& tcpOriInEnd, const Ori& toolOri, Ori& endOri) {
  const Vec tool_inverse = telm::robot_math::pose_inverse(anglesOf(tcpOriInEnd));
  endOri = quaternionOfPose(telm::robot_math::pose_trans(anglesOf(toolOri), tool_inverse));
  return 0;
}

// Appends a further point of the circle through p1, p2 and p3, using a frame at the centre with x
// towards p1 and z normal to the plane in the order p1, p2, p3; returns false when the points
// coincide or are collinear.
bool ServiceInterface::circleFourthPoint(const Vec& p1, const Vec& p2, const Vec& p3, Vec& p4) {
  Vec center;
  double rad = 0.0;
  if (!PrivateData::circleCenter(p1, p2, p3, center, rad)) return false;

  const Vec z = PrivateData::div_num(PrivateData::cross(PrivateData::sub(p2, p1), PrivateData::sub(p3, p2)),
                                     PrivateData::norm(PrivateData::cross(PrivateData::sub(p2, p1),
                                                                          PrivateData::sub(p3, p2))));
  const Vec x = PrivateData::div_num(PrivateData::sub(p1, center), rad);
  const Vec y = PrivateData::cross(z, x);
  double rotation[9] = {x[0], y[0], z[0], x[1], y[1], z[1], x[2], y[2], z[2]};
  Ori q{};
  robotServiceOriMatrixToQuaternion(rotation, q);
  Rpy rpy{};
  quaternionToRPY(q, rpy);
  const Vec frame = {center[0], center[1], center[2], rpy.rx, rpy.ry, rpy.rz};
  const Vec frame_inverse = telm::robot_math::pose_inverse(frame);

  // Gives the angle of a point about the centre, counted from p1, in [0, 2π): atan2 gives (-π, π],
  // so a negative y adds a full turn, and local (0,-1) gives -π/2 + 2π = 3π/2.
  const auto angleInFrame = [&frame_inverse](const Vec& p) {
    const Vec local = telm::robot_math::pose_trans(frame_inverse, {p[0], p[1], p[2], 0.0, 0.0, 0.0});
    const double a = std::atan2(local[1], local[0]);
    return local[1] < 0 ? a + 2 * kPi : a;
  };
  const double a12 = angleInFrame(p2);
  const double a13 = angleInFrame(p3);
  // With a12 = π/2 and a13 = π the second case gives theta = 3π/2, the point diametrically
  // opposite p2; when a12 > a13 the point lies at half of p3's angle.
  const double theta = a12 > a13 ? a13 / 2 : a13 / 2 + kPi;
  const Vec point = telm::robot_math::pose_trans(frame, {rad * std::cos(theta), rad * std::sin(theta), 0, 0, 0, 0});
  // Only x, y and z are appended, after whatever p4 already holds.
  p4.insert(p4.end(), point.begin(), point.begin() + 3);
  return true;
}

// Vectors of different lengths give -1, which no real distance can equal.
double ServiceInterface::PrivateData::distance(const Vec& a, const Vec& b) {
  if (a.size() != b.size()) return -1.0;
  double sum = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
  return std::sqrt(sum);
}

double ServiceInterface::PrivateData::norm(const Vec& a) { return std::sqrt(dot(a, a)); }

Vec ServiceInterface::PrivateData::cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

Vec ServiceInterface::PrivateData::sub(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

Vec ServiceInterface::PrivateData::div_num(const Vec& a, double num) { return {a[0] / num, a[1] / num, a[2] / num}; }

double ServiceInterface::PrivateData::dot(const Vec& a, const Vec& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Places the centre at p1 + (b/2)·e_unit + h·w, with w the in-plane normal to the chord p1p2 and h
// chosen so that p1 and p3 are equally far: p1 = (0,0,0), p2 = (2,0,0), p3 = (0,2,0) give b = 2, c
// = 0, w = (0,-1,0), d = -2, h = -1, centre (1,1,0), rad √2.
bool ServiceInterface::PrivateData::circleCenter(const Vec& p1, const Vec& p2, const Vec& p3, Vec& center,
                                                 double& rad) {
  const Vec e = sub(p2, p1);
  const Vec f = sub(p3, p1);
  // Coinciding points would give a centre of non-numbers: refused like collinear ones.
  if (!(norm(e) > kDegenerate) || !(norm(f) > kDegenerate)) return false;
  const Vec e_unit = div_num(e, norm(e));
  const Vec f_unit = div_num(f, norm(f));
  if (!(norm(cross(e_unit, f_unit)) > kDegenerate)) return false;

  const Vec fe = cross(f, e);
  const Vec n = div_num(fe, norm(fe));
  const Vec w = cross(n, e_unit);
  const double b = dot(e, e_unit);
  const double c = dot(f, e_unit);
  const double d = dot(f, w);
  const double h = (d * d + (c - b / 2) * (c - b / 2) - (b / 2) * (b / 2)) / (2 * d);
  center = {p1[0] + (b / 2) * e_unit[0] + h * w[0], p1[1] + (b / 2) * e_unit[1] + h * w[1],
            p1[2] + (b / 2) * e_unit[2] + h * w[2]};
  rad = distance(center, Vec(p1.begin(), p1.begin() + 3));
  return true;
}
