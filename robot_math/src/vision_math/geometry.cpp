/*
 * Point and line tests on three-value std::vector<double> points. Each public function first
 * checks through holdPoints that every input has at least three values and returns a fixed
 * fallback otherwise; only then does it compute in Eigen.
 */
#include "vision_math/geometry.h"

#include <cmath>

#include "vision_math/conversions.h"

namespace telm::vision_math {

namespace {

bool holdPoints(std::initializer_list<const std::vector<double>*> points) {
  for (const auto* p : points) {
    if (p->size() < 3) return false;
  }
  return true;
}

}  // namespace

double L2Norm3D(const Eigen::Vector3d& p1, const Eigen::Vector3d& p2) { return (p1 - p2).norm(); }

std::vector<double> getProjectionPointInLine(const std::vector<double>& begin, const std::vector<double>& end,
                                             const std::vector<double>& point) {
  if (!holdPoints({&begin, &end, &point})) return {0.0, 0.0, 0.0};
  const Eigen::Vector3d b = toEigenVector3d(begin);
  const Eigen::Vector3d d = toEigenVector3d(end) - b;
  const double length = d.squaredNorm();
  // A line through one point only: that point is the nearest.
  if (!(length > 0.0)) return toStdVector(b);
  // Projection onto the unbounded line, b + d·(d·(p−b))/|d|²: b=(0,0,0), end=(2,0,0) and
  // point=(1,5,0) give (1,0,0). Points beyond the ends are not clamped.
  return toStdVector(Eigen::Vector3d(b + d * d.dot(toEigenVector3d(point) - b) / length));
}

bool isSamePoint(const std::vector<double>& point1, const std::vector<double>& point2, double error) {
  if (!holdPoints({&point1, &point2})) return false;
  // Compared per coordinate rather than by distance: error 1.0 accepts points that differ by under
  // 0.001 in each of x, y and z.
  const double tolerance = error / 1000.0;
  return ((toEigenVector3d(point1) - toEigenVector3d(point2)).array().abs() < tolerance).all();
}

bool isSameDirection(const std::vector<double>& begin1, const std::vector<double>& end1,
                     const std::vector<double>& begin2, const std::vector<double>& end2) {
  if (!holdPoints({&begin1, &end1, &begin2, &end2})) return false;
  // Perpendicular or zero-length segments give a dot product of 0, and so false.
  return (toEigenVector3d(end1) - toEigenVector3d(begin1)).dot(toEigenVector3d(end2) - toEigenVector3d(begin2)) > 0.0;
}

}  // namespace telm::vision_math
