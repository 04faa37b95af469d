// Stubs of RobotConfig, made from its method table.
#include "orvo/robot/robot_config.h"

#define ORVO_STUB_CLASS RobotConfig
#define ORVO_STUB_DEF "bindings/jsonrpc/api/robot_config.def"
#define ORVO_STUB_NAMED 1
#include "rpc/stub_class.inc"
