// Stubs of ForceControl, made from its method table.
#include "orvo/robot/force_control.h"

#define ORVO_STUB_CLASS ForceControl
#define ORVO_STUB_DEF "bindings/jsonrpc/api/force_control.def"
#define ORVO_STUB_NAMED 1
#include "rpc/stub_class.inc"
