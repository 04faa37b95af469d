#ifndef ORVO_C_ROBOT_STATE_C_H
#define ORVO_C_ROBOT_STATE_C_H
/* Modes, flags, poses, joint values, board identities and supply values of
 * one robot (handle from robot_getRobotState). Every function sends one request.
 * Scalar readers return the controller's answer (flags 1/0, modes by number); a
 * failed request returns the default (robot mode -1, safety mode 0, flags 1,
 * numbers 0) and rpc_errorCode gives its error number.
 *
 * Functions with a `result` return -1 without a request (error -14) when it is
 * NULL, else 0 (also on a failed request, which writes its default values). No
 * capacity is passed; size `result` for the largest answer:
 * - value lists: every value of the answer, one per joint (six poses/forces),
 *   six on a failed request; joint states and servo modes likewise, one
 *   4-byte enumerator each;
 * - texts (the *UniqueId readers): the characters without a terminating zero
 *   byte: pass a zeroed buffer longer than the text;
 * - getJointUniqueIds: an array of pointers to buffers, one per joint plus a
 *   closing NULL slot; each text is written with its zero byte, the slot after
 *   the last becomes NULL, and writing stops at the caller's first NULL entry.
 *   An empty answer leaves the array untouched. */

#include "orvo_c/type_def_c.h"

ORVO_C_BEGIN

ORVO_C_API RobotModeType_C getRobotModeType(ROBOT_STATE_HANDLER h);
ORVO_C_API SafetyModeType_C getSafetyModeType(ROBOT_STATE_HANDLER h);
ORVO_C_API BOOL isPowerOn(ROBOT_STATE_HANDLER h);
ORVO_C_API BOOL isSteady(ROBOT_STATE_HANDLER h);
ORVO_C_API BOOL isCollisionOccurred(ROBOT_STATE_HANDLER h);
ORVO_C_API BOOL isWithinSafetyLimits(ROBOT_STATE_HANDLER h);
ORVO_C_API int getSlowDownLevel(ROBOT_STATE_HANDLER h);
ORVO_C_API int getTcpPose(ROBOT_STATE_HANDLER h, double* result);
ORVO_C_API int getActualTcpOffset(ROBOT_STATE_HANDLER h, double* result);
ORVO_C_API int getTargetTcpPose(ROBOT_STATE_HANDLER h, double* result);
ORVO_C_API int getToolPose(ROBOT_STATE_HANDLER h, double* result);
ORVO_C_API int getTcpSpeed(ROBOT_STATE_HANDLER h, double* result);
ORVO_C_API int getTcpForce(ROBOT_STATE_HANDLER h, double* result);
ORVO_C_API int getElbowPosistion(ROBOT_STATE_HANDLER h, double* result);
ORVO_C_API int getElbowVelocity(ROBOT_STATE_HANDLER h, double* result);
ORVO_C_API int getBaseForce(ROBOT_STATE_HANDLER h, double* result);
ORVO_C_API int getTcpTargetPose(ROBOT_STATE_HANDLER h, double* result);
ORVO_C_API int getTcpTargetSpeed(ROBOT_STATE_HANDLER h, double* result);
ORVO_C_API int getTcpTargetForce(ROBOT_STATE_HANDLER h, double* result);
ORVO_C_API int getJointState(ROBOT_STATE_HANDLER h, JointStateType_C* result);
ORVO_C_API int getJointServoMode(ROBOT_STATE_HANDLER h, JointServoModeType_C* result);
ORVO_C_API int getJointPositions(ROBOT_STATE_HANDLER h, double* result);
ORVO_C_API int getJointPositionsHistory(ROBOT_STATE_HANDLER h, int steps, double* result);
ORVO_C_API int getJointSpeeds(ROBOT_STATE_HANDLER h, double* result);
ORVO_C_API int getJointAccelerations(ROBOT_STATE_HANDLER h, double* result);
ORVO_C_API int getJointTorqueSensors(ROBOT_STATE_HANDLER h, double* result);
ORVO_C_API int getJointContactTorques(ROBOT_STATE_HANDLER h, double* result);
ORVO_C_API int getBaseForceSensor(ROBOT_STATE_HANDLER h, double* result);
ORVO_C_API int getTcpForceSensors(ROBOT_STATE_HANDLER h, double* result);
ORVO_C_API int getJointCurrents(ROBOT_STATE_HANDLER h, double* result);
ORVO_C_API int getJointVoltages(ROBOT_STATE_HANDLER h, double* result);
ORVO_C_API int getJointTemperatures(ROBOT_STATE_HANDLER h, double* result);
ORVO_C_API int getJointUniqueIds(ROBOT_STATE_HANDLER h, char** result);
ORVO_C_API int getJointFirmwareVersions(ROBOT_STATE_HANDLER h, int* result);
ORVO_C_API int getJointHardwareVersions(ROBOT_STATE_HANDLER h, int* result);
ORVO_C_API int getMasterBoardUniqueId(ROBOT_STATE_HANDLER h, char* result);
ORVO_C_API int getMasterBoardFirmwareVersion(ROBOT_STATE_HANDLER h);
ORVO_C_API int getMasterBoardHardwareVersion(ROBOT_STATE_HANDLER h);
ORVO_C_API int getSlaveBoardUniqueId(ROBOT_STATE_HANDLER h, char* result);
ORVO_C_API int getSlaveBoardFirmwareVersion(ROBOT_STATE_HANDLER h);
ORVO_C_API int getSlaveBoardHardwareVersion(ROBOT_STATE_HANDLER h);
ORVO_C_API int getToolUniqueId(ROBOT_STATE_HANDLER h, char* result);
ORVO_C_API int getToolFirmwareVersion(ROBOT_STATE_HANDLER h);
ORVO_C_API int getToolHardwareVersion(ROBOT_STATE_HANDLER h);
ORVO_C_API int getToolCommMode(ROBOT_STATE_HANDLER h);
ORVO_C_API int getPedestalUniqueId(ROBOT_STATE_HANDLER h, char* result);
ORVO_C_API int getPedestalFirmwareVersion(ROBOT_STATE_HANDLER h);
ORVO_C_API int getPedestalHardwareVersion(ROBOT_STATE_HANDLER h);
ORVO_C_API int getJointTargetPositions(ROBOT_STATE_HANDLER h, double* result);
ORVO_C_API int getJointTargetSpeeds(ROBOT_STATE_HANDLER h, double* result);
ORVO_C_API int getJointTargetAccelerations(ROBOT_STATE_HANDLER h, double* result);
ORVO_C_API int getJointTargetTorques(ROBOT_STATE_HANDLER h, double* result);
ORVO_C_API int getJointTargetCurrents(ROBOT_STATE_HANDLER h, double* result);
ORVO_C_API double getControlBoxTemperature(ROBOT_STATE_HANDLER h);
ORVO_C_API double getControlBoxHumidity(ROBOT_STATE_HANDLER h);
ORVO_C_API double getMainVoltage(ROBOT_STATE_HANDLER h);
ORVO_C_API double getMainCurrent(ROBOT_STATE_HANDLER h);
ORVO_C_API double getRobotVoltage(ROBOT_STATE_HANDLER h);
ORVO_C_API double getRobotCurrent(ROBOT_STATE_HANDLER h);

ORVO_C_END

#endif /* ORVO_C_ROBOT_STATE_C_H */
