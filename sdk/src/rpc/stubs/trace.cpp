// Stubs of Trace, made from its method table.
#include "orvo/trace.h"

#define ORVO_STUB_CLASS Trace
#define ORVO_STUB_DEF "bindings/jsonrpc/api/trace.def"
#define ORVO_STUB_NAMED 1
#include "rpc/stub_class.inc"
