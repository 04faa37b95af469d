// Stubs of Serial, made from its method table.
#include "orvo/serial.h"

#define ORVO_STUB_CLASS Serial
#define ORVO_STUB_DEF "bindings/jsonrpc/api/serial.def"
#define ORVO_STUB_NAMED 0
#include "rpc/stub_class.inc"
