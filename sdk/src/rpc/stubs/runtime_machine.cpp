// Stubs of RuntimeMachine, made from its method table.
#include "orvo/runtime_machine.h"

#define ORVO_STUB_CLASS RuntimeMachine
#define ORVO_STUB_DEF "bindings/jsonrpc/api/runtime_machine.def"
#define ORVO_STUB_NAMED 0
#include "rpc/stub_class.inc"
