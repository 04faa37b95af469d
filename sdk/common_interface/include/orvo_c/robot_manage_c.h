#ifndef ORVO_C_ROBOT_MANAGE_C_H
#define ORVO_C_ROBOT_MANAGE_C_H
/* Power, drive modes, hand guiding, simulation, operational mode, recording
 * and the interface board of one robot (handle from robot_getRobotManage).
 * Every function sends one request and returns the controller's answer: flags
 * as 1/0, modes by number. A failed request returns 0 (BOOL results: 1,
 * getOperationalMode: OperationalModeType_Automatic); rpc_errorCode gives its
 * error number. */

#include "orvo_c/type_def_c.h"

ORVO_C_BEGIN

ORVO_C_API int poweron(ROBOT_MANAGE_HANDLER h);
ORVO_C_API int startup(ROBOT_MANAGE_HANDLER h);
ORVO_C_API int poweroff(ROBOT_MANAGE_HANDLER h);
ORVO_C_API int backdrive(ROBOT_MANAGE_HANDLER h, BOOL enable);
ORVO_C_API int freedrive(ROBOT_MANAGE_HANDLER h, BOOL enable);
/* freeAxes: six flags, one per joint, or NULL (none); feature: six values */
ORVO_C_API int handguideMode(ROBOT_MANAGE_HANDLER h, const int32_t* freeAxes, const double* feature);
ORVO_C_API int exitHandguideMode(ROBOT_MANAGE_HANDLER h);
ORVO_C_API int getHandguideStatus(ROBOT_MANAGE_HANDLER h);
ORVO_C_API int getHandguideTrigger(ROBOT_MANAGE_HANDLER h);
ORVO_C_API BOOL isHandguideEnabled(ROBOT_MANAGE_HANDLER h);
ORVO_C_API BOOL isFreedriveEnabled(ROBOT_MANAGE_HANDLER h);
ORVO_C_API BOOL isBackdriveEnabled(ROBOT_MANAGE_HANDLER h);
ORVO_C_API int setSim(ROBOT_MANAGE_HANDLER h, BOOL enable);
ORVO_C_API int setOperationalMode(ROBOT_MANAGE_HANDLER h, OperationalModeType_C mode);
ORVO_C_API OperationalModeType_C getOperationalMode(ROBOT_MANAGE_HANDLER h);
ORVO_C_API RobotControlModeType_C getRobotControlMode(ROBOT_MANAGE_HANDLER h);
ORVO_C_API BOOL isSimulationEnabled(ROBOT_MANAGE_HANDLER h);
ORVO_C_API int setLinkModeEnable(ROBOT_MANAGE_HANDLER h, BOOL enable);
ORVO_C_API BOOL isLinkModeEnabled(ROBOT_MANAGE_HANDLER h);
ORVO_C_API int setUnlockProtectiveStop(ROBOT_MANAGE_HANDLER h);
ORVO_C_API int startRecord(ROBOT_MANAGE_HANDLER h, const char* file_name);
ORVO_C_API int stopRecord(ROBOT_MANAGE_HANDLER h);
ORVO_C_API int pauseRecord(ROBOT_MANAGE_HANDLER h, BOOL pause);
ORVO_C_API int restartInterfaceBoard(ROBOT_MANAGE_HANDLER h);

ORVO_C_END

#endif /* ORVO_C_ROBOT_MANAGE_C_H */
