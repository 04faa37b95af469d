#pragma once

#include <cstddef>
#include <vector>

#include "robot_math/export.h"

// Sampling of straight, circular and spiral moves into lists of poses or
// points, in the order of travel. The whole path is built in memory; a path
// that would hold more than kMaxPathSamples samples, a sampling interval that
// is not a positive finite number, or geometry that fixes no path gives the
// empty path.
namespace telm::robot_math {

inline constexpr std::size_t kMaxPathSamples = 1000000;

// Straight move from p1 to p2 sampled every `interval` (length) from r1 up to,
// and always ending at, len - r2; orientations follow the shorter spherical
// arc in proportion to the distance. Empty when p1 and p2 share a position.
ROBOT_MATH_EXPORT std::vector<std::vector<double>> pathMovel(const std::vector<double>& p1, double r1,
                                                             const std::vector<double>& p2, double r2,
                                                             double interval);

// Circular move from p1 through p2 towards p3 sampled every `interval`
// (radians) from p1, p3 itself excluded; orientations from p1's to p3's.
// Nearly coincident or collinear points fall back to pathMovel(p1, r1, p3, r3).
ROBOT_MATH_EXPORT std::vector<std::vector<double>> pathMovec(const std::vector<double>& p1, double r1,
                                                             const std::vector<double>& p2,
                                                             const std::vector<double>& p3, double r3,
                                                             double interval);

// Spiral about the centre p2 starting at p1, in the plane selected by
// `plane` (0 XY, 1 YZ, 2 ZX): the radius grows by `spiral` and the height by
// `helix` per full turn, sampled every `interval` radians up to `angle`,
// whose end point is always included. Points of three values. Empty when p1
// and p2 share a position (the spiral has no start direction).
ROBOT_MATH_EXPORT std::vector<std::vector<double>> pathMoveSpiral(const std::vector<double>& p1,
                                                                  const std::vector<double>& p2, int plane,
                                                                  double angle, double spiral, double helix,
                                                                  double interval);

}  // namespace telm::robot_math
