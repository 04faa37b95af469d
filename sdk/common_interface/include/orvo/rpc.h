#pragma once
// RpcClient: one connection to the robot controller's JSON-RPC interface and
// the robot API objects reached through it.
//
// Use: construct; setRequestTimeout, setLogHandler, setEventHandler; connect;
// login; work through the interface objects; logout; disconnect; destroy.
// Interface objects handed out by a client may be used only while it lives.
//
// Thread safety: every operation may be called from any thread; the
// connection serves one request at a time (a caller that waits more than
// 100 ms fails with EC_REQUEST_BUSY). The event handler runs on the thread
// whose operation noticed the event, inside that operation: a handler must not
// destroy the client (the C function rpc_destroy_client, called from a C
// callback, waits until the operation has returned). errorCode() is per thread.

#include <functional>
#include <string>

#include "orvo/log.h"
#include "orvo/orvo_api.h"
#include "orvo/orvo_export.h"

namespace telm {
namespace orvo_sdk {

class ORVO_API RpcClient : public common_interface::OrvoApi {
 public:
  enum Event : unsigned int { Connected = 0, Disconnected = 1 };

  /// mode 0: TCP, 1: the controller's Unix socket. Any other mode has no
  /// connection: its operations fail (-1 results, OrvoException from getters).
  explicit RpcClient(int mode = 0);
  /// Logs out and disconnects the connection, then drops the object tree.
  ~RpcClient() override;

  void setLogHandler(LogHandler handler);
  /// 0 connected; -8 refused; -15 incompatible interface version; -6 the
  /// controller has no version method; -7 the version query failed;
  /// -99999 any other failure. After every failure the connection is closed.
  /// An empty ip with port 0 selects the controller's default Unix socket.
  int connect(const std::string& ip, int port);
  bool hasConnected() const;
  /// Logs in and reads the robot and axis names. Throws what the login throws;
  /// a failed robot-name query throws OrvoException -1 (exception-free mode:
  /// returns -1); a failed axis-name query returns -1. The tree stays empty
  /// for a failed query.
  int login(const std::string& usrname, const std::string& passwd);
  bool hasLogined();
  /// Drops the robots (not the axes) and the login; nothing is sent.
  int logout();
  int disconnect();
  /// Asks a logged-in controller to shut down; 0 (nothing sent when not logged in).
  int shutdown();
  /// Wait for each reply, in milliseconds; values <= 0 are ignored.
  int setRequestTimeout(int timeout);
  /// Receives Event values (the transport reports Disconnected).
  int setEventHandler(std::function<void(int)> cb);
  /// Failed calls return default results instead of throwing.
  int setExceptionFree(bool enable);
  /// SDK error number of the last failed call on this thread (0 after a success).
  int errorCode() const;
};

}  // namespace orvo_sdk
}  // namespace telm

extern "C" {
/// Creates a client for foreign callers (nullptr on failure); the caller owns it.
ORVO_API telm::orvo_sdk::RpcClient* createRpcClient(int mode);
/// Destroys a client made by createRpcClient; nullptr is ignored.
ORVO_API void destroyRpcClient(telm::orvo_sdk::RpcClient* cli);
}
