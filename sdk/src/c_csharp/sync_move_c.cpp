// The SyncMove family of flat C functions: generated from tables/sync_move_c.def.

#include "orvo_c/sync_move_c.h"

#include "c_csharp/c_table.h"
#include "orvo/sync_move.h"

#define ORVO_C_CLASS ::telm::common_interface::SyncMove
#define ORVO_C_HANDLE SYNC_MOVE_HANDLER
#define ORVO_C ORVO_C_DEFINE
#include "c_csharp/tables/sync_move_c.def"
#undef ORVO_C

#undef ORVO_C_CLASS
#undef ORVO_C_HANDLE
