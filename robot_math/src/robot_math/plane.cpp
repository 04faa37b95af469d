/*
 * Works with planes as four values a, b, c, d for a·x + b·y + c·z + d = 0. The code builds the six
 * outward face planes of an oriented box and tests points against them, and derives planes and
 * plane frames from poses and normals. It fits planes to point sets either by principal components
 * (fitPlaneToPoints) or by least squares on a·x + b·y + c·z = −1 (definePlane). Bad input yields
 * zero vectors or false instead of throwing.
 */
#include "robot_math/plane.h"

#include <Eigen/Eigenvalues>
#include <Eigen/QR>

#include "robot_math/euler_rules.h"
#include "robot_math/pose.h"
#include "robot_math/pose_internal.h"
#include "robot_math/rotation.h"

namespace telm::robot_math {

namespace {

// Every point needs x, y, z; extra values are ignored.
bool holdPoints(const std::vector<std::vector<double>>& points) {
  for (const auto& p : points) {
    if (p.size() < 3) return false;
  }
  return true;
}

// A zero vector is returned unchanged instead of being divided by its zero length.
Eigen::Vector3d normalisedIfNonZero(Eigen::Vector3d v) {
  if (v.squaredNorm() > 0.0) v.normalize();
  return v;
}

}  // namespace

// The box is centred on pose's position with axes from pose's Euler angles, and dimension holds
// full edge lengths. Rows i and i + 3 are the faces at −half and +half the edge along axis i, with
// outward normals. For an axis-aligned box at the origin with edge 2, row 0 is (−1, 0, 0, −1), and
// the point x = −1.5 gives 0.5 > 0, outside. cubic must hold six rows.
void getCubic(const double* pose, const double* dimension, double (*cubic)[4]) {
  double R[3][3];
  eulerToRotation(pose + 3, R);
  for (int i = 0; i < 3; ++i) {
    const double e[3] = {R[0][i], R[1][i], R[2][i]};
    const double offset = e[0] * pose[0] + e[1] * pose[1] + e[2] * pose[2];
    for (int k = 0; k < 3; ++k) {
      cubic[i][k] = -e[k];
      cubic[i + 3][k] = e[k];
    }
    cubic[i][3] = offset - 0.5 * dimension[i];
    cubic[i + 3][3] = -offset - 0.5 * dimension[i];
  }
}

// This is a true signed distance only for a unit normal; otherwise it is scaled by the normal's
// length.
double getPlaneDistance(const double* plane, const double* point) {
  return plane[0] * point[0] + plane[1] * point[1] + plane[2] * point[2] + plane[3];
}

int isIncludeCubic(const double (*cubic)[4], const double* point) {
  for (int k = 0; k < 6; ++k) {
    // Points on a face (distance 0) count as inside; the result is 1 inside and −1 outside.
    if (getPlaneDistance(cubic[k], point) > 0.0) return -1;
  }
  return 1;
}

std::vector<double> calculatePlaneFromPose(const std::vector<double>& pose, double displacement) {
  if (pose.size() != 6) return std::vector<double>(4, 0.0);
  // The normal is minus the pose's z axis, and the plane is z·x = z·p + displacement: a pose at
  // (0, 0, 1) with identity rotation and displacement 0.5 gives (0, 0, −1, 1.5), the plane z =
  // 1.5.
  const Eigen::Vector3d z = to_matrix(pose).linear().col(2);
  return {-z[0], -z[1], -z[2], z.dot(positionOf(pose)) + displacement};
}

std::vector<double> calculatePlaneFromReferenceDisplacement(const std::vector<double>& normal, double distance,
                                                            double displacement, bool inverse) {
  // No size check or normalisation: the offset is appended to whatever normal arrives, and inverse
  // flips only the offset's sign.
  std::vector<double> plane = normal;
  plane.push_back((distance + displacement) * (inverse ? -1.0 : 1.0));
  return plane;
}

std::vector<double> getPlanePose(const std::vector<double>& normal, double distance, double displacement,
                                 bool inverse) {
  if (normal.size() < 3) return std::vector<double>(6, 0.0);
  const Eigen::Vector3d n = positionOf(normal);
  const double length = n.norm();
  if (!(length > 0.0)) return std::vector<double>(6, 0.0);
  // With d = distance + displacement, the origin is −d·n̂, the point of n̂·x + d = 0 nearest the
  // base origin; inverse puts it on the opposite side.
  const Eigen::Vector3d origin = n * ((inverse ? 1.0 : -1.0) * (distance + displacement) / length);
  Eigen::Vector3d oy = n.cross(Eigen::Vector3d::UnitX());
  // n × x vanishes when n lies along x, so y is used instead.
  if ((oy.array().abs() <= 1e-12).all()) oy = n.cross(Eigen::Vector3d::UnitY());
  // ox = oy × n completes a right-handed frame whose z axis is n.
  const Eigen::Vector3d ox = oy.cross(n);
  Eigen::Matrix3d rotation;
  // The comma initializer places the three vectors side by side as columns x, y, z.
  rotation << normalisedIfNonZero(ox), normalisedIfNonZero(oy), normalisedIfNonZero(n);
  return poseOf(origin, rotation);
}

Eigen::Vector3d fitPlaneToPoints(const std::vector<std::vector<double>>& points) {
  // Fewer than three points, or any point shorter than three values, give the zero vector.
  if (points.size() < 3 || !holdPoints(points)) return Eigen::Vector3d::Zero();
  const Eigen::Index count = static_cast<Eigen::Index>(points.size());
  Eigen::Matrix3Xd coords(3, count);
  for (Eigen::Index i = 0; i < count; ++i) coords.col(i) = positionOf(points[i]);
  const Eigen::Vector3d centroid = coords.rowwise().mean();
  const Eigen::Matrix3Xd centered = coords.colwise() - centroid;
  // SelfAdjointEigenSolver sorts eigenvalues ascending, so column 0 below is the direction of
  // least spread, the plane normal.
  const Eigen::Matrix3d cov = centered * centered.transpose() / static_cast<double>(count);
  const Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> solver(cov);
  const Eigen::Vector3d& values = solver.eigenvalues();
  // A line (or a single spot) leaves the two smallest spreads both empty and
  // the normal undetermined.
  if (solver.info() != Eigen::Success || !(values[1] > 1e-12 * values[2])) return Eigen::Vector3d::Zero();
  Eigen::Vector3d normal = solver.eigenvectors().col(0);
  // The sign makes centroid·normal non-negative, so the normal points from the base origin toward
  // the plane; for a plane through the origin either sign can result.
  if (centroid.dot(normal) < 0.0) normal = -normal;
  return normalisedIfNonZero(normal);
}

bool definePlane(const std::vector<std::vector<double>>& points, const std::vector<double>& point_direction,
                 std::vector<double>& plane) {
  // points[0] must have exactly three values; the others need at least three.
  if (points.size() <= 2 || points[0].size() != 3 || point_direction.size() != 3 || !holdPoints(points)) {
    return false;
  }
  const Eigen::Index count = static_cast<Eigen::Index>(points.size());
  Eigen::MatrixX3d W(count, 3);
  for (Eigen::Index i = 0; i < count; ++i) W.row(i) = positionOf(points[i]).transpose();
  // Solves W·x ≈ −1, the plane x·p + 1 = 0, through the normal equations; a plane through the base
  // origin has no such form.
  const Eigen::VectorXd b = Eigen::VectorXd::Constant(count, -1.0);
  Eigen::Vector3d x = (W.transpose() * W).colPivHouseholderQr().solve(W.transpose() * b);
  // Mean squared residual of the fit, which is refused above 0.5.
  const double error = (W * x - b).squaredNorm() / static_cast<double>(count);
  if (!std::isfinite(error) || !x.allFinite() || error > 0.5) return false;
  double offset = 1.0;
  // Negating both x and the offset keeps the same plane while making the normal agree with
  // point_direction: x = (0, 0, −1) for z = 1 with direction (0, 0, 1) becomes (0, 0, 1, −1).
  if (x.dot(positionOf(point_direction)) < 0.0) {
    x = -x;
    offset = -1.0;
  }
  plane.assign({x[0], x[1], x[2], offset});
  return true;
}

}  // namespace telm::robot_math
