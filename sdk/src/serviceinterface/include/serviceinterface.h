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
  /// enabled. 10011/10015/21104 from the offset, 10001 when the controller refuses;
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
  /// Joint move with the profile's limits, blend radius and tool copied into
  /// this object and its offset applied (a base or world frame through the
  /// controller's path offset); 10011, 21104, else as the array form.
  int robotServiceJointMove(orvo_robot_namespace::MoveProfile_t& moveProfile, double* jointAngle, bool IsBolck);
  /// Line move to the forward kinematics of the angles plus the profile's
  /// offset; blocking: waits until the joints reach the solved target.
  int robotServiceLineMove(orvo_robot_namespace::MoveProfile_t& moveProfile, double* jointAngle, bool IsBolck);
  /// Turns the tool about an axis of the user frame (base, end or world frame)
  /// keeping its position; the controller's result when it refuses.
  int robotServiceRotateMove(const orvo_robot_namespace::CoordCalibrateByJointAngleAndTool& userCoord,
                             const double* rotateAxisOnUserCoord, double rotateAngle, bool IsBolck);
  int robotServiceRotateMoveToWaypoint(const orvo_robot_namespace::wayPoint_S& targetWayPointOnBaseCoord, bool IsBolck);
  /// Moves from the current pose by a relative offset given in the frame,
  /// through the controller's path offset, which is always switched off
  /// again. 10001/10019 on refusal, 10011/10015 for a world frame that cannot
  /// be computed, 21104 when the joint target cannot be solved.
  int robotMoveLineToTargetPositionByRelative(const orvo_robot_namespace::CoordCalibrateByJointAngleAndTool& userCoord,
                                              const orvo_robot_namespace::MoveRelative& relativeMoveOnUserCoord,
                                              bool IsBolck);
  int robotMoveJointToTargetPositionByRelative(const orvo_robot_namespace::CoordCalibrateByJointAngleAndTool& userCoord,
                                               const orvo_robot_namespace::MoveRelative& relativeMoveOnUserCoord,
                                               bool IsBolck);
  /// Moves the tool end to a position of the user frame keeping the current orientation.
  int robotMoveLineToTargetPosition(const orvo_robot_namespace::CoordCalibrateByJointAngleAndTool& userCoord,
                                    const orvo_robot_namespace::Pos& toolEndPositionOnUserCoord,
                                    const orvo_robot_namespace::ToolInEndDesc& toolInEndDesc, bool IsBolck);
  int robotMoveJointToTargetPosition(const orvo_robot_namespace::CoordCalibrateByJointAngleAndTool& userCoord,
                                     const orvo_robot_namespace::Pos& toolEndPositionOnUserCoord,
                                     const orvo_robot_namespace::ToolInEndDesc& toolInEndDesc, bool IsBolck);
  /// The joint angles of that target (six values written on success only).
  int getJointAngleByTargetPositionKeepCurrentOri(const orvo_robot_namespace::CoordCalibrateByJointAngleAndTool& coordSystem,
                                                  const orvo_robot_namespace::Pos& toolEndPositionOnUserCoord,
                                                  const orvo_robot_namespace::ToolInEndDesc& toolInEndDesc,
                                                  double* jointAngle);

  // ---- Tracks, jogging, stops, offline track, CAN-bus pass-through ----
  /// A track through the global way points (held locked for the whole call):
  /// CARTESIAN_MOVEP, JOINT_GNUBSPLINEINTP, ARC and CIRCLE act; every other
  /// kind returns 30000. 10002 for a wrong number of points or collinear
  /// circle points; 21007 when the robot is not at the first point; 21104
  /// when the first point cannot be solved.
  int robotServiceTrackMove(orvo_robot_namespace::move_track subMoveMode, bool IsBolck);
  /// Jogs a joint or a Cartesian axis (in the jog frame) at the profile's speed.
  int robotServiceTeachStart(orvo_robot_namespace::teach_mode mode, bool direction);
  int robotServiceTeachStop();
  /// Stop, pause or continue the controller's program; 10002 for another value.
  int rootServiceRobotMoveControl(orvo_robot_namespace::RobotMoveControlCommand cmd);
  /// Ends a wait in progress and stops the robot (aborts a running program).
  int robotMoveFastStop();
  /// Stops the robot (stops a running program).
  int robotMoveStop();
  int robotServiceOfflineTrackWaypointAppend(const std::vector<orvo_robot_namespace::wayPoint_S>& wayPointVector);
  /// Reads one way point per line (up to six angles, one separator that is not
  /// white space between values; blank lines skipped) and appends them in
  /// batches of 2000. 10002 (nothing appended) when the file cannot be opened
  /// or a line does not begin with a number; 10001 for a file without way points.
  int robotServiceOfflineTrackWaypointAppend(const char* fileName);
  int robotServiceOfflineTrackWaypointClear();
  /// Sends the offline list to the controller's path buffer and starts it
  /// once the controller reports it valid: 0; 10019 when the controller
  /// refuses the buffer or it is not valid within the wait limit (or a fast stop).
  int robotServiceOfflineTrackMoveStartup(bool IsBolck);
  int robotServiceOfflineTrackMoveStop();
  int robotServiceEnterTcp2CanbusMode();
  int robotServiceLeaveTcp2CanbusMode();
  /// -1 for a null pointer; else the controller's answer to the servo request.
  int robotServiceSetRobotPosData2Canbus(double* jointAngle);
  int robotServiceSetRobotPosData2Canbus(const std::vector<orvo_robot_namespace::wayPoint_S>& wayPointVector);
  /// Not provided by this system: 30000.
  int startupOfflineExcitTrajService(const char* trackFile, orvo_robot_namespace::Robot_Dyn_identify_traj type,
                                     int subtype, bool isBolck);
  int getDynIdentifyResultsService(std::vector<int>& paramVector);

  // ---- Kinematics and coordinate systems ----
  /// Tool-centre-point pose of six joint angles; 10002 for a size other than 6, 10011 when refused.
  int robotServiceRobotFk(const double* jointAngle, int size, orvo_robot_namespace::wayPoint_S& wayPoint);
  /// The controller's code; 10010 (way point untouched) for an answer of other than six values.
  int robotServiceRobotIk(const double* startPointJointAngle, const orvo_robot_namespace::Pos& position,
                          const orvo_robot_namespace::Ori& ori, orvo_robot_namespace::wayPoint_S& wayPoint);
  int robotServiceRobotIk(const orvo_robot_namespace::Pos& position, const orvo_robot_namespace::Ori& ori,
                          std::vector<orvo_robot_namespace::wayPoint_S>& wayPointVector);
  /// The controller's tool identification; 10014 for empty lists or fewer
  /// positions than orientations. Controller failures pass as exceptions.
  int robotServiceToolCalibration(const std::vector<orvo_robot_namespace::wayPoint_S>& wayPointPosVector,
                                  char poseCalibMethod, orvo_robot_namespace::ToolInEndDesc& toolInEndDesc);
  int robotServiceToolCalibration(const std::vector<orvo_robot_namespace::wayPoint_S>& wayPointPosCalibVector,
                                  const std::vector<orvo_robot_namespace::wayPoint_S>& wayPointOriCalibVector,
                                  orvo_robot_namespace::ToolKinematicsOriCalibrateMathod poseCalibMethod,
                                  orvo_robot_namespace::ToolInEndDesc& toolInEndDesc);
  /// The pose of a world frame: 0; 10002 (not a world frame), 10011, 10015 (degenerate points).
  int calculate_Feature_Poses(const orvo_robot_namespace::CoordCalibrateByJointAngleAndTool& userCoord,
                              std::vector<double>& frame);
  int robotServiceCheckUserCoordinate(const orvo_robot_namespace::CoordCalibrateByJointAngleAndTool& coordSystem);
  int robotServiceUserCoordinateCalibration(const orvo_robot_namespace::CoordCalibrateByJointAngleAndTool& coordSystem,
                                            double* bInWPos, double* bInWOri, double* wInBPos);
  int baseToUserCoordinate(const orvo_robot_namespace::Pos& flangeCenterPositionOnBase,
                           const orvo_robot_namespace::Ori& flangeCenterOrientationOnBase,
                           const orvo_robot_namespace::CoordCalibrateByJointAngleAndTool& userCoord,
                           const orvo_robot_namespace::ToolInEndDesc& toolInEndDesc,
                           orvo_robot_namespace::Pos& toolEndPositionOnUserCoord,
                           orvo_robot_namespace::Ori& toolEndOrientationOnUserCoord);
  int baseToBaseAdditionalTool(const orvo_robot_namespace::Pos& flangeCenterPositionOnBase,
                               const orvo_robot_namespace::Ori& flangeCenterOrientationOnBase,
                               const orvo_robot_namespace::ToolInEndDesc& toolInEndDesc,
                               orvo_robot_namespace::Pos& toolEndPositionOnBase,
                               orvo_robot_namespace::Ori& toolEndOrientationOnBase);
  int userToBaseCoordinate(const orvo_robot_namespace::Pos& toolEndPositionOnUserCoord,
                           const orvo_robot_namespace::Ori& toolEndOrientationOnUserCoord,
                           const orvo_robot_namespace::CoordCalibrateByJointAngleAndTool& userCoord,
                           const orvo_robot_namespace::ToolInEndDesc& toolInEndDesc,
                           orvo_robot_namespace::Pos& flangeCenterPositionOnBase,
                           orvo_robot_namespace::Ori& flangeCenterOrientationOnBase);
  /// 0, or the code of a frame that cannot be computed (nothing else asked then).
  int userCoordPointToBasePoint(const orvo_robot_namespace::Pos& userCoordPoint,
                                const orvo_robot_namespace::CoordCalibrateByJointAngleAndTool& userCoordSystem,
                                orvo_robot_namespace::Pos& basePoint);
  int getTargetWaypointByPosition(const orvo_robot_namespace::wayPoint_S& sourceWayPointOnBaseCoord,
                                  const orvo_robot_namespace::CoordCalibrateByJointAngleAndTool& userCoordSystem,
                                  const orvo_robot_namespace::Pos& toolEndPosition,
                                  const orvo_robot_namespace::ToolInEndDesc& toolInEndDesc,
                                  orvo_robot_namespace::wayPoint_S& targetWayPointOnBaseCoord);
  int getJointAngleByTargetPositionKeepCurrentOri(const orvo_robot_namespace::CoordCalibrateByJointAngleAndTool& userCoordSystem,
                                                  const orvo_robot_namespace::Pos& position,
                                                  const orvo_robot_namespace::ToolInEndDesc& toolInEndDesc,
                                                  orvo_robot_namespace::wayPoint_S& targetWayPointOnBaseCoord);

  // ---- Robot control, start-up and tool ----
  // Methods marked "passes" let the SDK's OrvoException reach C++ callers;
  // all others map it to a legacy code (see the top of this file).
  /// 0 for every listed command, -1 (no call) for any other value.
  int rootServiceRobotControl(orvo_robot_namespace::RobotControlCommand cmd);
  int robotServicePowerControl(bool value);
  int robotServiceReleaseBrake();
  /// Tool, collision class, power-on, start-up; polls the robot mode up to
  /// 10000 times 1 ms apart for Running: 0, else 10001. Stores the flags,
  /// resets the move profile and prints the final mode line whatever the
  /// outcome; `result` follows the final mode. Blocks up to about 10 s.
  int rootServiceRobotStartup(const orvo_robot_namespace::ToolDynamicsParam& toolDynamicsParam,
                              orvo_robot_namespace::uint8 collisionClass, bool readPose, bool staticCollisionDetect,
                              int boardBaxAcc, orvo_robot_namespace::ROBOT_SERVICE_STATE& result, bool IsBolck);
  /// Stops the program and powers off; IsBolck waits (up to about 10 s) for PowerOff. 0.
  int robotServiceRobotShutdown(bool IsBolck);
  int robotServiceSetNoneToolDynamicsParam();
  int robotServiceSetToolDynamicsParam(const orvo_robot_namespace::ToolDynamicsParam& toolDynamicsParam);
  int robotServiceGetToolDynamicsParam(orvo_robot_namespace::ToolDynamicsParam& toolDynamicsParam);
  int robotServiceSetNoneToolKinematicsParam();
  /// Sets the tool offset and waits for the controller to report it carried
  /// out (7 reads, 5 ms apart): 0, or -1 (the record is stored all the same).
  int robotServiceSetToolKinematicsParam(const orvo_robot_namespace::ToolKinematicsParam& toolKinematicsParam);
  int robotServiceGetToolKinematicsParam(orvo_robot_namespace::ToolKinematicsParam& toolKinematicsParam);
  int robotServiceGetRobotWorkMode(orvo_robot_namespace::RobotWorkMode& mode);
  int robotServiceSetRobotWorkMode(orvo_robot_namespace::RobotWorkMode mode);
  int robotServiceGetRobotCollisionCurrentService(int& collisionGrade);
  int robotServiceSetRobotCollisionClass(int grade);
  int robotServiceCollisionRecover();
  /// Speed fraction = joint-1 speed / stored maximum: 10002 (nothing sent)
  /// above the maximum or for a stored maximum of 0 or less.
  int robotServiceEnableRegulateSpeedMode(bool enbaleFlag);
  int robotServiceSetRobotOrpePause(orvo_robot_namespace::uint8 data);
  /// 0 starts, 1 stops the program; -1 for another value.
  int robotServiceSetRobotOrpeStop(orvo_robot_namespace::uint8 data);
  int robotServiceGetRobotCurrentState(orvo_robot_namespace::RobotState& state);

  // ---- State and information reads ----
  int robotServiceGetMacCommunicationStatus(bool& value);
  int robotServiceGetIsRealRobotExist(bool& value);
  int robotServiceGetJoint6Rotate360EnableFlag(bool& value);
  /// -1 for a null array; 10002 (nothing written) for a size outside 0 to
  /// the number of joints answered.
  int robotServiceGetRobotJointStatus(orvo_robot_namespace::JointStatus* jointStatus, int size);
  int robotServiceGetRobotDiagnosisInfo(orvo_robot_namespace::RobotDiagnosis& robotDiagnosis);
  /// 10010 (record untouched) when fewer than six angles are answered.
  int robotServiceGetJointAngleInfo(orvo_robot_namespace::JointParam& jointParam);
  int robotServiceGetCurrentWaypointInfo(orvo_robot_namespace::wayPoint_S& wayPoint);
  /// 10010 (record untouched) when fewer than six values are answered.
  int robotServerGetToolForceSensorData(orvo_robot_namespace::ForceSensorData& data);
  /// Passes. 10010 (array untouched) when fewer than six values are answered.
  int robotServiceGetRealtimeForceData(double* forceData);
  int robotServiceGetJointPositionLimit(orvo_robot_namespace::JointRangeOfMotion& range);
  /// Fills the records and returns 30000; -1 for a null array, 10002 as for
  /// the joint status.
  int robotServiceGetJointCommonData(orvo_robot_namespace::JointCommonData* jointCommonDataArray, int size);
  int robotServiceGetRobotDevInfoService(orvo_robot_namespace::RobotDevInfo& devInfo);
  /// Passes.
  int robotServiceGetServerVersionInfo(std::string& versionInfo);

  // ---- Records kept in this object ----
  int robotServiceSetJointRangeOfMotion(const orvo_robot_namespace::JointRangeOfMotion& range);
  int robotServiceGetJointRangeOfMotion(orvo_robot_namespace::JointRangeOfMotion& range);
  int robotServiceSetRobotRecognitionParam(const orvo_robot_namespace::RobotRecongnitionParam& param);
  int robotServiceGetRobotRecognitionParam(int type, orvo_robot_namespace::RobotRecongnitionParam& param);
  int robotServiceSetSeamTrackingParameters(const orvo_robot_namespace::SeamTracking& param);
  int robotServiceGetSeamTrackingParameters(orvo_robot_namespace::SeamTracking& param);
  /// Stores the record and returns 30000.
  int robotServiceSetRobotBaseParameters(const orvo_robot_namespace::RobotBaseParameters& param);
  int robotServiceGetRobotBaseParameters(orvo_robot_namespace::RobotBaseParameters& param);
  int robotServiceSetRegulateSpeedModeParam(const orvo_robot_namespace::RegulateSpeedModeParamConfig_t& param);
  int robotServiceGetRegulateSpeedModeParam(orvo_robot_namespace::RegulateSpeedModeParamConfig_t& param);
  int robotServiceSetRobotJointsParameter(const orvo_robot_namespace::RobotJointsParameter& param);
  int robotServiceGetRobotJointsParameter(orvo_robot_namespace::RobotJointsParameter& param);

  // ---- Methods without an effect (fixed answers) ----
#define LEGACY_FIXED(type, value, name, params) type name params;
#include "serviceinterface_fixed.def"
#undef LEGACY_FIXED

  // ---- Board IO, safety, tool IO and firmware ----
  // Board IO is named as on the interface board (SI00, CI10, U_DO_12, VO1,
  // ...) or addressed within its type. Name or address outside the type's
  // items: 10002 with nothing sent.
  /// Appends every item of the types (value -1.0); 10002 for a type without
  /// board names (the others are still listed).
  int robotServiceGetBoardIOConfig(const std::vector<orvo_robot_namespace::RobotIoType>& ioType,
                                   std::vector<orvo_robot_namespace::RobotIoDesc>& configVector);
  /// As the configuration list, with the current values.
  int robotServiceGetBoardIOStatus(std::vector<orvo_robot_namespace::RobotIoType> ioType,
                                   std::vector<orvo_robot_namespace::RobotIoDesc>& statusVector);
  int robotServiceGetBoardIOStatus(orvo_robot_namespace::RobotIoType type, std::string name, double& value);
  int robotServiceGetBoardIOStatus(orvo_robot_namespace::RobotIoType type, int addr, double& value);
  /// User digital outputs (any non-zero value switches on) and analog outputs only.
  int robotServiceSetBoardIOStatus(orvo_robot_namespace::RobotIoType type, std::string name, double value);
  int robotServiceSetBoardIOStatus(orvo_robot_namespace::RobotIoType type, int addr, double value);
  int robotServiceIsOnlineMode(bool& isOnlineMode);
  int robotServiceIsOnlineMasterMode(bool& isOnlineMasterMode);
  /// 30000, argument untouched.
  int robotServiceGetRobotSafetyConfig(orvo_robot_namespace::RobotSafetyConfig& safetyConfig);
  /// Reduced-mode limits, then the operational mode (0 to 2, else 10002 before anything is sent).
  int robotServiceSetRobotSafetyConfig(const orvo_robot_namespace::RobotSafetyConfig& safetyConfig);
  /// 30000, argument untouched.
  int robotServiceGetOrpeSafetyStatus(orvo_robot_namespace::OrpeSafetyStatus& safetyStatus);
  int robotServiceSetToolPowerVoltageType(orvo_robot_namespace::ToolPowerType type);
  int robotServiceGetToolPowerVoltageType(orvo_robot_namespace::ToolPowerType& type);
  int robotServiceGetToolPowerVoltageStatus(double& value);
  /// Sets the four directions and returns 30000 (`type` is not used).
  int robotServiceSetToolPowerTypeAndDigitalIOType(orvo_robot_namespace::ToolPowerType type,
                                                   orvo_robot_namespace::ToolIOType io0,
                                                   orvo_robot_namespace::ToolIOType io1,
                                                   orvo_robot_namespace::ToolIOType io2,
                                                   orvo_robot_namespace::ToolIOType io3);
  int robotServiceSetToolDigitalIOType(orvo_robot_namespace::ToolDigitalIOAddr addr, orvo_robot_namespace::ToolIOType type);
  int robotServiceGetAllToolDigitalIOStatus(std::vector<orvo_robot_namespace::RobotIoDesc>& statusVector);
  /// Note: IO_STATUS_VALID drives the output low, IO_STATUS_INVALID high.
  /// Addresses outside 0 to 3: 10002.
  int robotServiceSetToolDOStatus(orvo_robot_namespace::ToolDigitalIOAddr addr, orvo_robot_namespace::IO_STATUS value);
  /// "T_DI/O_00" to "T_DI/O_03"; any other name: 10002.
  int robotServiceSetToolDOStatus(std::string name, orvo_robot_namespace::IO_STATUS value);
  int robotServiceGetToolIoStatus(std::string name, double& value);
  int robotServiceGetAllToolAIStatus(std::vector<orvo_robot_namespace::RobotIoDesc>& statusVector);
  /// Starts the controller's firmware update (the arguments are not used).
  int robotServiceUpdateRobotBoardFirmware(orvo_robot_namespace::update_board_firmware_cmd cmd, const void* data,
                                           orvo_robot_namespace::uint16 length);
  int robotServiceGetBoardFirmwareUpdateResultService(bool& value);

 private:
  friend class ServiceInterfaceInspector;  // in-tree tests reach the private state
  PrivateData* pd_;
  std::atomic<bool> fast_stop_;
};
