// The RegisterControl family of flat C functions: generated from tables/register_control_c.def.

#include "orvo_c/register_control_c.h"

#include "c_csharp/c_table.h"
#include "orvo/register_control.h"

// ORVO_C_CLASS must stay defined past the table, because the hand-written functions below also
// call through it. Both macros are undefined only at the end of the unit.
#define ORVO_C_CLASS ::telm::common_interface::RegisterControl
#define ORVO_C_HANDLE REGISTER_CONTROL_HANDLER
// While the table is included, each ORVO_C line expands through ORVO_C_DEFINE into one extern "C"
// definition.
#define ORVO_C ORVO_C_DEFINE
#include "c_csharp/tables/register_control_c.def"
#undef ORVO_C

// ---- by hand: byte lists with a count, and the placeholders ----

int getVecChar(REGISTER_CONTROL_HANDLER h, const char* key, const char* default_value, char* result, int sz) {
  using namespace telm::c_binding;
  // The output converter comes before the inputs, in the same order the generated definitions pass
  // them to forward. The byte list is read from default_value with sz as its count.
  return forward(&ORVO_C_CLASS::getVecChar, h, out::List<char>{result}, in::Text{key},
                 in::Bytes<char>{default_value, sz});
}

int setVecChar(REGISTER_CONTROL_HANDLER h, const char* key, const char* value, int sz) {
  using namespace telm::c_binding;
  // out::Ret is the result kind the table calls RET.
  return forward(&ORVO_C_CLASS::setVecChar, h, out::Ret{}, in::Text{key}, in::Bytes<char>{value, sz});
}

int modbusSendCustomCommand(REGISTER_CONTROL_HANDLER h, const char* IP, int slave_number, int function_code,
                            uint8_t* data, int sz) {
  using namespace telm::c_binding;
  // data is handed over as sz bytes of uint8_t, and IP as text.
  return forward(&ORVO_C_CLASS::modbusSendCustomCommand, h, out::Ret{}, in::Text{IP}, in::Num<int>{slave_number},
                 in::Num<int>{function_code}, in::Bytes<uint8_t>{data, sz});
}

// Operations the C interface does not provide: no request, arguments untouched;
// a NULL handle is refused as by every other function.
namespace {
// This is the shared body of the placeholders: a NULL handle gets refused(kInvalid), and any other
// handle gets ORVO_NOT_IMPLETEMENT without the object being used.
int registerPlaceholder(REGISTER_CONTROL_HANDLER h) {
  using namespace telm::c_binding;
  return h == nullptr ? refused(kInvalid) : ORVO_NOT_IMPLETEMENT;
}
}  // namespace

// The parameters after the handle are left unnamed because none of them is read.
int getVecInt32(REGISTER_CONTROL_HANDLER h, const char*, int32_t*, int*) { return registerPlaceholder(h); }
int setVecInt32(REGISTER_CONTROL_HANDLER h, const char*, int32_t*) { return registerPlaceholder(h); }
int getVecFloat(REGISTER_CONTROL_HANDLER h, const char*, const float*, float*) { return registerPlaceholder(h); }
int setVecFloat(REGISTER_CONTROL_HANDLER h, const char*, const float*) { return registerPlaceholder(h); }
int getVecDouble(REGISTER_CONTROL_HANDLER h, const char*, const double*, double*) { return registerPlaceholder(h); }
int setVecDouble(REGISTER_CONTROL_HANDLER h, const char*, const double*) { return registerPlaceholder(h); }
int modbusGetSignalNames(REGISTER_CONTROL_HANDLER h, char**) { return registerPlaceholder(h); }

#undef ORVO_C_CLASS
#undef ORVO_C_HANDLE
