// ServiceInterface: moves with their own profile, rotations about an axis and
// moves to a target position (by a relative offset, or with the current
// orientation kept).

#include <cmath>

#include "orvo/orvo_api.h"
#include "robot_math/pose.h"
#include "serviceinterface/legacy_call.h"
#include "serviceinterface/private_data.h"

using namespace orvo_robot_namespace;
using telm::common_interface::RobotInterface;
using telm::legacy::legacyRobotCall;
using Vec = std::vector<double>;

namespace {

// This index is passed to every pathOffsetSet call in this file.
constexpr int kPathOffsetBase = 0;

// The blend radius is narrowed to float and stored together with the tool, so later moves that
// read pd (rotations, relative and track moves) use this profile's values.
void copyProfile(ServiceInterface::PrivateData& pd, const MoveProfile_t& p) {
  pd.blend_radius_ = static_cast<float>(p.blendRadius);
  pd.toolS_set_ = p.toolInEndDesc;
}

// The profile's offset through its frame's taught points; only a world frame
// that cannot be computed is a failure (`status`), others count as the base.
Vec profileOffset(ServiceInterface::PrivateData& pd, const MoveProfile_t& p, int& status) {
  const Vec offset = pd.offsetOf(p.relative, p.relativeOnCoord, &status);
  // For any frame other than the world frame, a failure from offsetOf is ignored and the returned
  // offset is used as it stands.
  if (p.relativeOnCoord.coordType != WorldCoordinate) status = ErrnoSucc;
  return offset;
}

}  // namespace

// The profile's joint limits and blend radius are stored first and the target joints are solved
// inside the robot call. The move itself is then delegated to the joint-array overload, which runs
// with the limits just stored. For frames other than the end frame, the controller's path offset
// is left enabled on success so that the delegated move follows it.
int ServiceInterface::robotServiceJointMove(MoveProfile_t& moveProfile, double* jointAngle, bool IsBolck) {
  if (jointAngle == nullptr) return ErrCode_ParamError;
  pd_->move_mode_ = 0;
  std::copy(moveProfile.jointMaxAcc, moveProfile.jointMaxAcc + ARM_DOF, pd_->move_joint_max_acc_.jointPara);
  std::copy(moveProfile.jointMaxVelc, moveProfile.jointMaxVelc + ARM_DOF, pd_->move_joint_max_velc_.jointPara);
  copyProfile(*pd_, moveProfile);
  Vec target;
  const int rc = legacyRobotCall(*pd_, [&](RobotInterface& robot) {
    const CoordCalibrateByJointAngleAndTool& frame = moveProfile.relativeOnCoord;
    int status = ErrnoSucc;
    Vec offset = profileOffset(*pd_, moveProfile, status);
    if (status != ErrnoSucc) return status;
    // For base and end frames, the offset is recomputed by relativePose in that frame and replaces
    // the one from profileOffset.
    if (frame.coordType != WorldCoordinate) offset = pd_->relativePose(moveProfile.relative, frame, status);
    const auto [base_pose, fk_status] = robot.getRobotAlgorithm()->forwardKinematics(Vec(jointAngle, jointAngle + ARM_DOF));
    if (fk_status != 0 || base_pose.size() != 6) return static_cast<int>(ErrCode_FkFailed);
    auto motion = robot.getMotionControl();
    Vec target_pose = base_pose;
    // For the end frame, the offset is composed onto the pose locally with pose_trans. For every
    // other frame, the controller shifts the path instead, and the target stays the
    // forward-kinematics pose.
    const bool path_offset = frame.coordType != EndCoordinate;
    if (path_offset) {
      motion->pathOffsetEnable();
      motion->pathOffsetSet(offset, kPathOffsetBase);
    } else {
      target_pose = telm::robot_math::pose_trans(base_pose, offset);
    }
    const Vec current = robot.getRobotState()->getJointPositions();
    const auto [joints, ik_status] = robot.getRobotAlgorithm()->inverseKinematics(current, target_pose);
    // A nonzero IK status maps to ErrCodeIKFailed. A solution with the wrong number of joints maps
    // to ErrCode_ResolveResponseFailed.
    const int solved = ik_status != 0 ? ErrCodeIKFailed : joints.size() != ARM_DOF ? ErrCode_ResolveResponseFailed : 0;
    if (solved != ErrnoSucc) {
      if (path_offset) motion->pathOffsetDisable();  // no move follows that would use it
      return solved;
    }
    target = joints;
    return static_cast<int>(ErrnoSucc);
  });
  if (rc != ErrnoSucc) return rc;
  // `target` is filled only when the robot call returned ErrnoSucc, so it holds ARM_DOF joints
  // here.
  return robotServiceJointMove(target.data(), IsBolck);
}

// The offset is added component by component to the forward-kinematics pose, the three angles
// included. For example, a pose z of 0.3 plus an offset z of 0.05 gives 0.35. Without blocking,
// the call returns once moveLine is accepted. With blocking, the joints of the pose are solved and
// waited for.
int ServiceInterface::robotServiceLineMove(MoveProfile_t& moveProfile, double* jointAngle, bool IsBolck) {
  if (jointAngle == nullptr) return ErrCode_ParamError;
  pd_->move_mode_ = 1;
  pd_->end_max_line_acc_ = moveProfile.endMaxLineAcc;
  pd_->end_max_line_velc_ = moveProfile.endMaxLineVelc;
  copyProfile(*pd_, moveProfile);
  return legacyRobotCall(*pd_, [&](RobotInterface& robot) {
    int status = ErrnoSucc;
    const Vec offset = profileOffset(*pd_, moveProfile, status);
    if (status != ErrnoSucc) return status;
    auto [pose, fk_status] = robot.getRobotAlgorithm()->forwardKinematics(Vec(jointAngle, jointAngle + ARM_DOF));
    if (fk_status != 0 || pose.size() != 6) return static_cast<int>(ErrCode_FkFailed);
    for (int i = 0; i < 6; ++i) pose[i] += offset[i];
    if (robot.getMotionControl()->moveLine(pose, pd_->end_max_line_acc_, pd_->end_max_line_velc_, pd_->blend_radius_,
                                           0.0) != 0) {
      return static_cast<int>(ErrCode_Failed);
    }
    if (!IsBolck) return static_cast<int>(ErrnoSucc);
    Vec target;
    const int solved = pd_->solveWithRetry(robot, pose, target);
    return solved != ErrnoSucc ? solved : pd_->waitArrival(robot, target, fast_stop_);
  });
}

// The motion limits and blend radius are those stored by the last profile move.
int ServiceInterface::robotServiceRotateMove(const CoordCalibrateByJointAngleAndTool& userCoord,
                                             const double* rotateAxisOnUserCoord, double rotateAngle, bool IsBolck) {
  if (rotateAxisOnUserCoord == nullptr) return ErrCode_ParamError;
  pd_->user_coord_ = userCoord;
  const int rc = legacyRobotCall(*pd_, [&](RobotInterface& robot) {
    double axis[3] = {rotateAxisOnUserCoord[0], rotateAxisOnUserCoord[1], rotateAxisOnUserCoord[2]};
    // For a world frame, the axis is turned from the user frame into the base frame using the
    // orientation of the frame built from its taught points. Every other frame uses the axis as
    // given.
    if (userCoord.coordType == WorldCoordinate) {
      Vec frame;
      std::vector<Vec> taught;
      for (const JointParam& p : userCoord.wayPointArray) taught.emplace_back(p.jointPos, p.jointPos + ARM_DOF);
      const int frame_status = pd_->legacy2telmForCoord(userCoord.methods, taught, frame);
      if (frame_status != ErrnoSucc) return frame_status;
      Ori frame_ori{};
      RPYToQuaternion(Rpy{frame[3], frame[4], frame[5]}, frame_ori);
      robotServiceGetRotateAxisUserToBase(frame_ori, rotateAxisOnUserCoord, axis);
    }
    // The rotation is the quaternion (cos θ/2, axis·sin θ/2), which is a unit quaternion only for
    // an axis of length 1. For example, θ = π gives w = 0 and the bare axis as x, y, z.
    const double s = std::sin(rotateAngle / 2);
    Rpy rpy{};
    quaternionToRPY(Ori{std::cos(rotateAngle / 2), axis[0] * s, axis[1] * s, axis[2] * s}, rpy);
    const Vec delta{0.0, 0.0, 0.0, rpy.rx, rpy.ry, rpy.rz};
    const Vec current = robot.getRobotState()->getTcpPose();
    if (current.size() != 6) return static_cast<int>(ErrCode_ResolveResponseFailed);
    const auto math = pd_->rpc_client_->getMath();
    // For the end frame, the delta is applied in the tool frame (current·delta). Otherwise it is
    // applied in the base frame (delta·current).
    Vec target = userCoord.coordType == EndCoordinate ? math->poseTrans(current, delta) : math->poseTrans(delta, current);
    if (target.size() != 6) return static_cast<int>(ErrCode_ResolveResponseFailed);
    // The current position is copied back over the translation, so the move changes only the
    // orientation.
    std::copy(current.begin(), current.begin() + 3, target.begin());
    return robot.getMotionControl()->moveLine(target, pd_->end_max_line_acc_, pd_->end_max_line_velc_,
                                              pd_->blend_radius_, 0.0);
  });
  // waitarrive runs only after a successful, blocking move.
  return rc == ErrnoSucc && IsBolck ? waitarrive() : rc;
}

int ServiceInterface::robotServiceRotateMoveToWaypoint(const wayPoint_S& targetWayPointOnBaseCoord, bool IsBolck) {
  // A copy is made because robotServiceLineMove takes a non-const way point.
  wayPoint_S copy = targetWayPointOnBaseCoord;
  return robotServiceLineMove(copy, IsBolck);
}

namespace {

enum class TargetMoveKind { Line, Joint };

}  // namespace

// The current pose moved by the offset through the controller's path offset;
// the offset is switched off again on every path once it was switched on.
static int moveByRelative(ServiceInterface::PrivateData& pd, std::atomic<bool>& fast_stop,
                          const CoordCalibrateByJointAngleAndTool& frame, const MoveRelative& relative, bool block,
                          TargetMoveKind kind) {
  // The Line kind sends moveLine to the current pose and lets the path offset carry the robot to
  // the shifted pose. The Joint kind solves the current pose from the current joints and sends
  // moveJoint, so there too the motion comes from the offset. A world frame whose offset cannot be
  // computed fails before anything is enabled.
  return legacyRobotCall(pd, [&](RobotInterface& robot) {
    int status = ErrnoSucc;
    const Vec offset = pd.offsetOf(relative, frame, &status);
    if (frame.coordType == WorldCoordinate && status != ErrnoSucc) return status;
    const Vec pose = robot.getRobotState()->getTcpPose();
    if (pose.size() != 6) return static_cast<int>(ErrCode_ResolveResponseFailed);
    auto motion = robot.getMotionControl();
    if (motion->pathOffsetEnable() != 0) return static_cast<int>(ErrCode_Failed);
    int rc = motion->pathOffsetSet(offset, kPathOffsetBase) != 0 ? ErrCode_Failed : ErrnoSucc;
    if (rc == ErrnoSucc && kind == TargetMoveKind::Line) {
      rc = motion->moveLine(pose, pd.end_max_line_acc_, pd.end_max_line_velc_, pd.blend_radius_, 0.0) != 0
               ? ErrCode_MotionRequestFailed
               : ErrnoSucc;
    } else if (rc == ErrnoSucc) {
      const Vec current = robot.getRobotState()->getJointPositions();
      const auto [joints, ik_status] = robot.getRobotAlgorithm()->inverseKinematics(current, pose);
      if (ik_status != 0 || joints.size() != ARM_DOF) {
        rc = ik_status != 0 ? ErrCodeIKFailed : ErrCode_ResolveResponseFailed;
      } else {
        // The profile holds degrees; the controller takes rad/s² and rad/s.
        rc = motion->moveJoint(joints, pd.move_joint_max_acc_.jointPara[0] * telm::legacy::kDegToRad,
                               pd.move_joint_max_velc_.jointPara[0] * telm::legacy::kDegToRad, pd.blend_radius_, 0.0) != 0
                 ? ErrCode_MotionRequestFailed
                 : ErrnoSucc;
      }
    }
    // Once enabled, the offset is disabled whatever the move's result. A failed disable turns an
    // otherwise successful call into ErrCode_Failed.
    const bool disabled = motion->pathOffsetDisable() == 0;
    if (rc == ErrnoSucc && !disabled) rc = ErrCode_Failed;
    if (rc != ErrnoSucc || !block) return rc;
    // The robot goes to the pose with the offset applied: wait for its joints.
    Vec target;
    // The joints to wait for are solved for the offset composed with the pose the move started
    // from.
    const int solved = pd.solveWithRetry(robot, telm::robot_math::pose_trans(offset, pose), target);
    return solved != ErrnoSucc ? solved : pd.waitArrival(robot, target, fast_stop);
  });
}

int ServiceInterface::robotMoveLineToTargetPositionByRelative(const CoordCalibrateByJointAngleAndTool& userCoord,
                                                              const MoveRelative& relativeMoveOnUserCoord, bool IsBolck) {
  return moveByRelative(*pd_, fast_stop_, userCoord, relativeMoveOnUserCoord, IsBolck, TargetMoveKind::Line);
}

int ServiceInterface::robotMoveJointToTargetPositionByRelative(const CoordCalibrateByJointAngleAndTool& userCoord,
                                                               const MoveRelative& relativeMoveOnUserCoord,
                                                               bool IsBolck) {
  return moveByRelative(*pd_, fast_stop_, userCoord, relativeMoveOnUserCoord, IsBolck, TargetMoveKind::Joint);
}

// The tool end to a position of the user frame, the current orientation kept.
static int moveToPosition(ServiceInterface& si, const CoordCalibrateByJointAngleAndTool& userCoord, const Pos& position,
                          const ToolInEndDesc& tool, bool block, TargetMoveKind kind) {
  // The way point starts zeroed and is filled by getJointAngleByTargetPositionKeepCurrentOri. A
  // failure there is returned as it stands, and no move is sent.
  wayPoint_S target{};
  const int rc = si.getJointAngleByTargetPositionKeepCurrentOri(userCoord, position, tool, target);
  if (rc != ErrnoSucc) return rc;
  return kind == TargetMoveKind::Line ? si.robotServiceLineMove(target, block) : si.robotServiceJointMove(target, block);
}

int ServiceInterface::robotMoveLineToTargetPosition(const CoordCalibrateByJointAngleAndTool& userCoord,
                                                    const Pos& toolEndPositionOnUserCoord,
                                                    const ToolInEndDesc& toolInEndDesc, bool IsBolck) {
  return moveToPosition(*this, userCoord, toolEndPositionOnUserCoord, toolInEndDesc, IsBolck, TargetMoveKind::Line);
}

int ServiceInterface::robotMoveJointToTargetPosition(const CoordCalibrateByJointAngleAndTool& userCoord,
                                                     const Pos& toolEndPositionOnUserCoord,
                                                     const ToolInEndDesc& toolInEndDesc, bool IsBolck) {
  return moveToPosition(*this, userCoord, toolEndPositionOnUserCoord, toolInEndDesc, IsBolck, TargetMoveKind::Joint);
}
