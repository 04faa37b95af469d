#pragma once
// Kinematics of the simulated arm: a fixed six-axis arm described by standard
// Denavit-Hartenberg parameters (metres, radians), joint i turning about z(i-1):
//
//   joint   a [m]     alpha [rad]   d [m]
//   1        0         pi/2        0.1625
//   2       -0.4250    0           0
//   3       -0.3922    0           0
//   4        0         pi/2        0.1333
//   5        0        -pi/2        0.0997
//   6        0         0           0.0996
//
// Joint limits are +-2*pi on every joint (kJointLimit). The flange pose is the product of
// the six DH transforms; a TCP offset (a pose in the flange frame) follows it.

#include <vector>

namespace telm::sim::arm {

inline constexpr int kJointCount = 6;
inline constexpr double kJointLimit = 2 * 3.14159265358979323846;

// Status codes of the kinematics answers (0 success, negated controller result codes).
inline constexpr int kOk = 0;
inline constexpr int kDimensionError = -16;
inline constexpr int kIkNoConverge = -23;
inline constexpr int kIkOutOfRange = -24;

// The DH table above, one value per joint.
struct DhTable {
  std::vector<double> a;
  std::vector<double> alpha;
  std::vector<double> d;
};
DhTable dhTable();

// The arm's reach from the shoulder (the origin of joint 2): the sum of its link lengths.
double reach();

// Pose of the TCP for joint positions q (six values); throws std::invalid_argument on a wrong size.
std::vector<double> forward(const std::vector<double>& q,
                            const std::vector<double>& tcp_offset = std::vector<double>(6, 0.0));

// Pose of the frame after the first `joints` joints (0 = base, 6 = flange).
std::vector<double> framePose(const std::vector<double>& q, int joints);

struct IkResult {
  std::vector<double> joints;  // the solution; the seed when status is not kOk
  int status = kOk;
};

// Joint positions that put the TCP at `pose`, found by damped Newton steps from
// `seed`; converged when position and orientation errors are below 1e-10.
IkResult inverse(const std::vector<double>& seed, const std::vector<double>& pose,
                 const std::vector<double>& tcp_offset = std::vector<double>(6, 0.0));

// Every distinct solution found from a fixed set of seeds around `hint`.
std::vector<std::vector<double>> inverseAll(const std::vector<double>& hint,
                                            const std::vector<double>& pose,
                                            const std::vector<double>& tcp_offset);

}  // namespace telm::sim::arm
