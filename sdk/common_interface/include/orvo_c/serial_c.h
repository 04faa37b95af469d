#ifndef ORVO_C_SERIAL_C_H
#define ORVO_C_SERIAL_C_H
/* The controller's serial ports (handle from rpc_getSerial). Each returns the
 * controller's int answer. */

#include "orvo_c/type_def_c.h"

ORVO_C_BEGIN

ORVO_C_API int serialOpen(SERIAL_HANDLER h, const char* device, int baud, float stop_bits, int even,
                          const char* serial_name);
ORVO_C_API int serialClose(SERIAL_HANDLER h, const char* serial_name);
ORVO_C_API int serialReadByte(SERIAL_HANDLER h, const char* variable, const char* serial_name);
ORVO_C_API int serialReadByteList(SERIAL_HANDLER h, int number, const char* variable, const char* serial_name);
ORVO_C_API int serialReadString(SERIAL_HANDLER h, const char* variable, const char* serial_name, const char* prefix,
                                const char* suffix, BOOL interpret_escape);
ORVO_C_API int serialSendByte(SERIAL_HANDLER h, char value, const char* serial_name);
ORVO_C_API int serialSendInt(SERIAL_HANDLER h, int value, const char* serial_name);
ORVO_C_API int serialSendLine(SERIAL_HANDLER h, const char* str, const char* serial_name);
ORVO_C_API int serialSendString(SERIAL_HANDLER h, const char* str, const char* serial_name);
/* str is sent as its characters without the terminating zero byte. */
ORVO_C_API int serialSendAllString(SERIAL_HANDLER h, BOOL is_check, const char* str, const char* serial_name);

ORVO_C_END

#endif /* ORVO_C_SERIAL_C_H */
