// The RobotState family of flat C functions: generated from tables/robot_state_c.def.

#include "orvo_c/robot_state_c.h"

#include "c_csharp/c_table.h"
#include "orvo/robot/robot_state.h"

#define ORVO_C_CLASS ::telm::common_interface::RobotState
#define ORVO_C_HANDLE ROBOT_STATE_HANDLER
#define ORVO_C ORVO_C_DEFINE
#include "c_csharp/tables/robot_state_c.def"
#undef ORVO_C

#undef ORVO_C_CLASS
#undef ORVO_C_HANDLE
