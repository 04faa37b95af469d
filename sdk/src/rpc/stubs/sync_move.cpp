// Stubs of SyncMove, made from its method table.
#include "orvo/sync_move.h"

#define ORVO_STUB_CLASS SyncMove
#define ORVO_STUB_DEF "bindings/jsonrpc/api/sync_move.def"
#define ORVO_STUB_NAMED 1
#include "rpc/stub_class.inc"
