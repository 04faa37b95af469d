// Stubs of RobotAlgorithm, made from its method table.
#include "orvo/robot/robot_algorithm.h"

#define ORVO_STUB_CLASS RobotAlgorithm
#define ORVO_STUB_DEF "bindings/jsonrpc/api/robot_algorithm.def"
#define ORVO_STUB_NAMED 1
#include "rpc/stub_class.inc"
