#pragma once
// One connection of the RPC endpoint: frames in, login, JSON-RPC dispatch to
// the method table, scripted faults, frames out.

#include <atomic>
#include <string>

#include "method_table.h"
#include "reply_script.h"
#include "request_log.h"
#include "sim_controller/robot_model.h"
#include "stream_server.h"

namespace telm::sim {

// What all RPC connections of one controller share.
struct RpcEndpoint {
  RobotModel& model;
  const MethodTable& methods;
  ReplyScripts& scripts;
  RequestLog& requests;
  LogSink log;
  std::string user;
  std::string password;
  std::atomic<bool>& refuse_login;
  std::atomic<int>& interface_version_code;
  std::atomic<int>& shutdown_requests;
};

// Serves one connection until the peer closes it, it breaks, a malformed frame
// arrives, a script drops it, or the server stops.
void serveRpcConnection(Connection& connection, RpcEndpoint& endpoint);

}  // namespace telm::sim
