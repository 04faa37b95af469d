#ifndef ORVO_C_SYSTEM_INFO_C_H
#define ORVO_C_SYSTEM_INFO_C_H
/* The controller software's identity (handle from rpc_getSystemInfo). The text
 * functions copy the text's characters into `result` without a terminating zero
 * byte (pass a zeroed buffer longer than the text) and return 0, or -1 without
 * a request (error -14) for a NULL `result`. */

#include "orvo_c/type_def_c.h"

ORVO_C_BEGIN

ORVO_C_API int getControlSoftwareVersionCode(SYSTEM_INFO_HANDLER h);
ORVO_C_API int getControlSoftwareFullVersion(SYSTEM_INFO_HANDLER h, char* result);
ORVO_C_API int getInterfaceVersionCode(SYSTEM_INFO_HANDLER h);
ORVO_C_API int getControlSoftwareBuildDate(SYSTEM_INFO_HANDLER h, char* result);
ORVO_C_API int getControlSoftwareVersionHash(SYSTEM_INFO_HANDLER h, char* result);
ORVO_C_API uint64_t getControlSystemTime(SYSTEM_INFO_HANDLER h);

ORVO_C_END

#endif /* ORVO_C_SYSTEM_INFO_C_H */
