// Stubs of IoControl, made from its method table.
#include "orvo/robot/io_control.h"

#define ORVO_STUB_CLASS IoControl
#define ORVO_STUB_DEF "bindings/jsonrpc/api/io_control.def"
#define ORVO_STUB_NAMED 1
#include "rpc/stub_class.inc"
