#pragma once
// Force control, conditions, supervision and soft float of one robot.
//
// Every operation calls the remote method of the same name. Thread safety:
// calls on one client are serialised by its connection (one request at a
// time; a caller that waits longer than 100 ms fails as busy); the object
// holds no state and no lock.

#include "orvo/detail/interface_class.h"

ORVO_INTERFACE_CLASS_BEGIN(ForceControl)
#define ORVO_METHOD ORVO_FACADE_DECLARE
#include "bindings/jsonrpc/api/force_control.def"
#undef ORVO_METHOD
ORVO_INTERFACE_CLASS_END(ForceControl)
