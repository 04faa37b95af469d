#include "vision_math/hand_eye_solvers.h"

#include <algorithm>
#include <cmath>

#include <Eigen/Eigenvalues>
#include <Eigen/Geometry>
#include <Eigen/SVD>

#include "vision_math/conversions.h"
#include "vision_math/hand_eye.h"

namespace telm::vision_math {

namespace {

// Whether the columns (or rows, whichever are fewer) of m are independent:
// the smallest eigenvalue of the small Gram matrix must not vanish next to
// the largest (a singular-value ratio of 1e-6). The Gram matrix keeps the
// cost linear in the number of poses.
bool fullRank(const Eigen::MatrixXd& m) {
  const Eigen::MatrixXd gram = m.rows() >= m.cols() ? Eigen::MatrixXd(m.transpose() * m) : Eigen::MatrixXd(m * m.transpose());
  if (!gram.allFinite()) return false;
  const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> solver(gram, Eigen::EigenvaluesOnly);
  const Eigen::VectorXd& values = solver.eigenvalues();
  return solver.info() == Eigen::Success && values[values.size() - 1] > 0.0 &&
         values[0] > 1e-12 * values[values.size() - 1];
}

// Minimum-norm least-squares solution of A·X = B (A tall). Thin factors give
// the same solution as full ones without an N×N factor for N poses.
Eigen::MatrixXd leastSquares(const Eigen::MatrixXd& A, const Eigen::MatrixXd& B) {
  return Eigen::JacobiSVD<Eigen::MatrixXd>(A, Eigen::ComputeThinU | Eigen::ComputeThinV).solve(B);
}

// Planar sensor: the sensor coordinate `used` (0 = x, 1 = y) and z vary, the
// other in-plane coordinate is 0, so its rotation column follows from the
// two solved ones by a cross product.
bool solvePlanar(const Eigen::MatrixX3d& inTool, const Eigen::MatrixX3d& sensor, int used, Eigen::Matrix3d& R,
                 Eigen::Vector3d& t) {
  Eigen::MatrixX3d A(sensor.rows(), 3);
  A << sensor.col(used), sensor.col(2), Eigen::VectorXd::Ones(sensor.rows());
  if (!fullRank(A)) return false;  // sensor points on one line
  const Eigen::Matrix3d S = leastSquares(A, inTool);
  const int missing = 1 - used;
  R.col(used) = S.row(0).transpose();
  R.col(2) = S.row(1).transpose();
  R.col(missing) = R.col((missing + 1) % 3).cross(R.col((missing + 2) % 3));
  t = S.row(2).transpose();
  return true;
}

// Points as the columns of a 4×N matrix of homogeneous coordinates.
Eigen::Matrix4Xd homogeneousColumns(const Eigen::MatrixX3d& rows) {
  Eigen::Matrix4Xd columns(4, rows.rows());
  columns.topRows<3>() = rows.transpose();
  columns.row(3).setOnes();
  return columns;
}

}  // namespace

Eigen::Matrix4d homogeneousInverse(const Eigen::Matrix4d& T) {
  const Eigen::Matrix3d Rt = T.topLeftCorner<3, 3>().transpose();
  return combinRt(Rt, Eigen::Vector3d(-Rt * T.topRightCorner<3, 1>()));
}

bool calibrateHandEyeTargetPointIgnoreNothing(const Eigen::MatrixX3d& inTool, const Eigen::MatrixX3d& sensor,
                                              Eigen::Matrix3d& R_cam2gripper, Eigen::Vector3d& t_cam2gripper) {
  const Eigen::Matrix4Xd A = homogeneousColumns(inTool), B = homogeneousColumns(sensor);
  // Both point sets must span space: coplanar points leave X open.
  if (!fullRank(A) || !fullRank(B)) return false;
  Eigen::MatrixX4d A_inv, B_inv;
  pseudoInverse(A, A_inv);
  pseudoInverse(B, B_inv);
  const Eigen::Matrix4d P = leastSquares(A_inv, B_inv);
  splitRt(P, R_cam2gripper, t_cam2gripper);
  return true;
}

bool calibrateHandEyeTargetPointIgnoreX(const Eigen::MatrixX3d& inTool, const Eigen::MatrixX3d& sensor,
                                        Eigen::Matrix3d& R_cam2gripper, Eigen::Vector3d& t_cam2gripper) {
  return solvePlanar(inTool, sensor, 1, R_cam2gripper, t_cam2gripper);
}

bool calibrateHandEyeTargetPointIgnoreY(const Eigen::MatrixX3d& inTool, const Eigen::MatrixX3d& sensor,
                                        Eigen::Matrix3d& R_cam2gripper, Eigen::Vector3d& t_cam2gripper) {
  return solvePlanar(inTool, sensor, 0, R_cam2gripper, t_cam2gripper);
}

void pseudoInverse(const Eigen::Matrix4Xd& a, Eigen::MatrixX4d& a_inv, double epsilon) {
  // Decomposed as its tall transpose aᵀ = V·Σ·Uᵀ: the same factors, without
  // the cost of a wide decomposition that grows with the square of N.
  const Eigen::MatrixXd transposed = a.transpose();
  const Eigen::JacobiSVD<Eigen::MatrixXd> svd(transposed, Eigen::ComputeThinU | Eigen::ComputeThinV);
  const Eigen::VectorXd& sigma = svd.singularValues();
  const double tolerance =
      epsilon * static_cast<double>(std::max(a.rows(), a.cols())) * (sigma.size() > 0 ? std::abs(sigma[0]) : 0.0);
  const Eigen::VectorXd inverted = (sigma.array() > tolerance).select(sigma.array().inverse(), 0.0);
  a_inv = svd.matrixU() * inverted.asDiagonal() * svd.matrixV().transpose();
}

}  // namespace telm::vision_math
