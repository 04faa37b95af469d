// Stubs of SystemInfo, made from its method table.
#include "orvo/system_info.h"

#define ORVO_STUB_CLASS SystemInfo
#define ORVO_STUB_DEF "bindings/jsonrpc/api/system_info.def"
#define ORVO_STUB_NAMED 0
#include "rpc/stub_class.inc"
