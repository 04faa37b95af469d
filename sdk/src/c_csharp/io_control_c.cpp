// The IoControl family of flat C functions: generated from tables/io_control_c.def.

#include "orvo_c/io_control_c.h"

#include "c_csharp/c_table.h"
#include "orvo/robot/io_control.h"

#define ORVO_C_CLASS ::telm::common_interface::IoControl
#define ORVO_C_HANDLE IO_CONTROL_HANDLER
#define ORVO_C ORVO_C_DEFINE
#include "c_csharp/tables/io_control_c.def"
#undef ORVO_C

#undef ORVO_C_CLASS
#undef ORVO_C_HANDLE
