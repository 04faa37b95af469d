#ifndef ORVO_C_RPC_C_H
#define ORVO_C_RPC_C_H
/* The C client of the robot API: create a client, connect, log in, and take the
 * handles every other flat function works on.
 *
 * Handles: the caller owns the client from rpc_create_client to
 * rpc_destroy_client. Every handle taken from it (global interfaces, robots,
 * axes, synchronized moves, traces and the handles taken from a robot) stays a
 * live object until rpc_destroy_client; a robot handle taken before a logout
 * still answers afterwards, with the not-logged-in error (-2).
 *
 * Failures: no function throws. A failed call returns its result type's default
 * (-1 where the function documents one, a null handle for getters) and sets the
 * calling thread's error number, read with rpc_errorCode; a success sets it to 0.
 * Null text or array arguments, inputs and output buffers alike, are refused
 * before any request (error -14); only a table or byte list whose count is 0
 * may be NULL (it is sent empty).
 * A NULL handle, given to any flat function, is refused before it is used:
 * error -14, and -14 from functions returning int (others: their failure
 * value, such as a NULL handle or 0); rpc_errorCode alone reads the thread's
 * number whatever the handle. A handle the caller has destroyed is not
 * detected.
 *
 * Threads: every call runs on the caller's thread, one request at a time per
 * client. The log and event callbacks run on the thread that logs or notices
 * the disconnection, inside the call that logs or notices it. Any thread may
 * destroy a client while calls on it or its handles are in progress on other
 * threads (see rpc_destroy_client). */

#include "orvo_c/type_def_c.h"

ORVO_C_BEGIN

/* mode 0: TCP, 1: Unix-domain socket; any other mode: NULL. */
ORVO_C_API RPC_HANDLER rpc_create_client(int mode);
/* NULL: nothing. Logs out, disconnects and frees every handle of the client.
 * Calls on the client or its handles still in progress, on any thread (say,
 * the call whose log or event callback destroys it on "connection lost"),
 * finish first: the client is freed, on that thread, when the last of them
 * returns, else before this function returns. Its handles must not be used
 * after this function: until the client is freed, calls on it or its handles
 * are refused (error -14, -14 from functions returning int, NULL handles and
 * other failure values), also those from the log and event callbacks that its
 * teardown still runs (the logout's log line, the disconnection event).
 * Destroying a client again while it is being destroyed does nothing. */
ORVO_C_API void rpc_destroy_client(RPC_HANDLER cli);
/* A NULL handler keeps the previous one. */
ORVO_C_API void rpc_setLogHandler(RPC_HANDLER cli, LOG_HANDLER handler);
/* 0 connected (or already connected); a negative SDK error number otherwise.
 * Mode 1: ip is the socket path; "" with port 0 selects the controller's socket. */
ORVO_C_API int rpc_connect(RPC_HANDLER cli, const char* ip, int port);
ORVO_C_API int rpc_disconnect(RPC_HANDLER cli);
ORVO_C_API BOOL rpc_hasConnected(RPC_HANDLER cli);
/* 0 logged in with the robot and axis names read; a negative SDK error number
 * for a refused or failed login or a failed robot-name query. */
ORVO_C_API int rpc_login(RPC_HANDLER cli, const char* usrname, const char* passwd);
/* Drops the robot names (axis names stay) and the login. */
ORVO_C_API int rpc_logout(RPC_HANDLER cli);
ORVO_C_API BOOL rpc_hasLogined(RPC_HANDLER cli);
/* Milliseconds to wait for each reply; values <= 0 are ignored. 0. */
ORVO_C_API int rpc_setRequestTimeout(RPC_HANDLER cli, int timeout);
/* cb receives 1 when the connection is lost or closed. A NULL cb keeps the previous one. */
ORVO_C_API int rpc_setEventHandler(RPC_HANDLER cli, EVENT_CALLBACK cb);
/* The calling thread's last SDK error number (shared by all clients; any
 * handle, NULL too). */
ORVO_C_API int rpc_errorCode(RPC_HANDLER cli);
/* Asks a logged-in controller to shut down: 0, or the SDK error number of a failed request. */
ORVO_C_API int rpc_shutdown(RPC_HANDLER cli);
ORVO_C_API MATH_HANDLER rpc_getMath(RPC_HANDLER cli);
ORVO_C_API SYSTEM_INFO_HANDLER rpc_getSystemInfo(RPC_HANDLER cli);
ORVO_C_API RUNTIME_MACHINE_HANDLER rpc_getRuntimeMachine(RPC_HANDLER cli);
ORVO_C_API REGISTER_CONTROL_HANDLER rpc_getRegisterControl(RPC_HANDLER cli);
ORVO_C_API SOCKET_HANDLER rpc_getSocket(RPC_HANDLER cli);
ORVO_C_API SERIAL_HANDLER rpc_getSerial(RPC_HANDLER cli);
/* Copies each name, zero-terminated, into the buffer names[i] points to, stopping
 * at the first NULL entry; returns the number of names. NULL names: the count only. */
ORVO_C_API int rpc_getRobotNames(RPC_HANDLER cli, char** names);
ORVO_C_API int rpc_getAxisNames(RPC_HANDLER cli, char** names);
/* NULL for a name not reported at the last login. */
ORVO_C_API ROBOT_HANDLER rpc_getRobotInterface(RPC_HANDLER cli, const char* name);
ORVO_C_API AXIS_HANDLER rpc_getAxisInterface(RPC_HANDLER cli, const char* name);
/* The robot's of that name, else the external axis's, else NULL. */
ORVO_C_API SYNC_MOVE_HANDLER rpc_getSyncMove(RPC_HANDLER cli, const char* name);
ORVO_C_API TRACE_HANDLER rpc_getTrace(RPC_HANDLER cli, const char* name);

ORVO_C_END

#endif /* ORVO_C_RPC_C_H */
