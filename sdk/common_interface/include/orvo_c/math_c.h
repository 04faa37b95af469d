#ifndef ORVO_C_MATH_C_H
#define ORVO_C_MATH_C_H
/* Pose arithmetic evaluated by the controller (handle from rpc_getMath).
 * Input poses are 6 doubles, points 3, quaternions 4. `result` receives the
 * count named beside each function (fewer when the controller answers fewer;
 * the rest of `result` is left as it was). Functions returning int answer 0,
 * or the status of the controller's answer where noted. */

#include "orvo_c/type_def_c.h"

ORVO_C_BEGIN

/* result: 6 */
ORVO_C_API int poseAdd(MATH_HANDLER h, const double* p1, const double* p2, double* result);
/* result: 6 */
ORVO_C_API int poseSub(MATH_HANDLER h, const double* p1, const double* p2, double* result);
/* result: 6 */
ORVO_C_API int interpolatePose(MATH_HANDLER h, const double* p1, const double* p2, double alpha, double* result);
/* result: 6 */
ORVO_C_API int poseTrans(MATH_HANDLER h, const double* pose_from, const double* pose_from_to, double* result);
/* result: 6 */
ORVO_C_API int poseTransInv(MATH_HANDLER h, const double* pose_from, const double* pose_to_from, double* result);
/* result: 6 */
ORVO_C_API int poseInverse(MATH_HANDLER h, const double* pose, double* result);
ORVO_C_API double poseDistance(MATH_HANDLER h, const double* p1, const double* p2);
ORVO_C_API double poseAngleDistance(MATH_HANDLER h, const double* p1, const double* p2);
ORVO_C_API BOOL poseEqual(MATH_HANDLER h, const double* p1, const double* p2, double eps);
/* F_b_a_old: 9 values; V_in_a: 3; result: 3 */
ORVO_C_API int transferRefFrame(MATH_HANDLER h, const double* F_b_a_old, const double* V_in_a, int type, double* result);
/* rotv: 3; result: 6 */
ORVO_C_API int poseRotation(MATH_HANDLER h, const double* pose, const double* rotv, double* result);
/* rpy: 3; result: 4 */
ORVO_C_API int rpyToQuaternion(MATH_HANDLER h, const double* rpy, double* result);
/* quant: 4; result: 3 */
ORVO_C_API int quaternionToRpy(MATH_HANDLER h, const double* quant, double* result);
/* poses: rows x 6 (row-major); result: 3; returns the controller's status */
ORVO_C_API int tcpOffsetIdentify(MATH_HANDLER h, const double* poses, int rows, double* result);
/* poses: rows x 6 (row-major); result: 3; returns the controller's status */
ORVO_C_API int calibrateCoordinate(MATH_HANDLER h, const double* poses, int rows, int type, double* result);
/* result: 6; returns the controller's status */
ORVO_C_API int calculateCircleFourthPoint(MATH_HANDLER h, const double* p1, const double* p2, const double* p3,
                                          int mode, double* result);
/* result: 6 */
ORVO_C_API int forceTrans(MATH_HANDLER h, const double* pose_a_in_b, const double* force_in_a, double* result);
/* distances: 3; result: 6 */
ORVO_C_API int getDeltaPoseBySensorDistance(MATH_HANDLER h, const double* distances, double position, double radius,
                                            double track_scale, double* result);
/* result: 6 */
ORVO_C_API int deltaPoseTrans(MATH_HANDLER h, const double* pose_a_in_b, const double* ft_in_a, double* result);
/* v_in_b: 3; result: 6 */
ORVO_C_API int deltaPoseAdd(MATH_HANDLER h, const double* pose_a_in_b, const double* v_in_b, double* result);

ORVO_C_END

#endif /* ORVO_C_MATH_C_H */
