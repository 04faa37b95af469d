/*
 * Computes the pose of a serial arm's link frame from joint values and a four-row
 * Denavit–Hartenberg table (alpha, a, d, theta rows, one column per joint), optionally corrected
 * by a compensation table of the same shape. forwardKinematics validates the inputs and chains one
 * link transform per joint through pose_trans. It appends the tool offset only when the whole
 * chain is requested, and writes pose_out only on success.
 */
#include "robot_math/kinematics.h"

#include <Eigen/Geometry>

#include "robot_math/pose.h"

namespace telm::robot_math {

namespace {

// True when every row has at least `columns` entries; an empty table passes.
bool rowsHold(const std::vector<std::vector<double>>& table, std::size_t columns) {
  for (const auto& row : table) {
    if (row.size() < columns) return false;
  }
  return true;
}

// Rx(alpha)·Trans(a, 0, d)·Rz(theta), the modified (Craig) link transform; d may sit before
// Rz(theta) because a translation along z commutes with a rotation about z.
Eigen::Affine3d linkTransform(double alpha, double a, double d, double theta) {
  return Eigen::AngleAxisd(alpha, Eigen::Vector3d::UnitX()) * Eigen::Translation3d(a, 0.0, d) *
         Eigen::AngleAxisd(theta, Eigen::Vector3d::UnitZ());
}

}  // namespace

int forwardKinematics(std::vector<double>& pose_out, const std::vector<double>& q,
                      const std::vector<double>& tcp_offset, const std::vector<std::vector<double>>& dh,
                      const std::vector<std::vector<double>>& dh_comp, int segment_nr) {
  if (q.empty() || dh.empty()) return kFkNoInput;
  const std::size_t joints = q.size();
  // An empty dh_comp is replaced by zeros of the same shape, so the sums in the loop add nothing.
  const std::vector<std::vector<double>> noCompensation(4, std::vector<double>(joints, 0.0));
  const std::vector<std::vector<double>>& comp = dh_comp.empty() ? noCompensation : dh_comp;
  if (dh.size() != 4 || comp.size() != 4) return kFkNotFourRows;
  // segment_nr −1 asks for the whole chain plus the tool offset; 0..joints−1 stops after that
  // link, e.g. with 6 joints, 3 computes links 0–3 and no tool offset.
  if (segment_nr < -1 || segment_nr >= static_cast<long long>(joints)) return kFkBadSegment;
  const std::size_t last = segment_nr == -1 ? joints - 1 : static_cast<std::size_t>(segment_nr);
  // Only columns up to `last` are read, so longer rows are accepted; tcp_offset must have six
  // values only when it will be applied.
  if (!rowsHold(dh, last + 1) || !rowsHold(comp, last + 1) || (segment_nr == -1 && tcp_offset.size() != 6)) {
    return kFkShortInput;
  }

  std::vector<double> pose(6, 0.0);
  for (std::size_t i = 0; i <= last; ++i) {
    const Eigen::Affine3d link = linkTransform(dh[0][i] + comp[0][i], dh[1][i] + comp[1][i], dh[2][i] + comp[2][i],
                                               dh[3][i] + comp[3][i] + q[i]);
    // Poses chain from the base, so after step i the pose is link i's frame in base coordinates.
    pose = pose_trans(pose, from_matrix(link));
  }
  if (segment_nr == -1) pose = pose_trans(pose, tcp_offset);
  // Every error return above leaves pose_out untouched.
  pose_out = std::move(pose);
  return kFkOk;
}

}  // namespace telm::robot_math
