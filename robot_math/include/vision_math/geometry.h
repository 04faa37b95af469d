#pragma once

#include <vector>

#include <Eigen/Core>

#include "robot_math/export.h"

// Point and line tests of the hand-eye calibration. Points use their first
// three values; a point with fewer gives the stated fallback.
namespace telm::vision_math {

ROBOT_MATH_EXPORT double L2Norm3D(const Eigen::Vector3d& p1, const Eigen::Vector3d& p2);

// The foot of the perpendicular from point onto the line through begin and
// end; begin itself when begin and end coincide; [0, 0, 0] for a short argument.
ROBOT_MATH_EXPORT std::vector<double> getProjectionPointInLine(const std::vector<double>& begin,
                                                               const std::vector<double>& end,
                                                               const std::vector<double>& point);

// True when x, y and z each differ by less than error / 1000.
ROBOT_MATH_EXPORT bool isSamePoint(const std::vector<double>& point1, const std::vector<double>& point2,
                                   double error);

// True when the two segments point into the same half-space ((e1 − b1)·(e2 − b2) > 0).
ROBOT_MATH_EXPORT bool isSameDirection(const std::vector<double>& begin1, const std::vector<double>& end1,
                                       const std::vector<double>& begin2, const std::vector<double>& end2);

}  // namespace telm::vision_math
