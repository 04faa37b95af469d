#pragma once
// Pose arithmetic and small calibrations evaluated by the controller.
//
// Every operation calls the remote method of the same name. Thread safety:
// calls on one client are serialised by its connection (one request at a
// time; a caller that waits longer than 100 ms fails as busy); the object
// holds no state and no lock.

#include "orvo/detail/interface_class.h"

ORVO_INTERFACE_CLASS_BEGIN(Math)
#define ORVO_METHOD ORVO_FACADE_DECLARE
#include "bindings/jsonrpc/api/math.def"
#undef ORVO_METHOD
ORVO_INTERFACE_CLASS_END(Math)
