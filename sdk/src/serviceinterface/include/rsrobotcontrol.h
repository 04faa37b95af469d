#pragma once
// The handle API: the legacy service interface as flat functions with C
// linkage for programs that cannot use the class. rs_create_context gives a
// handle (RSHD) naming one context (a ServiceInterface and a user coordinate
// system of its own); rs_login connects it; every other function takes the
// handle first.
//
// Results: 0 success; the ServiceInterface's legacy codes; 1001 the table
// already holds 32 contexts; 1002 no context has the handle, or a required
// pointer is null (nothing is called); 1003 an argument out of range. The
// five bool functions answer true for a failure or an unknown handle.
// No exception leaves these functions: a failed remote call gives its legacy
// code, anything else 10001 (bool functions true, the error text "").
//
// Contexts may be created, used and destroyed from any thread; a context
// destroyed while another thread is inside a call on it is released after
// that call. Calls on one context are serialised only as far as its
// ServiceInterface does so.
//
// rs_login uses the credential of the environment variables
// TELM_LEGACY_RS_USER and TELM_LEGACY_RS_PASSWORD (both default "QZEMP3").
//
// rs_get_board_io_config and rs_get_dynidentify_results pass a standard
// library vector: only callers built against the same library can use them.

#include <vector>

#include "OrvoRobotMetaType.h"
#include "orvo/orvo_export.h"
#include "rsdef.h"
#include "rstype.h"

using orvo_robot_namespace::ARM_DOF;
using orvo_robot_namespace::CollisionMode;
using orvo_robot_namespace::CoordCalibrateByJointAngleAndTool;
using orvo_robot_namespace::IO_STATUS;
using orvo_robot_namespace::JointParam;
using orvo_robot_namespace::JointStatus;
using orvo_robot_namespace::JointVelcAccParam;
using orvo_robot_namespace::move_track;
using orvo_robot_namespace::MoveProfile_t;
using orvo_robot_namespace::MoveRelative;
using orvo_robot_namespace::Ori;
using orvo_robot_namespace::OrpeSafetyStatus;
using orvo_robot_namespace::Pos;
using orvo_robot_namespace::POSITION_ORIENTATION_TYPE;
using orvo_robot_namespace::RangeOfMotion;
using orvo_robot_namespace::RealTimeEndSpeedCallback;
using orvo_robot_namespace::RealTimeJointStatusCallback;
using orvo_robot_namespace::RealTimeMovepStepNumNotifyCallback;
using orvo_robot_namespace::RealTimeRoadPointCallback;
using orvo_robot_namespace::RegulateSpeedModeParamConfig_t;
using orvo_robot_namespace::ROBOT_SERVICE_STATE;
using orvo_robot_namespace::Robot_Dyn_identify_traj;
using orvo_robot_namespace::RobotBaseParameters;
using orvo_robot_namespace::RobotControlCommand;
using orvo_robot_namespace::RobotDevInfo;
using orvo_robot_namespace::RobotDiagnosis;
using orvo_robot_namespace::RobotErrorCode;
using orvo_robot_namespace::RobotEventCallback;
using orvo_robot_namespace::RobotGravityComponent;
using orvo_robot_namespace::RobotIoDesc;
using orvo_robot_namespace::RobotIoType;
using orvo_robot_namespace::RobotJointsParameter;
using orvo_robot_namespace::RobotLogPrintCallback;
using orvo_robot_namespace::RobotRecongnitionParam;
using orvo_robot_namespace::RobotSafetyConfig;
using orvo_robot_namespace::RobotState;
using orvo_robot_namespace::RobotWorkMode;
using orvo_robot_namespace::Rpy;
using orvo_robot_namespace::teach_mode;
using orvo_robot_namespace::ToolCalibrate;
using orvo_robot_namespace::ToolDigitalIOAddr;
using orvo_robot_namespace::ToolDynamicsParam;
using orvo_robot_namespace::ToolInEndDesc;
using orvo_robot_namespace::ToolIOType;
using orvo_robot_namespace::ToolKinematicsParam;
using orvo_robot_namespace::ToolPowerType;
using orvo_robot_namespace::wayPoint_S;

#define RS_RESULT_PASS int
#define RS_RESULT_ZERO int
#define RS_RESULT_BOOL bool

extern "C" {

// ---- Library and contexts ----
ORVO_API int rs_initialize();
ORVO_API int rs_uninitialize();
ORVO_API int rs_create_context(RSHD* rshd);
ORVO_API int rs_destory_context(RSHD rshd);
ORVO_API int rs_login(RSHD rshd, const char* addr, int port);

// ---- Functions with an algorithm of their own ----
/// Copies the frame into the context and marks it used.
ORVO_API int rs_set_user_coord(RSHD rshd, const CoordCalibrate* user_coord);
/// Returns the context's frame to the base (methods and tool stay).
ORVO_API int rs_set_base_coord(RSHD rshd);
/// Target-position moves in the context's frame.
ORVO_API int rs_move_line_to(RSHD rshd, const Pos* target, const ToolInEndDesc* tool, bool isblock);
ORVO_API int rs_move_joint_to(RSHD rshd, const Pos* target, const ToolInEndDesc* tool, bool isblock);
/// Forward kinematics of each of the 0 to 3000 points, then appended to the offline track.
ORVO_API int rs_append_offline_track_waypoint(RSHD rshd, const JointParam* waypoints, int waypoint_count);
/// Forward kinematics of each row (count >= 0), then passed to the CAN bus.
ORVO_API int rs_set_waypoints_to_canbus(RSHD rshd, double (*joint_radian)[6], int waypint_count);
/// All inverse-kinematics solutions (at most 8 written).
ORVO_API int rs_inverse_kin_closed_form(RSHD rshd, const Pos* pos, const Ori* ori, ik_solutions* solutions);
ORVO_API int rs_parse_file_as_roadpoint_collection(RSHD rshd, const char* filePath, POSITION_ORIENTATION_TYPE poseType,
                                                   const double* referPointJointAngle,
                                                   const ToolInEndDesc* toolInEndDesc, wayPoint_S* wayPoint,
                                                   int waypointSize, int* sizeReturn);
/// The text of a legacy code ("" without one); needs no context. The text
/// lives as long as the library.
ORVO_API const char* rs_get_error_information_by_errcode(RSHD rshd, RobotErrorCode err_code);
/// rs_set_collision_class with grade | (mode << 5).
ORVO_API int rs_set_collision_class2(RSHD rshd, int grade, CollisionMode mode);
ORVO_API int rs_get_robot_end_speed(RSHD rshd, float* endspeed);
/// Up to 4 position and 3 orientation points (counts outside: 1003).
ORVO_API int rs_tool_calibration(RSHD rshd, const ToolCalibrate& toolCalibrate, ToolInEndDesc& toolInEndDesc);

// ---- Forwarders ----
#define RS_FN(kind, name, params, pointers, call) ORVO_API RS_RESULT_##kind name params;
#define RS_FN_IF(kind, name, params, pointers, check, call) ORVO_API RS_RESULT_##kind name params;
#include "rs_forwarders.def"
#undef RS_FN
#undef RS_FN_IF

// ---- Debug printers (do nothing) ----
ORVO_API void print_plan(const CoordCalibrate* plan);
ORVO_API void print_move_relative_offset(const MoveRelative* relative);
ORVO_API void print_waypoint(wayPoint_S* waypoint);
ORVO_API void print_tool_dynamics(ToolDynamicsParam* tool);

}  // extern "C"
