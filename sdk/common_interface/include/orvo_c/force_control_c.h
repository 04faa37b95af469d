#ifndef ORVO_C_FORCE_CONTROL_C_H
#define ORVO_C_FORCE_CONTROL_C_H
/* Force control of one robot: target force, dynamic model, end conditions,
 * supervision, filter, speed change, damping, soft float and tool contact
 * (handle from robot_getForceControl). Every `const double*` holds six values
 * and every pointer is required (NULL: the failure value, error -14, nothing
 * sent). Each function sends one request and returns the controller's answer
 * (flags 1/0); a failed request returns 0 (BOOL results: 1) and rpc_errorCode
 * gives its error number. */

#include "orvo_c/type_def_c.h"

ORVO_C_BEGIN

ORVO_C_API int fcEnable(FORCE_CONTROL_HANDLER h);
ORVO_C_API int fcDisable(FORCE_CONTROL_HANDLER h);
ORVO_C_API BOOL isFcEnabled(FORCE_CONTROL_HANDLER h);
/* compliance: six flags (bytes), true where non-zero; every array: six values */
ORVO_C_API int setTargetForce(FORCE_CONTROL_HANDLER h, const double* feature, const uint8_t* compliance,
                              const double* wrench, const double* limits, TaskFrameType_C type);
ORVO_C_API int setDynamicModel(FORCE_CONTROL_HANDLER h, const double* m, const double* d, const double* k);
/* m, d, k: the first six values of each list, zeros where a list is shorter */
ORVO_C_API DynamicsModel_C getDynamicModel(FORCE_CONTROL_HANDLER h);
ORVO_C_API int setCondForce(FORCE_CONTROL_HANDLER h, const double* min, const double* max, BOOL outside,
                            double timeout);
ORVO_C_API int setCondOrient(FORCE_CONTROL_HANDLER h, const double* frame, double max_angle, double max_rot,
                             BOOL outside, double timeout);
ORVO_C_API int setCondPlane(FORCE_CONTROL_HANDLER h, const double* plane, double timeout);
ORVO_C_API int setCondCylinder(FORCE_CONTROL_HANDLER h, const double* axis, double radius, BOOL outside,
                               double timeout);
ORVO_C_API int setCondSphere(FORCE_CONTROL_HANDLER h, const double* center, double radius, BOOL outside,
                             double timeout);
ORVO_C_API int setCondTcpSpeed(FORCE_CONTROL_HANDLER h, const double* min, const double* max, BOOL outside,
                               double timeout);
ORVO_C_API int setCondActive(FORCE_CONTROL_HANDLER h);
ORVO_C_API int setCondDistance(FORCE_CONTROL_HANDLER h, double distance, double timeout);
ORVO_C_API int setCondAdvanced(FORCE_CONTROL_HANDLER h, const char* type, const double* args, double timeout);
ORVO_C_API BOOL isCondFullfiled(FORCE_CONTROL_HANDLER h);
ORVO_C_API int setSupvForce(FORCE_CONTROL_HANDLER h, const double* min, const double* max);
ORVO_C_API int setSupvOrient(FORCE_CONTROL_HANDLER h, const double* frame, double max_angle, double max_rot,
                             BOOL outside);
ORVO_C_API int setSupvPosBox(FORCE_CONTROL_HANDLER h, const double* frame, const double* box);
ORVO_C_API int setSupvPosCylinder(FORCE_CONTROL_HANDLER h, const double* frame, const double* cylinder);
ORVO_C_API int setSupvPosSphere(FORCE_CONTROL_HANDLER h, const double* frame, const double* sphere);
ORVO_C_API int setSupvReoriSpeed(FORCE_CONTROL_HANDLER h, const double* speed_limit, BOOL outside, double timeout);
ORVO_C_API int setSupvTcpSpeed(FORCE_CONTROL_HANDLER h, const double* speed_limit, BOOL outside, double timeout);
ORVO_C_API int setLpFilter(FORCE_CONTROL_HANDLER h, const double* cutoff_freq);
ORVO_C_API int resetLpFilter(FORCE_CONTROL_HANDLER h);
ORVO_C_API int speedChangeTune(FORCE_CONTROL_HANDLER h, int speed_levels, double speed_ratio_min);
ORVO_C_API int speedChangeEnable(FORCE_CONTROL_HANDLER h, double ref_force);
ORVO_C_API int speedChangeDisable(FORCE_CONTROL_HANDLER h);
ORVO_C_API int setDamping(FORCE_CONTROL_HANDLER h, const double* damping, double ramp_time);
ORVO_C_API int resetDamping(FORCE_CONTROL_HANDLER h);
ORVO_C_API int softFloatEnable(FORCE_CONTROL_HANDLER h);
ORVO_C_API int softFloatDisable(FORCE_CONTROL_HANDLER h);
ORVO_C_API BOOL isSoftFloatEnabled(FORCE_CONTROL_HANDLER h);
ORVO_C_API int setSoftFloatParams(FORCE_CONTROL_HANDLER h, BOOL joint_space, const uint8_t* select,
                                  const double* stiff_percent, const double* stiff_damp_ratio,
                                  const double* force_threshold, const double* force_limit);
/* direction: six flags (bytes), true where non-zero */
ORVO_C_API int toolContact(FORCE_CONTROL_HANDLER h, const uint8_t* direction);

ORVO_C_END

#endif /* ORVO_C_FORCE_CONTROL_C_H */
