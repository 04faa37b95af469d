// Stubs of Socket, made from its method table.
#include "orvo/socket.h"

#define ORVO_STUB_CLASS Socket
#define ORVO_STUB_DEF "bindings/jsonrpc/api/socket.def"
#define ORVO_STUB_NAMED 0
#include "rpc/stub_class.inc"
