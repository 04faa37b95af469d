/*
 * Finds the tool centre point from poses that each touch one plane: a unit normal n is fitted to
 * plane_normal's points, and each pose gives the row n·(R_i·x + t_i) + d = 0 in the tool point x
 * and plane offset d, solved by least squares. The first failed check returns its code with the
 * outputs untouched.
 */
#include <algorithm>
#include <cmath>

#include <Eigen/Cholesky>
#include <Eigen/SVD>

#include "robot_math/calibration.h"
#include "robot_math/plane.h"
#include "robot_math/pose.h"
#include "robot_math/pose_internal.h"

namespace telm::robot_math {

int calibrateTCPBasePlane(std::vector<double>& tcp_xyz, std::vector<double>& calib_error,
                          const std::vector<std::vector<double>>& plane_normal,
                          const std::vector<std::vector<double>>& calibration_poses) {
  if (plane_normal.size() < 3) return kBasePlaneTooFewPlanePoints;
  if (calibration_poses.size() < kMinBasePlanePoses) return kBasePlaneTooFewPoses;
  for (const auto& pose : calibration_poses) {
    if (pose.size() != 6) return kBasePlaneBadPose;
  }
  Eigen::Vector3d n = fitPlaneToPoints(plane_normal);
  // The negated test also rejects a NaN norm; a zero normal means the points fixed no plane.
  if (!(n.norm() >= 1e-6)) return kBasePlaneNoNormal;
  n.normalize();

  // Row i: the tool point R_i·x + t_i lies on the plane n·y + d = 0.
  const Eigen::Index count = static_cast<Eigen::Index>(calibration_poses.size());
  Eigen::MatrixX4d A(count, 4);
  Eigen::VectorXd B(count);
  for (Eigen::Index i = 0; i < count; ++i) {
    const Eigen::Affine3d T = to_matrix(calibration_poses[i]);
    A.row(i) << n.transpose() * rotationFactor(T), 1.0;
    B[i] = -n.dot(T.translation());
  }
  // Fewer than three distinct tool orientations leave the system singular.
  const Eigen::Vector4d spread = Eigen::JacobiSVD<Eigen::MatrixX4d>(A).singularValues();
  // spread[3] is the smallest singular value; a ratio to the largest under 1e-9, or NaN, counts as
  // rank deficient.
  if (!A.allFinite() || !B.allFinite() || !(spread[3] > 1e-9 * spread[0])) return kBasePlaneDegeneratePoses;

  // X[3] is the plane offset d, which is not returned.
  const Eigen::Vector4d X = (A.transpose() * A).ldlt().solve(A.transpose() * B);
  const Eigen::VectorXd residuals = A * X - B;
  tcp_xyz.assign({X[0], X[1], X[2]});
  // Appended, not replaced: mean absolute, root-mean-square and largest absolute residual;
  // residuals 0.1 and -0.2 give 0.15, about 0.158 and 0.2.
  calib_error.push_back(residuals.cwiseAbs().mean());
  calib_error.push_back(std::sqrt(residuals.squaredNorm() / static_cast<double>(count)));
  calib_error.push_back(residuals.cwiseAbs().maxCoeff());
  return kBasePlaneOk;
}

}  // namespace telm::robot_math
