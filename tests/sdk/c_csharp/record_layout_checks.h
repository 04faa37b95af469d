/* Sizes and offsets of the C records, checked in C and in C++. */
#ifndef ORVO_TEST_RECORD_LAYOUT_CHECKS_H
#define ORVO_TEST_RECORD_LAYOUT_CHECKS_H

#include <stddef.h>

#include "orvo_c/type_def_c.h"

#if defined(__cplusplus)
/* Both forms take the condition text as the message, so a failing check names itself; C uses the
   C11 keyword. */
#define ORVO_LAYOUT_ASSERT(cond) static_assert(cond, #cond)
#else
#define ORVO_LAYOUT_ASSERT(cond) _Static_assert(cond, #cond)
#endif

/* Records with BOOL fields depend on it being exactly one byte in every language that reads them. */
ORVO_LAYOUT_ASSERT(sizeof(BOOL) == 1);
/* Sizes together with chosen offsets fix the padding. For example, loop_times at 152 in a 160-byte
   record leaves 8 bytes for it and any tail padding. */
ORVO_LAYOUT_ASSERT(sizeof(CircleParameters_C) == 160);
ORVO_LAYOUT_ASSERT(offsetof(CircleParameters_C, loop_times) == 152);
ORVO_LAYOUT_ASSERT(sizeof(SpiralParameters_C) == 80);
ORVO_LAYOUT_ASSERT(sizeof(Enveloping_C) == 160);
ORVO_LAYOUT_ASSERT(offsetof(Enveloping_C, stl_path) == 56);
ORVO_LAYOUT_ASSERT(sizeof(TrajConfig_C) == 200);
ORVO_LAYOUT_ASSERT(offsetof(TrajConfig_C, init_joint) == 16);
ORVO_LAYOUT_ASSERT(sizeof(DHParam_C) == 240);
ORVO_LAYOUT_ASSERT(sizeof(DHComp_C) == 240);
ORVO_LAYOUT_ASSERT(sizeof(Payload_C) == 104);
ORVO_LAYOUT_ASSERT(offsetof(Payload_C, inertia) == 56);
ORVO_LAYOUT_ASSERT(sizeof(ForceSensorCalibResult_C) == 128);
ORVO_LAYOUT_ASSERT(sizeof(DynamicsModel_C) == 144);
/* At 1384 bytes with cubic at 820, a field added or reordered before cubic moves this offset and
   fails the build rather than corrupting data at run time. */
ORVO_LAYOUT_ASSERT(sizeof(RobotSafetyParameterRange_C) == 1384);
ORVO_LAYOUT_ASSERT(offsetof(RobotSafetyParameterRange_C, cubic) == 820);
ORVO_LAYOUT_ASSERT(sizeof(RobotMsg_C) == 920);
ORVO_LAYOUT_ASSERT(offsetof(RobotMsg_C, args) == 116);
/* Each enumeration must occupy four bytes, the same as a 32-bit integer on the other side. */
ORVO_LAYOUT_ASSERT(sizeof(OrvoErrorCodes_C) == 4);
ORVO_LAYOUT_ASSERT(sizeof(RobotModeType_C) == 4);
ORVO_LAYOUT_ASSERT(sizeof(SafetyModeType_C) == 4);
ORVO_LAYOUT_ASSERT(sizeof(OperationalModeType_C) == 4);
ORVO_LAYOUT_ASSERT(sizeof(RobotControlModeType_C) == 4);
ORVO_LAYOUT_ASSERT(sizeof(JointServoModeType_C) == 4);
ORVO_LAYOUT_ASSERT(sizeof(JointStateType_C) == 4);
ORVO_LAYOUT_ASSERT(sizeof(StandardOutputRunState_C) == 4);
ORVO_LAYOUT_ASSERT(sizeof(StandardInputAction_C) == 4);
ORVO_LAYOUT_ASSERT(sizeof(TaskFrameType_C) == 4);
ORVO_LAYOUT_ASSERT(sizeof(EnvelopingShape_C) == 4);
ORVO_LAYOUT_ASSERT(sizeof(PayloadIdentifyMoveAxis_C) == 4);
ORVO_LAYOUT_ASSERT(sizeof(TraceLevel_C) == 4);
ORVO_LAYOUT_ASSERT(sizeof(SafeguedStopType_C) == 4);

#endif
