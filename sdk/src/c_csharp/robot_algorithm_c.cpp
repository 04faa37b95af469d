// The RobotAlgorithm family of flat C functions: generated from tables/robot_algorithm_c.def.

#include "orvo_c/robot_algorithm_c.h"

#include "c_csharp/c_table.h"
#include "orvo/robot/robot_algorithm.h"

#define ORVO_C_CLASS ::telm::common_interface::RobotAlgorithm
#define ORVO_C_HANDLE ROBOT_ALGORITHM_HANDLER
#define ORVO_C ORVO_C_DEFINE
#include "c_csharp/tables/robot_algorithm_c.def"
#undef ORVO_C

#undef ORVO_C_CLASS
#undef ORVO_C_HANDLE
