// The Math family of flat C functions: generated from tables/math_c.def.

#include "orvo_c/math_c.h"

#include "c_csharp/c_table.h"
#include "orvo/math.h"

#define ORVO_C_CLASS ::telm::common_interface::Math
#define ORVO_C_HANDLE MATH_HANDLER
#define ORVO_C ORVO_C_DEFINE
#include "c_csharp/tables/math_c.def"
#undef ORVO_C

#undef ORVO_C_CLASS
#undef ORVO_C_HANDLE
