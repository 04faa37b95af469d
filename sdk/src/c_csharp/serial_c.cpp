// The Serial family of flat C functions: generated from tables/serial_c.def.

#include "orvo_c/serial_c.h"

#include "c_csharp/c_table.h"
#include "orvo/serial.h"

#define ORVO_C_CLASS ::telm::common_interface::Serial
#define ORVO_C_HANDLE SERIAL_HANDLER
#define ORVO_C ORVO_C_DEFINE
#include "c_csharp/tables/serial_c.def"
#undef ORVO_C

// By hand: the text travels as its list of characters.
int serialSendAllString(SERIAL_HANDLER h, BOOL is_check, const char* str, const char* serial_name) {
  using namespace telm::c_binding;
  return forward(&ORVO_C_CLASS::serialSendAllString, h, out::Ret{}, in::Bool{is_check}, in::Chars{str},
                 in::Text{serial_name});
}

#undef ORVO_C_CLASS
#undef ORVO_C_HANDLE
