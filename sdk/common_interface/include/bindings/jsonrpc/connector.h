#pragma once
// The transport interface under the SDK's JSON-RPC layer.
//
// IClientConnector carries one request text to the controller and returns its
// reply text. Connector adds the connection's life cycle (connect, login,
// logout, disconnect, liveness), the request timeout and the handlers. The
// TCP and Unix-socket transports implement it.
//
// Thread safety: one request is in flight per connection. Send and login wait
// at most 100 ms for the connection and otherwise fail with EC_REQUEST_BUSY;
// connect waits without limit; hasConnected and disconnect wait 100 ms and
// never touch a socket that another thread's request is using. The flag
// queries and setters take no lock and may be called from any thread.

#include <functional>
#include <string>

#include "orvo/log.h"
#include "orvo/orvo_export.h"

namespace telm {
namespace jsonrpc_client {

class ORVO_API IClientConnector {
 public:
  virtual ~IClientConnector();

  /// Sends one request text and returns its reply text; throws OrvoException.
  virtual std::string Send(const std::string& request) = 0;

  /// When true, the JSON-RPC layer turns failures into default results
  /// instead of exceptions. The transport never reads it.
  bool exception_free = false;

  /// Error number of the last failed call on this thread (0 in a new thread),
  /// written by the JSON-RPC layer, never by the transport.
  static thread_local int error_no;
};

}  // namespace jsonrpc_client

namespace orvo_sdk {

/// Value the transports pass to the event handler when the link is lost
/// (the client's Event::Disconnected).
inline constexpr int kEventDisconnected = 1;

class ORVO_API Connector : public jsonrpc_client::IClientConnector {
 public:
  ~Connector() override;

  /// Replaces the log handler; an empty handler is ignored.
  virtual void setLogHandler(LogHandler handler) = 0;
  /// Replaces the event handler (an empty one silences events); returns 0.
  virtual int setEventHandler(std::function<void(int)> handler) = 0;
  /// Opens a new connection; 0 on success, a negated OrvoErrorCodes value
  /// (-8) when the connection cannot be made.
  virtual int connect(const std::string& ip, int port) = 0;
  /// Whether the connection is alive (may detect and report its loss).
  virtual bool hasConnected() = 0;
  /// Logs in with the salted digest of the password; 0 on success, throws
  /// OrvoException otherwise.
  virtual int login(const std::string& usrname, const std::string& passwd) = 0;
  virtual bool hasLogined() = 0;
  /// Sets the wait for each reply in milliseconds; values <= 0 are ignored.
  virtual int setRequestTimeout(int timeout) = 0;
  /// Forgets the login locally; nothing is sent.
  virtual int logout() = 0;
  /// Closes the connection; 0, or -1 when cancelling its operations failed.
  virtual int disconnect() = 0;
  /// While enabled, requests pass without a login (the version check).
  virtual void forceSend(bool enable) = 0;
  virtual LogHandler getLogHandler() = 0;
};

}  // namespace orvo_sdk
}  // namespace telm
