#pragma once

#include <vector>

#include "robot_math/export.h"

// Forward kinematics of a serial arm from modified Denavit–Hartenberg
// parameters: link transform Rx(α)·Trans(a, 0, d)·Rz(θ + q).
namespace telm::robot_math {

enum ForwardKinematicsStatus : int {
  kFkOk = 0,
  kFkNoInput = -1,        // no joint values or no link table
  kFkNotFourRows = -2,    // a table without exactly four rows
  kFkShortInput = -3,     // a table row shorter than the joints computed, or a tool offset without six values
  kFkBadSegment = -4,     // segment_nr outside [-1, joints)
};

// pose_out = the pose of joint frame segment_nr, or of the tool centre point
// (tcp_offset in the last joint frame) for segment_nr -1, in the base frame.
// dh and dh_comp hold four rows (α, a, d, θ offset) with one column per
// joint; dh_comp is added entry by entry and may be empty (all zeros).
// Returns a ForwardKinematicsStatus; pose_out is untouched unless kFkOk.
int forwardKinematics(std::vector<double>& pose_out, const std::vector<double>& q,
                                        const std::vector<double>& tcp_offset,
                                        const std::vector<std::vector<double>>& dh,
                                        const std::vector<std::vector<double>>& dh_comp, int segment_nr);

}  // namespace telm::robot_math
