// ServiceInterface: kinematics through the controller, tool calibration, user
// coordinate systems taught by three joint positions and the conversions
// between base, user frame and tool.

#include <algorithm>
#include <cmath>

#include "orvo/orvo_api.h"
#include "robot_math/calibration.h"
#include "robot_math/pose.h"
#include "serviceinterface/legacy_call.h"
#include "serviceinterface/private_data.h"

using namespace orvo_robot_namespace;
using telm::common_interface::RobotInterface;
using telm::legacy::legacyRobotCall;
using telm::robot_math::pose_inverse;
using telm::robot_math::pose_trans;
using Vec = std::vector<double>;

namespace {

// Absolute tolerance per component in isNoneTool: a tool with a position z of 0.00002 counts as a
// real tool, one with 0.000005 does not.
constexpr double kNoToolTolerance = 1e-5;
// Returned when PrivateData::robot() yields no interface, by the paths that look up the robot
// themselves instead of going through legacyRobotCall.
constexpr int kRobotMissing = ErrCode_SocketDisconnect;

// Turns a position and quaternion into the six-value pose [x, y, z, rx, ry, rz] that the
// robot_math helpers and the controller algorithms take.
Vec poseOf(const Pos& p, const Ori& o) {
  Rpy rpy{};
  ServiceInterface::quaternionToRPY(o, rpy);
  return {p.x, p.y, p.z, rpy.rx, rpy.ry, rpy.rz};
}

Vec toolPose(const ToolInEndDesc& tool) { return poseOf(tool.toolInEndPosition, tool.toolInEndOrientation); }

// Inverse of poseOf: reads pose[3..5] as roll, pitch, yaw, so the pose must hold at least six
// values.
void writePose(const Vec& pose, Pos& position, Ori& orientation) {
  Ori q{};
  ServiceInterface::RPYToQuaternion(Rpy{pose[3], pose[4], pose[5]}, q);
  position = Pos{pose[0], pose[1], pose[2]};
  orientation = q;
}

// The frame type of the feature calibration for a legacy method number.
int featureTypeOf(int methods) {
  static constexpr int kTypes[CoordTypeCount] = {0, 1, 2, 0, 1, 2, 3, 4, 5};
  // Methods outside the table's range fall back to type 0 instead of indexing past it.
  return methods >= 0 && methods < CoordTypeCount ? kTypes[methods] : 0;
}

std::vector<Vec> taughtJoints(const CoordCalibrateByJointAngleAndTool& coord) {
  std::vector<Vec> out;
  // Copies ARM_DOF joint values from each taught waypoint, keeping their order; the number of
  // points is whatever wayPointArray holds.
  for (const JointParam& p : coord.wayPointArray) out.emplace_back(p.jointPos, p.jointPos + ARM_DOF);
  return out;
}

// The frame pose of three taught joint positions: 0, 10011 (forward
// kinematics refused) or 10015 (degenerate points); `frame` is written on
// success only. With a tool, the taught points are the tool ends.
int framePose(RobotInterface& robot, int methods, const std::vector<Vec>& joints, const ToolInEndDesc* tool,
              Vec& frame) {
  std::vector<Vec> poses;
  // Forward kinematics of each taught position in turn; the first refusal, or a pose of other than
  // six values, ends the call before any calibration.
  for (const Vec& q : joints) {
    auto [pose, status] = robot.getRobotAlgorithm()->forwardKinematics(q);
    if (status != 0 || pose.size() != 6) return ErrCode_FkFailed;
    // pose_trans(flange, tool) moves each taught point from the flange to the tool end.
    poses.push_back(tool == nullptr ? pose : pose_trans(pose, toolPose(*tool)));
  }
  Vec result;
  if (!telm::robot_math::calibrate_feature(poses, featureTypeOf(methods), result)) {
    return ErrCode_CoordinateSystemCalibrateError;
  }
  frame = result;
  return ErrnoSucc;
}

// Six joint values of an answer, or 10010 for any other number of values.
int takeJoints(const Vec& answer, double* out) {
  // For example, a seven-value answer returns the error and leaves out as it was, so callers that
  // fill a local waypoint leave their own output untouched.
  if (answer.size() != ARM_DOF) return ErrCode_ResolveResponseFailed;
  std::copy(answer.begin(), answer.end(), out);
  return ErrnoSucc;
}

}  // namespace

bool ServiceInterface::PrivateData::isNoneTool(const ToolInEndDesc& tool) {
  // True only when every position component and the quaternion's x, y and z are within the
  // tolerance of zero and w is within it of one, that is, the identity transform.
  const auto zero = [](double v) { return std::fabs(v) < kNoToolTolerance; };
  const Pos& p = tool.toolInEndPosition;
  const Ori& o = tool.toolInEndOrientation;
  return zero(p.x) && zero(p.y) && zero(p.z) && zero(o.x) && zero(o.y) && zero(o.z) && zero(o.w - 1.0);
}

int ServiceInterface::PrivateData::legacy2telmForCoord(int methods, std::vector<Vec> wayPointArray, Vec& frame) {
  const std::shared_ptr<RobotInterface> robot = this->robot();
  // Looks up the robot itself and computes the frame without any tool.
  if (!robot) return kRobotMissing;
  return framePose(*robot, methods, wayPointArray, nullptr, frame);
}

Vec ServiceInterface::PrivateData::calculateOffset(Vec relativePosition, Vec relativeOri, int methods,
                                                   std::vector<Vec> wayPointArray, int* status) {
  // On failure frame keeps these zeros, rc reaches the caller through status, and the offset below
  // is still computed from them.
  Vec frame(6, 0.0);
  const int rc = legacy2telmForCoord(methods, std::move(wayPointArray), frame);
  if (status != nullptr) *status = rc;
  // relativeOri carries w first, as offsetOf builds it.
  const Vec relative = poseOf(Pos{relativePosition[0], relativePosition[1], relativePosition[2]},
                              Ori{relativeOri[0], relativeOri[1], relativeOri[2], relativeOri[3]});
  // frame * relative * inverse(frame): the relative motion given in the frame's axes, expressed as
  // the same motion in base axes.
  return pose_trans(pose_trans(frame, relative), pose_inverse(frame));
}

Vec ServiceInterface::PrivateData::offsetOf(const MoveRelative& offset, const CoordCalibrateByJointAngleAndTool& frame,
                                            int* status) {
  // Only the first three values of relativePosition are read.
  const Vec position(offset.relativePosition, offset.relativePosition + 3);
  const Ori& o = offset.relativeOri;
  // Reorders the quaternion to w, x, y, z, the order calculateOffset reads it back in.
  return calculateOffset(position, {o.w, o.x, o.y, o.z}, frame.methods, taughtJoints(frame), status);
}

int ServiceInterface::robotServiceRobotFk(const double* jointAngle, int size, wayPoint_S& wayPoint) {
  // The count and pointer are checked before any robot call; the array is read only through
  // ARM_DOF values.
  if (size != ARM_DOF || jointAngle == nullptr) return ErrCode_ParamError;
  return legacyRobotCall(*pd_, [&](RobotInterface& robot) {
    const Vec q(jointAngle, jointAngle + ARM_DOF);
    const auto [pose, status] = robot.getRobotAlgorithm()->forwardToolKinematics(q);
    if (status != 0 || pose.size() != 6) return static_cast<int>(ErrCode_FkFailed);
    // Works on a copy, so wayPoint changes only when the pose has six values; fields of out not
    // set below keep the caller's values.
    wayPoint_S out = wayPoint;
    std::copy(q.begin(), q.end(), out.jointpos);
    writePose(pose, out.cartPos.position, out.orientation);
    wayPoint = out;
    return static_cast<int>(ErrnoSucc);
  });
}

int ServiceInterface::robotServiceRobotIk(const double* startPointJointAngle, const Pos& position, const Ori& ori,
                                          wayPoint_S& wayPoint) {
  if (startPointJointAngle == nullptr) return ErrCode_ParamError;
  return legacyRobotCall(*pd_, [&](RobotInterface& robot) {
    // Seeds the solver with the start joints; the output keeps position and ori as given rather
    // than recomputing them.
    const auto [joints, status] = robot.getRobotAlgorithm()->inverseToolKinematics(
        Vec(startPointJointAngle, startPointJointAngle + ARM_DOF), poseOf(position, ori));
    wayPoint_S out = wayPoint;
    const int rc = takeJoints(joints, out.jointpos);
    if (rc != ErrnoSucc) return rc;
    out.cartPos.position = position;
    out.orientation = ori;
    wayPoint = out;
    // After a six-value answer the controller's status is returned as is, and a nonzero status
    // still writes the waypoint.
    return status;
  });
}

int ServiceInterface::robotServiceRobotIk(const Pos& position, const Ori& ori, std::vector<wayPoint_S>& wayPointVector) {
  return legacyRobotCall(*pd_, [&](RobotInterface& robot) {
    const auto [solutions, status] = robot.getRobotAlgorithm()->inverseToolKinematicsAll(poseOf(position, ori));
    // One waypoint per solution; an empty answer gives an empty vector.
    std::vector<wayPoint_S> out(solutions.size());
    for (std::size_t i = 0; i < solutions.size(); ++i) {
      const int rc = takeJoints(solutions[i], out[i].jointpos);
      // A single malformed solution discards all of them and leaves wayPointVector as it was.
      if (rc != ErrnoSucc) return rc;
      out[i].cartPos.position = position;
      out[i].orientation = ori;
    }
    wayPointVector = std::move(out);
    return status;
  });
}

namespace {

// Flange poses (position of one list, orientation of the other) to the
// controller's tool identification; no error handler.
int calibrateTool(ServiceInterface::PrivateData& pd, const std::vector<wayPoint_S>& positions,
                  const std::vector<wayPoint_S>& orientations, ToolInEndDesc& tool) {
  // Needs at least one orientation and at least as many positions as orientations; pose i pairs
  // position i with orientation i, and positions beyond the number of orientations are ignored.
  if (orientations.empty() || positions.size() < orientations.size()) return ErrCode_ToolCalibrateParamError;
  // The conversions and the identification run in the controller's math service over the RPC
  // client, not through the robot interface.
  const auto math = pd.rpc_client_->getMath();
  std::vector<Vec> poses;
  for (std::size_t i = 0; i < orientations.size(); ++i) {
    const Ori& o = orientations[i].orientation;
    // The service takes the quaternion as w, x, y, z and must return three angles.
    const Vec rpy = math->quaternionToRpy({o.w, o.x, o.y, o.z});
    if (rpy.size() != 3) return ErrCode_ResolveResponseFailed;
    const Pos& p = positions[i].cartPos.position;
    poses.push_back({p.x, p.y, p.z, rpy[0], rpy[1], rpy[2]});
  }
  // The identification status is returned only after the offset has been converted and written
  // into tool.
  const auto [offset, status] = math->tcpOffsetIdentify(poses);
  if (offset.size() != 6) return ErrCode_ResolveResponseFailed;
  const Vec q = math->rpyToQuaternion({offset[3], offset[4], offset[5]});
  if (q.size() != 4) return ErrCode_ResolveResponseFailed;
  tool.toolInEndPosition = Pos{offset[0], offset[1], offset[2]};
  tool.toolInEndOrientation = Ori{q[0], q[1], q[2], q[3]};
  return status;
}

}  // namespace

int ServiceInterface::robotServiceToolCalibration(const std::vector<wayPoint_S>& wayPointPosVector, char,
                                                  ToolInEndDesc& toolInEndDesc) {
  // One list supplies both the position and the orientation of each pose; the char parameter is
  // not read.
  return calibrateTool(*pd_, wayPointPosVector, wayPointPosVector, toolInEndDesc);
}

int ServiceInterface::robotServiceToolCalibration(const std::vector<wayPoint_S>& wayPointPosCalibVector,
                                                  const std::vector<wayPoint_S>& wayPointOriCalibVector,
                                                  ToolKinematicsOriCalibrateMathod, ToolInEndDesc& toolInEndDesc) {
  // The calibration method parameter is not read.
  return calibrateTool(*pd_, wayPointPosCalibVector, wayPointOriCalibVector, toolInEndDesc);
}

int ServiceInterface::calculate_Feature_Poses(const CoordCalibrateByJointAngleAndTool& userCoord, Vec& frame) {
  // Only WorldCoordinate frames are taught by joints here; any other type is a parameter error
  // before the robot is touched.
  if (userCoord.coordType != WorldCoordinate) return ErrCode_ParamError;
  return legacyRobotCall(*pd_, [&](RobotInterface& robot) {
    // The calibration tool is applied to the taught points unless it is the identity within
    // tolerance.
    const bool no_tool = PrivateData::isNoneTool(userCoord.toolDesc);
    return framePose(robot, userCoord.methods, taughtJoints(userCoord), no_tool ? nullptr : &userCoord.toolDesc,
                     frame);
  });
}

int ServiceInterface::robotServiceCheckUserCoordinate(const CoordCalibrateByJointAngleAndTool& coordSystem) {
  // Validation only: the frame is computed and discarded, and the result code tells whether the
  // taught points give a frame.
  Vec frame;
  return calculate_Feature_Poses(coordSystem, frame);
}

int ServiceInterface::robotServiceUserCoordinateCalibration(const CoordCalibrateByJointAngleAndTool& coordSystem,
                                                            double* bInWPos, double* bInWOri, double* wInBPos) {
  // wInBPos gets the frame's translation, bInWPos the translation of its inverse, and bInWOri the
  // rotation of the inverse as the matrix QuaternionToOriMatrix writes; none is written on
  // failure.
  if (bInWPos == nullptr || bInWOri == nullptr || wInBPos == nullptr) return ErrCode_ParamError;
  Vec frame;
  const int rc = calculate_Feature_Poses(coordSystem, frame);
  if (rc != ErrnoSucc) return rc;
  const Vec inverse = pose_inverse(frame);
  Ori q{};
  RPYToQuaternion(Rpy{inverse[3], inverse[4], inverse[5]}, q);
  std::copy(frame.begin(), frame.begin() + 3, wInBPos);
  std::copy(inverse.begin(), inverse.begin() + 3, bInWPos);
  telm::legacy::QuaternionToOriMatrix(q, bInWOri);
  return ErrnoSucc;
}

int ServiceInterface::baseToUserCoordinate(const Pos& flangeCenterPositionOnBase, const Ori& flangeCenterOrientationOnBase,
                                           const CoordCalibrateByJointAngleAndTool& userCoord,
                                           const ToolInEndDesc& toolInEndDesc, Pos& toolEndPositionOnUserCoord,
                                           Ori& toolEndOrientationOnUserCoord) {
  // End-coordinate frames return at once, without a frame calculation and without using the flange
  // pose.
  if (userCoord.coordType == EndCoordinate) {
    const bool no_tool = PrivateData::isNoneTool(userCoord.toolDesc);
    toolEndPositionOnUserCoord = no_tool ? toolInEndDesc.toolInEndPosition : Pos{0.0, 0.0, 0.0};
    toolEndOrientationOnUserCoord = no_tool ? toolInEndDesc.toolInEndOrientation : Ori{1.0, 0.0, 0.0, 0.0};
    return ErrnoSucc;
  }
  // Tool end on base is the flange pose composed with the tool offset.
  Vec end = pose_trans(poseOf(flangeCenterPositionOnBase, flangeCenterOrientationOnBase), toolPose(toolInEndDesc));
  // Any type other than Base goes to calculate_Feature_Poses, which accepts only WorldCoordinate,
  // so the remaining types end in a parameter error.
  if (userCoord.coordType != BaseCoordinate) {
    Vec frame;
    const int rc = calculate_Feature_Poses(userCoord, frame);
    if (rc != ErrnoSucc) return rc;
    // inverse(frame) * end re-expresses the base pose in the frame's axes.
    end = pose_trans(pose_inverse(frame), end);
  }
  writePose(end, toolEndPositionOnUserCoord, toolEndOrientationOnUserCoord);
  return ErrnoSucc;
}

int ServiceInterface::baseToBaseAdditionalTool(const Pos& flangeCenterPositionOnBase,
                                               const Ori& flangeCenterOrientationOnBase,
                                               const ToolInEndDesc& toolInEndDesc, Pos& toolEndPositionOnBase,
                                               Ori& toolEndOrientationOnBase) {
  // Needs no robot, so it always succeeds.
  writePose(pose_trans(poseOf(flangeCenterPositionOnBase, flangeCenterOrientationOnBase), toolPose(toolInEndDesc)),
            toolEndPositionOnBase, toolEndOrientationOnBase);
  return ErrnoSucc;
}

int ServiceInterface::userToBaseCoordinate(const Pos& toolEndPositionOnUserCoord, const Ori& toolEndOrientationOnUserCoord,
                                           const CoordCalibrateByJointAngleAndTool& userCoord,
                                           const ToolInEndDesc& toolInEndDesc, Pos& flangeCenterPositionOnBase,
                                           Ori& flangeCenterOrientationOnBase) {
  // Reverses baseToUserCoordinate: flange = frame * user * inverse(tool); for BaseCoordinate the
  // frame factor drops out.
  const Vec user = poseOf(toolEndPositionOnUserCoord, toolEndOrientationOnUserCoord);
  const Vec tool_inverse = pose_inverse(toolPose(toolInEndDesc));
  Vec result(6, 0.0);
  if (userCoord.coordType == BaseCoordinate) {
    result = pose_trans(user, tool_inverse);
  } else if (userCoord.coordType == WorldCoordinate) {
    Vec frame;
    const int rc = calculate_Feature_Poses(userCoord, frame);
    if (rc != ErrnoSucc) return rc;
    result = pose_trans(pose_trans(frame, user), tool_inverse);
  }
  writePose(result, flangeCenterPositionOnBase, flangeCenterOrientationOnBase);
  return ErrnoSucc;
}

int ServiceInterface::userCoordPointToBasePoint(const Pos& userCoordPoint,
                                                const CoordCalibrateByJointAngleAndTool& userCoordSystem,
                                                Pos& basePoint) {
  Vec frame;
  // This path neither checks coordType nor applies the calibration tool; legacy2telmForCoord
  // reports kRobotMissing itself.
  const int rc = pd_->legacy2telmForCoord(userCoordSystem.methods, taughtJoints(userCoordSystem), frame);
  if (rc != ErrnoSucc) return rc;
  // Only the position of the product is kept; it equals the frame's rotation applied to the point
  // plus the frame's translation, so the fixed angles given with the point do not change it.
  const Vec point = pd_->rpc_client_->getMath()->poseTrans(
      frame, {userCoordPoint.x, userCoordPoint.y, userCoordPoint.z, 1.5707963267948966, 0.0, 0.0});
  if (point.size() != 6) return ErrCode_ResolveResponseFailed;
  basePoint = Pos{point[0], point[1], point[2]};
  return ErrnoSucc;
}

int ServiceInterface::getTargetWaypointByPosition(const wayPoint_S& sourceWayPointOnBaseCoord,
                                                  const CoordCalibrateByJointAngleAndTool& userCoordSystem,
                                                  const Pos& toolEndPosition, const ToolInEndDesc& toolInEndDesc,
                                                  wayPoint_S& targetWayPointOnBaseCoord) {
  // For BaseCoordinate the source orientation on base is kept; for WorldCoordinate it is replaced
  // by the tool end orientation in the user frame, so the target keeps its orientation relative to
  // that frame.
  Ori orientation = sourceWayPointOnBaseCoord.orientation;
  if (userCoordSystem.coordType == WorldCoordinate) {
    // Only the orientation of this conversion is used.
    Pos ignored{};
    const int rc = baseToUserCoordinate(sourceWayPointOnBaseCoord.cartPos.position,
                                        sourceWayPointOnBaseCoord.orientation, userCoordSystem, toolInEndDesc, ignored,
                                        orientation);
    if (rc != ErrnoSucc) return rc;
  } else if (userCoordSystem.coordType != BaseCoordinate) {
    return ErrCode_ParamError;
  }
  Pos flange{};
  Ori flange_ori{};
  // Converts the target tool end, with that orientation, back to a flange pose on base.
  const int rc = userToBaseCoordinate(toolEndPosition, orientation, userCoordSystem, toolInEndDesc, flange, flange_ori);
  if (rc != ErrnoSucc) return rc;
  // The inverse kinematics is seeded with the source joints.
  return robotServiceRobotIk(sourceWayPointOnBaseCoord.jointpos, flange, sourceWayPointOnBaseCoord.orientation,
                             targetWayPointOnBaseCoord);
}

int ServiceInterface::getJointAngleByTargetPositionKeepCurrentOri(const CoordCalibrateByJointAngleAndTool& userCoordSystem,
                                                                  const Pos& position, const ToolInEndDesc& toolInEndDesc,
                                                                  wayPoint_S& targetWayPointOnBaseCoord) {
  const std::shared_ptr<RobotInterface> robot = pd_->robot();
  if (!robot) return kRobotMissing;
  // The TCP pose must have six values and the joints ARM_DOF values, otherwise the call returns
  // ErrCode_ResolveResponseFailed.
  const Vec tcp = robot->getRobotState()->getTcpPose();
  const Vec joints = robot->getRobotState()->getJointPositions();
  if (tcp.size() != 6) return ErrCode_ResolveResponseFailed;
  // The orientation conversion runs through the controller's math service.
  const Vec q = pd_->rpc_client_->getMath()->rpyToQuaternion({tcp[3], tcp[4], tcp[5]});
  wayPoint_S source{};
  if (q.size() != 4 || takeJoints(joints, source.jointpos) != ErrnoSucc) return ErrCode_ResolveResponseFailed;
  source.cartPos.position = Pos{tcp[0], tcp[1], tcp[2]};
  source.orientation = Ori{q[0], q[1], q[2], q[3]};
  return getTargetWaypointByPosition(source, userCoordSystem, position, toolInEndDesc, targetWayPointOnBaseCoord);
}

int ServiceInterface::getJointAngleByTargetPositionKeepCurrentOri(const CoordCalibrateByJointAngleAndTool& coordSystem,
                                                                  const Pos& toolEndPositionOnUserCoord,
                                                                  const ToolInEndDesc& toolInEndDesc,
                                                                  double* jointAngle) {
  if (jointAngle == nullptr) return ErrCode_ParamError;
  wayPoint_S target{};
  const int rc = getJointAngleByTargetPositionKeepCurrentOri(coordSystem, toolEndPositionOnUserCoord, toolInEndDesc, target);
  // Copies only on success, so jointAngle keeps its values on failure.
  if (rc == ErrnoSucc) std::copy(target.jointpos, target.jointpos + ARM_DOF, jointAngle);
  return rc;
}
