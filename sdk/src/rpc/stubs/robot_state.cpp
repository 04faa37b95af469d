// Stubs of RobotState, made from its method table.
#include "orvo/robot/robot_state.h"

#define ORVO_STUB_CLASS RobotState
#define ORVO_STUB_DEF "bindings/jsonrpc/api/robot_state.def"
#define ORVO_STUB_NAMED 1
#include "rpc/stub_class.inc"
