/* A C program over liborvosdk, run by c_program_test against a simulated
 * controller: `c_program <port> <case>` runs one case and prints key=value
 * lines for the test to check. */

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "orvo_c/math_c.h"
#include "orvo_c/register_control_c.h"
#include "orvo_c/robot_interface_c.h"
#include "orvo_c/rpc_c.h"
#include "orvo_c/serial_c.h"
#include "orvo_c/sync_move_c.h"
#include "orvo_c/system_info_c.h"
#include "orvo_c/trace_c.h"
#include "record_layout_checks.h"

static int g_port;
static int g_saw_version_line;
static int g_last_event = -1;

static void onLog(int level, const char* filename, int line, const char* message) {
  (void)level, (void)filename, (void)line;
  if (strcmp(message, "SDK INTERFACE VERSION: 0.25.0") == 0) g_saw_version_line = 1;
}

static void onEvent(int event) { g_last_event = event; }

static RPC_HANDLER connected(void) {
  RPC_HANDLER cli = rpc_create_client(0);
  rpc_setRequestTimeout(cli, 2000);
  if (rpc_connect(cli, "127.0.0.1", g_port) != 0) {
    printf("connect=failed\n");
    exit(2);
  }
  return cli;
}

static RPC_HANDLER loggedIn(void) {
  RPC_HANDLER cli = connected();
  printf("login=%d\n", rpc_login(cli, "orvo", "739048"));
  return cli;
}

static void printDoubles(const char* key, const double* v, int n) {
  printf("%s=", key);
  for (int i = 0; i < n; ++i) printf(i ? ",%.9g" : "%.9g", v[i]);
  printf("\n");
}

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

static int caseLoginRefused(void) {
  RPC_HANDLER cli = connected();
  rpc_setRequestTimeout(cli, 200);
  printf("login=%d\n", rpc_login(cli, "orvo", "wrong"));
  printf("error=%d\n", rpc_errorCode(cli));
  printf("robots=%d\n", rpc_getRobotNames(cli, NULL));
  rpc_destroy_client(cli);
  return 0;
}

static int caseMode7(void) {
  printf("client=%s\n", rpc_create_client(7) == NULL ? "null" : "made");
  rpc_destroy_client(NULL);
  return 0;
}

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
  printf("robot_same=%d\n", rpc_getSyncMove(cli, "R1") == robot_getSyncMove(robot));
  SYNC_MOVE_HANDLER axis = rpc_getSyncMove(cli, "A1");
  printf("axis=%s\n", axis == NULL ? "null" : "handle");
  printf("axis_off=%d\n", syncMoveOff(axis, "s1"));
  printf("unknown=%s\n", rpc_getSyncMove(cli, "nobody") == NULL ? "null" : "handle");
  printf("trace_unknown=%s\n", rpc_getTrace(cli, "nobody") == NULL ? "null" : "handle");
  printf("trace_twice=%d\n", robot_getTrace(robot) == robot_getTrace(robot));
  rpc_destroy_client(cli);
  return 0;
}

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

static int caseLogLine(void) {
  RPC_HANDLER cli = rpc_create_client(0);
  rpc_setLogHandler(cli, onLog);
  rpc_setLogHandler(cli, NULL); /* keeps onLog */
  printf("connect=%d\n", rpc_connect(cli, "127.0.0.1", g_port));
  printf("version_line=%d\n", g_saw_version_line);
  rpc_destroy_client(cli);
  return 0;
}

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
  double r[6] = {9, 9, 9, 9, 9, 9};
  printf("ret=%d\n", poseAdd(math, p1, p2, r));
  printDoubles("model", r, 6);
  double s[6] = {9, 9, 9, 9, 9, 9};
  poseAdd(math, p1, p2, s); /* the test scripts a three-value reply for this one */
  printDoubles("short", s, 6);
  printf("null_input=%d\n", poseAdd(math, NULL, p2, s));
  printf("null_input_error=%d\n", rpc_errorCode(cli));
  rpc_destroy_client(cli);
  return 0;
}

static int caseVersionNull(void) {
  RPC_HANDLER cli = loggedIn();
  SYSTEM_INFO_HANDLER info = rpc_getSystemInfo(cli);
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
  printf("vec_double=%d\n", getVecDouble(reg, "k", NULL, untouched));
  printf("vec_double_result=%g\n", untouched[0]);
  printf("set_vec_char=%d\n", setVecChar(reg, "chars", "xyz", 0));
  printf("refused=%d\n", setVecChar(reg, "chars", "xyz", -1));
  printf("refused_error=%d\n", rpc_errorCode(cli));
  setBoolOutput(reg, 4, 1); /* resets the error number */
  printf("null_text=%d\n", serialSendLine(serial, NULL, "tty0"));
  printf("null_text_error=%d\n", rpc_errorCode(cli));
  printf("null_name=%s\n", rpc_getRobotInterface(cli, NULL) == NULL ? "null" : "handle");
  rpc_destroy_client(cli);
  return 0;
}

static int caseSyncMoveOnAndAlarm(void) {
  RPC_HANDLER cli = loggedIn();
  ROBOT_HANDLER robot = rpc_getRobotInterface(cli, "R1");
  SYNC_MOVE_HANDLER sync = robot_getSyncMove(robot);
  const char* tasks[] = {"t1", "t2", "t1", NULL};
  printf("on=%d\n", syncMoveOn(sync, "s1", tasks));
  printf("on_null=%d\n", syncMoveOn(sync, "s2", NULL));
  printf("alarm=%d\n", alarm(robot_getTrace(robot), TraceLevel_WARNING, 42, NULL));
  rpc_destroy_client(cli);
  return 0;
}

static int casePeek(void) {
  RPC_HANDLER cli = loggedIn();
  TRACE_HANDLER trace = robot_getTrace(rpc_getRobotInterface(cli, "R1"));
  RobotMsg_C msgs[3];
  memset(msgs, 0, sizeof msgs);
  msgs[2].code = 777; /* must stay: only two records are asked for */
  printf("peek=%d\n", peek(trace, 2, 0, msgs));
  for (int i = 0; i < 3; ++i) {
    printf("msg%d=%llu,%d,%d,%zu,%s,%s,%d\n", i, (unsigned long long)msgs[i].timestamp, (int)msgs[i].level,
           msgs[i].code, strlen(msgs[i].source), msgs[i].args[0], msgs[i].args[1], msgs[i].args[2][0]);
  }
  printf("peek_null=%d\n", peek(trace, 2, 0, NULL));
  rpc_destroy_client(cli);
  return 0;
}

struct Case {
  const char* name;
  int (*run)(void);
};

static const struct Case kCases[] = {
    {"login", caseLogin},
    {"names_stop_at_null", caseNamesStopAtNull},
    {"login_refused", caseLoginRefused},
    {"mode7", caseMode7},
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
};

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: c_program <port> <case>\n");
    return 2;
  }
  g_port = atoi(argv[1]);
  for (size_t i = 0; i < sizeof kCases / sizeof kCases[0]; ++i) {
    if (strcmp(kCases[i].name, argv[2]) == 0) {
      const int rc = kCases[i].run();
      fflush(stdout);
      return rc;
    }
  }
  fprintf(stderr, "unknown case %s\n", argv[2]);
  return 2;
}
