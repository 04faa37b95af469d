// Stubs of MotionControl, made from its method table.
#include "orvo/robot/motion_control.h"

#define ORVO_STUB_CLASS MotionControl
#define ORVO_STUB_DEF "bindings/jsonrpc/api/motion_control.def"
#define ORVO_STUB_NAMED 1
#include "rpc/stub_class.inc"
