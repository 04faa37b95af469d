#pragma once
// The controller's script endpoint: clients send Lua script texts, each closed
// by "\r\n\r\n"; the controller sends back event objects (variable updates,
// script errors) in batches that end with the same terminator. Tests record
// the scripts, answer them through a responder, push event batches at any
// time, and choose how a text is cut into writes (split), or put several
// batches into one write (pack).
//
// Thread safety: every member may be called from any thread while the
// endpoint serves its connections on threads of its own. The responder runs
// on the connection's thread.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace telm::sim {

// The script terminator, both directions.
inline constexpr char kScriptTerminator[] = "\r\n\r\n";

// How a text goes out: in writes of `piece_size` bytes (0: one write), with
// `gap` between two writes so that the reader sees them apart.
struct WritePattern {
  std::size_t piece_size = 0;
  std::chrono::milliseconds gap{0};
};

// What the controller does after a script arrived.
struct ScriptReply {
  std::string text;        // written back (nothing when empty)
  WritePattern pattern;
  bool close_after = false;  // then closes the link
};
using ScriptResponder = std::function<ScriptReply(const std::string& script)>;

// Event objects and batches as the controller writes them.
nlohmann::json variableUpdateEvent(const std::string& name, nlohmann::json value);
nlohmann::json scriptErrorEvent(nlohmann::json data);
nlohmann::json scriptErrorEvent(nlohmann::json data, nlohmann::json traceback);
// The events written compactly, joined by `separator` (white space), then the terminator.
std::string eventBatch(const std::vector<nlohmann::json>& events, const std::string& separator = "\n");

class ScriptEndpoint {
 public:
  // `bind_address`: numeric IPv4 address of the TCP listener; `log` may be empty.
  ScriptEndpoint(std::string bind_address, std::function<void(const std::string&)> log);
  ~ScriptEndpoint();  // stops
  ScriptEndpoint(const ScriptEndpoint&) = delete;
  ScriptEndpoint& operator=(const ScriptEndpoint&) = delete;

  // Serves on TCP (port 0 picks a free one); returns the bound port. Throws
  // std::runtime_error when it cannot listen or already serves on TCP.
  int startTcp(int port = 0);
  // Serves on a Unix socket at `path` (a stale socket file there is replaced).
  void startUnix(const std::string& path);
  int port() const;                // 0 when not served on TCP
  std::string socketPath() const;  // empty when not served on a Unix socket
  // Closes the listeners and every connection; a later start serves again.
  void stop();

  // Answers each received script; none installed: scripts get no answer.
  void setResponder(ScriptResponder responder);
  // Writes `text` to every open connection; returns how many took all of it.
  int push(const std::string& text, WritePattern pattern = {});
  // Closes every open connection (the controller drops the links).
  void dropConnections();

  int openConnections() const;
  bool waitForConnections(int count, std::chrono::milliseconds timeout) const;
  // Received scripts in order of arrival, without their terminators.
  std::vector<std::string> scripts() const;
  bool waitForScripts(std::size_t count, std::chrono::milliseconds timeout) const;
  void clearScripts();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace telm::sim
