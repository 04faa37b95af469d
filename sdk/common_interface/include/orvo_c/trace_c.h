#ifndef ORVO_C_TRACE_C_H
#define ORVO_C_TRACE_C_H
/* Alarms, popups, text messages and the controller's message log of a robot or
 * external axis (handle from robot_getTrace or rpc_getTrace).
 *
 * `alarm` carries its own symbol version (ORVOSDK_C_1), so that other libraries
 * keep the C library's alarm(unsigned). A C program that calls both links the C
 * library first (-lc -lorvosdk), does not include this header where it includes
 * <unistd.h>, and reaches this function with
 *   dlvsym(RTLD_DEFAULT, "alarm", "ORVOSDK_C_1"). */

#include "orvo_c/type_def_c.h"

ORVO_C_BEGIN

/* args: NULL-terminated array of texts, NULL for none. */
ORVO_C_API int alarm(TRACE_HANDLER h, TraceLevel_C level, int code, const char** args);
ORVO_C_API int popup(TRACE_HANDLER h, TraceLevel_C level, const char* title, const char* msg, int mode);
ORVO_C_API int textmsg(TRACE_HANDLER h, const char* msg);
ORVO_C_API int notify(TRACE_HANDLER h, const char* msg);
/* Writes at most `num` messages into `result` (NULL: the request is made, nothing
 * is written) and returns 0; the count written is not returned, so zero the
 * records first (a written record has a non-empty source). */
ORVO_C_API int peek(TRACE_HANDLER h, uint64_t num, uint64_t last_time, RobotMsg_C* result);

ORVO_C_END

#endif /* ORVO_C_TRACE_C_H */
