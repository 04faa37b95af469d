#pragma once

#include <vector>

#include "robot_math/export.h"

// Circles through three points and arcs along them. Points use their first
// three values; poses hold six. The circle frame of three poses has its origin
// at the centre, x towards p1 and z along (p2 - p1) × (p3 - p2), so that
// p1 → p2 → p3 runs counter-clockwise. Orientation modes (oriIntType):
// 0 carries p1's orientation along the circle, 1 interpolates spherically
// between the given poses' orientations; other values are rejected.
namespace telm::robot_math {

// True when the cross product of (p2 - p1) and (p3 - p1) is below 0.001 in
// every component (an absolute tolerance). False for a point without three values.
ROBOT_MATH_EXPORT bool arePointsCollinear(const std::vector<double>& p1, const std::vector<double>& p2,
                                          const std::vector<double>& p3);

// Centre (three values) and radius of the circle through three points. False,
// outputs untouched, when the points do not fix a circle: collinear,
// coincident, not finite, or a point without three values.
ROBOT_MATH_EXPORT bool circleCenter(const std::vector<double>& p1, const std::vector<double>& p2,
                                    const std::vector<double>& p3, std::vector<double>& center, double& rad);

// Appends the pose [x, y, z, rx, ry, rz] halfway along the arc from p1 to p3
// that does not pass p2. False, p4 untouched, on a pose without six values,
// no circle or an unknown orientation mode.
ROBOT_MATH_EXPORT bool circleFourthPoint(const std::vector<double>& p1, const std::vector<double>& p2,
                                         const std::vector<double>& p3, int oriIntType, std::vector<double>& p4);

// Replaces point with [p1, via pose, end pose] of the arc from p1 through p2
// that sweeps the fraction percent (0 to 1) of the full circle. False, point
// untouched, on a pose without six values, percent outside [0, 1], no circle
// or an unknown orientation mode.
ROBOT_MATH_EXPORT bool calculateArcPoint(const std::vector<double>& p1, const std::vector<double>& p2,
                                         const std::vector<double>& p3, int oriIntType, double percent,
                                         std::vector<std::vector<double>>& point);

}  // namespace telm::robot_math
