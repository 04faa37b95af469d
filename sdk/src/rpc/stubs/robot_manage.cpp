// Stubs of RobotManage, made from its method table.
#include "orvo/robot/robot_manage.h"

#define ORVO_STUB_CLASS RobotManage
#define ORVO_STUB_DEF "bindings/jsonrpc/api/robot_manage.def"
#define ORVO_STUB_NAMED 1
#include "rpc/stub_class.inc"
