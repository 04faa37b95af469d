/*
 * Three-element vector helpers on std::vector<double>, plus a builder for a cross-product matrix.
 * Each helper reads only indices 0 to 2, so inputs need at least three elements and any extra ones
 * are ignored.
 */
#include "robot_math/vector3.h"

#include <cmath>

namespace telm::robot_math {

std::vector<double> cross(const std::vector<double>& a, const std::vector<double>& b) {
  // Right-handed: a=(1,0,0) and b=(0,1,0) give (0,0,1).
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

std::vector<double> cross_product(const std::vector<double>& a, const std::vector<double>& b) {
  return cross(a, b);
}

std::vector<double> sub(const std::vector<double>& a, const std::vector<double>& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

std::vector<double> div_num(const std::vector<double>& a, double num) {
  return {a[0] / num, a[1] / num, a[2] / num};
}

double dot(const std::vector<double>& a, const std::vector<double>& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

double norm(const std::vector<double>& a) { return std::sqrt(dot(a, a)); }

// Zero counts as positive, so SIGN(0.0) is 1.0.
double SIGN(double x) { return x >= 0.0 ? 1.0 : -1.0; }

double NORM(double a, double b, double c, double d) { return std::sqrt(a * a + b * b + c * c + d * d); }

// The result S satisfies S·v = input × v for any v.
Eigen::Matrix3d skewSymmetricMatrixFromVector(const std::array<double, 3>& input) {
  Eigen::Matrix3d s;
  s << 0.0, -input[2], input[1],  //
      input[2], 0.0, -input[0],   //
      -input[1], input[0], 0.0;
  return s;
}

}  // namespace telm::robot_math
