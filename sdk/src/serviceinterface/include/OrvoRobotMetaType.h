#pragma once
// Records, enums and callback types of the older robot-service interface.
// Callers fill and read these records directly in memory: field order, widths
// and packing are part of the library's interface and must never change.
// Plain declarations only.

#include <cstdint>
#include <string>

#include "rstype.h"

namespace orvo_robot_namespace {

typedef std::int16_t int16;
typedef std::uint8_t uint8;
typedef std::uint16_t uint16;
typedef std::uint32_t uint32;

const int ARM_DOF = 6;

// ---- Poses and way points ----

typedef struct {
  double x;
  double y;
  double z;
} Pos;

/// A unit quaternion, scalar first.
typedef struct {
  double w;
  double x;
  double y;
  double z;
} Ori;

/// Roll, pitch, yaw (rad): the rotation Rz(rz)*Ry(ry)*Rx(rx).
typedef struct {
  double rx;
  double ry;
  double rz;
} Rpy;

typedef union {
  Pos position;
  double positionVector[3];
} cartesianPos_U;

typedef struct {
  double jointPos[ARM_DOF];
} JointParam;

typedef struct {
  double jointPara[ARM_DOF];
} JointVelcAccParam;

/// A Cartesian pose and the joint angles that belong to it.
typedef struct {
  cartesianPos_U cartPos;
  Ori orientation;
  double jointpos[ARM_DOF];
} wayPoint_S;

/// Format of a way-point file.
enum POSITION_ORIENTATION_TYPE {
  POSITION_MM_AND_RPY_ANGLE_SPACE_SPLIT = 1,
  POSITION_M_AND_QUATERNION_COMMA_SPLIT = 10,
};

// ---- Tool and coordinate systems ----

typedef struct {
  double xx;
  double xy;
  double xz;
  double yy;
  double yz;
  double zz;
} ToolInertia;

typedef struct {
  double positionX;
  double positionY;
  double positionZ;
  double payload;
  ToolInertia toolInertia;
} ToolDynamicsParam;

/// The tool frame in the flange frame.
typedef struct {
  Pos toolInEndPosition;
  Ori toolInEndOrientation;
} ToolInEndDesc;

typedef ToolInEndDesc ToolKinematicsParam;
typedef ToolInEndDesc RobotCameraCalib;

enum coordinate_refer {
  BaseCoordinate = 0,
  EndCoordinate = 1,
  WorldCoordinate = 2,
};

/// Which taught points define which axes of a coordinate system.
enum CoordCalibrateMathod {
  Origin_AnyPointOnPositiveXAxis_AnyPointOnPositiveYAxis = 0,
  Origin_AnyPointOnPositiveYAxis_AnyPointOnPositiveZAxis = 1,
  Origin_AnyPointOnPositiveZAxis_AnyPointOnPositiveXAxis = 2,
  Origin_AnyPointOnPositiveXAxis_AnyPointOnFirstQuadrantOfXOYPlane = 3,
  Origin_AnyPointOnPositiveXAxis_AnyPointOnFirstQuadrantOfXOZPlane = 4,
  Origin_AnyPointOnPositiveYAxis_AnyPointOnFirstQuadrantOfYOZPlane = 5,
  Origin_AnyPointOnPositiveYAxis_AnyPointOnFirstQuadrantOfYOXPlane = 6,
  Origin_AnyPointOnPositiveZAxis_AnyPointOnFirstQuadrantOfZOXPlane = 7,
  Origin_AnyPointOnPositiveZAxis_AnyPointOnFirstQuadrantOfZOYPlane = 8,
  CoordTypeCount = 9,
};

enum ToolKinematicsOriCalibrateMathod {
  ToolKinematicsOriCalibrateMathod_Invalid = -1,
  ToolKinematicsOriCalibrateMathod_xOxy = 0,
  ToolKinematicsOriCalibrateMathod_yOyz = 1,
  ToolKinematicsOriCalibrateMathod_zOzx = 2,
  ToolKinematicsOriCalibrateMathod_TxRBz_TxyPBzAndTyABnz = 3,
  ToolKinematicsOriCalibrateMathod_TyRBz_TyzPBzAndTzABnz = 4,
  ToolKinematicsOriCalibrateMathod_TzRBz_TzxPBzAndTxABnz = 5,
  ToolKinematicsOriCalibrateMathodCount = 6,
};

/// Input of the tool calibration; the counts say how many points are used.
typedef struct {
  int posCalibrateNum;
  wayPoint_S posCalibrateWaypoint[4];
  int oriCalibrateNum;
  wayPoint_S oriCalibrateWaypoint[3];
  ToolKinematicsOriCalibrateMathod CalibrateMathod;
} ToolCalibrate;

/// A coordinate system given by three taught joint positions and the tool used.
typedef struct {
  coordinate_refer coordType;
  CoordCalibrateMathod methods;
  JointParam wayPointArray[3];
  ToolInEndDesc toolDesc;
} CoordCalibrateByJointAngleAndTool;

// ---- Move profile, tracks and teaching ----

/// A relative offset applied to moves while `ena` is set.
typedef struct {
  bool ena;
  float relativePosition[3];
  Ori relativeOri;
} MoveRelative;

typedef struct {
  double minValue;
  double maxValue;
} RangeOfMotion;

typedef struct {
  bool enable;
  RangeOfMotion rangeValues[ARM_DOF];
} JointRangeOfMotion;

typedef struct {
  double jointMaxAcc[ARM_DOF];
  double jointMaxVelc[ARM_DOF];
  double endMaxLineAcc;
  double endMaxLineVelc;
  MoveRelative relative;
  CoordCalibrateByJointAngleAndTool relativeOnCoord;
  double blendRadius;
  ToolInEndDesc toolInEndDesc;
} MoveProfile_t;

typedef struct {
  bool trackEnable;
  wayPoint_S currentRoadPoint;
  wayPoint_S nextRoadPoint;
  int timeInterval;
  double currentPosError[3];
  double maxVel;
  double maxAcc;
  bool paraChanged;
} SeamTracking;

enum move_track {
  NO_TRACK = 0,
  TRACKING = 1,
  ARC_CIR = 2,
  CARTESIAN_MOVEP = 3,
  CARTESIAN_CUBICSPLINE = 4,
  CARTESIAN_UBSPLINEINTP = 5,
  CARTESIAN_GNUBSPLINEINTP = 6,
  CARTESIAN_LOOKAHEAD = 7,
  JIONT_CUBICSPLINE = 8,
  JOINT_UBSPLINEINTP = 9,
  JOINT_GNUBSPLINEINTP = 10,
  ARC = 11,
  CIRCLE = 12,
  ARC_ORI_ROTATED = 13,
  CIRCLE_ORI_ROTATED = 14,
  ORI_POSITION_ROTATE_CIRCUMFERENCE = 101,
};

enum teach_mode {
  NO_TEACH = 0,
  JOINT1 = 1,
  JOINT2 = 2,
  JOINT3 = 3,
  JOINT4 = 4,
  JOINT5 = 5,
  JOINT6 = 6,
  MOV_X = 7,
  MOV_Y = 8,
  MOV_Z = 9,
  ROT_X = 10,
  ROT_Y = 11,
  ROT_Z = 12,
};

enum RobotMoveControlCommand {
  RobotMoveStop = 0,
  RobotMovePause = 1,
  RobotMoveContinue = 2,
};

enum Robot_Dyn_identify_traj {
  Dyn_identify_traj_none = 0,
  Dyn_identify_traj_robot = 1,
  Dyn_identify_traj_tool = 2,
  Dyn_identify_traj_tool_abort = 3,
};

// ---- Joint status, diagnosis and device information ----

#pragma pack(push, 1)

/// One joint as the realtime push delivers it.
typedef struct {
  int jointCurrentI;
  int jointSpeedMoto;
  float jointPosJ;
  float jointCurVol;
  float jointCurTemp;
  int jointTagCurrentI;
  float jointTagSpeedMoto;
  float jointTagPosJ;
  uint16 jointErrorNum;
} JointStatus;

typedef struct {
  uint8 armCanbusStatus;
  float armPowerCurrent;
  float armPowerVoltage;
  bool armPowerStatus;
  char contorllerTemp;
  uint8 contorllerHumidity;
  bool remoteHalt;
  bool softEmergency;
  bool remoteEmergency;
  bool robotCollision;
  bool forceControlMode;
  bool brakeStuats;
  float robotEndSpeed;
  int robotMaxAcc;
  bool orpeStatus;
  bool enableReadPose;
  bool robotMountingPoseChanged;
  bool encoderErrorStatus;
  bool staticCollisionDetect;
  uint8 jointCollisionDetect;
  bool encoderLinesError;
  bool jointErrorStatus;
  bool singularityOverSpeedAlarm;
  bool robotCurrentAlarm;
  uint8 toolIoError;
  bool robotMountingPoseWarning;
  uint16 macTargetPosBufferSize;
  uint16 macTargetPosDataSize;
  uint8 macDataInterruptWarning;
  uint8 controlBoardAbnormalStateFlag;
} RobotDiagnosis;

/// Drive parameters of one joint.
typedef struct {
  uint16 JointCurVol;
  uint16 JointCurTemp;
  uint16 JointWorkMode;
  uint16 JointDriEnable;
  uint16 JointOpenPwm;
  int JointTagCurrent;
  int JointTagSpeed;
  int JointTagPos;
  uint16 JointMaxCur;
  uint16 JointMaxSpeed;
  uint16 JointMaxAcc;
  int JointMINPos;
  int JointMAXPos;
  uint16 JointSEVLock;
  uint16 JointCurP;
  uint16 JointCurI;
  uint16 JointCurD;
  uint16 JointSpeedP;
  uint16 JointSpeedI;
  uint16 JointSpeedD;
  uint16 JointSpeedDS;
  uint16 JointPosP;
  uint16 JointPosI;
  uint16 JointPosD;
  uint16 JointPosDS;
} JointCommonData;

typedef struct {
  uint16 robotReducedConfigJointSpeed[ARM_DOF];
  uint32 robotReducedConfigTcpSpeed;
  uint32 robotReducedConfigTcpForce;
  uint32 robotReducedConfigMomentum;
  uint32 robotReducedConfigPower;
  uint8 robotSafeguradResetConfig;
  uint8 robotOperationalModeConfig;
} RobotSafetyConfig;

#pragma pack(pop)

typedef struct {
  uint8 orpePause;
  uint8 orpeStop;
  uint8 orpeError[16];
  uint8 systemEmergencyStop;
  uint8 reducedModeError;
  uint8 safetyguardResetSucc;
} OrpeSafetyStatus;

typedef struct {
  char hw_version[8];
  char sw_version[16];
} JointVersion;

typedef struct {
  char productID[16];
} JointProductID;

/// Device information; the arrays of 8 leave room for more joints.
typedef struct {
  uint8 type;
  char revision[16];
  char manu_id[16];
  char joint_type[16];
  JointVersion joint_ver[8];
  char desc[64];
  JointProductID jointProductID[8];
  char slave_version[16];
  char extio_version[16];
} RobotDevInfo;

typedef struct {
  float x;
  float y;
  float z;
} RobotGravityComponent;

/// Denavit-Hartenberg parameters of the arm.
typedef struct {
  double A3;
  double A4;
  double D1;
  double D2;
  double D5;
  double D6;
  double alpha[ARM_DOF];
  double a[ARM_DOF];
  double d[ARM_DOF];
  double theta[ARM_DOF];
} RobotDhPara;

/// Robot models. The six-argument login maps the controller's robot type
/// name to one of these (name in the comment); other names leave it unchanged.
enum RobotType {
  RobotType_Arm3 = 0,        ///< "arm3"
  RobotType_Arm5 = 1,        ///< "arm5"
  RobotType_Arm7 = 2,        ///< "arm7"
  RobotType_Arm10 = 3,       ///< "arm10"
  RobotType_Arm12 = 4,       ///< "arm12"
  RobotType_Arm16 = 5,       ///< "arm16"
  RobotType_Arm20 = 6,       ///< "arm20"
  RobotType_Arm3H = 7,       ///< "arm3h"
  RobotType_Arm5H = 8,       ///< "arm5h"
  RobotType_Arm7H = 9,       ///< "arm7h"
  RobotType_Arm10H = 10,     ///< "arm10h"
  RobotType_Arm12H = 11,     ///< "arm12h"
  RobotType_Arm16H = 12,     ///< "arm16h"
  RobotType_Arm5L = 20,      ///< "arm5l"
  RobotType_Cobot5 = 501,    ///< "cobot5"
  RobotType_Cobot10 = 502,   ///< "cobot10"
  RobotType_Cobot16 = 503,   ///< "cobot16"
  RobotType_Sim6 = 901,      ///< "sim6", the simulated controller's arm
  RobotType_Sim6Ext = 902,   ///< "sim6ext"
};

enum RobotState {
  RobotStopped = 0,
  RobotRunning = 1,
  RobotPaused = 2,
  RobotResumed = 3,
};

enum ROBOT_SERVICE_STATE {
  ROBOT_SERVICE_READY = 0,
  ROBOT_SERVICE_STARTING = 1,
  ROBOT_SERVICE_WORKING = 2,
  ROBOT_SERVICE_CLOSING = 3,
  ROBOT_SERVICE_CLOSED = 4,
  ROBOT_SETVICE_FAULT_POWER = 5,
  ROBOT_SETVICE_FAULT_BRAKE = 6,
  ROBOT_SETVICE_FAULT_NO_ROBOT = 7,
  ROBOT_SETVICE_FAULT_SAFEGUARD_STOP = 8,
};

enum RobotWorkMode {
  RobotModeSimulator = 0,
  RobotModeReal = 1,
};

enum RobotControlCommand : int {  // callers pass any number
  RobotRelease = 0,
  RobotBrake = 1,
  OverspeedWarning = 2,
  OverspeedRecover = 3,
  DisableForceControl = 4,
  EnableForceControl = 5,
  OrpeOpen = 6,
  OrpeClose = 7,
  EnableReadPose = 8,
  DisableReadPose = 9,
  MountingPoseChanged = 10,
  MountingPoseUnChanged = 11,
  EnableStaticCollisionDetect = 12,
  DisableStaticCollisionDetect = 13,
  ClearSingularityOverSpeedAlarm = 14,
  ClearRobotCurrentAlarm = 15,
  EnterDragAndTeachMode = 21,
  ExitDragAndTeachMode = 22,
  RobotShutdown = 36,
  ClearRobotShutdown = 37,
};

enum CollisionMode {
  CollisionMode_Free = 0,
  CollisionMode_Stuck = 1,
};

// ---- Robot parameters ----

typedef struct {
  uint16 robot_type;
  uint16 auth_type;
  uint32 robot_expire;
  uint8 reserve[12];
  uint32 robot_duration;
  uint32 joint_duration[ARM_DOF];
} RobotInfo;

typedef struct {
  double K[6];
  double IA[4];
  double M[1];
  double MXYZ[13];
  double IXYZ[28];
  double CB[6];
} RobotDynamicsParameters;

typedef struct {
  double FP[6];
  double FD[6];
  double FK[6];
  double FM[6];
  double pos_limit[6];
  double velocity_limit[6];
  double acceleration_limit[6];
} RobotHandguidingParameters;

typedef struct {
  double da[ARM_DOF];
  double dd[ARM_DOF];
  double dalpha[ARM_DOF];
  double dbeta[ARM_DOF];
  double dratio[ARM_DOF];
  double dtheta[ARM_DOF];
} RobotKinematicsParameters;

typedef struct {
  uint16 FL[ARM_DOF];
  uint16 FR[ARM_DOF];
  int16 tmp_a[ARM_DOF];
  uint16 tmp_b[ARM_DOF];
  int16 posvel_a1[ARM_DOF];
  uint16 posvel_b1[ARM_DOF];
  int16 posvel_a2[ARM_DOF];
  uint16 posvel_b2[ARM_DOF];
  uint16 posvel_c2[ARM_DOF];
  int16 negvel_a1[ARM_DOF];
  int16 negvel_b1[ARM_DOF];
  uint16 negvel_a2[ARM_DOF];
  uint16 negvel_b2[ARM_DOF];
  int16 negvel_c2[ARM_DOF];
} RobotFrictionParameters;

typedef struct {
  RobotInfo info;
  RobotDynamicsParameters dynamicParam;
  RobotHandguidingParameters handguidingParam;
  RobotKinematicsParameters kinematicsParam;
} RobotBaseParameters;

typedef struct {
  RobotFrictionParameters frictionParam;
} RobotJointsParameter;

typedef struct {
  uint8 type;
  uint8 length;
  uint8 data[256];
} RobotRecongnitionParam;

// ---- IO ----

enum RobotIoType {
  RobotBoardControllerDI = 0,
  RobotBoardControllerDO = 1,
  RobotBoardControllerAI = 2,
  RobotBoardControllerAO = 3,
  RobotBoardUserDI = 4,
  RobotBoardUserDO = 5,
  RobotBoardUserAI = 6,
  RobotBoardUserAO = 7,
  RobotToolDI = 8,
  RobotToolDO = 9,
  RobotToolAI = 10,
  RobotToolAO = 11,
};

typedef struct {
  char ioId[32];
  RobotIoType ioType;
  char ioName[32];
  int ioAddr;
  double ioValue;
} RobotIoDesc;

enum ToolIOType {
  IO_IN = 0,
  IO_OUT = 1,
};

enum ToolPowerType {
  OUT_0V = 0,
  OUT_12V = 1,
  OUT_24V = 2,
};

enum IO_STATUS {
  IO_STATUS_INVALID = 0,
  IO_STATUS_VALID = 1,
};

enum ToolDigitalIOAddr : int {  // callers pass any number
  TOOL_DIGITAL_IO_0 = 0,
  TOOL_DIGITAL_IO_1 = 1,
  TOOL_DIGITAL_IO_2 = 2,
  TOOL_DIGITAL_IO_3 = 3,
};

// ---- Safety, speed and force control ----

typedef struct {
  double maxTcpVelocity;
  double maxTcpAcceleration;
  double maxJointVelocity[ARM_DOF];
  double maxJointAcceleration[ARM_DOF];
} RegulateSpeedModeParamConfig_t;

typedef struct {
  double inertia[6];
  double damping[6];
  double stiffness[6];
} AdmittancePatam_t;

/// Force x, y, z and torque x, y, z as the controller orders them.
typedef struct {
  double data[6];
} ForceSensorData;

typedef struct {
  double jointOffset[ARM_DOF];
} RobotJointOffset;

typedef struct {
  bool weaveEnable;
  int weaveType;
  double weaveStep;
  double weaveAmplitude;
  double weaveHoldDistance;
  double weaveAngle;
} WeaveMove;

/// The pose of one way point: a position and a unit quaternion.
typedef struct {
  Pos position;
  Ori orientation;
} PositionAndQuaternion;

// ---- Firmware ----

enum update_board_firmware_cmd {
  update_master_board_firmware_trans_start = 1,
  update_master_board_firmware_trans_data = 2,
  update_master_board_firmware_trans_end = 3,
  update_slave_board_firmware_trans_start = 4,
  update_slave_board_firmware_trans_data = 5,
  update_slave_board_firmware_trans_end = 6,
};

// ---- Events, error codes, callbacks and log levels ----

}  // namespace orvo_robot_namespace

#include "OrvoRobotCodes.h"

namespace orvo_robot_namespace {

/// One robot event as the event callback receives it.
struct RobotEventInfo {
  RobotEventType eventType;
  int eventCode;
  std::string eventContent;
};

enum LOG_LEVEL {
  LL_INFO = 0,
  LL_DEBUG = 1,
  LL_WARN = 2,
  LL_ERROR = 3,
  LL_FATAL = 4,
};

/// Every callback gets back the user data pointer given at its registration.
typedef void (*RealTimeJointStatusCallback)(const JointStatus* jointStatus, int size, void* arg);
typedef void (*RealTimeRoadPointCallback)(const wayPoint_S* wayPoint, void* arg);
typedef void (*RealTimeEndSpeedCallback)(double speed, void* arg);
typedef void (*RealTimeMovepStepNumNotifyCallback)(int step, void* arg);
typedef void (*RobotEventCallback)(const RobotEventInfo* eventInfo, void* arg);
typedef void (*RobotLogPrintCallback)(LOG_LEVEL logLevel, const char* str, void* arg);

}  // namespace orvo_robot_namespace
