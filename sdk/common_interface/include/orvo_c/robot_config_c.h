#ifndef ORVO_C_ROBOT_CONFIG_C_H
#define ORVO_C_ROBOT_CONFIG_C_H
/* Configuration, limits, force sensors, kinematics, safety parameters, payload
 * and firmware of one robot (handle from robot_getRobotConfig). Every function
 * sends one request. Input arrays hold six values unless named otherwise
 * (cog, aom, com, gravity: 3; inertia, inertial: 9). A failed request returns
 * the default (numbers 0, flags 1, stop type SafeguedStopType_None, a payload
 * of zeros) and rpc_errorCode gives its error number.
 *
 * Functions with a `result` return -1 without a request (error -14) when it is
 * NULL, else 0 (also on a failed request, which writes its default values). No
 * capacity is passed; size `result` for the largest answer:
 * - value lists: every value of the answer, one per joint (six poses/forces,
 *   three for getGravity), six on a failed request;
 * - texts (getName, getRobotType, getRobotSubType, getControlBoxType,
 *   getHardwareCustomParameters): the characters without a terminating zero
 *   byte; the byte after the text is left as it was: pass a zeroed buffer
 *   longer than the text;
 * - sensor names: an array of pointers to buffers, one per name plus a closing
 *   NULL slot; each name is written with its zero byte, the slot after the
 *   last becomes NULL, and writing stops at the caller's first NULL entry. No
 *   sensors: nothing is written.
 *
 * setPayload sends nine inertia values; getPayload returns six (groups whose
 * answer is short stay zero).
 *
 * getKinematicsParam and getKinematicsCompensate return a record allocated by
 * the library: release it with free(). NULL when the request fails (its error
 * number) or the answer holds another key or a row of other than six values
 * (error -14); nothing is allocated then. */

#include "orvo_c/type_def_c.h"

ORVO_C_BEGIN

ORVO_C_API int getDof(ROBOT_CONFIG_HANDLER h);
ORVO_C_API int getName(ROBOT_CONFIG_HANDLER h, char* result);
ORVO_C_API double getCycletime(ROBOT_CONFIG_HANDLER h);
ORVO_C_API int getRobotType(ROBOT_CONFIG_HANDLER h, char* result);
ORVO_C_API int getRobotSubType(ROBOT_CONFIG_HANDLER h, char* result);
ORVO_C_API int getControlBoxType(ROBOT_CONFIG_HANDLER h, char* result);
ORVO_C_API int setSlowDownFraction(ROBOT_CONFIG_HANDLER h, int level, double fraction);
ORVO_C_API double getSlowDownFraction(ROBOT_CONFIG_HANDLER h, int level);
ORVO_C_API double getDefaultToolAcc(ROBOT_CONFIG_HANDLER h);
ORVO_C_API double getDefaultToolSpeed(ROBOT_CONFIG_HANDLER h);
ORVO_C_API double getDefaultJointAcc(ROBOT_CONFIG_HANDLER h);
ORVO_C_API double getDefaultJointSpeed(ROBOT_CONFIG_HANDLER h);
ORVO_C_API int setMountingPose(ROBOT_CONFIG_HANDLER h, const double* pose);
ORVO_C_API int getMountingPose(ROBOT_CONFIG_HANDLER h, double* result);
ORVO_C_API int setCollisionLevel(ROBOT_CONFIG_HANDLER h, int level);
ORVO_C_API int getCollisionLevel(ROBOT_CONFIG_HANDLER h);
ORVO_C_API int setCollisionStopType(ROBOT_CONFIG_HANDLER h, int type);
ORVO_C_API int getCollisionStopType(ROBOT_CONFIG_HANDLER h);
ORVO_C_API int setHomePosition(ROBOT_CONFIG_HANDLER h, const double* positions);
ORVO_C_API int getHomePosition(ROBOT_CONFIG_HANDLER h, double* result);
ORVO_C_API int setFreedriveDamp(ROBOT_CONFIG_HANDLER h, const double* damp);
ORVO_C_API int getFreedriveDamp(ROBOT_CONFIG_HANDLER h, double* result);
ORVO_C_API int getTcpForceSensorNames(ROBOT_CONFIG_HANDLER h, char** result);
ORVO_C_API int selectTcpForceSensor(ROBOT_CONFIG_HANDLER h, const char* name);
ORVO_C_API BOOL hasTcpForceSensor(ROBOT_CONFIG_HANDLER h);
ORVO_C_API int setTcpForceOffset(ROBOT_CONFIG_HANDLER h, const double* force_offset);
ORVO_C_API int getTcpForceOffset(ROBOT_CONFIG_HANDLER h, double* result);
ORVO_C_API int getBaseForceSensorNames(ROBOT_CONFIG_HANDLER h, char** result);
ORVO_C_API int selectBaseForceSensor(ROBOT_CONFIG_HANDLER h, const char* name);
ORVO_C_API BOOL hasBaseForceSensor(ROBOT_CONFIG_HANDLER h);
ORVO_C_API int setBaseForceOffset(ROBOT_CONFIG_HANDLER h, const double* force_offset);
ORVO_C_API int getBaseForceOffset(ROBOT_CONFIG_HANDLER h, double* result);
ORVO_C_API int setTcpForceSensorPose(ROBOT_CONFIG_HANDLER h, const double* sensor_pose);
ORVO_C_API int getTcpForceSensorPose(ROBOT_CONFIG_HANDLER h, double* result);
ORVO_C_API int setPersistentParameters(ROBOT_CONFIG_HANDLER h, const char* param);
ORVO_C_API int setHardwareCustomParameters(ROBOT_CONFIG_HANDLER h, const char* param);
ORVO_C_API int getHardwareCustomParameters(ROBOT_CONFIG_HANDLER h, const char* param, char* result);
ORVO_C_API int setRobotZero(ROBOT_CONFIG_HANDLER h);
/* Release the record with free(). */
ORVO_C_API DHParam_C* getKinematicsParam(ROBOT_CONFIG_HANDLER h, BOOL real);
/* Release the record with free(). */
ORVO_C_API DHComp_C* getKinematicsCompensate(ROBOT_CONFIG_HANDLER h, double ref_temperature);
ORVO_C_API uint32_t getSafetyParametersCheckSum(ROBOT_CONFIG_HANDLER h);
ORVO_C_API int confirmSafetyParameters(ROBOT_CONFIG_HANDLER h, const RobotSafetyParameterRange_C* parameters);
ORVO_C_API uint32_t calcSafetyParametersCheckSum(ROBOT_CONFIG_HANDLER h, const RobotSafetyParameterRange_C* parameters);
ORVO_C_API int getJointMaxPositions(ROBOT_CONFIG_HANDLER h, double* result);
ORVO_C_API int getJointMinPositions(ROBOT_CONFIG_HANDLER h, double* result);
ORVO_C_API int getJointMaxSpeeds(ROBOT_CONFIG_HANDLER h, double* result);
ORVO_C_API int getJointMaxAccelerations(ROBOT_CONFIG_HANDLER h, double* result);
ORVO_C_API int getTcpMaxSpeeds(ROBOT_CONFIG_HANDLER h, double* result);
ORVO_C_API int getTcpMaxAccelerations(ROBOT_CONFIG_HANDLER h, double* result);
ORVO_C_API BOOL toolSpaceInRange(ROBOT_CONFIG_HANDLER h, const double* pose);
ORVO_C_API int getLimitJointMaxPositions(ROBOT_CONFIG_HANDLER h, double* result);
ORVO_C_API int getLimitJointMinPositions(ROBOT_CONFIG_HANDLER h, double* result);
ORVO_C_API int getLimitJointMaxSpeeds(ROBOT_CONFIG_HANDLER h, double* result);
ORVO_C_API int getLimitJointMaxAccelerations(ROBOT_CONFIG_HANDLER h, double* result);
ORVO_C_API double getLimitTcpMaxSpeed(ROBOT_CONFIG_HANDLER h);
ORVO_C_API int setPayload(ROBOT_CONFIG_HANDLER h, double m, const double* cog, const double* aom, const double* inertia);
ORVO_C_API Payload_C getPayload(ROBOT_CONFIG_HANDLER h);
ORVO_C_API int getTcpOffset(ROBOT_CONFIG_HANDLER h, double* result);
ORVO_C_API int getGravity(ROBOT_CONFIG_HANDLER h, double* result);
ORVO_C_API int setGravity(ROBOT_CONFIG_HANDLER h, const double* gravity);
ORVO_C_API int setTcpOffset(ROBOT_CONFIG_HANDLER h, const double* offset);
ORVO_C_API int setToolInertial(ROBOT_CONFIG_HANDLER h, double m, const double* com, const double* inertial);
ORVO_C_API int firmwareUpdate(ROBOT_CONFIG_HANDLER h, const char* fw);
/* The progress number of the update; the controller's stage text is not returned. */
ORVO_C_API double getFirmwareUpdateProcess(ROBOT_CONFIG_HANDLER h);
ORVO_C_API SafeguedStopType_C getSafeguardStopType(ROBOT_CONFIG_HANDLER h);
ORVO_C_API int getSafeguardStopSource(ROBOT_CONFIG_HANDLER h);

ORVO_C_END

#endif /* ORVO_C_ROBOT_CONFIG_C_H */
