#pragma once

#include <vector>

#include <Eigen/Geometry>
#include <Eigen/StdVector>

#include "robot_math/export.h"

// Calibrations from taught poses: a feature (user) frame from three poses,
// the tool-centre point (TCP) from flange poses touching one fixed point
// (nonlinear least squares) or one plane (linear least squares). Poses are
// [x, y, z, rx, ry, rz] in the base frame; lengths in the caller's unit.
namespace telm::robot_math {

// Flange poses in the base frame.
using Affine3dVector = std::vector<Eigen::Affine3d, Eigen::aligned_allocator<Eigen::Affine3d>>;

struct alignas(16) TcpCalibrationResult {
  EIGEN_MAKE_ALIGNED_OPERATOR_NEW
  Eigen::Vector3d tcp_offset = Eigen::Vector3d::Zero();   // the tool point in the flange frame
  Eigen::Vector3d touch_point = Eigen::Vector3d::Zero();  // the touched point in the base frame
  double average_residual = 0.0;                          // ¼·Σ‖residual‖²; infinite when not solved
  bool converged = false;                                 // solved and the solver converged
};

// Minimum numbers of poses of the two TCP calibrations.
inline constexpr std::size_t kMinTcpPoses = 3;
inline constexpr std::size_t kMinBasePlanePoses = 4;

// The frame of three taught poses (positions only): origin at the first,
// `type` naming the axis towards the second and the side of the third:
//   0: second on +x, third in xy on +y    1: second on +x, third in xz on +z
//   2: second on +z, third in zx on +x    3: second on +y, third in yx on +x
//   4: second on +y, third in yz on +z    5: second on +z, third in zy on +y
// False, result untouched, unless there are exactly three poses of six
// values at three distinct, non-collinear positions and type is 0 to 5.
ROBOT_MATH_EXPORT bool calibrate_feature(const std::vector<std::vector<double>>& poses, int type,
                                         std::vector<double>& result);

// Point-touch TCP calibration: the tool offset t and the touched point P that
// make P = R_i·t + p_i hold best for every flange pose (R_i, p_i). Not
// converged (guesses returned, average_residual infinite) with fewer than
// kMinTcpPoses poses or orientations that do not fix both points (all alike,
// or all turned about one axis only).
ROBOT_MATH_EXPORT TcpCalibrationResult calibrateTcp(const Affine3dVector& tool_poses,
                                                    const Eigen::Vector3d& tcp_guess,
                                                    const Eigen::Vector3d& touch_pt_guess);

// calibrateTcp of flange poses given as pose vectors, starting from zeros;
// result = the three values of the tool offset. False (result untouched)
// when a pose does not hold six values or the calibration did not converge.
ROBOT_MATH_EXPORT bool calibrate_tcp(const std::vector<std::vector<double>>& tool_poses,
                                     std::vector<double>& result);

// Status of calibrateTCPBasePlane.
enum BasePlaneStatus : int {
  kBasePlaneOk = 0,
  kBasePlaneTooFewPlanePoints = -1,
  kBasePlaneTooFewPoses = -2,
  kBasePlaneBadPose = -3,
  kBasePlaneNoNormal = -4,
  kBasePlaneDegeneratePoses = -5,  // the orientations do not fix the tool point
};

// Plane-touch TCP calibration: the tool point x (flange frame) whose
// positions R_i·x + t_i all lie on one plane whose orientation the points of
// plane_normal fix. tcp_xyz receives x; calib_error gains mean absolute, root
// mean square and largest absolute distance from the fitted plane. Returns a
// BasePlaneStatus; outputs untouched unless it is kBasePlaneOk.
int calibrateTCPBasePlane(std::vector<double>& tcp_xyz, std::vector<double>& calib_error,
                                            const std::vector<std::vector<double>>& plane_normal,
                                            const std::vector<std::vector<double>>& calibration_poses);

}  // namespace telm::robot_math
