/*
 * Forward and inverse kinematics of a six-joint arm built from a fixed Denavit-Hartenberg table.
 * tcpAndJacobian chains one dhTransform per joint, appends the TCP offset and can also fill the
 * base-frame geometric Jacobian. forward and framePose turn the chained transform into a
 * six-number pose through the pose helpers. inverse runs a damped least-squares search from a seed
 * against poseError. inverseAll calls inverse from eight seeds derived from a hint, then wraps and
 * deduplicates the answers that converge.
 */
#include "sim_controller/kinematics.h"

#include <array>
#include <cmath>
#include <stdexcept>

#include <Eigen/Dense>

#include "pose_math_eigen.h"

namespace telm::sim::arm {
namespace {

// Constant parameters of one link; the joint angle theta is not stored here but supplied on each
// call to dhTransform.
struct DhRow {
  double a;
  double alpha;
  double d;
};

// Rows are in joint order from the base, and row i is always paired with q[i]; reach() reads the
// lengths of rows 1 to 5.
constexpr std::array<DhRow, kJointCount> kDh = {{
    {0.0, M_PI / 2, 0.1625},
    {-0.4250, 0.0, 0.0},
    {-0.3922, 0.0, 0.0},
    {0.0, M_PI / 2, 0.1333},
    {0.0, -M_PI / 2, 0.0997},
    {0.0, 0.0, 0.0996},
}};

constexpr double kTolerance = 1e-11;  // m and rad, well inside the promised 1e-9
// Cap on loop passes in inverse, counting accepted and rejected steps alike.
constexpr int kMaxIterations = 200;

using Vector6 = Eigen::Matrix<double, 6, 1>;
using Matrix6 = Eigen::Matrix<double, 6, 6>;

// Throws before any math runs, so the Eigen maps in the callers can rely on exactly kJointCount
// finite entries.
void requireJoints(const std::vector<double>& q, const char* what) {
  if (q.size() != kJointCount) {
    throw std::invalid_argument(std::string(what) + " must hold six joint positions");
  }
  for (double v : q) {
    if (!std::isfinite(v)) {
      throw std::invalid_argument(std::string(what) + " must hold finite values");
    }
  }
}

// Eigen's rotate and translate post-multiply, so this yields Rz(theta) * Trans(a, 0, d) *
// Rx(alpha); the translation is taken in the frame already turned by theta.
Eigen::Isometry3d dhTransform(const DhRow& row, double theta) {
  Eigen::Isometry3d t = Eigen::Isometry3d::Identity();
  t.rotate(Eigen::AngleAxisd(theta, Eigen::Vector3d::UnitZ()));
  t.translate(Eigen::Vector3d(row.a, 0.0, row.d));
  t.rotate(Eigen::AngleAxisd(row.alpha, Eigen::Vector3d::UnitX()));
  return t;
}

// The TCP transform and the geometric Jacobian (base frame) at q.
Eigen::Isometry3d tcpAndJacobian(const Vector6& q, const Eigen::Isometry3d& tcp, Matrix6* jacobian) {
  // Each frame is stored before joint i's own transform is applied, so column 2 of its rotation is
  // the axis joint i turns about.
  std::array<Eigen::Isometry3d, kJointCount> frames;  // frame i-1 of joint i
  Eigen::Isometry3d t = Eigen::Isometry3d::Identity();
  for (int i = 0; i < kJointCount; ++i) {
    frames[i] = t;
    t = t * dhTransform(kDh[i], q[i]);
  }
  // The TCP is appended before the Jacobian is built, so the linear rows give the velocity of the
  // TCP point rather than of the flange.
  t = t * tcp;
  if (jacobian != nullptr) {
    for (int i = 0; i < kJointCount; ++i) {
      const Eigen::Vector3d z = frames[i].linear().col(2);
      // For a revolute joint the linear part is axis x (TCP position - joint origin) and the
      // angular part is the axis itself.
      jacobian->block<3, 1>(0, i) = z.cross(t.translation() - frames[i].translation());
      jacobian->block<3, 1>(3, i) = z;
    }
  }
  return t;
}

// Position error and rotation error (rotation vector, base frame) of `current` against `target`.
Vector6 poseError(const Eigen::Isometry3d& target, const Eigen::Isometry3d& current) {
  Vector6 e;
  e.head<3>() = target.translation() - current.translation();
  // target * currentᵀ is the rotation that carries the current orientation onto the target in base
  // coordinates; AngleAxis yields an angle in [0, pi], so the rotation error never exceeds pi.
  const Eigen::AngleAxisd rotation(target.linear() * current.linear().transpose());
  e.tail<3>() = rotation.axis() * rotation.angle();
  return e;
}

// std::remainder gives a value in [-pi, pi], and -pi is then moved to +pi, so the result lies in
// (-pi, pi]; for example 3pi/2 becomes -pi/2 and -pi becomes pi.
double wrapAngle(double a) {
  a = std::remainder(a, 2 * M_PI);
  return a <= -M_PI ? a + 2 * M_PI : a;
}

}  // namespace

// Copies kDh into three parallel vectors with the same joint order as the table.
DhTable dhTable() {
  DhTable table;
  for (const DhRow& row : kDh) {
    table.a.push_back(row.a);
    table.alpha.push_back(row.alpha);
    table.d.push_back(row.d);
  }
  return table;
}

// Stretched length from the shoulder: 0.4250 + 0.3922 + 0.1333 + 0.0997 + 0.0996 = 1.1498. The
// shoulder height kDh[0].d is left out because inverse measures distance from the shoulder point.
double reach() { return std::fabs(kDh[1].a) + std::fabs(kDh[2].a) + kDh[3].d + kDh[4].d + kDh[5].d; }

std::vector<double> forward(const std::vector<double>& q, const std::vector<double>& tcp_offset) {
  requireJoints(q, "joint positions");
  pose::requirePose(tcp_offset, "tcp_offset");
  // Safe only because requireJoints has already fixed the size to kJointCount, which must match
  // the six rows of Vector6.
  const Vector6 joints = Eigen::Map<const Vector6>(q.data());
  return pose::fromTransform(tcpAndJacobian(joints, pose::toTransform(tcp_offset), nullptr));
}

// Pose of the frame after the first `joints` joints, without the TCP offset; 0 gives the identity
// base pose and kJointCount gives the flange.
std::vector<double> framePose(const std::vector<double>& q, int joints) {
  requireJoints(q, "joint positions");
  if (joints < 0 || joints > kJointCount) {
    throw std::invalid_argument("frame index out of range");
  }
  Eigen::Isometry3d t = Eigen::Isometry3d::Identity();
  for (int i = 0; i < joints; ++i) {
    t = t * dhTransform(kDh[i], q[i]);
  }
  return pose::fromTransform(t);
}

IkResult inverse(const std::vector<double>& seed, const std::vector<double>& target_pose,
                 const std::vector<double>& tcp_offset) {
  requireJoints(seed, "qnear");
  pose::requirePose(target_pose, "pose");
  pose::requirePose(tcp_offset, "tcp_offset");
  const Eigen::Isometry3d target = pose::toTransform(target_pose);
  const Eigen::Isometry3d tcp = pose::toTransform(tcp_offset);
  const Eigen::Vector3d shoulder(0.0, 0.0, kDh[0].d);
  // The TCP offset can lengthen the arm by at most the length of its translation, and 1e-6 keeps
  // targets that lie exactly at full stretch searchable.
  if ((target.translation() - shoulder).norm() > reach() + tcp.translation().norm() + 1e-6) {
    return {seed, kIkNoConverge};  // farther than the stretched arm: no need to search
  }

  // Levenberg-Marquardt on the six-dimensional pose error: the damping grows
  // when a step makes things worse and shrinks towards Gauss-Newton otherwise.
  Vector6 q = Eigen::Map<const Vector6>(seed.data());
  Matrix6 jacobian;
  Vector6 error = poseError(target, tcpAndJacobian(q, tcp, &jacobian));
  // Damping starts small, close to a Gauss-Newton step, and is scaled by ten in either direction
  // below.
  double lambda = 1e-3;
  for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
    // Convergence is tested only at the top of a pass, and both position and rotation error must
    // fall below kTolerance.
    if (error.head<3>().norm() < kTolerance && error.tail<3>().norm() < kTolerance) {
      for (int i = 0; i < kJointCount; ++i) {
        // The limit is checked only on the converged result, so the search may move through
        // out-of-range angles on its way there.
        if (std::fabs(q[i]) > kJointLimit) {
          return {seed, kIkOutOfRange};
        }
      }
      return {std::vector<double>(q.data(), q.data() + kJointCount), kOk};
    }
    const Matrix6 jjt = jacobian * jacobian.transpose();
    // Damped least squares: step = Jᵀ (J Jᵀ + lambda² I)⁻¹ e. The damping keeps the 6x6 system
    // solvable near singular poses, where J Jᵀ alone loses rank.
    const Vector6 step = jacobian.transpose() * (jjt + lambda * lambda * Matrix6::Identity()).ldlt().solve(error);
    const Vector6 candidate = q + step;
    Matrix6 candidate_jacobian;
    const Vector6 candidate_error = poseError(target, tcpAndJacobian(candidate, tcp, &candidate_jacobian));
    // A NaN error makes the comparison false, so non-finite candidates are rejected even when
    // allFinite alone would not catch them.
    if (candidate.allFinite() && candidate_error.norm() < error.norm()) {
      q = candidate;
      error = candidate_error;
      jacobian = candidate_jacobian;
      // The floor of 1e-12 keeps the damping from underflowing after a long run of accepted steps.
      lambda = std::max(lambda / 10.0, 1e-12);
    } else {
      lambda *= 10.0;
      // Starting from 1e-3, the tenth rejection in a row without an accepted step lifts lambda to
      // 1e7 and ends the search.
      if (lambda > 1e6) {
        break;
      }
    }
  }
  // Every failure path hands back the unchanged seed together with the status code.
  return {seed, kIkNoConverge};
}

std::vector<std::vector<double>> inverseAll(const std::vector<double>& hint, const std::vector<double>& target_pose,
                                            const std::vector<double>& tcp_offset) {
  requireJoints(hint, "joint positions");
  // Seeds on the other shoulder, elbow and wrist branches of the hint.
  std::vector<std::vector<double>> solutions;
  // Bit 0 turns the shoulder by pi, bit 1 mirrors the elbow, and bit 2 flips the wrist (q3 + pi,
  // -q4, q5 + pi). Branch 0 is the hint itself; for example, branch 5 combines the shoulder turn
  // and the wrist flip.
  for (int branch = 0; branch < 8; ++branch) {
    std::vector<double> seed = hint;
    if ((branch & 1) != 0) {
      seed[0] += M_PI;
    }
    if ((branch & 2) != 0) {
      seed[2] = -seed[2];
    }
    if ((branch & 4) != 0) {
      seed[3] += M_PI;
      seed[4] = -seed[4];
      seed[5] += M_PI;
    }
    // inverse checks its own inputs again, so a target out of reach fails on every branch and the
    // result is empty.
    IkResult result = inverse(seed, target_pose, tcp_offset);
    if (result.status != kOk) {
      continue;
    }
    for (double& joint : result.joints) {
      // Wrapping happens after inverse has applied its limit check to the raw angles.
      joint = wrapAngle(joint);
    }
    bool known = false;
    for (const auto& s : solutions) {
      double diff = 0.0;
      for (int i = 0; i < kJointCount; ++i) {
        // Each joint difference is wrapped as well, so angles such as pi and -pi + 1e-9 count as
        // equal when deduplicating.
        diff = std::max(diff, std::fabs(wrapAngle(s[i] - result.joints[i])));
      }
      known = known || diff < 1e-6;
    }
    if (!known) {
      solutions.push_back(result.joints);
    }
  }
  // Solutions keep the order of the first branch that found each one.
  return solutions;
}

}  // namespace telm::sim::arm
