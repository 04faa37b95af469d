#ifndef ORVO_C_ROBOT_ALGORITHM_C_H
#define ORVO_C_ROBOT_ALGORITHM_C_H
/* Kinematics, dynamics, calibrations, payload and friction identification and
 * joint paths of one robot (handle from robot_getRobotAlgorithm). Every
 * `const double*` argument holds six values, tables (`forces`, `poses`, `q`,
 * `qd`, `qdd`, `temp`) hold `rows` x 6 values row after row with their row
 * count after them; every input pointer is required (NULL: the failure value,
 * error -14, nothing sent), but for a table of 0 rows, which may be NULL (sent
 * empty).
 *
 * Outputs, each function one request:
 * - `double* result` (solutions, kinematics, dynamics, Jacobian, work-piece
 *   frame): up to six values, as many as the answer holds; the function returns
 *   the controller's status (0 on success), the values copied either way. NULL
 *   `result`: -1, error -14, nothing sent.
 * - `double** result` (the *All solvers, pathMovej, pathBlend3Points): each row
 *   into the buffer its entry points to, every buffer with room for one value
 *   per joint (six rows of six on a failed request); a row shorter than the
 *   first copies only its own values; writing stops at the caller's first NULL
 *   entry. Returns the solvers' status, 0 for the paths; NULL `result`: -1,
 *   error -14, nothing sent.
 * - records: filled from the answer, zeros where it holds fewer values (a
 *   failed calibrateTcpForceSensor2 answers two angles). */

#include "orvo_c/type_def_c.h"

ORVO_C_BEGIN

ORVO_C_API ForceSensorCalibResult_C calibrateTcpForceSensor(ROBOT_ALGORITHM_HANDLER h, const double* forces,
                                                            int forces_rows, const double* poses, int poses_rows);
ORVO_C_API ForceSensorCalibResult_C calibrateTcpForceSensor2(ROBOT_ALGORITHM_HANDLER h, const double* forces,
                                                             int forces_rows, const double* poses, int poses_rows);
ORVO_C_API int payloadIdentify(ROBOT_ALGORITHM_HANDLER h, const char* data_no_payload, const char* data_with_payload);
ORVO_C_API int payloadIdentify1(ROBOT_ALGORITHM_HANDLER h, const char* file_name);
ORVO_C_API int payloadCalculateFinished(ROBOT_ALGORITHM_HANDLER h);
ORVO_C_API Payload_C getPayloadIdentifyResult(ROBOT_ALGORITHM_HANDLER h);
ORVO_C_API int generatePayloadIdentifyTraj(ROBOT_ALGORITHM_HANDLER h, const char* name,
                                           const TrajConfig_C* traj_config);
ORVO_C_API int payloadIdentifyTrajGenFinished(ROBOT_ALGORITHM_HANDLER h);
ORVO_C_API BOOL frictionModelIdentify(ROBOT_ALGORITHM_HANDLER h, const double* q, int q_rows, const double* qd,
                                      int qd_rows, const double* qdd, int qdd_rows, const double* temp,
                                      int temp_rows);
ORVO_C_API int calibWorkpieceCoordinatePara(ROBOT_ALGORITHM_HANDLER h, const double* q, int q_rows, int type,
                                            double* result);
ORVO_C_API int forwardDynamics(ROBOT_ALGORITHM_HANDLER h, const double* q, const double* torqs, double* result);
ORVO_C_API int forwardKinematics(ROBOT_ALGORITHM_HANDLER h, const double* q, double* result);
ORVO_C_API int forwardToolKinematics(ROBOT_ALGORITHM_HANDLER h, const double* q, double* result);
ORVO_C_API int forwardDynamics1(ROBOT_ALGORITHM_HANDLER h, const double* q, const double* torqs,
                                const double* tcp_offset, double* result);
ORVO_C_API int forwardKinematics1(ROBOT_ALGORITHM_HANDLER h, const double* q, const double* tcp_offset,
                                  double* result);
ORVO_C_API int inverseKinematics(ROBOT_ALGORITHM_HANDLER h, const double* qnear, const double* pose, double* result);
ORVO_C_API int inverseKinematicsAll(ROBOT_ALGORITHM_HANDLER h, const double* pose, double** result);
ORVO_C_API int inverseKinematics1(ROBOT_ALGORITHM_HANDLER h, const double* qnear, const double* pose,
                                  const double* tcp_offset, double* result);
ORVO_C_API int inverseKinematicsAll1(ROBOT_ALGORITHM_HANDLER h, const double* pose, const double* tcp_offset,
                                     double** result);
ORVO_C_API int inverseToolKinematics(ROBOT_ALGORITHM_HANDLER h, const double* qnear, const double* pose,
                                     double* result);
ORVO_C_API int inverseToolKinematicsAll(ROBOT_ALGORITHM_HANDLER h, const double* pose, double** result);
ORVO_C_API int pathMovej(ROBOT_ALGORITHM_HANDLER h, const double* q1, double r1, const double* q2, double r2,
                         double d, double** result);
ORVO_C_API int pathBlend3Points(ROBOT_ALGORITHM_HANDLER h, int type, const double* q_start, const double* q_via,
                                const double* q_to, double r, double d, double** result);
ORVO_C_API int calcJacobian(ROBOT_ALGORITHM_HANDLER h, const double* q, BOOL base_or_end, double* result);

ORVO_C_END

#endif /* ORVO_C_ROBOT_ALGORITHM_C_H */
