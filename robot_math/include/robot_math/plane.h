#pragma once

#include <vector>

#include <Eigen/Core>

#include "robot_math/export.h"

// Planes and boxes. A plane is [a, b, c, d] for a·x + b·y + c·z + d = 0; its
// normal need not be of unit length and its plane value a·p + d is positive
// on the side the normal points to. A box is six planes with outward normals
// (faces on the negative side of its local x, y, z, then the positive side).
namespace telm::robot_math {

// The box of edge lengths dimension[0..2] centred at pose (six values).
ROBOT_MATH_EXPORT void getCubic(const double* pose, const double* dimension, double (*cubic)[4]);
// The plane value of a point (three values).
ROBOT_MATH_EXPORT double getPlaneDistance(const double* plane, const double* point);
// 1 when the point is inside the box or on its surface, -1 outside.
ROBOT_MATH_EXPORT int isIncludeCubic(const double (*cubic)[4], const double* point);

// The plane across the tool's z axis through pose + displacement·z, its
// normal against z. Four zeros unless the pose holds six values.
ROBOT_MATH_EXPORT std::vector<double> calculatePlaneFromPose(const std::vector<double>& pose, double displacement);
// normal's values followed by ±(distance + displacement) (minus when inverse).
ROBOT_MATH_EXPORT std::vector<double> calculatePlaneFromReferenceDisplacement(const std::vector<double>& normal,
                                                                              double distance, double displacement,
                                                                              bool inverse);
// A frame on that plane: origin nearest the base origin, z along the normal.
// Six zeros for a normal without three values or of zero length.
ROBOT_MATH_EXPORT std::vector<double> getPlanePose(const std::vector<double>& normal, double distance,
                                                   double displacement, bool inverse);

// Least-squares unit normal of points (first three values each) by principal
// components, pointing away from the base origin. The zero vector when the
// points do not fix a plane: fewer than three, a point without three values,
// all on one line or all alike.
Eigen::Vector3d fitPlaneToPoints(const std::vector<std::vector<double>>& points);

// Least-squares plane x·p ± 1 = 0 through more than two points (each of at
// least three values, the first of exactly three), its normal turned towards
// point_direction (three values). plane receives four values. False (plane
// untouched) on bad sizes, a mean squared fit error above 0.5 or a fit that
// is not finite.
ROBOT_MATH_EXPORT bool definePlane(const std::vector<std::vector<double>>& points,
                                   const std::vector<double>& point_direction, std::vector<double>& plane);

}  // namespace telm::robot_math
