// The ForceControl family of flat C functions: generated from tables/force_control_c.def.

#include "orvo_c/force_control_c.h"

#include "c_csharp/c_table.h"
#include "orvo/robot/force_control.h"

#define ORVO_C_CLASS ::telm::common_interface::ForceControl
#define ORVO_C_HANDLE FORCE_CONTROL_HANDLER
#define ORVO_C ORVO_C_DEFINE
#include "c_csharp/tables/force_control_c.def"
#undef ORVO_C

#undef ORVO_C_CLASS
#undef ORVO_C_HANDLE
