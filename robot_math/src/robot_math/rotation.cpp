/*
 * Converts between Euler angles, rotation matrices and quaternions and interpolates quaternions.
 * eulerToRotation fills a row-major 3×3 array, and rpy_to_quaternion and quaternion_to_rpy convert
 * between roll–pitch–yaw and four-value quaternions. MatrixToQuaternion recovers a unit quaternion
 * from a row-major matrix, and slerp_interp blends two four-value quaternions.
 */
#include "robot_math/rotation.h"

#include <cmath>

#include "robot_math/euler_rules.h"
#include "robot_math/vector3.h"

namespace telm::robot_math {

// R = Rz(ang[2])·Ry(ang[1])·Rx(ang[0]); ang = (0, 0, π/2) gives R[0][1] = −1 and R[1][0] = 1,
// turning x onto y.
void eulerToRotation(const double* ang, double (*R)[3]) {
  const double ca = std::cos(ang[0]), sa = std::sin(ang[0]);
  const double cb = std::cos(ang[1]), sb = std::sin(ang[1]);
  const double cg = std::cos(ang[2]), sg = std::sin(ang[2]);
  R[0][0] = cb * cg;
  R[0][1] = sa * sb * cg - ca * sg;
  R[0][2] = ca * sb * cg + sa * sg;
  R[1][0] = cb * sg;
  R[1][1] = sa * sb * sg + ca * cg;
  R[1][2] = ca * sb * sg - sa * cg;
  R[2][0] = -sb;
  R[2][1] = sa * cb;
  R[2][2] = ca * cb;
}

std::vector<double> rpy_to_quaternion(const std::vector<double>& rpy) {
  // A wrong size yields four zeros, not a unit quaternion.
  if (rpy.size() != 3) return {0.0, 0.0, 0.0, 0.0};
  const double cx = std::cos(rpy[0] / 2), sx = std::sin(rpy[0] / 2);
  const double cy = std::cos(rpy[1] / 2), sy = std::sin(rpy[1] / 2);
  const double cz = std::cos(rpy[2] / 2), sz = std::sin(rpy[2] / 2);
  // Half-angle products for the same Rz·Ry·Rx order, passed w first to Eigen's constructor.
  Eigen::Quaterniond q(cx * cy * cz + sx * sy * sz, sx * cy * cz - cx * sy * sz, cx * sy * cz + sx * cy * sz,
                       cx * cy * sz - sx * sy * cz);
  q.normalize();
  return toStd(q);
}

std::vector<double> quaternion_to_rpy(const std::vector<double>& quaternion) {
  if (quaternion.size() != 4) return {0.0, 0.0, 0.0};
  // Reads w, x, y, z in that order.
  const Eigen::Quaterniond q(quaternion[0], quaternion[1], quaternion[2], quaternion[3]);
  std::vector<double> rpy(3);
  toEulerAngle(q, rpy[0], rpy[1], rpy[2]);
  return rpy;
}

// eerot is a row-major 3×3 matrix.
int MatrixToQuaternion(const double* eerot, std::vector<double>& quat) {
  const auto r = [eerot](int i, int j) { return eerot[3 * i + j]; };
  // Each entry estimates w², x², y² or z² from the diagonal alone; negatives from rounding are
  // clipped to 0 before the square root.
  double q[4] = {(r(0, 0) + r(1, 1) + r(2, 2) + 1.0) / 4.0, (r(0, 0) - r(1, 1) - r(2, 2) + 1.0) / 4.0,
                 (-r(0, 0) + r(1, 1) - r(2, 2) + 1.0) / 4.0, (-r(0, 0) - r(1, 1) + r(2, 2) + 1.0) / 4.0};
  for (double& v : q) v = std::sqrt(v < 0.0 ? 0.0 : v);

  // The largest component stays positive, and each other sign comes from an off-diagonal
  // difference or sum paired with it.
  if (q[0] >= q[1] && q[0] >= q[2] && q[0] >= q[3]) {
    q[1] *= SIGN(r(2, 1) - r(1, 2));
    q[2] *= SIGN(r(0, 2) - r(2, 0));
    q[3] *= SIGN(r(1, 0) - r(0, 1));
  } else if (q[1] >= q[0] && q[1] >= q[2] && q[1] >= q[3]) {
    q[0] *= SIGN(r(2, 1) - r(1, 2));
    q[2] *= SIGN(r(1, 0) + r(0, 1));
    q[3] *= SIGN(r(0, 2) + r(2, 0));
  } else if (q[2] >= q[0] && q[2] >= q[1] && q[2] >= q[3]) {
    q[0] *= SIGN(r(0, 2) - r(2, 0));
    q[1] *= SIGN(r(1, 0) + r(0, 1));
    q[3] *= SIGN(r(2, 1) + r(1, 2));
  } else if (q[3] >= q[0] && q[3] >= q[1] && q[3] >= q[2]) {
    q[0] *= SIGN(r(1, 0) - r(0, 1));
    q[1] *= SIGN(r(2, 0) + r(0, 2));
    q[2] *= SIGN(r(2, 1) + r(1, 2));
  } else {
    // Returns 0 and leaves quat unchanged, the same code the normal path returns, so only quat's
    // size shows this case.
    return 0;  // only NaN input gets here
  }
  // The normalised values are appended to whatever quat already holds.
  const double length = NORM(q[0], q[1], q[2], q[3]);
  for (double v : q) quat.push_back(v / length);
  return 0;
}

std::vector<double> slerp_interp(const std::vector<double>& start, const std::vector<double>& end, double t) {
  // Nearly equal quaternions interpolate linearly; the threshold is a
  // single-precision constant on purpose (0.9999499917030334 as a double).
  constexpr double kLinearThreshold = static_cast<double>(0.99995f);
  // For unit inputs c is the cosine of half the rotation angle between them.
  double c = start[0] * end[0] + start[1] * end[1] + start[2] * end[2] + start[3] * end[3];
  double sign = 1.0;
  // q and −q are the same rotation, so end is negated to take the shorter path.
  if (c < 0.0) {
    sign = -1.0;
    c = -c;
  }
  double a = 1.0 - t, b = t;
  // The !(c > …) form also sends NaN to the slerp branch.
  if (!(c > kLinearThreshold)) {
    // s = sin(angle), nonzero here because c ≤ threshold < 1.
    const double s = std::sqrt(1.0 - c * c);
    const double angle = std::atan2(s, c);
    a = std::sin((1.0 - t) * angle) / s;
    b = std::sin(t * angle) / s;
  }
  std::vector<double> q(4);
  double squared = 0.0;
  for (int k = 0; k < 4; ++k) {
    q[k] = a * start[k] + b * sign * end[k];
    squared += q[k] * q[k];
  }
  // Renormalised because the linear branch and rounding do not keep unit length; an all-zero
  // result is left as is.
  if (squared > 0.0) {
    const double length = std::sqrt(squared);
    for (double& v : q) v /= length;
  }
  return q;
}

}  // namespace telm::robot_math
