#pragma once
// ScriptClient: sends Lua script text to the robot controller's script
// endpoint and receives its events (new values of controller variables, script
// errors). The link is TCP (mode 0) or the controller's Unix socket (mode 1).
//
// Results: 0 success, -1 failure (details go to the log sink); connect answers
// 1 when the link is already up.
//
// Threads: each client runs one receive thread. The variable-update and
// script-error callbacks run on it; the event handler runs on the thread that
// noticed the loss of the link (a caller of connect, hasConnected, login,
// disconnect or a send operation, or the receive thread). Callbacks must not
// destroy the client, and login from a callback on the receive thread cannot
// succeed (login waits for that thread). Operations may be called from any
// thread; connect, disconnect and the send operations are serialised by the
// client.

#include <cstddef>
#include <functional>
#include <string>

#include "orvo/log.h"
#include "orvo/orvo_export.h"

namespace telm {
namespace orvo_sdk {

/// Where the controller serves scripts on its own computer (mode 1).
inline constexpr char kDefaultScriptSocketPath[] = "/run/telm/script.socket";

/// Composer of one named script chunk; every operation returns the writer.
class ORVO_API ScriptWriter {
 public:
  virtual ~ScriptWriter();
  /// Writes `line` and a line feed.
  virtual ScriptWriter& append(const std::string& line) = 0;
  /// Writes `len` bytes at `buf` unchanged, with no line feed.
  virtual ScriptWriter& append(const char* buf, std::size_t len) = 0;
  // Statement helpers; the text writer leaves the text unchanged.
  virtual ScriptWriter& moveJoint() = 0;
  virtual ScriptWriter& moveLine() = 0;
  virtual ScriptWriter& ifCondition() = 0;
  virtual ScriptWriter& elseCondition() = 0;
  virtual ScriptWriter& elseIfCondition() = 0;
  virtual ScriptWriter& whileCondition() = 0;
  /// Writes the line "end".
  virtual ScriptWriter& end() = 0;
};

class ORVO_API ScriptClient {
 public:
  enum Event : unsigned { Connected = 0, Disconnected = 1 };

  using VariableUpdateCallback = std::function<void(const std::string& name, const std::string& value)>;
  using ScriptErrorCallback = std::function<void(const std::string& data)>;
  using ScriptErrorTracebackCallback = std::function<void(const std::string& data, const std::string& traceback)>;
  using EventCallback = std::function<void(int event)>;
  using ScriptComposer = std::function<int(ScriptWriter& writer)>;

  /// Mode 0: TCP; mode 1: the Unix socket kDefaultScriptSocketPath; any other
  /// mode makes a client without a link (connect answers -1).
  explicit ScriptClient(int mode = 0);
  /// Mode 1 with another socket path (ignored in the other modes).
  ScriptClient(int mode, const std::string& socket_path);
  /// Logs out and disconnects (the event handler sees Disconnected when the
  /// link was up), then stops the receive thread.
  ~ScriptClient();
  ScriptClient(const ScriptClient&) = delete;
  ScriptClient& operator=(const ScriptClient&) = delete;

  /// Installs the log sink; an empty handler keeps the current one.
  void setLogHandler(LogHandler handler);
  /// Mode 0: connects to the numeric address `ip` (IPv4) and `port`; mode 1:
  /// to the socket path, ignoring both. Throws std::system_error when `ip`
  /// is no numeric address.
  int connect(const std::string& ip, int port);
  /// Probes the link without taking data from it; a dead link is dropped
  /// (and reported to the event handler).
  bool hasConnected() const;
  /// Starts receiving events; the user name and password are not used.
  int login(const std::string& usrname, const std::string& passwd);
  bool hasLogined();
  /// Stops receiving; events that arrive meanwhile wait in the link.
  int logout();
  int disconnect();
  /// Sends the file's text as one script; an unreadable file sends nothing.
  int sendFile(const std::string& path);
  /// Sends `script` followed by the terminator "\r\n\r\n"; a script holding
  /// the terminator anywhere but at its end is refused.
  int sendString(const std::string& script);
  /// Sends the chunk "def <chunck_name>() ... end" that `cb` composes; the
  /// name must be a Lua identifier, and the text is checked like sendString's.
  /// The composer runs on the calling thread; what it throws reaches the caller.
  int send(const std::string& chunck_name, ScriptComposer cb);
  int subscribeVariableUpdate(VariableUpdateCallback cb);
  int subscribeScriptError(ScriptErrorCallback cb);
  int subscribeScriptError2(ScriptErrorTracebackCallback cb);
  int setEventHandler(EventCallback cb);

  struct Impl;

 private:
  Impl* impl;
};

}  // namespace orvo_sdk
}  // namespace telm

extern "C" {
/// A new client of `mode` on the heap; null when it cannot be created.
ORVO_API telm::orvo_sdk::ScriptClient* createScriptClient(int mode);
/// Destroys a client made by createScriptClient; null is ignored.
ORVO_API void destroyScriptClient(telm::orvo_sdk::ScriptClient* cli);
}
