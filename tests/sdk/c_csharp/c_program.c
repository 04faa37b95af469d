/* A C program over liborvosdk, run by c_program_test against a simulated
 * controller: `c_program <port> <case> [socket path]` runs one case and prints
 * key=value lines for the test to check. */

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "orvo_c/force_control_c.h"
#include "orvo_c/io_control_c.h"
#include "orvo_c/math_c.h"
#include "orvo_c/motion_control_c.h"
#include "orvo_c/register_control_c.h"
#include "orvo_c/robot_algorithm_c.h"
#include "orvo_c/robot_config_c.h"
#include "orvo_c/robot_interface_c.h"
#include "orvo_c/robot_manage_c.h"
#include "orvo_c/robot_state_c.h"
#include "orvo_c/rpc_c.h"
#include "orvo_c/serial_c.h"
#include "orvo_c/sync_move_c.h"
#include "orvo_c/system_info_c.h"
#include "orvo_c/trace_c.h"
#include "record_layout_checks.h"

/* Set once by main from argv before any case runs; each case that connects reads it. */
static int g_port;
/* Given only as the third argument; caseUnixSocket passes it as the address. */
static const char* g_socket_path = "";
/* Set by onLog when the SDK logs that exact version line; caseLogLine prints it after connecting. */
static int g_saw_version_line;
/* Stays -1 until onEvent runs, so a printed -1 means no event was delivered. */
static int g_last_event = -1;

static void onLog(int level, const char* filename, int line, const char* message) {
  (void)level, (void)filename, (void)line;
  if (strcmp(message, "SDK INTERFACE VERSION: 0.25.0") == 0) g_saw_version_line = 1;
}

static void onEvent(int event) { g_last_event = event; }

/* Uses a 2000 ms request time-out; a failed connect prints connect=failed and exits with 2, so the
   rest of the case never prints. */
static RPC_HANDLER connected(void) {
  RPC_HANDLER cli = rpc_create_client(0);
  rpc_setRequestTimeout(cli, 2000);
  if (rpc_connect(cli, "127.0.0.1", g_port) != 0) {
    printf("connect=failed\n");
    exit(2);
  }
  return cli;
}

/* Prints the login result but goes on even when it fails, leaving the test to judge login=. */
static RPC_HANDLER loggedIn(void) {
  RPC_HANDLER cli = connected();
  printf("login=%d\n", rpc_login(cli, "orvo", "739048"));
  return cli;
}

/* Prints key=v0,v1,… with nine significant digits and no comma before the first value. */
static void printDoubles(const char* key, const double* v, int n) {
  printf("%s=", key);
  for (int i = 0; i < n; ++i) printf(i ? ",%.9g" : "%.9g", v[i]);
  printf("\n");
}

/* names has room for two robots and ends in NULL; robots= is the count returned, and robot0= the
   first name copied into a. */
static int caseLogin(void) {
  RPC_HANDLER cli = loggedIn();
  char a[16] = {0}, b[16] = {0};
  char* names[] = {a, b, NULL};
  printf("robots=%d\n", rpc_getRobotNames(cli, names));
  printf("robot0=%s\n", a);
  printf("logined=%d\n", rpc_hasLogined(cli));
  printf("error=%d\n", rpc_errorCode(cli));
  rpc_destroy_client(cli);
  return 0;
}

/* The NULL in the second slot ends the list, so b after it should stay empty and print untouched
   whatever the robot count. */
static int caseNamesStopAtNull(void) {
  RPC_HANDLER cli = loggedIn();
  char a[16] = {0}, b[16] = {0};
  char* names[] = {a, NULL, b};
  printf("robots=%d\n", rpc_getRobotNames(cli, names));
  printf("robot0=%s\n", a);
  printf("robot1=%s\n", b[0] ? b : "untouched");
  rpc_destroy_client(cli);
  return 0;
}

/* The request time-out is cut to 200 ms for the refused login; robots= with a NULL list prints
   what the name query returns after the refusal. */
static int caseLoginRefused(void) {
  RPC_HANDLER cli = connected();
  rpc_setRequestTimeout(cli, 200);
  printf("login=%d\n", rpc_login(cli, "orvo", "wrong"));
  printf("error=%d\n", rpc_errorCode(cli));
  printf("robots=%d\n", rpc_getRobotNames(cli, NULL));
  rpc_destroy_client(cli);
  return 0;
}

/* Prints whether mode 7 gives a client, then calls rpc_destroy_client with NULL. */
static int caseMode7(void) {
  printf("client=%s\n", rpc_create_client(7) == NULL ? "null" : "made");
  rpc_destroy_client(NULL);
  return 0;
}

/* What a caller naturally does after asking for a robot that is not there:
 * every call on the NULL handles is refused, none crashes. */
static int caseUnknownRobot(void) {
  RPC_HANDLER cli = loggedIn();
  ROBOT_HANDLER robot = rpc_getRobotInterface(cli, "no-such-robot");
  printf("robot=%s\n", robot == NULL ? "null" : "handle");
  IO_CONTROL_HANDLER io = robot_getIoControl(robot);
  printf("io=%s\n", io == NULL ? "null" : "handle");
  /* io is the handle printed above, so this asks for the input count through it; error= then shows
     the number the client keeps. */
  printf("inputs=%d\n", getStandardDigitalInputNum(io));
  printf("error=%d\n", rpc_errorCode(cli));
  double pose[6] = {0}, result[6] = {0};
  printf("pose_add=%d\n", poseAdd(NULL, pose, pose, result));
  /* Connects through a NULL client rather than through cli. */
  printf("connect=%d\n", rpc_connect(NULL, "127.0.0.1", g_port));
  rpc_destroy_client(cli);
  return 0;
}

/* Mode 1 connects to the socket path given as the address. */
static int caseUnixSocket(void) {
  RPC_HANDLER cli = rpc_create_client(1);
  rpc_setRequestTimeout(cli, 2000);
  /* The socket path goes where a host name would, with port 0. */
  printf("connect=%d\n", rpc_connect(cli, g_socket_path, 0));
  printf("login=%d\n", rpc_login(cli, "orvo", "739048"));
  printf("robots=%d\n", rpc_getRobotNames(cli, NULL));
  rpc_destroy_client(cli);
  return 0;
}

/* Counts before and after logout, followed by lookups by name, show what logout leaves in place
   for robots and for axes. */
static int caseLogoutKeepsAxes(void) {
  RPC_HANDLER cli = loggedIn();
  printf("axes_before=%d\n", rpc_getAxisNames(cli, NULL));
  printf("logout=%d\n", rpc_logout(cli));
  printf("robots=%d\n", rpc_getRobotNames(cli, NULL));
  printf("axes=%d\n", rpc_getAxisNames(cli, NULL));
  printf("robot=%s\n", rpc_getRobotInterface(cli, "R1") == NULL ? "null" : "handle");
  printf("axis=%s\n", rpc_getAxisInterface(cli, "A1") == NULL ? "null" : "handle");
  rpc_destroy_client(cli);
  return 0;
}

static int caseSyncMoveByName(void) {
  RPC_HANDLER cli = loggedIn();
  ROBOT_HANDLER robot = rpc_getRobotInterface(cli, "R1");
  /* Prints 1 when looking up the sync-move handle by robot name gives the same pointer as going
     through the robot handle. */
  printf("robot_same=%d\n", rpc_getSyncMove(cli, "R1") == robot_getSyncMove(robot));
  /* An axis name is looked up too; syncMoveOff runs on whatever handle it returns. */
  SYNC_MOVE_HANDLER axis = rpc_getSyncMove(cli, "A1");
  printf("axis=%s\n", axis == NULL ? "null" : "handle");
  printf("axis_off=%d\n", syncMoveOff(axis, "s1"));
  printf("unknown=%s\n", rpc_getSyncMove(cli, "nobody") == NULL ? "null" : "handle");
  printf("trace_unknown=%s\n", rpc_getTrace(cli, "nobody") == NULL ? "null" : "handle");
  /* Prints 1 when two calls return the same trace handle. */
  printf("trace_twice=%d\n", robot_getTrace(robot) == robot_getTrace(robot));
  rpc_destroy_client(cli);
  return 0;
}

/* A second login gives rpc_getRobotInterface a new handle; the trace taken from the first handle
   is then used after that login and again after logout, and the client's error number is printed
   each time. */
static int caseOldHandle(void) {
  RPC_HANDLER cli = loggedIn();
  ROBOT_HANDLER first = rpc_getRobotInterface(cli, "R1");
  TRACE_HANDLER old_trace = robot_getTrace(first);
  printf("login2=%d\n", rpc_login(cli, "orvo", "739048"));
  printf("new_handle=%d\n", rpc_getRobotInterface(cli, "R1") != first);
  printf("old_after_login=%d\n", textmsg(old_trace, "after login"));
  printf("old_after_login_error=%d\n", rpc_errorCode(cli));
  rpc_logout(cli);
  textmsg(old_trace, "after logout");
  printf("old_after_logout_error=%d\n", rpc_errorCode(cli));
  rpc_destroy_client(cli);
  return 0;
}

/* Two identical calls, each followed by its error number, let the test see whether a later success
   clears an earlier error. */
static int caseErrorThenSuccess(void) {
  RPC_HANDLER cli = loggedIn();
  MATH_HANDLER math = rpc_getMath(cli);
  const double p[6] = {0};
  double r[6];
  poseAdd(math, p, p, r);
  printf("first=%d\n", rpc_errorCode(cli));
  poseAdd(math, p, p, r);
  printf("second=%d\n", rpc_errorCode(cli));
  rpc_destroy_client(cli);
  return 0;
}

/* The handler is set before rpc_connect so any line logged while connecting reaches onLog; no
   login follows. */
static int caseLogLine(void) {
  RPC_HANDLER cli = rpc_create_client(0);
  rpc_setLogHandler(cli, onLog);
  rpc_setLogHandler(cli, NULL); /* keeps onLog */
  printf("connect=%d\n", rpc_connect(cli, "127.0.0.1", g_port));
  printf("version_line=%d\n", g_saw_version_line);
  rpc_destroy_client(cli);
  return 0;
}

/* event= prints the last event onEvent received, or -1 if none; connected= reads the link state
   after the disconnect. */
static int caseEventOnDisconnect(void) {
  RPC_HANDLER cli = connected();
  rpc_setEventHandler(cli, onEvent);
  rpc_setEventHandler(cli, NULL); /* keeps onEvent */
  printf("disconnect=%d\n", rpc_disconnect(cli));
  printf("event=%d\n", g_last_event);
  printf("connected=%d\n", rpc_hasConnected(cli));
  rpc_destroy_client(cli);
  return 0;
}

static int casePoseAdd(void) {
  RPC_HANDLER cli = loggedIn();
  MATH_HANDLER math = rpc_getMath(cli);
  const double p1[6] = {0.1, 0.2, 0.3, 0.1, 0.0, 0.2};
  const double p2[6] = {0.01, 0.02, 0.03, 0.0, 0.3, 0.1};
  /* Filled with 9 so any value the call leaves unwritten prints as 9. */
  double r[6] = {9, 9, 9, 9, 9, 9};
  printf("ret=%d\n", poseAdd(math, p1, p2, r));
  printDoubles("model", r, 6);
  double s[6] = {9, 9, 9, 9, 9, 9};
  poseAdd(math, p1, p2, s); /* the test scripts a three-value reply for this one */
  printDoubles("short", s, 6);
  /* A NULL first pose, followed by its return and the client's error number. */
  printf("null_input=%d\n", poseAdd(math, NULL, p2, s));
  printf("null_input_error=%d\n", rpc_errorCode(cli));
  rpc_destroy_client(cli);
  return 0;
}

static int caseVersionNull(void) {
  RPC_HANDLER cli = loggedIn();
  SYSTEM_INFO_HANDLER info = rpc_getSystemInfo(cli);
  /* A NULL buffer first, to print what the call returns without one. */
  printf("null=%d\n", getControlSoftwareFullVersion(info, NULL));
  char text[64] = {0}; /* longer than any version text */
  printf("ret=%d\n", getControlSoftwareFullVersion(info, text));
  printf("text=%s\n", text);
  rpc_destroy_client(cli);
  return 0;
}

static int caseRegistersAndSerial(void) {
  RPC_HANDLER cli = loggedIn();
  SERIAL_HANDLER serial = rpc_getSerial(cli);
  REGISTER_CONTROL_HANDLER reg = rpc_getRegisterControl(cli);
  printf("send_all=%d\n", serialSendAllString(serial, 1, "ab", "tty0"));
  printf("set_bool=%d\n", setBoolOutput(reg, 3, 2));
  double untouched[2] = {7, 7};
  /* NULL third argument; untouched[0] starts at 7, so a printed 7 means nothing was written. */
  printf("vec_double=%d\n", getVecDouble(reg, "k", NULL, untouched));
  printf("vec_double_result=%g\n", untouched[0]);
  printf("set_vec_char=%d\n", setVecChar(reg, "chars", "xyz", 0));
  /* A length of -1; its result and error number are printed. */
  printf("refused=%d\n", setVecChar(reg, "chars", "xyz", -1));
  printf("refused_error=%d\n", rpc_errorCode(cli));
  setBoolOutput(reg, 4, 1); /* resets the error number */
  printf("null_text=%d\n", serialSendLine(serial, NULL, "tty0"));
  printf("null_text_error=%d\n", rpc_errorCode(cli));
  /* Looks up a NULL robot name. */
  printf("null_name=%s\n", rpc_getRobotInterface(cli, NULL) == NULL ? "null" : "handle");
  rpc_destroy_client(cli);
  return 0;
}

static int caseSyncMoveOnAndAlarm(void) {
  RPC_HANDLER cli = loggedIn();
  ROBOT_HANDLER robot = rpc_getRobotInterface(cli, "R1");
  SYNC_MOVE_HANDLER sync = robot_getSyncMove(robot);
  /* Lists t1 twice and ends in NULL, which marks the end of the task names. */
  const char* tasks[] = {"t1", "t2", "t1", NULL};
  printf("on=%d\n", syncMoveOn(sync, "s1", tasks));
  printf("on_null=%d\n", syncMoveOn(sync, "s2", NULL));
  /* This alarm takes the trace handle, level, code and argument list, so it is the SDK's function
     from trace_c.h, called here with no arguments. */
  printf("alarm=%d\n", alarm(robot_getTrace(robot), TraceLevel_WARNING, 42, NULL));
  rpc_destroy_client(cli);
  return 0;
}

static int casePeek(void) {
  RPC_HANDLER cli = loggedIn();
  TRACE_HANDLER trace = robot_getTrace(rpc_getRobotInterface(cli, "R1"));
  RobotMsg_C msgs[3];
  /* Zeroed so any field peek does not fill prints as 0 or as an empty text. */
  memset(msgs, 0, sizeof msgs);
  msgs[2].code = 777; /* must stay: only two records are asked for */
  printf("peek=%d\n", peek(trace, 2, 0, msgs));
  for (int i = 0; i < 3; ++i) {
    /* Prints each record's timestamp, level, code, source length, first two arguments and the
       first character of the third. */
    printf("msg%d=%llu,%d,%d,%zu,%s,%s,%d\n", i, (unsigned long long)msgs[i].timestamp, (int)msgs[i].level,
           msgs[i].code, strlen(msgs[i].source), msgs[i].args[0], msgs[i].args[1], msgs[i].args[2][0]);
  }
  /* A NULL output array for the same two records. */
  printf("peek_null=%d\n", peek(trace, 2, 0, NULL));
  rpc_destroy_client(cli);
  return 0;
}

/* Each set is followed by the matching get, so the test sees whether the value made it through the
   controller. */
static int caseIo(void) {
  RPC_HANDLER cli = loggedIn();
  IO_CONTROL_HANDLER io = robot_getIoControl(rpc_getRobotInterface(cli, "R1"));
  printf("tool_input=%d\n", setToolIoInput(io, 0, 2));
  printf("set_output=%d\n", setStandardDigitalOutput(io, 3, 1));
  printf("output=%d\n", getStandardDigitalOutput(io, 3));
  printf("set_action=%d\n", setStandardDigitalInputAction(io, 1, StandardInputAction_GoHome));
  printf("action=%d\n", (int)getStandardDigitalInputAction(io, 1));
  printf("set_runstate=%d\n", setToolDigitalOutputRunstate(io, 0, StandardOutputRunState_RobotOperable));
  printf("runstate=%d\n", (int)getToolDigitalOutputRunstate(io, 0));
  rpc_destroy_client(cli);
  return 0;
}

/* Prints what each getter returns, each followed by the client's error number. */
static int caseIoFailed(void) {
  RPC_HANDLER cli = loggedIn();
  IO_CONTROL_HANDLER io = robot_getIoControl(rpc_getRobotInterface(cli, "R1"));
  printf("input=%d\n", getStandardDigitalInput(io, 0));
  printf("input_error=%d\n", rpc_errorCode(cli));
  printf("inputs=%u\n", getStandardDigitalInputs(io));
  printf("inputs_error=%d\n", rpc_errorCode(cli));
  printf("action=%d\n", (int)getToolDigitalInputAction(io, 0));
  rpc_destroy_client(cli);
  return 0;
}

static int caseManage(void) {
  RPC_HANDLER cli = loggedIn();
  ROBOT_MANAGE_HANDLER manage = robot_getRobotManage(rpc_getRobotInterface(cli, "R1"));
  const double feature[6] = {0.1, 0.2, 0.3, 0, 0, 0};
  /* NULL for the first argument with a feature given; a second call below passes NULL for both. */
  printf("handguide=%d\n", handguideMode(manage, NULL, feature));
  printf("backdrive=%d\n", backdrive(manage, 2));
  printf("mode=%d\n", (int)getOperationalMode(manage));
  printf("mode_error=%d\n", rpc_errorCode(cli));
  printf("null_feature=%d\n", handguideMode(manage, NULL, NULL));
  printf("null_feature_error=%d\n", rpc_errorCode(cli));
  rpc_destroy_client(cli);
  return 0;
}

static int caseState(void) {
  RPC_HANDLER cli = loggedIn();
  ROBOT_STATE_HANDLER state = robot_getRobotState(rpc_getRobotInterface(cli, "R1"));
  double q[6] = {0};
  printf("positions_ret=%d\n", getJointPositions(state, q));
  printDoubles("positions", q, 6);
  char id[64];
  /* Filled with 'x' and terminated at index 63 so a buffer the call leaves alone prints as a run
     of x. */
  memset(id, 'x', sizeof id);
  id[63] = 0;
  printf("id_ret=%d\n", getMasterBoardUniqueId(state, id));
  printf("id=%s\n", id);
  /* a keeps "untouched" unless getJointUniqueIds writes a name into it. */
  char a[32] = "untouched";
  char* ids[] = {a, NULL};
  printf("ids_ret=%d\n", getJointUniqueIds(state, ids)); /* the test answers [] */
  printf("ids0=%s\n", a);
  /* Each getter below is given a NULL output and its return is printed. */
  printf("null_pose=%d\n", getTcpPose(state, NULL));
  printf("null_states=%d\n", getJointState(state, NULL));
  printf("null_ids=%d\n", getJointUniqueIds(state, NULL));
  printf("null_text=%d\n", getToolUniqueId(state, NULL));
  rpc_destroy_client(cli);
  return 0;
}

static int caseStateFailed(void) {
  RPC_HANDLER cli = loggedIn();
  ROBOT_STATE_HANDLER state = robot_getRobotState(rpc_getRobotInterface(cli, "R1"));
  JointStateType_C js[6];
  /* Filled with the 0x7f byte pattern so any entry left unwritten prints as that pattern's value. */
  memset(js, 0x7f, sizeof js);
  printf("states_ret=%d\n", getJointState(state, js));
  printf("states=%d,%d,%d,%d,%d,%d\n", (int)js[0], (int)js[1], (int)js[2], (int)js[3], (int)js[4], (int)js[5]);
  printf("mode=%d\n", (int)getRobotModeType(state));
  printf("power=%d\n", isPowerOn(state));
  printf("error=%d\n", rpc_errorCode(cli));
  rpc_destroy_client(cli);
  return 0;
}

static int caseForce(void) {
  RPC_HANDLER cli = loggedIn();
  FORCE_CONTROL_HANDLER fc = robot_getForceControl(rpc_getRobotInterface(cli, "R1"));
  const uint8_t direction[6] = {0, 1, 0, 0, 0, 255};
  printf("contact=%d\n", toolContact(fc, direction));
  const double six[6] = {1, 2, 3, 4, 5, 6};
  const uint8_t compliance[6] = {1, 1, 1, 0, 0, 0};
  printf("target=%d\n", setTargetForce(fc, six, compliance, six, six, TaskFrameType_TOOL_FORCE));
  DynamicsModel_C model;
  /* Pre-filled, then replaced by the returned record, so the printed m and k are exactly what
     getDynamicModel returned. */
  memset(&model, 0x7f, sizeof model);
  model = getDynamicModel(fc); /* the test fails this one */
  printDoubles("model_m", model.m, 6);
  printDoubles("model_k", model.k, 6);
  printf("model_error=%d\n", rpc_errorCode(cli));
  printf("null_flags=%d\n", toolContact(fc, NULL));
  printf("null_flags_error=%d\n", rpc_errorCode(cli));
  rpc_destroy_client(cli);
  return 0;
}

static int caseAlgorithm(void) {
  RPC_HANDLER cli = loggedIn();
  ROBOT_ALGORITHM_HANDLER alg = robot_getRobotAlgorithm(rpc_getRobotInterface(cli, "R1"));
  const double q[6] = {0.1, -0.9, 1.2, 0.3, 1.4, 0.2};
  double pose[6] = {0}, back[6] = {0};
  printf("fk=%d\n", forwardKinematics(alg, q, pose));
  printf("ik=%d\n", inverseKinematics(alg, q, pose, back));
  printDoubles("ik_q", back, 6);
  double scripted[6] = {9, 9, 9, 9, 9, 9};
  printf("ik_status=%d\n", inverseKinematics(alg, q, pose, scripted)); /* scripted: values and a status */
  printDoubles("ik_values", scripted, 6);
  double rows[7][6];
  /* Every row is filled with the 0x7f pattern; solutions lists seven rows and ends in NULL. */
  memset(rows, 0x7f, sizeof rows);
  double* solutions[] = {rows[0], rows[1], rows[2], rows[3], rows[4], rows[5], rows[6], NULL};
  printf("all=%d\n", inverseKinematicsAll(alg, pose, solutions)); /* fails */
  printDoubles("all_row0", rows[0], 6);
  printDoubles("all_row5", rows[5], 6);
  /* Prints 1 while row 6 still holds the fill pattern, that is, when the call did not write it. */
  printf("all_row6_untouched=%d\n", rows[6][0] != 0);
  double two[2][6] = {{0}};
  /* The NULL in slot 2 ends the list before rows[6]; rows[6] is filled again so
     short_row3_untouched shows whether the call wrote past the NULL when three rows are answered. */
  double* short_rows[] = {two[0], two[1], NULL, rows[6]};
  memset(rows[6], 0x7f, sizeof rows[6]);
  printf("future=%d\n", inverseKinematicsAll(alg, pose, short_rows)); /* three scripted rows */
  printDoubles("short_row1", two[1], 6);
  printf("short_row3_untouched=%d\n", rows[6][0] != 0);
  /* All inputs NULL with zero counts. */
  printf("friction=%d\n", frictionModelIdentify(alg, NULL, 0, NULL, 0, NULL, 0, NULL, 0)); /* fails */
  ForceSensorCalibResult_C c = calibrateTcpForceSensor(alg, NULL, 0, NULL, 0);
  printf("calib_mass=%g\n", c.mass);
  ForceSensorCalibResult_C c2 = calibrateTcpForceSensor2(alg, NULL, 0, NULL, 0); /* answers two angles */
  printDoubles("calib2_angle", c2.angle, 6);
  /* Each call below passes NULL for its output. */
  printf("null_rows=%d\n", inverseKinematicsAll(alg, pose, NULL));
  printf("null_solution=%d\n", inverseKinematics(alg, q, pose, NULL));
  printf("null_pose=%d\n", forwardKinematics(alg, q, NULL));
  rpc_destroy_client(cli);
  return 0;
}

static int caseMotion(void) {
  RPC_HANDLER cli = loggedIn();
  MOTION_CONTROL_HANDLER mc = robot_getMotionControl(rpc_getRobotInterface(cli, "R1"));
  const double q[6] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6};
  printf("move=%d\n", moveJoint(mc, q, 1.5, 2.5, 0.01, 0)); /* fails */
  printf("move_error=%d\n", rpc_errorCode(cli));
  SpiralParameters_C spiral;
  memset(&spiral, 0, sizeof spiral);
  /* The results of moveSpiral and pathOffsetLimits are not printed; only their requests reach the
     controller. */
  moveSpiral(mc, &spiral, 0.02, 0.3, 0.7, 0);
  pathOffsetLimits(mc, 0.4, 0.9);
  /* Appends to buffer b1 with a NULL list and a count of 0. */
  printf("append=%d\n", pathBufferAppend(mc, "b1", NULL, 0));
  printf("pause_null=%d\n", getPauseJointPositions(mc, NULL));
  char a[16] = "untouched";
  char* names[] = {a, NULL};
  printf("list=%d\n", pathBufferList(mc, names)); /* no buffers */
  printf("list0=%s\n", a);
  double two[3][6];
  memset(two, 0, sizeof two);
  /* The NULL in slot 2 ends the list: of three rows answered, only two[0] and two[1] may be
     filled, and two[2] after the NULL should stay zero. */
  double* rows[] = {two[0], two[1], NULL, two[2]};
  printf("future=%d\n", getFuturePathPointsJoint(mc, rows)); /* three scripted rows */
  printDoubles("future1", two[1], 6);
  printDoubles("future_after_null", two[2], 6);
  /* The caller owns the returned text and frees it; NULL prints as (null). */
  char* hold = getWorkObjectHold(mc);
  printf("hold=%s\n", hold ? hold : "(null)");
  free(hold);
  rpc_destroy_client(cli);
  return 0;
}

/* Prints a kinematics record (or null and the error number) and releases it. */
static void printKinematics(const char* key, DHParam_C* dh, RPC_HANDLER cli) {
  /* 32 bytes; snprintf cuts a key that would not fit together with its suffix. */
  char name[32];
  if (dh == NULL) {
    printf("%s=null\n%s_error=%d\n", key, key, rpc_errorCode(cli));
    return;
  }
  snprintf(name, sizeof name, "%s_theta", key);
  printDoubles(name, dh->theta, 6);
  snprintf(name, sizeof name, "%s_d", key);
  printDoubles(name, dh->d, 6);
  snprintf(name, sizeof name, "%s_a", key);
  printDoubles(name, dh->a, 6);
  snprintf(name, sizeof name, "%s_alpha", key);
  printDoubles(name, dh->alpha, 6);
  /* The record came from getKinematicsParam and is freed here, so each caller hands its record
     over. */
  free(dh);
}

static int caseConfig(void) {
  RPC_HANDLER cli = loggedIn();
  ROBOT_CONFIG_HANDLER config = robot_getRobotConfig(rpc_getRobotInterface(cli, "R1"));
  char name[8];
  /* Filled with 'x' and terminated at index 7, so getName has an 8-byte buffer and an unwritten
     one prints as x. */
  memset(name, 'x', sizeof name);
  name[7] = 0;
  printf("name_ret=%d\n", getName(config, name));
  printf("name=%s\n", name);
  printf("null_offset=%d\n", getTcpOffset(config, NULL));
  const double cog[3] = {0.01, 0.02, 0.03}, aom[3] = {0.1, 0.2, 0.3};
  const double inertia[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  printf("payload_set=%d\n", setPayload(config, 1.5, cog, aom, inertia));
  Payload_C payload;
  /* Pre-filled, then replaced by the returned record, so the printed fields are what getPayload
     made of the short lists. */
  memset(&payload, 0x7f, sizeof payload);
  payload = getPayload(config); /* the test answers short lists */
  printf("payload_mass=%g\n", payload.mass);
  printDoubles("payload_cog", payload.cog, 3);
  printDoubles("payload_aom", payload.aom, 3);
  printDoubles("payload_inertia", payload.inertia, 6);
  /* the model, then "theta" and "d" only, then a five-value "theta", then an error */
  printKinematics("model", getKinematicsParam(config, 1), cli);
  /* The three calls below use the same arguments; only the order of the controller's scripted
     replies makes their results differ. */
  printKinematics("partial", getKinematicsParam(config, 0), cli);
  printKinematics("five", getKinematicsParam(config, 0), cli);
  printKinematics("failed", getKinematicsParam(config, 0), cli);
  DHComp_C* comp = getKinematicsCompensate(config, 20.5);
  if (comp != NULL) {
    printDoubles("comp_theta", comp->theta_comp, 6);
    printDoubles("comp_d", comp->d_comp, 6);
    free(comp);
  }
  printf("firmware=%g\n", getFirmwareUpdateProcess(config));
  RobotSafetyParameterRange_C safety;
  memset(&safety, 0, sizeof safety);
  /* Values are set at scattered places (params[1], cubic[9], safety_home[6] and two single fields)
     so the test can see where each one lands in the request. */
  safety.crc32 = 77;
  safety.params[1].tcp_speed = 1.5f;
  safety.cubic[9].restrict_elbow = 3;
  safety.safety_home[6] = 0.25f;
  safety.safety_output_safetyguard_stop = 9;
  safety.allow_manual_high_speed = 1;
  printf("confirm=%d\n", confirmSafetyParameters(config, &safety));
  char a[16] = "untouched";
  /* Both slots point to a; sensors1_kept prints 1 when the call left the second pointer as it was. */
  char* sensors[] = {a, a};
  printf("sensors=%d\n", getTcpForceSensorNames(config, sensors)); /* no sensors */
  printf("sensors0=%s\n", a);
  printf("sensors1_kept=%d\n", sensors[1] == a);
  rpc_destroy_client(cli);
  return 0;
}

struct Case {
  const char* name;
  int (*run)(void);
};

/* main looks names up with strcmp, so a case runs only when argv[2] matches its name exactly. */
static const struct Case kCases[] = {
    {"login", caseLogin},
    {"names_stop_at_null", caseNamesStopAtNull},
    {"login_refused", caseLoginRefused},
    {"mode7", caseMode7},
    {"unknown_robot", caseUnknownRobot},
    {"unix_socket", caseUnixSocket},
    {"logout_keeps_axes", caseLogoutKeepsAxes},
    {"sync_move_by_name", caseSyncMoveByName},
    {"old_handle", caseOldHandle},
    {"error_then_success", caseErrorThenSuccess},
    {"log_line", caseLogLine},
    {"event_on_disconnect", caseEventOnDisconnect},
    {"pose_add", casePoseAdd},
    {"version_null", caseVersionNull},
    {"registers_and_serial", caseRegistersAndSerial},
    {"sync_move_on_and_alarm", caseSyncMoveOnAndAlarm},
    {"peek", casePeek},
    {"io", caseIo},
    {"io_failed", caseIoFailed},
    {"manage", caseManage},
    {"state", caseState},
    {"state_failed", caseStateFailed},
    {"force", caseForce},
    {"algorithm", caseAlgorithm},
    {"motion", caseMotion},
    {"config", caseConfig},
};

int main(int argc, char** argv) {
  /* Port and case are required and a socket path is optional; any other count exits with 2, the
     same code as an unknown case. */
  if (argc != 3 && argc != 4) {
    fprintf(stderr, "usage: c_program <port> <case> [socket path]\n");
    return 2;
  }
  /* atoi gives 0 for text that is not a number, so a bad port shows up later as a failed connect. */
  g_port = atoi(argv[1]);
  if (argc == 4) g_socket_path = argv[3];
  for (size_t i = 0; i < sizeof kCases / sizeof kCases[0]; ++i) {
    if (strcmp(kCases[i].name, argv[2]) == 0) {
      const int rc = kCases[i].run();
      /* stdout is flushed before returning, so the parent process reads every key=value line. */
      fflush(stdout);
      return rc;
    }
  }
  fprintf(stderr, "unknown case %s\n", argv[2]);
  return 2;
}
