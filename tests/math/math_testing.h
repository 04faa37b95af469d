#pragma once

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include <Eigen/Geometry>

#include "robot_math/pose.h"

// Helpers of the robot math tests: seeded random poses and comparisons of
// poses as transforms (angle triples are not unique, matrices are).
namespace telm::robot_math::testing {

using Values = std::vector<double>;
using Poses = std::vector<Values>;
using Points = std::vector<Values>;

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();

// The position (first three values) of a pose or point.
inline Eigen::Vector3d at(const Values& v) { return {v[0], v[1], v[2]}; }

inline Eigen::Matrix3d rotationOf(const Values& pose) { return to_matrix(pose).linear(); }

class RandomPoses {
 public:
  explicit RandomPoses(unsigned seed = 20261213u) : engine_(seed) {}

  double uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(engine_); }

  // Positions within ±1 m and angles anywhere in ±2π (outside the canonical ranges too).
  std::vector<double> pose(double reach = 1.0, double angleSpan = 2 * M_PI) {
    return {uniform(-reach, reach),         uniform(-reach, reach),         uniform(-reach, reach),
            uniform(-angleSpan, angleSpan), uniform(-angleSpan, angleSpan), uniform(-angleSpan, angleSpan)};
  }

  std::vector<double> point(double reach = 1.0) {
    return {uniform(-reach, reach), uniform(-reach, reach), uniform(-reach, reach)};
  }

  // A unit vector drawn uniformly over the sphere.
  Eigen::Vector3d direction() {
    std::normal_distribution<double> normal;
    Eigen::Vector3d v(normal(engine_), normal(engine_), normal(engine_));
    return v.normalized();
  }

 private:
  std::mt19937 engine_;
};

inline Eigen::Matrix4d matrixOf(const std::vector<double>& pose) { return to_matrix(pose).matrix(); }

// Both poses describe the same transform.
inline ::testing::AssertionResult sameTransform(const std::vector<double>& a, const std::vector<double>& b,
                                                double tolerance = 1e-9) {
  if (a.size() != 6 || b.size() != 6) return ::testing::AssertionFailure() << "not poses";
  const double difference = (matrixOf(a) - matrixOf(b)).cwiseAbs().maxCoeff();
  if (difference <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "transforms differ by " << difference;
}

inline ::testing::AssertionResult sameValues(const std::vector<double>& actual, const std::vector<double>& expected,
                                             double tolerance = 1e-9) {
  if (actual.size() != expected.size()) {
    return ::testing::AssertionFailure() << "size " << actual.size() << " instead of " << expected.size();
  }
  for (std::size_t i = 0; i < actual.size(); ++i) {
    if (!(std::abs(actual[i] - expected[i]) <= tolerance)) {
      return ::testing::AssertionFailure() << "value " << i << " is " << actual[i] << " instead of " << expected[i];
    }
  }
  return ::testing::AssertionSuccess();
}

inline bool allFinite(const std::vector<double>& values) {
  for (double v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

}  // namespace telm::robot_math::testing
