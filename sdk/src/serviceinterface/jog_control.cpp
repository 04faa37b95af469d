// ServiceInterface: jogging at the profile's speeds, the stops, and stop,
// pause and continue of the controller's program.

#include "orvo/orvo_api.h"
#include "robot_math/pose.h"
#include "serviceinterface/legacy_call.h"
#include "serviceinterface/private_data.h"

using namespace orvo_robot_namespace;
using telm::common_interface::RobotInterface;
using telm::common_interface::RuntimeState;
using telm::legacy::legacyRobotCall;
using Vec = std::vector<double>;

namespace {

// Passed as the last argument of every speedJoint and speedLine call.
constexpr double kJogTime = 100.0;
// move_mode_ holds one of these two; the stop methods read it to choose stopJoint or stopLine, so
// a stop matches the last jog.
constexpr int kJointMode = 0;
constexpr int kCartesianMode = 1;

// The jog frame's rotation (position zeroed): the TCP orientation for an end
// frame, the taught frame for a world frame. 0 or the frame's failure.
int jogFrame(ServiceInterface& si, RobotInterface& robot, const CoordCalibrateByJointAngleAndTool& frame, Vec& pose) {
  // With an end frame the current TCP pose must have six values or ErrCode_ResolveResponseFailed
  // is returned; other frames come from calculate_Feature_Poses, and its code is passed on.
  if (frame.coordType == EndCoordinate) {
    pose = robot.getRobotState()->getTcpPose();
    if (pose.size() != 6) return ErrCode_ResolveResponseFailed;
  } else {
    const int rc = si.calculate_Feature_Poses(frame, pose);
    if (rc != ErrnoSucc) return rc;
  }
  // Zeroing the position leaves only the frame's rotation for pose_trans to apply to the speed.
  pose[0] = pose[1] = pose[2] = 0.0;
  return ErrnoSucc;
}

}  // namespace

int ServiceInterface::robotServiceTeachStart(teach_mode mode, bool direction) {
  PrivateData& pd = *pd_;
  Vec speed(6, 0.0);
  const double sign = direction ? 1.0 : -1.0;
  // Example: JOINT3 backwards with 30 in the profile gives slot mode - 1 the value -30 ×
  // kDegToRad, about -0.524. A mode in neither range sends all-zero speeds with move_mode_ left
  // from the previous jog.
  if (mode >= JOINT1 && mode <= JOINT6) {
    // The profile holds degrees per second; the controller takes rad/s.
    speed[mode - 1] = sign * pd.move_joint_max_velc_.jointPara[mode - 1] * telm::legacy::kDegToRad;
    pd.move_mode_ = kJointMode;
  } else if (mode >= MOV_X && mode <= ROT_Z) {
    // Translation modes take the line speed and rotation modes the angle speed from the profile.
    speed[mode - MOV_X] = sign * (mode <= MOV_Z ? pd.end_max_line_velc_ : pd.end_max_angle_velc_);
    pd.move_mode_ = kCartesianMode;
  }
  return legacyRobotCall(pd, [&](RobotInterface& robot) {
    const CoordCalibrateByJointAngleAndTool& frame = pd.teach_coordinate_system_;
    // Joint jogs and base-frame jogs send the speed as it is; other frames rotate it into the
    // frame first.
    if (frame.coordType != BaseCoordinate && pd.move_mode_ == kCartesianMode && mode >= MOV_X && mode <= ROT_Z) {
      Vec f;
      const int rc = jogFrame(*this, robot, frame, f);
      if (rc != ErrnoSucc) return rc;
      if (mode <= MOV_Z) {
        speed = telm::robot_math::pose_trans(f, speed);
        // Only the rotated linear part is kept; the rotational part is cleared.
        speed[3] = speed[4] = speed[5] = 0.0;
      } else {
        // The angular rate is also put in the position slots so pose_trans rotates it as a vector;
        // its first three results become the angular speed, and the linear part is zero.
        speed[mode - ROT_X] = sign * pd.end_max_angle_velc_;
        const Vec r = telm::robot_math::pose_trans(f, speed);
        speed = {0.0, 0.0, 0.0, r[0], r[1], r[2]};
      }
    }
    auto motion = robot.getMotionControl();
    // Joint jogs use the profile's end angle acceleration and Cartesian jogs its end line
    // acceleration.
    return pd.move_mode_ == kJointMode ? motion->speedJoint(speed, pd.end_max_angle_acc_, kJogTime)
                                       : motion->speedLine(speed, pd.end_max_line_acc_, kJogTime);
  });
}

int ServiceInterface::robotServiceTeachStop() {
  return legacyRobotCall(*pd_, [&](RobotInterface& robot) {
    auto motion = robot.getMotionControl();
    return pd_->move_mode_ == kJointMode ? motion->stopJoint(pd_->end_max_angle_acc_)
                                         : motion->stopLine(pd_->end_max_line_acc_, 0.0);
  });
}

int ServiceInterface::rootServiceRobotMoveControl(RobotMoveControlCommand cmd) {
  // Other commands are refused without a call; the runtime machine is reached through rpc_client_,
  // yet a missing robot still gives 10004.
  if (cmd != RobotMoveStop && cmd != RobotMovePause && cmd != RobotMoveContinue) return ErrCode_ParamError;
  return legacyRobotCall(*pd_, [&](RobotInterface&) {
    auto runtime = pd_->rpc_client_->getRuntimeMachine();
    return cmd == RobotMoveStop ? runtime->stop() : cmd == RobotMovePause ? runtime->pause() : runtime->resume();
  });
}

int ServiceInterface::PrivateData::stopRobot(bool abort_program) {
  return legacyRobotCall(*this, [&](RobotInterface& robot) {
    auto runtime = rpc_client_->getRuntimeMachine();
    // A running program is aborted or stopped; otherwise the current jog is stopped by move_mode_
    // at the profile's acceleration.
    if (runtime->getStatus() == RuntimeState::Running) return abort_program ? runtime->abort() : runtime->stop();
    auto motion = robot.getMotionControl();
    return move_mode_ == kCartesianMode ? motion->stopLine(end_max_line_acc_, 0.0) : motion->stopJoint(end_max_angle_acc_);
  });
}

int ServiceInterface::robotMoveFastStop() {
  // Set before the stop is sent, so it stays set even when the stop fails.
  fast_stop_ = true;
  return pd_->stopRobot(true);
}

int ServiceInterface::robotMoveStop() { return pd_->stopRobot(false); }
