// The SystemInfo family of flat C functions: generated from tables/system_info_c.def.

#include "orvo_c/system_info_c.h"

#include "c_csharp/c_table.h"
#include "orvo/system_info.h"

#define ORVO_C_CLASS ::telm::common_interface::SystemInfo
#define ORVO_C_HANDLE SYSTEM_INFO_HANDLER
#define ORVO_C ORVO_C_DEFINE
#include "c_csharp/tables/system_info_c.def"
#undef ORVO_C

#undef ORVO_C_CLASS
#undef ORVO_C_HANDLE
