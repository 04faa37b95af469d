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

 private:
  friend class ServiceInterfaceInspector;  // in-tree tests reach the private state
  PrivateData* pd_;
  bool fast_stop_;
};
