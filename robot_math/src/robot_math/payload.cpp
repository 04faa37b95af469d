/*
 * Combines the mass properties of an end effector and a load, moves force–torque wrenches between
 * frames, and maps joint softness degrees to stiffness ratios. Centres of mass share one frame,
 * and inertia tensors are 3×3 matrices kept column-major in nine-value arrays. The inertia sum
 * moves both tensors to the flange origin and back to the combined centre with the parallel-axis
 * theorem. The two wrench functions share movedWrench and differ only in whether the torque picks
 * up p × f.
 */
#include "robot_math/payload.h"

#include <Eigen/Core>

#include "robot_math/euler_rules.h"
#include "robot_math/pose.h"
#include "robot_math/vector3.h"

namespace telm::robot_math {

namespace {

using ColumnMajor3d = Eigen::Matrix<double, 3, 3, Eigen::ColMajor>;

// Reads the nine values column by column; for a symmetric tensor the row-major reading is the
// same.
Eigen::Matrix3d tensorOf(const std::array<double, 9>& values) { return Eigen::Map<const ColumnMajor3d>(values.data()); }

// m·(|c|²·I − c·cᵀ): the inertia a point mass adds about the flange origin.
Eigen::Matrix3d pointMassInertia(double mass, const std::array<double, 3>& c) {
  const Eigen::Matrix3d S = skewSymmetricMatrixFromVector(c);
  return -mass * S * S;
}

// f and t of a wrench rotated by R, with the torque moved by p × f.
std::vector<double> movedWrench(const std::vector<double>& pose_a_in_b, const std::vector<double>& FT_in_a,
                                bool shiftTorque) {
  // Inputs of the wrong size give a zero wrench.
  if (pose_a_in_b.size() != 6 || FT_in_a.size() != 6) return std::vector<double>(6, 0.0);
  const Eigen::Affine3d T = to_matrix(pose_a_in_b);
  const Eigen::Vector3d f = T.linear() * Eigen::Vector3d(FT_in_a[0], FT_in_a[1], FT_in_a[2]);
  Eigen::Vector3d t = T.linear() * Eigen::Vector3d(FT_in_a[3], FT_in_a[4], FT_in_a[5]);
  // Adding p × f gives the torque about b's origin; without it, as in changeFTBase, only the
  // directions are re-expressed.
  if (shiftTorque) t += T.translation().cross(f);
  return {f[0], f[1], f[2], t[0], t[1], t[2]};
}

}  // namespace

std::array<double, 3> combineCenterOfMass(double m_ee, const std::array<double, 3>& F_x_Cee, double m_load,
                                          const std::array<double, 3>& F_x_Cload) {
  const double total = m_ee + m_load;
  // A zero, negative or NaN total mass yields the origin instead of a division; e.g. 1 kg at x = 0
  // and 3 kg at x = 0.4 give x = 0.3.
  if (!(total > 0.0)) return {0.0, 0.0, 0.0};
  std::array<double, 3> center{};
  for (int k = 0; k < 3; ++k) center[k] = (F_x_Cee[k] * m_ee + F_x_Cload[k] * m_load) / total;
  return center;
}

std::array<double, 9> combineInertiaTensor(double m_ee, const std::array<double, 3>& F_x_Cee,
                                           const std::array<double, 9>& I_ee, double m_load,
                                           const std::array<double, 3>& F_x_Cload,
                                           const std::array<double, 9>& I_load, double m_total,
                                           const std::array<double, 3>& F_x_Ctotal) {
  std::array<double, 9> result{};
  // Zero total mass gives an all-zero tensor; a zero part mass drops that part's tensor, and its
  // point-mass term vanishes with the mass.
  if (m_total == 0.0) return result;
  const Eigen::Matrix3d ee = m_ee == 0.0 ? Eigen::Matrix3d::Zero() : tensorOf(I_ee);
  const Eigen::Matrix3d load = m_load == 0.0 ? Eigen::Matrix3d::Zero() : tensorOf(I_load);
  // Both tensors shifted to the flange origin, summed, then shifted back to
  // the combined centre of mass (parallel-axis theorem).
  const Eigen::Matrix3d atFlange =
      ee + pointMassInertia(m_ee, F_x_Cee) + load + pointMassInertia(m_load, F_x_Cload);
  // This equals the inertia about the combined centre only when m_total = m_ee + m_load and
  // F_x_Ctotal is their combined centre, as combineCenterOfMass computes it.
  Eigen::Map<ColumnMajor3d>(result.data()) = atFlange - pointMassInertia(m_total, F_x_Ctotal);
  return result;
}

std::vector<double> changeFTBase(const std::vector<double>& pose_a_in_b, const std::vector<double>& FT_in_a) {
  return movedWrench(pose_a_in_b, FT_in_a, false);
}

std::vector<double> changeFTFrame(const std::vector<double>& pose_a_in_b, const std::vector<double>& FT_in_a) {
  return movedWrench(pose_a_in_b, FT_in_a, true);
}

std::vector<std::vector<double>> calJointStiffRatio(const std::vector<double>& soft_hard_degree) {
  // Piecewise-linear map from degree to ratio: 0.25 lies in [0.1, 0.4], the slope is 0.05/0.3 ≈
  // 0.1667, and the ratio is 0.05 + 0.15·0.1667 = 0.075. Degrees outside [0, 1] or NaN stay 0.
  static constexpr double kBreakpoints[] = {0.0, 0.1, 0.4, 0.55, 0.8, 1.0};
  static constexpr double kRatios[] = {0.01, 0.05, 0.1, 0.2, 0.6, 1.0};
  std::vector<double> ratios(soft_hard_degree.size(), 0.0);
  for (std::size_t j = 0; j < soft_hard_degree.size(); ++j) {
    const double degree = soft_hard_degree[j];
    for (int k = 0; k < 5; ++k) {
      if (kBreakpoints[k] <= degree && degree <= kBreakpoints[k + 1]) {
        const double slope = (kRatios[k + 1] - kRatios[k]) / (kBreakpoints[k + 1] - kBreakpoints[k]);
        ratios[j] = (degree - kBreakpoints[k]) * slope + kRatios[k];
      }
    }
  }
  // Two identical rows of ratios.
  return {ratios, ratios};
}

}  // namespace telm::robot_math
