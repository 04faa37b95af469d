// The only source that sees Ceres Solver: its headers are slow to compile.
#include <cmath>
#include <limits>

#include <ceres/ceres.h>
#include <ceres/rotation.h>

#include <Eigen/Eigenvalues>

#include "robot_math/calibration.h"
#include "robot_math/pose.h"
#include "robot_math/pose_internal.h"

namespace telm::robot_math {

namespace {

// Residual of one flange pose: the touched point minus the tool point of
// that pose, P - (R·t + p).
struct ToolPointEstimator {
  explicit ToolPointEstimator(const Eigen::Affine3d& flange) {
    const Eigen::Matrix3d rotation = rotationFactor(flange);
    ceres::RotationMatrixToAngleAxis(ceres::ColumnMajorAdapter3x3(rotation.data()), angle_axis_);
    for (int k = 0; k < 3; ++k) translation_[k] = flange.translation()[k];
  }

  template <typename T>
  bool operator()(const T* tcp, const T* touch_point, T* residual) const {
    const T angle_axis[3] = {T(angle_axis_[0]), T(angle_axis_[1]), T(angle_axis_[2])};
    T rotated[3];
    ceres::AngleAxisRotatePoint(angle_axis, tcp, rotated);
    for (int k = 0; k < 3; ++k) residual[k] = touch_point[k] - (rotated[k] + T(translation_[k]));
    return true;
  }

  double angle_axis_[3];
  double translation_[3];
};

// The settings the calibration was tuned with, written out because packaged
// solver defaults differ between builds.
ceres::Solver::Options solverOptions() {
  ceres::Solver::Options options;
  options.minimizer_type = ceres::TRUST_REGION;
  options.trust_region_strategy_type = ceres::LEVENBERG_MARQUARDT;
  options.max_num_iterations = 50;
  options.function_tolerance = 1e-6;
  options.gradient_tolerance = 1e-10;
  options.parameter_tolerance = 1e-8;
  options.linear_solver_type = ceres::SPARSE_NORMAL_CHOLESKY;
  options.preconditioner_type = ceres::JACOBI;
  options.num_threads = 1;
  options.minimizer_progress_to_stdout = false;
  options.logging_type = ceres::SILENT;
  return options;
}

// Whether the orientations fix both the tool offset and the touched point:
// the linear system [-R_i I]·(t, P) = p_i must have full rank 6. Rotations
// about one common axis leave the offset along that axis open.
// Non-finite poses are refused here as well, before the solver would log
// about them.
bool orientationsFixTheToolPoint(const Affine3dVector& poses) {
  Eigen::Matrix<double, 6, 6> normal = Eigen::Matrix<double, 6, 6>::Zero();
  for (const Eigen::Affine3d& pose : poses) {
    if (!pose.matrix().allFinite()) return false;
    Eigen::Matrix<double, 3, 6> rows;
    rows << -rotationFactor(pose), Eigen::Matrix3d::Identity();
    normal += rows.transpose() * rows;
  }
  if (!normal.allFinite()) return false;
  const Eigen::SelfAdjointEigenSolver<Eigen::Matrix<double, 6, 6>> solver(normal, Eigen::EigenvaluesOnly);
  const auto& values = solver.eigenvalues();
  return solver.info() == Eigen::Success && values[0] > 1e-12 * values[5];
}

}  // namespace

TcpCalibrationResult calibrateTcp(const Affine3dVector& tool_poses, const Eigen::Vector3d& tcp_guess,
                                  const Eigen::Vector3d& touch_pt_guess) {
  TcpCalibrationResult result;
  result.tcp_offset = tcp_guess;
  result.touch_point = touch_pt_guess;
  result.average_residual = std::numeric_limits<double>::infinity();
  if (tool_poses.size() < kMinTcpPoses || !orientationsFixTheToolPoint(tool_poses)) return result;

  double tcp[3] = {tcp_guess[0], tcp_guess[1], tcp_guess[2]};
  double touch[3] = {touch_pt_guess[0], touch_pt_guess[1], touch_pt_guess[2]};
  ceres::Problem problem;
  for (const Eigen::Affine3d& pose : tool_poses) {
    problem.AddResidualBlock(
        new ceres::AutoDiffCostFunction<ToolPointEstimator, 3, 3, 3>(new ToolPointEstimator(pose)), nullptr, tcp,
        touch);
  }
  ceres::Solver::Summary summary;
  ceres::Solve(solverOptions(), &problem, &summary);

  result.tcp_offset = Eigen::Vector3d(tcp[0], tcp[1], tcp[2]);
  result.touch_point = Eigen::Vector3d(touch[0], touch[1], touch[2]);
  result.average_residual = summary.final_cost / problem.NumParameterBlocks();
  result.converged = summary.termination_type == ceres::CONVERGENCE && result.tcp_offset.allFinite() &&
                     result.touch_point.allFinite() && std::isfinite(result.average_residual);
  return result;
}

bool calibrate_tcp(const std::vector<std::vector<double>>& tool_poses, std::vector<double>& result) {
  Affine3dVector poses;
  poses.reserve(tool_poses.size());
  for (const auto& pose : tool_poses) {
    if (pose.size() != 6) return false;
    poses.push_back(to_matrix(pose));
  }
  const TcpCalibrationResult calibration = calibrateTcp(poses, Eigen::Vector3d::Zero(), Eigen::Vector3d::Zero());
  if (!calibration.converged) return false;
  result.assign(calibration.tcp_offset.data(), calibration.tcp_offset.data() + 3);
  return true;
}

}  // namespace telm::robot_math
