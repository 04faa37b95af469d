#pragma once
// SimController: the simulated robot controller as one object. Tests create it
// in-process, start its RPC endpoint on a free TCP port or a Unix socket, script
// replies per method, and inspect every request it received. The program
// sim-controller runs the same object.
//
// Thread safety: every member may be called from any thread while the
// endpoints serve connections on their own threads.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim_controller/realtime_server.h"
#include "sim_controller/reply_plan.h"
#include "sim_controller/robot_model.h"
#include "sim_controller/script_endpoint.h"

namespace telm::sim {

struct ControllerOptions {
  // The login pair the controller accepts.
  std::string user = "orvo";
  std::string password = "739048";
  int robots = 1;                         // robots "R1" .. "R<n>", at least 1
  int interface_version_code = 25000;     // major*1000000 + minor*1000 + patch: 0.25.0
  std::string bind_address = "127.0.0.1";  // numeric IPv4 address of the TCP endpoints
  // The record keeps the newest requests up to this many (a long demo run must not grow without end).
  std::size_t max_recorded_requests = 1000000;
  // Receives one line per request and per protocol problem; empty = silent.
  // Login and shutdown requests are quoted masked. Called from endpoint threads.
  std::function<void(const std::string&)> log;
};

class SimController {
 public:
  explicit SimController(ControllerOptions options = {});
  ~SimController();  // stops
  SimController(const SimController&) = delete;
  SimController& operator=(const SimController&) = delete;

  // Serves RPC on TCP at the bind address; port 0 picks a free port. Returns
  // the bound port. Throws std::runtime_error when the port cannot be bound.
  int startRpcTcp(int port = 0);
  // Serves RPC on a Unix socket at `path`; a stale socket file there is replaced.
  void startRpcUnix(const std::string& path);
  // Serves every endpoint from one base port as the controller does: script on
  // base + 2, RPC on base + 4, realtime (TCP) on base + 10. Throws
  // std::runtime_error when a port cannot be bound (what was started stays).
  void startOnBase(int base);
  // Picks a base whose three ports are free and serves from it (retrying when
  // another process takes a port first); returns the base. Throws when none is found.
  int startOnFreeBase();
  // A base port whose three ports were free on the bind address when probed.
  static int findFreeBasePort(const std::string& bind_address = "127.0.0.1");
  static constexpr int kScriptPortOffset = 2;
  static constexpr int kRpcPortOffset = 4;
  static constexpr int kRealtimePortOffset = 10;

  int rpcPort() const;                 // 0 when RPC is not served on TCP
  std::string rpcSocketPath() const;   // empty when RPC is not served on a Unix socket
  // Closes every endpoint and connection and ends every endpoint thread. Idempotent.
  void stop();

  RobotModel& model();
  // The realtime endpoint; it streams from model() and stops with stop().
  RealtimeServer& realtime();
  // The script endpoint (started separately; stop() stops it too).
  ScriptEndpoint& scriptEndpoint();

  // Scripting. Plans of one method queue up in the order given: the first one
  // serves its `times` requests and is then dropped; a plan with negative
  // `times` stays until cleared. Method names are wire names
  // ("SystemInfo.getInterfaceVersionCode", "R1.RobotState.getTcpPose",
  // "__login__", "__tp_shutdown__").
  void script(const std::string& method, ReplyPlan plan);
  void setResult(const std::string& method, nlohmann::json result, int times = -1);
  void setError(const std::string& method, int code, const std::string& message,
                std::optional<nlohmann::json> data = std::nullopt, int times = -1);
  void setDelay(const std::string& method, std::chrono::milliseconds delay, int times = -1);
  void setFault(const std::string& method, ReplyFault fault, int times = -1);
  void clearScript(const std::string& method);
  void clearScripts();
  // Answer every login with "FAILED" while set.
  void refuseLogin(bool refuse);
  // The version code answered to "SystemInfo.getInterfaceVersionCode".
  void setInterfaceVersionCode(int code);

  // Recording, in order of arrival.
  std::vector<RecordedRequest> requests() const;
  std::vector<RecordedRequest> requests(const std::string& method) const;
  // Waits until at least `count` requests of `method` arrived; false on timeout.
  bool waitForRequests(const std::string& method, std::size_t count,
                       std::chrono::milliseconds timeout) const;
  void clearRequests();
  int openConnections() const;
  // Logged-in sessions that sent "__tp_shutdown__".
  int shutdownRequests() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace telm::sim
