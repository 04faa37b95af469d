// The Trace family of flat C functions: generated from tables/trace_c.def.

#include "orvo_c/trace_c.h"

#include "c_csharp/c_table.h"
#include "orvo/trace.h"

#define ORVO_C_CLASS ::telm::common_interface::Trace
#define ORVO_C_HANDLE TRACE_HANDLER
#define ORVO_C ORVO_C_DEFINE
#include "c_csharp/tables/trace_c.def"
#undef ORVO_C

// By hand: the caller's record count bounds what is written.
int peek(TRACE_HANDLER h, uint64_t num, uint64_t last_time, RobotMsg_C* result) {
  using namespace telm::c_binding;
  return forward(&ORVO_C_CLASS::peek, h, out::Messages{result, static_cast<std::size_t>(num)},
                 in::Num<uint64_t>{num}, in::Num<uint64_t>{last_time});
}

#undef ORVO_C_CLASS
#undef ORVO_C_HANDLE
