/* A program linked -lc -lorvosdk that uses the C library's alarm() and reaches
 * the binding's alarm through its version node. `alarm_lc_program <port>`. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "orvo_c/robot_interface_c.h"
#include "orvo_c/rpc_c.h"

typedef int (*TraceAlarm)(TRACE_HANDLER h, TraceLevel_C level, int code, const char** args);

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  alarm(100);
  printf("libc=%u\n", alarm(0));
  TraceAlarm binding = (TraceAlarm)dlvsym(RTLD_DEFAULT, "alarm", "ORVOSDK_C_1");
  printf("binding=%s\n", binding == NULL ? "missing" : "found");
  if (binding == NULL) return 1;
  RPC_HANDLER cli = rpc_create_client(0);
  rpc_setRequestTimeout(cli, 2000);
  if (rpc_connect(cli, "127.0.0.1", atoi(argv[1])) != 0 || rpc_login(cli, "orvo", "739048") != 0) return 1;
  const char* args[] = {"x", NULL};
  printf("alarm=%d\n", binding(robot_getTrace(rpc_getRobotInterface(cli, "R1")), TraceLevel_ERROR, 7, args));
  rpc_destroy_client(cli);
  return 0;
}
