#ifndef ORVO_C_MOTION_CONTROL_C_H
#define ORVO_C_MOTION_CONTROL_C_H
/* Moves, servoing, tracking, speed control, path buffers and offsets of one
 * robot (handle from robot_getMotionControl). Every `const double*` holds six
 * values; tables (`waypoints`, `poses`) hold `rows` x 6 values row after row;
 * every input pointer is required (NULL: the failure value, error -14,
 * nothing sent), but for a table of 0 rows, which may be NULL (sent empty).
 * Note `v` before `a` in moveSpiral and pathOffsetLimits.
 * Each function sends one request and returns the controller's answer (flags
 * 1/0); a failed request returns 0 (BOOL results: 1, doubles 0.0) and
 * rpc_errorCode gives its error number.
 *
 * Outputs (NULL: -1, error -14, nothing sent; 0 otherwise):
 * - getPauseJointPositions: one value per joint, six on a failed request;
 * - pathBufferList: an array of pointers to buffers, one per name plus a
 *   closing NULL slot; an empty answer leaves the array as it was; writing
 *   stops at the caller's first NULL entry;
 * - getFuturePathPointsJoint: one row buffer (one value per joint) per point,
 *   six rows of six on a failed request; writing stops at the caller's first
 *   NULL entry. */

#include "orvo_c/type_def_c.h"

ORVO_C_BEGIN

ORVO_C_API int moveJoint(MOTION_CONTROL_HANDLER h, const double* q, double a, double v, double blend_radius,
                         double duration);
ORVO_C_API int resumeMoveJoint(MOTION_CONTROL_HANDLER h, const double* q, double a, double v, double duration);
ORVO_C_API int moveLine(MOTION_CONTROL_HANDLER h, const double* pose, double a, double v, double blend_radius,
                        double duration);
ORVO_C_API int resumeMoveLine(MOTION_CONTROL_HANDLER h, const double* pose, double a, double v, double duration);
ORVO_C_API int moveProcess(MOTION_CONTROL_HANDLER h, const double* pose, double a, double v, double blend_radius);
ORVO_C_API int moveSpline(MOTION_CONTROL_HANDLER h, const double* q, double a, double v, double duration);
ORVO_C_API int moveCircle(MOTION_CONTROL_HANDLER h, const double* via_pose, const double* end_pose, double a,
                          double v, double blend_radius, double duration);
ORVO_C_API int moveCircle2(MOTION_CONTROL_HANDLER h, const CircleParameters_C* param);
ORVO_C_API int moveSpiral(MOTION_CONTROL_HANDLER h, const SpiralParameters_C* param, double blend_radius, double v,
                          double a, double t);
ORVO_C_API int moveIntersection(MOTION_CONTROL_HANDLER h, const double* poses, int rows, double a, double v,
                                double main_pipe_radius, double sub_pipe_radius, double normal_distance,
                                double normal_alpha);
ORVO_C_API int setServoMode(MOTION_CONTROL_HANDLER h, BOOL enable);
ORVO_C_API BOOL isServoModeEnabled(MOTION_CONTROL_HANDLER h);
ORVO_C_API int setServoModeSelect(MOTION_CONTROL_HANDLER h, int mode);
ORVO_C_API int getServoModeSelect(MOTION_CONTROL_HANDLER h);
ORVO_C_API int servoJoint(MOTION_CONTROL_HANDLER h, const double* q, double a, double v, double t,
                          double lookahead_time, double gain);
ORVO_C_API int servoCartesian(MOTION_CONTROL_HANDLER h, const double* pose, double a, double v, double t,
                              double lookahead_time, double gain);
ORVO_C_API int servoJointWithAxes(MOTION_CONTROL_HANDLER h, const double* q, const double* extq, double a, double v,
                                  double t, double lookahead_time, double gain);
ORVO_C_API int servoCartesianWithAxes(MOTION_CONTROL_HANDLER h, const double* pose, const double* extq, double a,
                                      double v, double t, double lookahead_time, double gain);
ORVO_C_API int trackJoint(MOTION_CONTROL_HANDLER h, const double* q, double t, double smooth_scale,
                          double delay_sacle);
ORVO_C_API int trackCartesian(MOTION_CONTROL_HANDLER h, const double* pose, double t, double smooth_scale,
                              double delay_sacle);
ORVO_C_API int followJoint(MOTION_CONTROL_HANDLER h, const double* q);
ORVO_C_API int followLine(MOTION_CONTROL_HANDLER h, const double* pose);
ORVO_C_API int speedJoint(MOTION_CONTROL_HANDLER h, const double* qd, double a, double t);
ORVO_C_API int resumeSpeedJoint(MOTION_CONTROL_HANDLER h, const double* qd, double a, double t);
ORVO_C_API int speedLine(MOTION_CONTROL_HANDLER h, const double* xd, double a, double t);
ORVO_C_API int resumeSpeedLine(MOTION_CONTROL_HANDLER h, const double* xd, double a, double t);
ORVO_C_API int stopJoint(MOTION_CONTROL_HANDLER h, double acc);
ORVO_C_API int resumeStopJoint(MOTION_CONTROL_HANDLER h, double acc);
ORVO_C_API int stopLine(MOTION_CONTROL_HANDLER h, double acc, double acc_rot);
ORVO_C_API int resumeStopLine(MOTION_CONTROL_HANDLER h, double acc, double acc_rot);
ORVO_C_API int weaveStart(MOTION_CONTROL_HANDLER h, const char* params);
ORVO_C_API int weaveEnd(MOTION_CONTROL_HANDLER h);
ORVO_C_API int conveyorTrackCircle(MOTION_CONTROL_HANDLER h, int encoder_id, const double* center, int tick_per_revo,
                                   BOOL rotate_tool);
ORVO_C_API int conveyorTrackLine(MOTION_CONTROL_HANDLER h, int encoder_id, const double* direction,
                                 int tick_per_meter);
ORVO_C_API int conveyorTrackStop(MOTION_CONTROL_HANDLER h, double a);
ORVO_C_API int stopMove(MOTION_CONTROL_HANDLER h, BOOL quick, BOOL all_tasks);
ORVO_C_API int startMove(MOTION_CONTROL_HANDLER h);
ORVO_C_API int clearPath(MOTION_CONTROL_HANDLER h);
ORVO_C_API int storePath(MOTION_CONTROL_HANDLER h, BOOL keep_sync);
ORVO_C_API int restoPath(MOTION_CONTROL_HANDLER h);
ORVO_C_API int getQueueSize(MOTION_CONTROL_HANDLER h);
ORVO_C_API int getTrajectoryQueueSize(MOTION_CONTROL_HANDLER h);
ORVO_C_API int getExecId(MOTION_CONTROL_HANDLER h);
ORVO_C_API double getDuration(MOTION_CONTROL_HANDLER h, int id);
ORVO_C_API double getMotionLeftTime(MOTION_CONTROL_HANDLER h, int id);
ORVO_C_API double getProgress(MOTION_CONTROL_HANDLER h);
ORVO_C_API double getSpeedFraction(MOTION_CONTROL_HANDLER h);
ORVO_C_API int setSpeedFraction(MOTION_CONTROL_HANDLER h, double fraction);
ORVO_C_API int speedFractionCritical(MOTION_CONTROL_HANDLER h, BOOL enable);
ORVO_C_API BOOL isSpeedFractionCritical(MOTION_CONTROL_HANDLER h);
ORVO_C_API double getEqradius(MOTION_CONTROL_HANDLER h);
ORVO_C_API int setEqradius(MOTION_CONTROL_HANDLER h, double eqradius);
ORVO_C_API BOOL isBlending(MOTION_CONTROL_HANDLER h);
ORVO_C_API int setCirclePathMode(MOTION_CONTROL_HANDLER h, int mode);
ORVO_C_API int setWorkObjectHold(MOTION_CONTROL_HANDLER h, const char* module_name, const double* mounting_pose);
ORVO_C_API int getPauseJointPositions(MOTION_CONTROL_HANDLER h, double* result);
ORVO_C_API int pathBufferAlloc(MOTION_CONTROL_HANDLER h, const char* name, int type, int size);
ORVO_C_API int pathBufferAppend(MOTION_CONTROL_HANDLER h, const char* name, const double* waypoints, int rows);
ORVO_C_API int pathBufferEval(MOTION_CONTROL_HANDLER h, const char* name, const double* a, const double* v, double t);
ORVO_C_API BOOL pathBufferValid(MOTION_CONTROL_HANDLER h, const char* name);
ORVO_C_API int pathBufferFree(MOTION_CONTROL_HANDLER h, const char* name);
ORVO_C_API int pathBufferList(MOTION_CONTROL_HANDLER h, char** result);
ORVO_C_API int movePathBuffer(MOTION_CONTROL_HANDLER h, const char* name);
ORVO_C_API int pathOffsetEnable(MOTION_CONTROL_HANDLER h);
ORVO_C_API int pathOffsetSet(MOTION_CONTROL_HANDLER h, const double* offset, int type);
ORVO_C_API int pathOffsetDisable(MOTION_CONTROL_HANDLER h);
ORVO_C_API int pathOffsetLimits(MOTION_CONTROL_HANDLER h, double v, double a);
ORVO_C_API int pathOffsetCoordinate(MOTION_CONTROL_HANDLER h, int ref_coord);
ORVO_C_API int jointOffsetEnable(MOTION_CONTROL_HANDLER h);
ORVO_C_API int jointOffsetSet(MOTION_CONTROL_HANDLER h, const double* offset, int type);
ORVO_C_API int jointOffsetDisable(MOTION_CONTROL_HANDLER h);
ORVO_C_API int getLookAheadSize(MOTION_CONTROL_HANDLER h);
ORVO_C_API int setLookAheadSize(MOTION_CONTROL_HANDLER h, int size);
ORVO_C_API int setFuturePointSamplePeriod(MOTION_CONTROL_HANDLER h, double sample_time);
ORVO_C_API int getFuturePathPointsJoint(MOTION_CONTROL_HANDLER h, double** result);
/* The held module's name, NUL-terminated, allocated with malloc: release with free().
 * NULL only when memory runs out. */
ORVO_C_API char* getWorkObjectHold(MOTION_CONTROL_HANDLER h);

ORVO_C_END

#endif /* ORVO_C_MOTION_CONTROL_C_H */
