// ServiceInterface: the move profile, the global way-point list and the
// settings kept for later moves. Only the way point by joint angles calls
// the controller.

#include <cmath>
#include <iostream>
#include <mutex>

#include "serviceinterface/legacy_call.h"
#include "serviceinterface/private_data.h"

using namespace orvo_robot_namespace;
using telm::common_interface::RobotInterface;
using telm::legacy::legacyRobotCall;

namespace {

// Per-joint magnitude limit, in degrees, for both the velocity and acceleration profiles.
constexpr double kJointLimitDeg = 180.0;
// Magnitude limit shared by the end line and angle velocity and acceleration setters.
constexpr double kEndLimit = 2.0;
// Inclusive range accepted by robotServiceSetGlobalBlendRadius; the profile's initial 0 lies
// outside it.
constexpr float kMinBlendRadius = 0.001F;
constexpr float kMaxBlendRadius = 1.0F;
// Starting profile values written by robotServiceInitGlobalMoveProfile.
constexpr double kInitJointLimitDeg = 25.0;
constexpr double kInitEndLineLimit = 3.0;

// Stores `value` when every magnitude is within `limit`; else prints `message` (when given).
int setLimited(const JointVelcAccParam& value, JointVelcAccParam& slot, const char* message) {
  // Every joint entry is checked before anything is stored, so one entry out of range leaves the
  // whole slot as it was: {30, 190, ...} is refused at 190. Signs are ignored, so -170 passes.
  for (double v : value.jointPara) {
    if (std::fabs(v) > kJointLimitDeg) {
      std::cout << message << std::endl;
      return ErrCode_MotionRelatedVariableError;
    }
  }
  slot = value;
  return ErrnoSucc;
}

int setLimited(double value, double& slot, const char* message) {
  if (std::fabs(value) > kEndLimit) {
    // A null message, as the angle setters pass, refuses silently.
    if (message != nullptr) std::cout << message << std::endl;
    return ErrCode_MotionRelatedVariableError;
  }
  slot = value;
  return ErrnoSucc;
}

}  // namespace

// Fields are written directly, not through the setters, so the setters' limits do not apply here:
// the line values of 3.0 lie above the setters' 2.0. The angle limits, jerk ratio, playback cycle,
// arrival-ahead settings and teach frame keep their values.
int ServiceInterface::robotServiceInitGlobalMoveProfile() {
  for (int i = 0; i < ARM_DOF; ++i) {
    pd_->move_joint_max_acc_.jointPara[i] = kInitJointLimitDeg;
    pd_->move_joint_max_velc_.jointPara[i] = kInitJointLimitDeg;
  }
  pd_->end_max_line_acc_ = kInitEndLineLimit;
  pd_->end_max_line_velc_ = kInitEndLineLimit;
  robotServiceClearGlobalWayPointVector();
  pd_->blend_radius_ = 0.0F;
  pd_->loop_times_ = 0;
  // The relative move and the tool are reset by their init helpers, and the user frame is set to
  // the base frame.
  initMoveRelativeDataType(pd_->move_relative_param_);
  initToolInEndDescDataType(pd_->toolS_set_);
  pd_->user_coord_.coordType = BaseCoordinate;
  return ErrnoSucc;
}

int ServiceInterface::robotServiceSetGlobalMoveJointMaxAcc(const JointVelcAccParam& moveMaxAcc) {
  return setLimited(moveMaxAcc, pd_->move_joint_max_acc_, "moveMaxAcc is greater than 180°/s2!");
}
int ServiceInterface::robotServiceSetGlobalMoveJointMaxVelc(const JointVelcAccParam& moveMaxVelc) {
  return setLimited(moveMaxVelc, pd_->move_joint_max_velc_, "moveMaxVelc is greater than 180°/s!");
}
void ServiceInterface::robotServiceGetGlobalMoveJointMaxAcc(JointVelcAccParam& moveMaxAcc) {
  moveMaxAcc = pd_->move_joint_max_acc_;
}
void ServiceInterface::robotServiceGetGlobalMoveJointMaxVelc(JointVelcAccParam& moveMaxVelc) {
  moveMaxVelc = pd_->move_joint_max_velc_;
}

int ServiceInterface::robotServiceSetGlobalMoveEndMaxLineAcc(double moveMaxAcc) {
  return setLimited(moveMaxAcc, pd_->end_max_line_acc_, "moveMaxAcc is greater than 2m/s2!");
}
int ServiceInterface::robotServiceSetGlobalMoveEndMaxLineVelc(double moveMaxVelc) {
  return setLimited(moveMaxVelc, pd_->end_max_line_velc_, "moveMaxVelc is greater than 2m/s!");
}
int ServiceInterface::robotServiceSetGlobalMoveEndMaxAngleAcc(double moveMaxAcc) {
  return setLimited(moveMaxAcc, pd_->end_max_angle_acc_, nullptr);
}
int ServiceInterface::robotServiceSetGlobalMoveEndMaxAngleVelc(double moveMaxVelc) {
  return setLimited(moveMaxVelc, pd_->end_max_angle_velc_, nullptr);
}
void ServiceInterface::robotServiceGetGlobalMoveEndMaxLineAcc(double& v) { v = pd_->end_max_line_acc_; }
void ServiceInterface::robotServiceGetGlobalMoveEndMaxLineVelc(double& v) { v = pd_->end_max_line_velc_; }
void ServiceInterface::robotServiceGetGlobalMoveEndMaxAngleAcc(double& v) { v = pd_->end_max_angle_acc_; }
void ServiceInterface::robotServiceGetGlobalMoveEndMaxAngleVelc(double& v) { v = pd_->end_max_angle_velc_; }

int ServiceInterface::robotServiceSetJerkAccRatio(double acc) {
  // Stored without any range check, as are the playback cycle, loop count and arrival-ahead values
  // below.
  pd_->jerk_acc_ratio_ = acc;
  return ErrnoSucc;
}
void ServiceInterface::robotServiceGetJerkAccRatio(double& acc) { acc = pd_->jerk_acc_ratio_; }

void ServiceInterface::robotServiceClearGlobalWayPointVector() {
  // Every access to waypoint_vec_ in this code holds waypoint_vec_mtx_.
  std::lock_guard<std::mutex> lock(pd_->waypoint_vec_mtx_);
  pd_->waypoint_vec_.clear();
}

int ServiceInterface::robotServiceAddGlobalWayPoint(const wayPoint_S& wayPoint) {
  std::lock_guard<std::mutex> lock(pd_->waypoint_vec_mtx_);
  pd_->waypoint_vec_.push_back(wayPoint);
  return ErrnoSucc;
}

int ServiceInterface::robotServiceAddGlobalWayPoint(const double* jointAngle) {
  if (jointAngle == nullptr) return ErrCode_ParamError;
  // Exactly ARM_DOF values are read from jointAngle, which must point to that many.
  const std::vector<double> q(jointAngle, jointAngle + ARM_DOF);
  wayPoint_S point{};
  // Forward kinematics runs on the controller; a nonzero status or a pose without six values gives
  // ErrCode_Failed, and nothing is added.
  const int rc = legacyRobotCall(*pd_, [&](RobotInterface& robot) {
    const auto [pose, status] = robot.getRobotAlgorithm()->forwardKinematics(q);
    if (status != 0 || pose.size() != 6) return static_cast<int>(ErrCode_Failed);
    point.cartPos.position = Pos{pose[0], pose[1], pose[2]};
    // The pose's last three values are taken as roll, pitch and yaw and turned into the way
    // point's quaternion.
    RPYToQuaternion(Rpy{pose[3], pose[4], pose[5]}, point.orientation);
    for (int i = 0; i < ARM_DOF; ++i) point.jointpos[i] = q[i];
    return static_cast<int>(ErrnoSucc);
  });
  // The point is added only after the controller call has returned, so the mutex is never held
  // across it.
  return rc == ErrnoSucc ? robotServiceAddGlobalWayPoint(point) : rc;
}

void ServiceInterface::robotServiceGetGlobalWayPointVector(std::vector<wayPoint_S>& wayPointVector) {
  // Copied under the lock and moved out after it, so the caller's vector is written without
  // holding the mutex.
  std::vector<wayPoint_S> copy;
  {
    std::lock_guard<std::mutex> lock(pd_->waypoint_vec_mtx_);
    copy = pd_->waypoint_vec_;
  }
  wayPointVector = std::move(copy);
}

float ServiceInterface::robotServiceGetGlobalBlendRadius() { return pd_->blend_radius_; }
int ServiceInterface::robotServiceSetGlobalBlendRadius(float value) {
  // Written as a negation so that NaN, which fails both comparisons, is refused too; on refusal
  // the stored value is kept.
  if (!(value >= kMinBlendRadius && value <= kMaxBlendRadius)) {
    std::cout << "Blend Radius is out of range!" << std::endl;
    return ErrCode_MotionRelatedVariableError;
  }
  pd_->blend_radius_ = value;
  return ErrnoSucc;
}

double ServiceInterface::robotServiceGetTrackPlaybackCycle() { return pd_->playback_cycle_time_; }
int ServiceInterface::robotServiceSetTrackPlaybackCycle(double second) {
  pd_->playback_cycle_time_ = second;
  return ErrnoSucc;
}
int ServiceInterface::robotServiceGetGlobalCircularLoopTimes() { return pd_->loop_times_; }
void ServiceInterface::robotServiceSetGlobalCircularLoopTimes(int times) { pd_->loop_times_ = times; }

int ServiceInterface::robotServiceSetMoveRelativeParam(const MoveRelative& relativeMoveOnUserCoord,
                                                       const CoordCalibrateByJointAngleAndTool& userCoord) {
  pd_->move_relative_param_ = relativeMoveOnUserCoord;
  pd_->user_coord_ = userCoord;
  return ErrnoSucc;
}
int ServiceInterface::robotServiceSetMoveRelativeParam(const MoveRelative& relativeMoveOnBase) {
  // The base frame starts from its init helper's defaults, with only coordType set.
  CoordCalibrateByJointAngleAndTool base{};
  initCoordCalibrateByJointAngleAndToolDataType(base);
  base.coordType = BaseCoordinate;
  return robotServiceSetMoveRelativeParam(relativeMoveOnBase, base);
}

int ServiceInterface::robotServiceSetNoArrivalAhead() {
  // Only the distance mode turns arrival ahead on, and this call turns it off; the time and
  // blend-distance setters store their value without touching the flag.
  pd_->arrival_ahead_ = false;
  return ErrnoSucc;
}
int ServiceInterface::robotServiceSetArrivalAheadDistanceMode(double distance) {
  pd_->arrival_ahead_distance = distance;
  pd_->arrival_ahead_ = true;
  return ErrnoSucc;
}
int ServiceInterface::robotServiceSetArrivalAheadTimeMode(double second) {
  pd_->arrival_ahead_time = second;
  return ErrnoSucc;
}
int ServiceInterface::robotServiceSetArrivalAheadBlendDistanceMode(double distance) {
  pd_->arrival_ahead_blend_distance = distance;
  return ErrnoSucc;
}
int ServiceInterface::robotServiceSetTeachCoordinateSystem(const CoordCalibrateByJointAngleAndTool& coordSystem) {
  // Read by robotServiceTeachStart on each jog to choose the frame its Cartesian speeds are turned
  // into.
  pd_->teach_coordinate_system_ = coordSystem;
  return ErrnoSucc;
}
int ServiceInterface::robotSetReducePara(const double, const double*, int) { return ErrnoSucc; }
