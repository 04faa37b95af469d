// Stubs of Math, made from its method table.
#include "orvo/math.h"

#define ORVO_STUB_CLASS Math
#define ORVO_STUB_DEF "bindings/jsonrpc/api/math.def"
#define ORVO_STUB_NAMED 0
#include "rpc/stub_class.inc"
