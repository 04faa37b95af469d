// The Socket family of flat C functions: generated from tables/socket_c.def.

#include "orvo_c/socket_c.h"

#include "c_csharp/c_table.h"
#include "orvo/socket.h"

#define ORVO_C_CLASS ::telm::common_interface::Socket
#define ORVO_C_HANDLE SOCKET_HANDLER
#define ORVO_C ORVO_C_DEFINE
#include "c_csharp/tables/socket_c.def"
#undef ORVO_C

// By hand: the text travels as its list of characters.
int socketSendAllString(SOCKET_HANDLER h, BOOL is_check, const char* str, const char* socket_name) {
  using namespace telm::c_binding;
  return forward(&ORVO_C_CLASS::socketSendAllString, h, out::Ret{}, in::Bool{is_check}, in::Chars{str},
                 in::Text{socket_name});
}

#undef ORVO_C_CLASS
#undef ORVO_C_HANDLE
