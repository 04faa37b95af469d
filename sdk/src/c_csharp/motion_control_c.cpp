// The MotionControl family of flat C functions: generated from tables/motion_control_c.def.

#include "orvo_c/motion_control_c.h"

#include <cstdlib>
#include <cstring>

#include "c_csharp/c_table.h"
#include "orvo/robot/motion_control.h"

#define ORVO_C_CLASS ::telm::common_interface::MotionControl
#define ORVO_C_HANDLE MOTION_CONTROL_HANDLER
#define ORVO_C ORVO_C_DEFINE
#include "c_csharp/tables/motion_control_c.def"
#undef ORVO_C

// ---- by hand: a text the caller releases with free() ----

char* getWorkObjectHold(MOTION_CONTROL_HANDLER h) {
  using namespace telm::c_binding;
  return guarded<char*>(nullptr, [&]() -> char* {
    const std::string text = std::get<0>(objectOf<ORVO_C_CLASS>(h).getWorkObjectHold());
    auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy != nullptr) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
  });
}

#undef ORVO_C_CLASS
#undef ORVO_C_HANDLE
