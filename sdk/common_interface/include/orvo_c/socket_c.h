/*
 * Each function names the controller-side socket it acts on with socket_name, so one handle can
 * serve several sockets opened under different names. The read functions take a count and the name
 * of a variable instead of a buffer, so nothing read is handed back to the caller, only the int
 * answer. A NULL handle or text is refused before any request: error -14, returning -14.
 */
#ifndef ORVO_C_SOCKET_C_H
#define ORVO_C_SOCKET_C_H
/* The controller's script sockets (handle from rpc_getSocket). Each returns the
 * controller's int answer. */

#include "orvo_c/type_def_c.h"

ORVO_C_BEGIN

ORVO_C_API int socketOpen(SOCKET_HANDLER h, const char* address, int port, const char* socket_name);
ORVO_C_API int socketClose(SOCKET_HANDLER h, const char* socket_name);
ORVO_C_API int socketReadAsciiFloat(SOCKET_HANDLER h, int number, const char* variable, const char* socket_name);
ORVO_C_API int socketReadBinaryInteger(SOCKET_HANDLER h, int number, const char* variable, const char* socket_name);
ORVO_C_API int socketReadByteList(SOCKET_HANDLER h, int number, const char* variable, const char* socket_name);
ORVO_C_API int socketReadString(SOCKET_HANDLER h, const char* variable, const char* socket_name, const char* prefix,
                                const char* suffix, BOOL interpret_escape);
/* Unlike socketReadString, no prefix, suffix or escape flag is passed. */
ORVO_C_API int socketReadAllString(SOCKET_HANDLER h, const char* variable, const char* socket_name);
ORVO_C_API int socketSendByte(SOCKET_HANDLER h, char value, const char* socket_name);
ORVO_C_API int socketSendInt(SOCKET_HANDLER h, int value, const char* socket_name);
ORVO_C_API int socketSendLine(SOCKET_HANDLER h, const char* str, const char* socket_name);
ORVO_C_API int socketSendString(SOCKET_HANDLER h, const char* str, const char* socket_name);
/* str is sent as its characters without the terminating zero byte. */
ORVO_C_API int socketSendAllString(SOCKET_HANDLER h, BOOL is_check, const char* str, const char* socket_name);

ORVO_C_END

#endif /* ORVO_C_SOCKET_C_H */
