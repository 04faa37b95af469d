#pragma once
// ServiceInterface: the older robot-service programming interface, on top of
// the SDK's RPC and realtime clients. One object talks to one controller and
// drives its first robot.
//
// Results are legacy codes (RobotErrorCode): 0 success. A failed remote call
// writes the SDK's message and an end of line to standard error and returns
// 10003, 10004, 10007, 10008 or 10010; methods that need the robot return
// 10004 before a login that reached the controller.
//
// Thread safety: remote calls run on the caller's thread (one at a time per
// object). The pushes run on the realtime client's receive thread, one at a
// time; registrations may be made from any thread. User callbacks must not
// call a method that waits for that thread. Geometry helpers are pure.

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "OrvoRobotMetaType.h"
#include "orvo/orvo_export.h"

namespace telm {
namespace orvo_sdk {
class RpcClient;
class RtdeClient;
}  // namespace orvo_sdk
}  // namespace telm

class ORVO_API ServiceInterface {
 public:
  class PrivateData;

  ServiceInterface();
  ~ServiceInterface();
  ServiceInterface(const ServiceInterface&) = delete;
  ServiceInterface& operator=(const ServiceInterface&) = delete;

  // ---- Record initialisers ----
  void initPosDataType(orvo_robot_namespace::Pos& pos);
  void initOriDataType(orvo_robot_namespace::Ori& ori);
  void initMoveRelativeDataType(orvo_robot_namespace::MoveRelative& moveRelative);
  /// Zeroes the joint angles only.
  void initWayPointDataType(orvo_robot_namespace::wayPoint_S& wayPoint);
  void initToolInEndDescDataType(orvo_robot_namespace::ToolInEndDesc& tool);
  void initCoordCalibrateByJointAngleAndToolDataType(orvo_robot_namespace::CoordCalibrateByJointAngleAndTool& coord);
  void initToolInertiaDataType(orvo_robot_namespace::ToolInertia& inertia);
  void initToolDynamicsParamDataType(orvo_robot_namespace::ToolDynamicsParam& param);

  // ---- Connection ----
  /// Logs in over RPC (port + 4) and realtime (port + 10) and subscribes the
  /// pushes. 0; 10003 when a link failed (the other steps still run); -1 when
  /// no realtime topic could be set. The password is never printed or logged.
  int robotServiceLogin(const char* host, int port, const char* userName, const char* password);
  /// As above, then the robot type (table in OrvoRobotMetaType.h, unknown
  /// names leave it unchanged) and the DH parameters at 20 degrees; -1 when
  /// the controller's parameter lists do not hold six values each.
  int robotServiceLogin(const char* host, int port, const char* userName, const char* password,
                        orvo_robot_namespace::RobotType& robotType, orvo_robot_namespace::RobotDhPara& robotDhPara);
  void robotServiceGetConnectStatus(bool& connectStatus);
  int robotServiceLogout();
  /// Powers on and starts up; up to 10 tries 1 s apart (blocks up to ~10 s).
  int robotServiceRobotHandShake(bool isBlock);

  // ---- Pushes ----
  /// false clears that push's callback; true changes nothing. Always 0.
  int robotServiceSetRealTimeJointStatusPush(bool enable);
  int robotServiceSetRealTimeRoadPointPush(bool enable);
  int robotServiceSetRealTimeEndSpeedPush(bool enable);
  /// A non-null callback replaces the previous pair; null changes nothing. Always 0.
  int robotServiceRegisterRealTimeJointStatusCallback(orvo_robot_namespace::RealTimeJointStatusCallback ptr, void* arg);
  int robotServiceRegisterRealTimeRoadPointCallback(orvo_robot_namespace::RealTimeRoadPointCallback ptr, void* arg);
  int robotServiceRegisterRealTimeEndSpeedCallback(orvo_robot_namespace::RealTimeEndSpeedCallback ptr, void* arg);
  int robotServiceRegisterRobotEventInfoCallback(orvo_robot_namespace::RobotEventCallback ptr, void* arg);
  int robotServiceRegisterMovepStepNumNotifyCallback(orvo_robot_namespace::RealTimeMovepStepNumNotifyCallback ptr,
                                                     void* arg);
  /// Routes the RPC client's log to `ptr`; 10002 for a null callback (the old handler stays).
  int robotServiceRegisterLogPrintCallback(orvo_robot_namespace::RobotLogPrintCallback ptr, void* arg);

  // ---- Codes, version, clients ----
  /// The text of a legacy code; empty for a code without text. Any thread, no state.
  static std::string getErrDescByCode(orvo_robot_namespace::RobotErrorCode code);
  /// "0.25.0".
  std::string getVersion();
  std::shared_ptr<telm::orvo_sdk::RpcClient> getRpcClient();
  std::shared_ptr<telm::orvo_sdk::RtdeClient> getRtdeClient();

  // ---- Orientation and circle geometry (no controller traffic) ----
  static int quaternionToRPY(const orvo_robot_namespace::Ori& ori, orvo_robot_namespace::Rpy& rpy);
  static int RPYToQuaternion(const orvo_robot_namespace::Rpy& rpy, orvo_robot_namespace::Ori& ori);
  /// `eerot`: nine doubles row by row. Always 0.
  int robotServiceOriMatrixToQuaternion(double* eerot, orvo_robot_namespace::Ori& result);
  /// toolOri = R(endOri) * R(tcpOriInEnd).
  static int endOrientation2ToolOrientation(orvo_robot_namespace::Ori& tcpOriInEnd,
                                            const orvo_robot_namespace::Ori& endOri,
                                            orvo_robot_namespace::Ori& toolOri);
  /// endOri = R(toolOri) * R(tcpOriInEnd)^-1.
  static int toolOrientation2EndOrientation(orvo_robot_namespace::Ori& tcpOriInEnd,
                                            const orvo_robot_namespace::Ori& toolOri,
                                            orvo_robot_namespace::Ori& endOri);
  /// Appends to p4 the midpoint of the arc from p3 back to p1; false (p4
  /// untouched) for collinear or coinciding points.
  bool circleFourthPoint(const std::vector<double>& p1, const std::vector<double>& p2, const std::vector<double>& p3,
                         std::vector<double>& p4);

  // ---- Move profile and settings (no controller traffic unless said) ----
  /// Joint limits 25 (degrees), end line limits 3, blend radius 0, loops 0,
  /// global way points cleared, relative offset off, tool reset, base frame.
  int robotServiceInitGlobalMoveProfile();
  /// Degrees/s² and degrees/s; 10018 with a message when a magnitude exceeds 180.
  int robotServiceSetGlobalMoveJointMaxAcc(const orvo_robot_namespace::JointVelcAccParam& moveMaxAcc);
  int robotServiceSetGlobalMoveJointMaxVelc(const orvo_robot_namespace::JointVelcAccParam& moveMaxVelc);
  void robotServiceGetGlobalMoveJointMaxAcc(orvo_robot_namespace::JointVelcAccParam& moveMaxAcc);
  void robotServiceGetGlobalMoveJointMaxVelc(orvo_robot_namespace::JointVelcAccParam& moveMaxVelc);
  /// m/s², m/s, rad/s², rad/s; 10018 when the magnitude exceeds 2.
  int robotServiceSetGlobalMoveEndMaxLineAcc(double moveMaxAcc);
  int robotServiceSetGlobalMoveEndMaxLineVelc(double moveMaxVelc);
  int robotServiceSetGlobalMoveEndMaxAngleAcc(double moveMaxAcc);
  int robotServiceSetGlobalMoveEndMaxAngleVelc(double moveMaxVelc);
  void robotServiceGetGlobalMoveEndMaxLineAcc(double& moveMaxAcc);
  void robotServiceGetGlobalMoveEndMaxLineVelc(double& moveMaxVelc);
  void robotServiceGetGlobalMoveEndMaxAngleAcc(double& moveMaxAcc);
  void robotServiceGetGlobalMoveEndMaxAngleVelc(double& moveMaxVelc);
  int robotServiceSetJerkAccRatio(double acc);
  void robotServiceGetJerkAccRatio(double& acc);
  void robotServiceClearGlobalWayPointVector();
  int robotServiceAddGlobalWayPoint(const orvo_robot_namespace::wayPoint_S& wayPoint);
  /// Forward kinematics of the six angles (remote); 10001 when refused.
  int robotServiceAddGlobalWayPoint(const double* jointAngle);
  void robotServiceGetGlobalWayPointVector(std::vector<orvo_robot_namespace::wayPoint_S>& wayPointVector);
  float robotServiceGetGlobalBlendRadius();
  /// 0.001 to 1; else 10018 with a message.
  int robotServiceSetGlobalBlendRadius(float value);
  double robotServiceGetTrackPlaybackCycle();
  int robotServiceSetTrackPlaybackCycle(double second);
  int robotServiceGetGlobalCircularLoopTimes();
  void robotServiceSetGlobalCircularLoopTimes(int times);
  int robotServiceSetMoveRelativeParam(const orvo_robot_namespace::MoveRelative& relativeMoveOnUserCoord,
                                       const orvo_robot_namespace::CoordCalibrateByJointAngleAndTool& userCoord);
  int robotServiceSetMoveRelativeParam(const orvo_robot_namespace::MoveRelative& relativeMoveOnBase);
  int robotServiceSetNoArrivalAhead();
  int robotServiceSetArrivalAheadDistanceMode(double distance);
  int robotServiceSetArrivalAheadTimeMode(double second);
  int robotServiceSetArrivalAheadBlendDistanceMode(double distance);
  int robotServiceSetTeachCoordinateSystem(const orvo_robot_namespace::CoordCalibrateByJointAngleAndTool& coordSystem);
  int robotSetReducePara(const double jerkRatio, const double* acc, int size);

  // ---- Moves and waits ----
  /// The longest any wait of this object lasts (default from the environment
  /// variable TELM_LEGACY_WAIT_LIMIT_S, else 600 s). Values <= 0 are ignored.
  void setWaitLimit(std::chrono::milliseconds limit);
  std::chrono::milliseconds waitLimit() const;
  /// Joint move to the way point's joint angles, with the relative offset when
  /// enabled. 10011/21104 from the offset, 10001 when the controller refuses;
  /// blocking: the result of waitarrive().
  int robotServiceJointMove(orvo_robot_namespace::wayPoint_S& wayPoint, bool IsBolck);
  int robotServiceJointMove(double* jointAngle, bool IsBolck);
  /// As the joint move, along a line to the forward kinematics of the target.
  int robotServiceLineMove(orvo_robot_namespace::wayPoint_S& wayPoint, bool IsBolck);
  int robotServiceLineMove(double* jointAngle, bool IsBolck);
  /// The controller's answer to a follow-mode joint request.
  int robotServiceFollowModeJointMove(double* jointAngle);
  /// Waits for the started motion to end: 0; -1 when a robot message came
  /// before the motion started; 21204 at the wait limit. A fast stop ends it (0).
  int waitarrive();
  /// Copies the origin and writes the request into its orientation fields:
  /// w = angle, x, y, z = the axis (no rotation is computed). Always 0.
  int robotServiceGetRotateTargetWaypiont(const orvo_robot_namespace::wayPoint_S& originateWayPointOnBaseCoord,
                                          const double* rotateAxisOnBaseCoord, double rotateAngle,
                                          orvo_robot_namespace::wayPoint_S& targetWayPointOnBaseCoord);
  /// The axis rotated by the (normalised) user frame orientation. Always 0.
  int robotServiceGetRotateAxisUserToBase(const orvo_robot_namespace::Ori& oriOnUserCoord,
                                          const double* rotateAxisOnUserCoord, double* rotateAxisOnBaseCoord);
  /// Ends a wait in progress and stops the robot (aborts a running program).
  int robotMoveFastStop();

 private:
  friend class ServiceInterfaceInspector;  // in-tree tests reach the private state
  PrivateData* pd_;
  std::atomic<bool> fast_stop_;
};
