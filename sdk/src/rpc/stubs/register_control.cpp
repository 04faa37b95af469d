// Stubs of RegisterControl, made from its method table.
#include "orvo/register_control.h"

#define ORVO_STUB_CLASS RegisterControl
#define ORVO_STUB_DEF "bindings/jsonrpc/api/register_control.def"
#define ORVO_STUB_NAMED 0
#include "rpc/stub_class.inc"
