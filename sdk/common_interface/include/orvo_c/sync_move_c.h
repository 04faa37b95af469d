#ifndef ORVO_C_SYNC_MOVE_C_H
#define ORVO_C_SYNC_MOVE_C_H
/* Synchronized moves of a robot or external axis (handle from robot_getSyncMove
 * or rpc_getSyncMove). `taskset` is a NULL-terminated array of task names; NULL
 * is the empty set and a name given twice counts once. */

#include "orvo_c/type_def_c.h"

ORVO_C_BEGIN

ORVO_C_API int syncMoveOn(SYNC_MOVE_HANDLER h, const char* syncident, const char** taskset);
ORVO_C_API BOOL syncMoveSegment(SYNC_MOVE_HANDLER h, int id);
ORVO_C_API int syncMoveOff(SYNC_MOVE_HANDLER h, const char* syncident);
ORVO_C_API int syncMoveUndo(SYNC_MOVE_HANDLER h);
ORVO_C_API int waitSyncTasks(SYNC_MOVE_HANDLER h, const char* syncident, const char** taskset);
ORVO_C_API BOOL isSyncMoveOn(SYNC_MOVE_HANDLER h);
ORVO_C_API int syncMoveSuspend(SYNC_MOVE_HANDLER h);
ORVO_C_API int syncMoveResume(SYNC_MOVE_HANDLER h);

ORVO_C_END

#endif /* ORVO_C_SYNC_MOVE_C_H */
