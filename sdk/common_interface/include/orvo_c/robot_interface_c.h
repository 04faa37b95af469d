#ifndef ORVO_C_ROBOT_INTERFACE_C_H
#define ORVO_C_ROBOT_INTERFACE_C_H
/* The nine interface handles of one robot (robot handle from
 * rpc_getRobotInterface). The same robot handle always yields the same handles;
 * they live as long as the robot handle. */

#include "orvo_c/type_def_c.h"

ORVO_C_BEGIN

ORVO_C_API ROBOT_CONFIG_HANDLER robot_getRobotConfig(ROBOT_HANDLER robot);
ORVO_C_API MOTION_CONTROL_HANDLER robot_getMotionControl(ROBOT_HANDLER robot);
ORVO_C_API FORCE_CONTROL_HANDLER robot_getForceControl(ROBOT_HANDLER robot);
ORVO_C_API IO_CONTROL_HANDLER robot_getIoControl(ROBOT_HANDLER robot);
ORVO_C_API SYNC_MOVE_HANDLER robot_getSyncMove(ROBOT_HANDLER robot);
ORVO_C_API ROBOT_ALGORITHM_HANDLER robot_getRobotAlgorithm(ROBOT_HANDLER robot);
ORVO_C_API ROBOT_MANAGE_HANDLER robot_getRobotManage(ROBOT_HANDLER robot);
ORVO_C_API ROBOT_STATE_HANDLER robot_getRobotState(ROBOT_HANDLER robot);
ORVO_C_API TRACE_HANDLER robot_getTrace(ROBOT_HANDLER robot);

ORVO_C_END

#endif /* ORVO_C_ROBOT_INTERFACE_C_H */
