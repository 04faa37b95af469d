/*
 * Serves plain-text scripts over TCP and a Unix socket: each connection's thread splits incoming
 * bytes at the script terminator, records every script and, when a responder is set, writes its
 * reply in the chosen write pattern. Sessions sit in a shared list so push can write the same text
 * to every open connection, each write guarded by that session's write mutex. servers_mutex guards
 * the listeners and mutex guards the sessions, scripts and responder; the changed condition
 * variable wakes the waiters on either count.
 */
#include "sim_controller/script_endpoint.h"

#include <algorithm>
#include <condition_variable>
#include <list>
#include <mutex>
#include <stdexcept>
#include <string_view>

#include "stream_server.h"

namespace telm::sim {
namespace {

constexpr std::string_view kTerminator = kScriptTerminator;
// A client that never ends its script must not make the controller grow without end.
constexpr std::size_t kMaxScriptSize = 64u << 20;

// One open connection. Its own thread reads; pushes and replies write under
// write_mutex, and `open` tells them whether the connection still exists.
struct ScriptSession {
  explicit ScriptSession(Connection& c) : connection(c) {}
  Connection& connection;
  std::mutex write_mutex;
  bool open = true;
};

bool writePattern(Connection& connection, std::string_view text, const WritePattern& pattern) {
  // A piece size of 0 writes the text in one piece; 10 bytes with piece size 4 go as 4, 4 and 2,
  // with the gap between pieces and not after the last.
  const std::size_t piece = pattern.piece_size == 0 ? text.size() : pattern.piece_size;
  while (!text.empty()) {
    const std::string_view part = text.substr(0, piece);
    if (!connection.writeAll(part)) return false;
    text.remove_prefix(part.size());
    if (!text.empty() && pattern.gap.count() > 0 && !connection.sleepFor(pattern.gap)) return false;
  }
  return true;
}

}  // namespace

struct ScriptEndpoint::Impl {
  Impl(std::string address, LogSink sink) : bind_address(std::move(address)), log(std::move(sink)) {}

  void line(const std::string& text) const {
    if (log) log(text);
  }

  std::unique_ptr<StreamServer> makeServer(const std::string& name) {
    // The lambda captures this, so Impl must outlive both servers, which the destructor ensures by
    // calling stop before impl_ is destroyed.
    return std::make_unique<StreamServer>(
        name, [this](Connection& connection) { serve(connection); }, log);
  }

  void serve(Connection& connection);
  void record(const std::string& script);
  std::vector<std::shared_ptr<ScriptSession>> openSessions() const;

  const std::string bind_address;
  const LogSink log;

  mutable std::mutex servers_mutex;  // the listeners; taken before `mutex` when both are needed
  std::unique_ptr<StreamServer> tcp;
  std::unique_ptr<StreamServer> uds;
  int tcp_port = 0;
  std::string uds_path;

  mutable std::mutex mutex;  // everything below
  mutable std::condition_variable changed;
  std::list<std::shared_ptr<ScriptSession>> sessions;
  std::vector<std::string> scripts;
  ScriptResponder responder;
};

void ScriptEndpoint::Impl::record(const std::string& script) {
  {
    std::lock_guard<std::mutex> lock(mutex);
    scripts.push_back(script);
  }
  changed.notify_all();
}

std::vector<std::shared_ptr<ScriptSession>> ScriptEndpoint::Impl::openSessions() const {
  std::lock_guard<std::mutex> lock(mutex);
  return {sessions.begin(), sessions.end()};
}

void ScriptEndpoint::Impl::serve(Connection& connection) {
  auto session = std::make_shared<ScriptSession>(connection);
  {
    std::lock_guard<std::mutex> lock(mutex);
    // Registered before the first read so push and waitForConnections see the client at once.
    sessions.push_back(session);
  }
  changed.notify_all();
  line(connection.label() + ": script client connected");

  std::string pending;
  std::vector<char> buffer(65536);
  bool closing = false;
  while (!closing) {
    const long n = connection.readSome(buffer.data(), buffer.size());
    if (n <= 0) break;
    pending.append(buffer.data(), static_cast<std::size_t>(n));
    std::size_t end;
    // Several scripts in one read are handled in order, and text after the last terminator waits
    // for the next read; close_after stops at the current script and drops whatever is still
    // pending.
    while (!closing && (end = pending.find(kTerminator)) != std::string::npos) {
      const std::string script = pending.substr(0, end);
      pending.erase(0, end + kTerminator.size());
      line(connection.label() + ": script of " + std::to_string(script.size()) + " bytes");
      record(script);
      ScriptResponder answer;
      {
        std::lock_guard<std::mutex> lock(mutex);
        // The responder is copied under the lock and run without it, so a slow responder does not
        // block setResponder or the waits.
        answer = responder;
      }
      if (!answer) continue;
      const ScriptReply reply = answer(script);
      // Replies share write_mutex with push, so their bytes never interleave on the wire.
      std::lock_guard<std::mutex> write_lock(session->write_mutex);
      if (!reply.text.empty()) writePattern(connection, reply.text, reply.pattern);
      closing = reply.close_after;
    }
    // Checked after complete scripts are drained, so only an unterminated remainder over 64 MiB
    // closes the connection.
    if (pending.size() > kMaxScriptSize) {
      line(connection.label() + ": script longer than " + std::to_string(kMaxScriptSize) + " bytes, closing");
      break;
    }
  }

  {
    std::lock_guard<std::mutex> lock(mutex);
    // Removed from the list first so new pushes skip it; open is then cleared under write_mutex,
    // so a push that already copied the list finds the session closed.
    sessions.remove(session);
  }
  {
    std::lock_guard<std::mutex> write_lock(session->write_mutex);  // waits for a push in progress
    session->open = false;
    connection.close();
  }
  changed.notify_all();
  line(connection.label() + ": script client gone");
}

ScriptEndpoint::ScriptEndpoint(std::string bind_address, std::function<void(const std::string&)> log)
    : impl_(std::make_unique<Impl>(std::move(bind_address), std::move(log))) {}

ScriptEndpoint::~ScriptEndpoint() { stop(); }

int ScriptEndpoint::startTcp(int port) {
  std::lock_guard<std::mutex> lock(impl_->servers_mutex);
  // Only one TCP listener at a time; after stop a new one can start.
  if (impl_->tcp) {
    throw std::runtime_error("scripts are already served on TCP port " + std::to_string(impl_->tcp_port));
  }
  auto server = impl_->makeServer("script");
  // tcp_port keeps the port that listenTcp reports, and dropConnections reuses it.
  impl_->tcp_port = server->listenTcp(impl_->bind_address, port);
  impl_->tcp = std::move(server);
  return impl_->tcp_port;
}

void ScriptEndpoint::startUnix(const std::string& path) {
  std::lock_guard<std::mutex> lock(impl_->servers_mutex);
  if (impl_->uds) {
    throw std::runtime_error("scripts are already served on " + impl_->uds_path);
  }
  auto server = impl_->makeServer("script-uds");
  server->listenUnix(path);
  impl_->uds_path = path;
  impl_->uds = std::move(server);
}

int ScriptEndpoint::port() const {
  std::lock_guard<std::mutex> lock(impl_->servers_mutex);
  return impl_->tcp ? impl_->tcp_port : 0;
}

std::string ScriptEndpoint::socketPath() const {
  std::lock_guard<std::mutex> lock(impl_->servers_mutex);
  return impl_->uds ? impl_->uds_path : std::string();
}

void ScriptEndpoint::stop() {
  std::lock_guard<std::mutex> lock(impl_->servers_mutex);
  impl_->tcp.reset();  // destroying a server closes its connections and joins its threads
  impl_->uds.reset();
}

void ScriptEndpoint::dropConnections() {
  // The listener ends every connection when it stops; serving again on the
  // same port and path keeps the endpoint reachable for a reconnect.
  std::lock_guard<std::mutex> lock(impl_->servers_mutex);
  if (impl_->tcp) {
    // Resetting closes the old listener before the same port and path are bound again.
    impl_->tcp.reset();
    auto server = impl_->makeServer("script");
    server->listenTcp(impl_->bind_address, impl_->tcp_port);
    impl_->tcp = std::move(server);
  }
  if (impl_->uds) {
    impl_->uds.reset();
    auto server = impl_->makeServer("script-uds");
    server->listenUnix(impl_->uds_path);
    impl_->uds = std::move(server);
  }
}

void ScriptEndpoint::setResponder(ScriptResponder responder) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->responder = std::move(responder);
}

int ScriptEndpoint::push(const std::string& text, WritePattern pattern) {
  int delivered = 0;
  for (const auto& session : impl_->openSessions()) {
    std::lock_guard<std::mutex> write_lock(session->write_mutex);
    // Counts only writes that fully succeeded, so three sessions with one failed write return 2.
    if (session->open && writePattern(session->connection, text, pattern)) ++delivered;
  }
  return delivered;
}

int ScriptEndpoint::openConnections() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return static_cast<int>(impl_->sessions.size());
}

bool ScriptEndpoint::waitForConnections(int count, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(impl_->mutex);
  // Counts sessions registered in serve, so the wait ends once count clients have connected and
  // not yet left.
  return impl_->changed.wait_for(lock, timeout,
                                 [&] { return static_cast<int>(impl_->sessions.size()) >= count; });
}

std::vector<std::string> ScriptEndpoint::scripts() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->scripts;
}

bool ScriptEndpoint::waitForScripts(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(impl_->mutex);
  // scripts only grows until clearScripts, after which the count starts again from zero.
  return impl_->changed.wait_for(lock, timeout, [&] { return impl_->scripts.size() >= count; });
}

void ScriptEndpoint::clearScripts() {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->scripts.clear();
}

}  // namespace telm::sim
