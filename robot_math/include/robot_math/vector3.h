#pragma once

#include <array>
#include <vector>

#include <Eigen/Core>

#include "robot_math/export.h"

// Small three-vector helpers. They read the first three values of their
// arguments; callers supply at least three (no size check, for speed).
namespace telm::robot_math {

ROBOT_MATH_EXPORT std::vector<double> cross(const std::vector<double>& a, const std::vector<double>& b);
ROBOT_MATH_EXPORT std::vector<double> cross_product(const std::vector<double>& a,
                                                    const std::vector<double>& b);
ROBOT_MATH_EXPORT std::vector<double> sub(const std::vector<double>& a, const std::vector<double>& b);
// Component-wise a / num; a zero divisor gives infinities or NaN.
ROBOT_MATH_EXPORT std::vector<double> div_num(const std::vector<double>& a, double num);
ROBOT_MATH_EXPORT double dot(const std::vector<double>& a, const std::vector<double>& b);
ROBOT_MATH_EXPORT double norm(const std::vector<double>& a);

// +1 for x >= 0 (including -0.0), otherwise -1 (also for NaN).
ROBOT_MATH_EXPORT double SIGN(double x);
ROBOT_MATH_EXPORT double NORM(double a, double b, double c, double d);

// The matrix S(v) with S(v)·w = v × w.
ROBOT_MATH_EXPORT Eigen::Matrix3d skewSymmetricMatrixFromVector(const std::array<double, 3>& input);

}  // namespace telm::robot_math
