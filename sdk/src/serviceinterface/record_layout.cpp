// Compile-time checks of the legacy records' layout: callers read and write
// them in memory, so sizes and offsets are part of the interface.

#include <cstddef>

#include "OrvoRobotMetaType.h"
#include "rsdef.h"
#include "rspidcfg.h"

namespace orvo_robot_namespace {

static_assert(sizeof(JointStatus) == 34, "JointStatus layout");
static_assert(sizeof(RobotDiagnosis) == 44, "RobotDiagnosis layout");
static_assert(offsetof(RobotDiagnosis, robotEndSpeed) == 18, "RobotDiagnosis layout");
static_assert(sizeof(RobotSafetyConfig) == 30, "RobotSafetyConfig layout");
static_assert(offsetof(RobotSafetyConfig, robotReducedConfigTcpSpeed) == 12, "RobotSafetyConfig layout");
static_assert(sizeof(JointCommonData) == 60, "JointCommonData layout");
static_assert(sizeof(OrpeSafetyStatus) == 21, "OrpeSafetyStatus layout");
static_assert(sizeof(RobotRecongnitionParam) == 258, "RobotRecongnitionParam layout");
static_assert(sizeof(RobotDevInfo) == 465, "RobotDevInfo layout");
static_assert(sizeof(RobotJointCommonData) == 6 * 60, "RobotJointCommonData layout");
// Every enum travels as 32 bits.
static_assert(sizeof(RobotEventType) == 4 && sizeof(RobotErrorCode) == 4 && sizeof(RobotType) == 4 &&
                  sizeof(coordinate_refer) == 4 && sizeof(ToolKinematicsOriCalibrateMathod) == 4 &&
                  sizeof(LOG_LEVEL) == 4,
              "enum width");
static_assert(sizeof(MoveRelative) == 48 && offsetof(MoveRelative, relativeOri) == 16, "MoveRelative layout");
static_assert(sizeof(wayPoint_S) == 104, "wayPoint_S layout");

}  // namespace orvo_robot_namespace
