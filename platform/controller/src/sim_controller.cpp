/*
 * SimController is a facade over one Impl that owns the simulated robot model, the reply scripts,
 * the request log and the three endpoints, with the RPC endpoint built from that shared state. RPC
 * can be served on one TCP port and one Unix socket at once; each server is created at most once
 * and is guarded by servers_mutex. stop() detaches both RPC servers and stops the realtime and
 * script endpoints. The detached servers are then destroyed as stop() returns, and the destructor
 * calls stop().
 */
#include "sim_controller/sim_controller.h"

#include <atomic>
#include <mutex>
#include <stdexcept>

#include "method_table.h"
#include "reply_script.h"
#include "request_log.h"
#include "rpc_session.h"
#include "stream_server.h"

namespace telm::sim {

// Member order matters: rpc is built from model, methods, scripts, requests and the three atomics,
// so they are declared and constructed before it. realtime and script_endpoint read options, which
// is declared first of all.
struct SimController::Impl {
  explicit Impl(ControllerOptions opts)
      : options(std::move(opts)),
        model(options.robots),
        methods(buildMethodTable()),
        requests(options.max_recorded_requests),
        interface_version_code(options.interface_version_code),
        rpc{model, methods, scripts, requests, options.log, options.user, options.password,
            refuse_login, interface_version_code, shutdown_requests},
        realtime(model, options.log, options.bind_address) {}

  // Each server runs serveRpcConnection per connection, so the TCP and Unix servers both use the
  // single rpc endpoint and its state.
  std::unique_ptr<StreamServer> makeRpcServer(const std::string& name) {
    return std::make_unique<StreamServer>(
        name, [this](Connection& connection) { serveRpcConnection(connection, rpc); }, options.log);
  }

  ControllerOptions options;
  RobotModel model;
  const MethodTable methods;
  ReplyScripts scripts;
  RequestLog requests;
  std::atomic<bool> refuse_login{false};
  std::atomic<int> interface_version_code;
  std::atomic<int> shutdown_requests{0};
  RpcEndpoint rpc;
  RealtimeServer realtime;
  ScriptEndpoint script_endpoint{options.bind_address, options.log};

  // Guards only the two server pointers and their port and path; the scripts, the request log and
  // the atomics are reached without it.
  mutable std::mutex servers_mutex;
  std::unique_ptr<StreamServer> rpc_tcp;
  std::unique_ptr<StreamServer> rpc_unix;
  // Holds the port the TCP server actually bound, which differs from the request when 0 asks the
  // system to pick one.
  int rpc_port = 0;
  std::string rpc_path;
};

SimController::SimController(ControllerOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

// stop() may already have run; the second call finds both RPC server pointers empty.
SimController::~SimController() { stop(); }

int SimController::startRpcTcp(int port) {
  std::lock_guard<std::mutex> lock(impl_->servers_mutex);
  if (impl_->rpc_tcp) {
    throw std::runtime_error("RPC is already served on TCP port " + std::to_string(impl_->rpc_port));
  }
  // The server is stored only after listenTcp succeeds, so a bind failure throws with rpc_tcp
  // still empty and a later call may try again.
  auto server = impl_->makeRpcServer("rpc");
  impl_->rpc_port = server->listenTcp(impl_->options.bind_address, port);
  impl_->rpc_tcp = std::move(server);
  return impl_->rpc_port;
}

void SimController::startRpcUnix(const std::string& path) {
  std::lock_guard<std::mutex> lock(impl_->servers_mutex);
  if (impl_->rpc_unix) {
    throw std::runtime_error("RPC is already served on " + impl_->rpc_path);
  }
  auto server = impl_->makeRpcServer("rpc-uds");
  server->listenUnix(path);
  impl_->rpc_path = path;
  impl_->rpc_unix = std::move(server);
}

int SimController::rpcPort() const {
  std::lock_guard<std::mutex> lock(impl_->servers_mutex);
  // rpc_port keeps its last value after stop() moves the server out, so the pointer is tested
  // instead.
  return impl_->rpc_tcp ? impl_->rpc_port : 0;
}

std::string SimController::rpcSocketPath() const {
  std::lock_guard<std::mutex> lock(impl_->servers_mutex);
  return impl_->rpc_unix ? impl_->rpc_path : std::string();
}

void SimController::stop() {
  std::unique_ptr<StreamServer> tcp;
  std::unique_ptr<StreamServer> uds;
  {
    std::lock_guard<std::mutex> lock(impl_->servers_mutex);
    // Moving the servers out under the lock lets their destruction, which joins connection
    // threads, run after the lock is released. Calls that take servers_mutex therefore do not wait
    // on those joins, and the servers are destroyed only after the realtime and script endpoints
    // have stopped.
    tcp = std::move(impl_->rpc_tcp);
    uds = std::move(impl_->rpc_unix);
  }
  // Destroying a server stops it and joins its threads.
  impl_->realtime.stop();
  impl_->script_endpoint.stop();
}

RobotModel& SimController::model() { return impl_->model; }
RealtimeServer& SimController::realtime() { return impl_->realtime; }
ScriptEndpoint& SimController::scriptEndpoint() { return impl_->script_endpoint; }

void SimController::script(const std::string& method, ReplyPlan plan) { impl_->scripts.add(method, std::move(plan)); }

// setResult, setError, setDelay and setFault each fill one field of a fresh ReplyPlan plus times,
// leave the rest default, and hand the plan to script().
void SimController::setResult(const std::string& method, nlohmann::json result, int times) {
  ReplyPlan plan;
  plan.result = std::move(result);
  plan.times = times;
  script(method, std::move(plan));
}

void SimController::setError(const std::string& method, int code, const std::string& message,
                             std::optional<nlohmann::json> data, int times) {
  ReplyPlan plan;
  plan.error = RpcError{code, message, std::move(data)};
  plan.times = times;
  script(method, std::move(plan));
}

void SimController::setDelay(const std::string& method, std::chrono::milliseconds delay, int times) {
  ReplyPlan plan;
  plan.delay = delay;
  plan.times = times;
  script(method, std::move(plan));
}

void SimController::setFault(const std::string& method, ReplyFault fault, int times) {
  ReplyPlan plan;
  plan.fault = fault;
  plan.times = times;
  script(method, std::move(plan));
}

void SimController::clearScript(const std::string& method) { impl_->scripts.clear(method); }
void SimController::clearScripts() { impl_->scripts.clearAll(); }
// Plain atomic stores, so these two setters need no lock and may be called from any thread.
void SimController::refuseLogin(bool refuse) { impl_->refuse_login = refuse; }
void SimController::setInterfaceVersionCode(int code) { impl_->interface_version_code = code; }

std::vector<RecordedRequest> SimController::requests() const { return impl_->requests.all(); }

std::vector<RecordedRequest> SimController::requests(const std::string& method) const {
  return impl_->requests.of(method);
}

bool SimController::waitForRequests(const std::string& method, std::size_t count,
                                    std::chrono::milliseconds timeout) const {
  return impl_->requests.waitFor(method, count, timeout);
}

void SimController::clearRequests() { impl_->requests.clear(); }

// Sums the connections still being served on both RPC servers; after stop() has moved them out
// this returns 0.
int SimController::openConnections() const {
  std::lock_guard<std::mutex> lock(impl_->servers_mutex);
  return (impl_->rpc_tcp ? impl_->rpc_tcp->openConnections() : 0) +
         (impl_->rpc_unix ? impl_->rpc_unix->openConnections() : 0);
}

// Read without servers_mutex; nothing in this class resets the count.
int SimController::shutdownRequests() const { return impl_->shutdown_requests; }

}  // namespace telm::sim
