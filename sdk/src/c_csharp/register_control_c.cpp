// The RegisterControl family of flat C functions: generated from tables/register_control_c.def.

#include "orvo_c/register_control_c.h"

#include "c_csharp/c_table.h"
#include "orvo/register_control.h"

#define ORVO_C_CLASS ::telm::common_interface::RegisterControl
#define ORVO_C_HANDLE REGISTER_CONTROL_HANDLER
#define ORVO_C ORVO_C_DEFINE
#include "c_csharp/tables/register_control_c.def"
#undef ORVO_C

// ---- by hand: byte lists with a count, and the placeholders ----

int getVecChar(REGISTER_CONTROL_HANDLER h, const char* key, const char* default_value, char* result, int sz) {
  using namespace telm::c_binding;
  return forward(&ORVO_C_CLASS::getVecChar, h, out::List<char>{result}, in::Text{key},
                 in::Bytes<char>{default_value, sz});
}

int setVecChar(REGISTER_CONTROL_HANDLER h, const char* key, const char* value, int sz) {
  using namespace telm::c_binding;
  return forward(&ORVO_C_CLASS::setVecChar, h, out::Ret{}, in::Text{key}, in::Bytes<char>{value, sz});
}

int modbusSendCustomCommand(REGISTER_CONTROL_HANDLER h, const char* IP, int slave_number, int function_code,
                            uint8_t* data, int sz) {
  using namespace telm::c_binding;
  return forward(&ORVO_C_CLASS::modbusSendCustomCommand, h, out::Ret{}, in::Text{IP}, in::Num<int>{slave_number},
                 in::Num<int>{function_code}, in::Bytes<uint8_t>{data, sz});
}

// Operations the C interface does not provide: no request, arguments untouched.
int getVecInt32(REGISTER_CONTROL_HANDLER, const char*, int32_t*, int*) { return ORVO_NOT_IMPLETEMENT; }
int setVecInt32(REGISTER_CONTROL_HANDLER, const char*, int32_t*) { return ORVO_NOT_IMPLETEMENT; }
int getVecFloat(REGISTER_CONTROL_HANDLER, const char*, const float*, float*) { return ORVO_NOT_IMPLETEMENT; }
int setVecFloat(REGISTER_CONTROL_HANDLER, const char*, const float*) { return ORVO_NOT_IMPLETEMENT; }
int getVecDouble(REGISTER_CONTROL_HANDLER, const char*, const double*, double*) { return ORVO_NOT_IMPLETEMENT; }
int setVecDouble(REGISTER_CONTROL_HANDLER, const char*, const double*) { return ORVO_NOT_IMPLETEMENT; }
int modbusGetSignalNames(REGISTER_CONTROL_HANDLER, char**) { return ORVO_NOT_IMPLETEMENT; }

#undef ORVO_C_CLASS
#undef ORVO_C_HANDLE
