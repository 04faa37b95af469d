/*
 * Declares the types shared by every flat header. The two macro pairs below make one set of
 * declarations usable from both C and C++ and exported from the shared library. Handles are all
 * plain void*, so the compiler accepts a handle of one kind where another is expected; only the
 * getter that produced it says which object it is. Records such as RobotMsg_C are filled or read
 * through pointers, so their byte layout is part of the interface.
 */
#ifndef ORVO_C_TYPE_DEF_C_H
#define ORVO_C_TYPE_DEF_C_H
/* The C vocabulary of liborvosdk's flat functions: one-byte booleans, untyped
 * handles, callbacks, plain records and 4-byte enumerations. C11; compiles as
 * C++ too. Records use natural alignment (no packing) so that other languages
 * can lay them out field by field. */

#include <stdint.h>

#if defined(__cplusplus)
/* Under C++ the declarations between ORVO_C_BEGIN and ORVO_C_END get C linkage, so the symbols
   keep the unmangled names that C callers and dlsym lookups use; in C both macros are empty. */
#define ORVO_C_BEGIN extern "C" {
#define ORVO_C_END }
#else
#define ORVO_C_BEGIN
#define ORVO_C_END
#endif

#if defined(ORVO_BUILDING_LIBRARY)
/* Only a library build defines ORVO_BUILDING_LIBRARY, so only then are the flat functions marked
   with GCC/Clang default visibility and kept exported when other symbols are hidden; client code
   sees an empty macro. */
#define ORVO_C_API __attribute__((visibility("default")))
#else
#define ORVO_C_API
#endif

/* 0 is false, any other value reads as true; results are 0 or 1. */
typedef uint8_t BOOL;

/* As a record field each array is stored inline (Vector6f_C takes 24 bytes); as a function
   parameter it decays to a float pointer. */
typedef float Vector3f_C[3];
typedef float Vector4f_C[4];
typedef float Vector6f_C[6];

/* Handles: borrowed pointers into one client's object tree (see rpc_c.h). */
typedef void* RPC_HANDLER;
typedef void* MATH_HANDLER;
typedef void* SYSTEM_INFO_HANDLER;
typedef void* RUNTIME_MACHINE_HANDLER;
typedef void* REGISTER_CONTROL_HANDLER;
typedef void* ROBOT_HANDLER;
typedef void* AXIS_HANDLER;
typedef void* SOCKET_HANDLER;
typedef void* SERIAL_HANDLER;
typedef void* SYNC_MOVE_HANDLER;
typedef void* TRACE_HANDLER;
typedef void* FORCE_CONTROL_HANDLER;
typedef void* IO_CONTROL_HANDLER;
typedef void* MOTION_CONTROL_HANDLER;
typedef void* ROBOT_ALGORITHM_HANDLER;
typedef void* ROBOT_MANAGE_HANDLER;
typedef void* ROBOT_CONFIG_HANDLER;
typedef void* ROBOT_STATE_HANDLER;

/* The message text is valid only during the call. */
typedef void (*LOG_HANDLER)(int level, const char* filename, int line, const char* message);
typedef void (*EVENT_CALLBACK)(int event);

/* ---- enumerations (4 bytes each) ---- */

typedef enum {
  /* All values are non-negative (0 to 28, then 99999), while the SDK error numbers read with
     rpc_errorCode, such as -14 and -2, are negative. */
  ORVO_OK = 0, ORVO_BAD_STATE = 1, ORVO_QUEUE_FULL = 2, ORVO_BUSY = 3, ORVO_TIMEOUT = 4,
  ORVO_INVL_ARGUMENT = 5, ORVO_NOT_IMPLETEMENT = 6, ORVO_NO_ACCESS = 7, ORVO_CONN_REFUSED = 8,
  ORVO_CONN_RESET = 9, ORVO_INPROGRESS = 10, ORVO_EIO = 11, ORVO_NOBUFFS = 12, ORVO_REQUEST_IGNORE = 13,
  ORVO_ALGORITHM_PLAN_FAILED = 14, ORVO_VERSION_INCOMPAT = 15, ORVO_DIMENSION_ERR = 16,
  ORVO_SINGULAR_ERR = 17, ORVO_POS_BOUND_ERR = 18, ORVO_INIT_POS_ERR = 19, ORVO_ELP_SETTING_ERR = 20,
  ORVO_TRAJ_GEN_FAIL = 21, ORVO_TRAJ_SELF_COLLISION = 22, ORVO_IK_NO_CONVERGE = 23,
  ORVO_IK_OUT_OF_RANGE = 24, ORVO_IK_CONFIG_DISMATCH = 25, ORVO_IK_JACOBIAN_FAILED = 26,
  ORVO_IK_NO_SOLU = 27, ORVO_IK_UNKOWN_ERROR = 28, ORVO_ERR_UNKOWN = 99999
} OrvoErrorCodes_C;

typedef enum {
  /* NoController is -1, the same value getRobotModeType returns when its request fails, so only
     rpc_errorCode tells the two apart. */
  RobotModeType_NoController = -1, RobotModeType_Disconnected = 0, RobotModeType_ConfirmSafety = 1,
  RobotModeType_Booting = 2, RobotModeType_PowerOff = 3, RobotModeType_PowerOn = 4, RobotModeType_Idle = 5,
  RobotModeType_BrakeReleasing = 6, RobotModeType_BackDrive = 7, RobotModeType_Running = 8,
  RobotModeType_Maintaince = 9, RobotModeType_Error = 10, RobotModeType_PowerOffing = 11
} RobotModeType_C;

typedef enum {
  /* Undefined (0) is also getSafetyModeType's result on a failed request. */
  SafetyModeType_Undefined = 0, SafetyModeType_Normal = 1, SafetyModeType_ReducedMode = 2,
  SafetyModeType_Recovery = 3, SafetyModeType_Violation = 4, SafetyModeType_ProtectiveStop = 5,
  SafetyModeType_SafeguardStop = 6, SafetyModeType_SystemEmergencyStop = 7,
  SafetyModeType_RobotEmergencyStop = 8, SafetyModeType_Fault = 9
} SafetyModeType_C;

typedef enum {
  /* A failed getOperationalMode returns Automatic (1), not Disabled, so a 1 is the controller's
     answer only when rpc_errorCode reads 0. */
  OperationalModeType_Disabled = 0, OperationalModeType_Automatic = 1, OperationalModeType_Manual = 2
} OperationalModeType_C;

typedef enum {
  RobotControlModeType_Unknown = 0, RobotControlModeType_Position = 1, RobotControlModeType_Speed = 2,
  RobotControlModeType_Servo = 3, RobotControlModeType_Freedrive = 4, RobotControlModeType_Force = 5,
  RobotControlModeType_Torque = 6, RobotControlModeType_Collision = 7
} RobotControlModeType_C;

typedef enum {
  /* Unknown is -1, so this enumeration holds negative values; getJointServoMode writes one 4-byte
     value of this type per joint. */
  JointServoModeType_Unknown = -1, JointServoModeType_Open = 0, JointServoModeType_Current = 1,
  JointServoModeType_Velocity = 2, JointServoModeType_Position = 3, JointServoModeType_Torque = 4
} JointServoModeType_C;

typedef enum {
  JointStateType_Poweroff = 0, JointStateType_Idle = 2, JointStateType_Fault = 3, JointStateType_Running = 4,
  JointStateType_Bootload = 5
} JointStateType_C;

typedef enum {
  StandardOutputRunState_None = 0, StandardOutputRunState_StopLow = 1, StandardOutputRunState_StopHigh = 2,
  StandardOutputRunState_RunningHigh = 3, StandardOutputRunState_PausedHigh = 4,
  StandardOutputRunState_AtHome = 5, StandardOutputRunState_Handguiding = 6,
  StandardOutputRunState_PowerOn = 7, StandardOutputRunState_RobotEmergencyStop = 8,
  /* InternalEmergencyStop shares 8 with RobotEmergencyStop, and ExternalEmergencyStop shares 9
     with SystemEmergencyStop, so a value read back cannot tell the names of a pair apart and a
     switch cannot list both as separate cases. */
  StandardOutputRunState_SystemEmergencyStop = 9, StandardOutputRunState_InternalEmergencyStop = 8,
  StandardOutputRunState_ExternalEmergencyStop = 9, StandardOutputRunState_SystemError = 10,
  StandardOutputRunState_NotSystemError = 11, StandardOutputRunState_RobotOperable = 12
} StandardOutputRunState_C;

typedef enum {
  StandardInputAction_Default = 0, StandardInputAction_Handguide = 1, StandardInputAction_GoHome = 2,
  StandardInputAction_StartProgram = 3, StandardInputAction_StopProgram = 4,
  StandardInputAction_PauseProgram = 5, StandardInputAction_PopupDismiss = 6,
  StandardInputAction_PowerOn = 7, StandardInputAction_PowerOff = 8, StandardInputAction_ResumeProgram = 9,
  StandardInputAction_SlowDown1 = 10, StandardInputAction_SlowDown2 = 11, StandardInputAction_SafeStop = 12,
  StandardInputAction_RunningGuard = 13, StandardInputAction_MoveToFirstPoint = 14,
  StandardInputAction_xSlowDown1 = 15, StandardInputAction_xSlowDown2 = 16
} StandardInputAction_C;

typedef enum {
  TaskFrameType_NONE = 0, TaskFrameType_POINT_FORCE = 1, TaskFrameType_FRAME_FORCE = 2,
  TaskFrameType_MOTION_FORCE = 3, TaskFrameType_TOOL_FORCE = 4
} TaskFrameType_C;

/* No shape is 0, so a zero-filled Enveloping_C carries no valid shape until shape is set. */
typedef enum { EnvelopingShape_Cube = 1, EnvelopingShape_Column = 2, EnvelopingShape_Stl = 3 } EnvelopingShape_C;

typedef enum {
  PayloadIdentifyMoveAxis_Joint_2_6 = 0, PayloadIdentifyMoveAxis_Joint_3_6 = 1,
  PayloadIdentifyMoveAxis_Joint_4_6 = 2, PayloadIdentifyMoveAxis_Joint_4_5_6 = 3
} PayloadIdentifyMoveAxis_C;

typedef enum {
  TraceLevel_FATAL = 0, TraceLevel_ERROR = 1, TraceLevel_WARNING = 2, TraceLevel_INFO = 3, TraceLevel_DEBUG = 4
} TraceLevel_C;

typedef enum {
  SafeguedStopType_None = 0, SafeguedStopType_SafeguedStopIOInput = 1, SafeguedStopType_SafeguedStop3PE = 2,
  SafeguedStopType_SafeguedStopOperational = 3
} SafeguedStopType_C;

/* ---- records ---- */

typedef struct {
  double pose_via[6];
  double pose_to[6];
  double a, v, blend_radius, duration, helix, spiral, direction;
  int loop_times;
} CircleParameters_C;

typedef struct {
  double frame[6];
  int plane;
  double angle, spiral, helix;
} SpiralParameters_C;

typedef struct {
  EnvelopingShape_C shape;
  double ep_args[6];
  /* The 100 bytes hold at most 99 path characters plus the zero byte. */
  char stl_path[100]; /* zero-terminated */
} Enveloping_C;

typedef struct {
  Enveloping_C* envelopings; /* one record is read */
  PayloadIdentifyMoveAxis_C move_axis;
  double init_joint[7];
  double upper_joint_bound[7];
  double lower_joint_bound[7];
  double max_velocity;
  double max_acceleration;
} TrajConfig_C;

typedef struct {
  double theta[6], beta[6], d[6], a[6], alpha[6];
} DHParam_C;

typedef struct {
  double theta_comp[6], beta_comp[6], d_comp[6], a_comp[6], alpha_comp[6];
} DHComp_C;

typedef struct {
  double mass;
  double cog[3];
  double aom[3];
  double inertia[6];
} Payload_C;

typedef struct {
  double force_offset[6];
  double com[3];
  double mass;
  double angle[6];
} ForceSensorCalibResult_C;

typedef struct {
  double m[6], d[6], k[6];
} DynamicsModel_C;

/* Room for this many argument texts per message; further arguments are dropped. */
#define ORVO_C_ROBOT_MSG_ARGS 8
/* Length of a message's source and of each argument row, terminator included. */
#define ORVO_C_ROBOT_MSG_TEXT 100

/* With natural alignment the record is 920 bytes: timestamp at 0, level at 8, code at 12, source
   at 16, args from 116 to 916, then 4 bytes of padding for timestamp's 8-byte alignment; the
   records of a peek result lie 920 bytes apart. */
typedef struct {
  uint64_t timestamp;
  TraceLevel_C level;
  int code;
  char source[ORVO_C_ROBOT_MSG_TEXT];                       /* zero-terminated, cut at 99 characters */
  char args[ORVO_C_ROBOT_MSG_ARGS][ORVO_C_ROBOT_MSG_TEXT]; /* unused rows are all zero */
} RobotMsg_C;

/* Every field is a 4-byte float or int, so there is no padding: 74 floats and 8 ints make 328
   bytes. */
typedef struct {
  float power, momentum, stop_time, stop_distance, reduced_entry_time, reduced_entry_distance, tcp_speed,
      elbow_speed, tcp_force, elbow_force;
  float qmin[7], qmax[7], qdmax[7], joint_torque[7];
  Vector3f_C tool_orientation;
  float tool_deviation;
  float planes[8][4];
  int restrict_elbow[8];
} RobotSafetyLimitSet_C;

typedef struct {
  Vector4f_C plane;
  int restrict_elbow;
} RobotSafetyTriggerPlane_C;

typedef struct {
  Vector6f_C orig;
  Vector3f_C size;
  int restrict_elbow;
} RobotSafetyCubic_C;

typedef struct {
  /* Every member is 4 bytes wide, so there is no padding: 4 + 2x328 + 8x20 + 10x40 + 48 + 8 + 28 +
     36 + 36 + 8 = 1384 bytes. */
  uint32_t crc32;
  RobotSafetyLimitSet_C params[2];
  RobotSafetyTriggerPlane_C trigger_planes[8];
  RobotSafetyCubic_C cubic[10];
  float tools[3][4];
  float tool_inclination, tool_azimuth;
  float safety_home[7];
  uint32_t safety_input_emergency_stop, safety_input_safeguard_stop, safety_input_safeguard_reset,
      safety_input_auto_safeguard_stop, safety_input_auto_safeguard_reset, safety_input_three_position_switch,
      safety_input_operational_mode, safety_input_reduced_mode, safety_input_handguide;
  uint32_t safety_output_emergency_stop, safety_output_not_emergency_stop, safety_output_robot_moving,
      safety_output_robot_steady, safety_output_reduced_mode, safety_output_not_reduced_mode,
      safety_output_safe_home, safety_output_robot_not_stopping, safety_output_safetyguard_stop;
  int tp_3pe_for_handguide;
  int allow_manual_high_speed;
} RobotSafetyParameterRange_C;

#endif /* ORVO_C_TYPE_DEF_C_H */
