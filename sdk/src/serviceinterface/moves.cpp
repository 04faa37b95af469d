// ServiceInterface: joint and line moves to single targets, the relative
// offset, the wait for a started motion (bounded by the object's wait limit)
// and the fast stop.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "orvo/orvo_api.h"
#include "robot_math/pose.h"
#include "serviceinterface/legacy_call.h"
#include "serviceinterface/private_data.h"

using namespace orvo_robot_namespace;
using telm::common_interface::RobotInterface;
using telm::common_interface::RuntimeState;
using telm::legacy::legacyCall;
using telm::legacy::legacyRobotCall;

namespace {

constexpr std::chrono::seconds kDefaultWaitLimit{600};
constexpr int kMaxStartSleeps = 4;
constexpr int kMoveJointMode = 0;
constexpr int kMoveLineMode = 1;
constexpr int kMaxSolveAttempts = 12;
constexpr double kArrivalTolerance = 1e-4;

std::vector<double> jointsOf(const double* q) { return std::vector<double>(q, q + ARM_DOF); }

}  // namespace

// The variable must be a whole number text of seconds, above 0 and below 1e9: "2.5" gives 2500 ms,
// while "10s", "0" or "-3" fall back to the 600 s default.
std::chrono::milliseconds telm::legacy::defaultWaitLimit() {
  const char* text = std::getenv("TELM_LEGACY_WAIT_LIMIT_S");
  if (text != nullptr) {
    char* end = nullptr;
    const double seconds = std::strtod(text, &end);
    if (end != text && *end == '\0' && seconds > 0.0 && seconds < 1e9) {
      // The cast drops fractions of a millisecond, so 2.5009 s becomes 2500 ms.
      return std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0));
    }
  }
  return kDefaultWaitLimit;
}

// A zero or negative limit is ignored and the previous limit stays; each wait reads the limit when
// it starts, so a change made during a wait does not affect it.
void ServiceInterface::setWaitLimit(std::chrono::milliseconds limit) {
  if (limit.count() > 0) pd_->wait_limit_ms_ = limit.count();
}
std::chrono::milliseconds ServiceInterface::waitLimit() const {
  return std::chrono::milliseconds(pd_->wait_limit_ms_.load());
}

int ServiceInterface::PrivateData::applyRelativeOffset(RobotInterface& robot, const MoveRelative& offset,
                                                       const CoordCalibrateByJointAngleAndTool& frame,
                                                       std::vector<double>& target) {
  int frame_status = ErrnoSucc;
  const std::vector<double> offset_pose = relativePose(offset, frame, frame_status);
  if (frame_status != ErrnoSucc) return frame_status;
  // The pose is taken from the unmodified joint target, so the offset is applied to where the move
  // would have gone, not to where the robot is now.
  const auto [base_pose, fk_status] = robot.getRobotAlgorithm()->forwardKinematics(target);
  if (fk_status != 0 || base_pose.size() != 6) return ErrCode_FkFailed;
  // For an end frame the offset is composed after the target pose, so it is taken in the target's
  // own axes; otherwise it is composed before the pose, in the frame whose pose relativePose
  // returned.
  const std::vector<double> target_pose = frame.coordType == EndCoordinate
                                              ? telm::robot_math::pose_trans(base_pose, offset_pose)
                                              : telm::robot_math::pose_trans(offset_pose, base_pose);
  const std::vector<double> current = robot.getRobotState()->getJointPositions();
  // The solve is seeded with the current joints so the solution stays near the robot's present
  // configuration.
  const auto [joints, ik_status] = robot.getRobotAlgorithm()->inverseKinematics(current, target_pose);
  if (ik_status != 0) return ErrCodeIKFailed;
  if (joints.size() != ARM_DOF) return ErrCode_ResolveResponseFailed;
  target = joints;
  return ErrnoSucc;
}

std::vector<double> ServiceInterface::PrivateData::relativePose(const MoveRelative& offset,
                                                                const CoordCalibrateByJointAngleAndTool& frame,
                                                                int& status) {
  status = ErrnoSucc;
  // A world frame goes through offsetOf, which may set `status`; any other frame uses the offset
  // position as given and turns its quaternion into roll, pitch and yaw.
  if (frame.coordType == WorldCoordinate) return offsetOf(offset, frame, &status);
  Rpy rpy{};
  ServiceInterface::quaternionToRPY(offset.relativeOri, rpy);
  return {offset.relativePosition[0], offset.relativePosition[1], offset.relativePosition[2], rpy.rx, rpy.ry, rpy.rz};
}

int ServiceInterface::PrivateData::solveWithRetry(RobotInterface& robot, const std::vector<double>& pose,
                                                  std::vector<double>& joints) {
  // Each attempt rereads the current joints, so a robot that is still moving gets a fresh seed; a
  // non-negative status counts as solved, and twelve attempts take at most eleven 1 ms sleeps.
  for (int attempt = 1;; ++attempt) {
    const std::vector<double> current = robot.getRobotState()->getJointPositions();
    const auto [solution, status] = robot.getRobotAlgorithm()->inverseKinematics(current, pose);
    if (status >= 0) {
      if (solution.size() != ARM_DOF) return ErrCode_ResolveResponseFailed;
      joints = solution;
      return ErrnoSucc;
    }
    if (attempt == kMaxSolveAttempts) return ErrCodeIKFailed;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

int ServiceInterface::PrivateData::waitArrival(RobotInterface& robot, const std::vector<double>& target,
                                               std::atomic<bool>& fast_stop) {
  fast_stop = false;  // as a waitarrive: only a stop during this wait ends it
  // The deadline is fixed once, from the limit in force at entry.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_limit_ms_.load());
  while (!fast_stop) {
    const double d = distance(robot.getRobotState()->getJointPositions(), target);
    if (d < kArrivalTolerance) return ErrnoSucc;  // -1 (lists of other lengths) counts as arrived
    if (std::chrono::steady_clock::now() >= deadline) return ErrCodeMonitorErrNoArrivalInTime;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // This point is reached only when `fast_stop` was set during the wait.
  return ErrnoSucc;
}

namespace {

// The move family's common part: offset, then the request by kind.
int moveTo(ServiceInterface::PrivateData& pd, const double* joints, int mode) {
  // The mode is stored before the request so that a stop issued from another thread, which reads
  // `move_mode_`, stops the kind of motion now being sent.
  pd.move_mode_ = mode;
  return legacyRobotCall(pd, [&](RobotInterface& robot) {
    std::vector<double> target = jointsOf(joints);
    // With the relative offset enabled, the requested joints are replaced by the solved joints of
    // the offset pose; any error from that step returns before a motion is requested.
    if (pd.move_relative_param_.ena) {
      const int rc = pd.applyRelativeOffset(robot, pd.move_relative_param_, pd.user_coord_, target);
      if (rc != ErrnoSucc) return rc;
    }
    auto motion = robot.getMotionControl();
    if (mode == kMoveJointMode) {
      // The profile holds degrees; the controller takes rad/s² and rad/s.
      const double a = pd.move_joint_max_acc_.jointPara[0] * telm::legacy::kDegToRad;
      // Only the first joint's entry is used for every joint: 180 degrees/s becomes about 3.1416
      // rad/s.
      const double v = pd.move_joint_max_velc_.jointPara[0] * telm::legacy::kDegToRad;
      return motion->moveJoint(target, a, v, pd.blend_radius_, 0.0) == 0 ? 0 : static_cast<int>(ErrCode_Failed);
    }
    // The line move takes a Cartesian pose, so the joint target is turned into a six-value pose by
    // forward kinematics first.
    const auto [pose, status] = robot.getRobotAlgorithm()->forwardKinematics(target);
    if (status != 0 || pose.size() != 6) return static_cast<int>(ErrCode_FkFailed);
    return motion->moveLine(pose, pd.end_max_line_acc_, pd.end_max_line_velc_, pd.blend_radius_, 0.0) == 0
               ? 0
               : static_cast<int>(ErrCode_Failed);
  });
}

}  // namespace

int ServiceInterface::robotServiceJointMove(wayPoint_S& wayPoint, bool IsBolck) {
  return robotServiceJointMove(wayPoint.jointpos, IsBolck);
}
int ServiceInterface::robotServiceJointMove(double* jointAngle, bool IsBolck) {
  if (jointAngle == nullptr) return ErrCode_ParamError;
  const int rc = moveTo(*pd_, jointAngle, kMoveJointMode);
  // The wait runs only when the request succeeded and blocking was asked for; otherwise the
  // request's code is returned as is.
  return rc == ErrnoSucc && IsBolck ? waitarrive() : rc;
}
int ServiceInterface::robotServiceLineMove(wayPoint_S& wayPoint, bool IsBolck) {
  return robotServiceLineMove(wayPoint.jointpos, IsBolck);
}
int ServiceInterface::robotServiceLineMove(double* jointAngle, bool IsBolck) {
  if (jointAngle == nullptr) return ErrCode_ParamError;
  const int rc = moveTo(*pd_, jointAngle, kMoveLineMode);
  return rc == ErrnoSucc && IsBolck ? waitarrive() : rc;
}

int ServiceInterface::robotServiceFollowModeJointMove(double* jointAngle) {
  if (jointAngle == nullptr) return ErrCode_ParamError;
  return legacyRobotCall(*pd_, [&](RobotInterface& robot) {
    // The follow move applies no relative offset, does not update `move_mode_` and returns the
    // controller's answer unchanged.
    return robot.getMotionControl()->followJoint(jointsOf(jointAngle));
  });
}

int ServiceInterface::waitarrive() {
  // An earlier stop or robot message is cleared so that only events during this wait end it.
  fast_stop_ = false;
  pd_->move_error_ = 0;
  const auto deadline = std::chrono::steady_clock::now() + waitLimit();
  const auto execId = [this]() {
    int id = -1;
    // The robot is fetched again on every poll, so a logout between polls reads as -1, meaning no
    // motion.
    const std::shared_ptr<RobotInterface> robot = pd_->robot();
    if (robot) {
      try {
        id = robot->getMotionControl()->getExecId();
      } catch (...) {
        id = -1;  // any failure counts as "no motion"
      }
    }
    return id;
  };
  int id = execId();
  // The first phase waits for a motion to appear. With the default 50 ms poll, four sleeps give it
  // about 200 ms, after which the motion is taken as already ended. A robot message seen in
  // `move_error_` returns its code.
  for (int sleeps = 0; id == -1; ++sleeps) {
    if (fast_stop_) return ErrnoSucc;
    if (pd_->move_error_ != 0) return pd_->move_error_;
    if (sleeps == kMaxStartSleeps) return ErrnoSucc;  // the motion already ended (or never started)
    std::this_thread::sleep_for(pd_->exec_id_poll_interval_);
    id = execId();
  }
  // The second phase ends when the execution id changes or drops to -1, meaning this motion
  // finished. The deadline, fixed before the first phase, bounds both phases together.
  const int started = id;
  while (!fast_stop_) {
    const int now = execId();
    if (now != started || now == -1) return ErrnoSucc;
    if (std::chrono::steady_clock::now() >= deadline) return ErrCodeMonitorErrNoArrivalInTime;
    std::this_thread::sleep_for(pd_->exec_id_poll_interval_);
  }
  return ErrnoSucc;
}

int ServiceInterface::robotServiceGetRotateTargetWaypiont(const wayPoint_S& originateWayPointOnBaseCoord,
                                                          const double* rotateAxisOnBaseCoord, double rotateAngle,
                                                          wayPoint_S& targetWayPointOnBaseCoord) {
  if (rotateAxisOnBaseCoord == nullptr) return ErrCode_ParamError;
  wayPoint_S target = originateWayPointOnBaseCoord;
  target.orientation = Ori{rotateAngle, rotateAxisOnBaseCoord[0], rotateAxisOnBaseCoord[1], rotateAxisOnBaseCoord[2]};
  targetWayPointOnBaseCoord = target;
  return ErrnoSucc;
}

int ServiceInterface::robotServiceGetRotateAxisUserToBase(const Ori& oriOnUserCoord, const double* rotateAxisOnUserCoord,
                                                          double* rotateAxisOnBaseCoord) {
  if (rotateAxisOnUserCoord == nullptr || rotateAxisOnBaseCoord == nullptr) return ErrCode_ParamError;
  double m[9];
  telm::legacy::QuaternionToOriMatrix(oriOnUserCoord, m);
  double out[3];
  // Each output component is one row of the rotation matrix times the user-frame axis, which
  // rotates the axis into the base: the identity quaternion leaves (0, 0, 1) unchanged.
  for (int r = 0; r < 3; ++r) {
    out[r] = m[3 * r] * rotateAxisOnUserCoord[0] + m[3 * r + 1] * rotateAxisOnUserCoord[1] +
             m[3 * r + 2] * rotateAxisOnUserCoord[2];
  }
  // The result is built in `out` and copied at the end, so the output may be the same array as the
  // input axis.
  std::copy(out, out + 3, rotateAxisOnBaseCoord);
  return ErrnoSucc;
}
