#pragma once
// RPC transport over a Unix-domain stream socket, for clients on the
// controller's own computer.

#include <string>

#include "connectors/stream_connector.h"

namespace telm {
namespace orvo_sdk {

/// Where the controller serves RPC on its own computer.
inline constexpr char kDefaultRpcSocketPath[] = "/run/telm/rpc.socket";

class ORVO_API ConnectorAsioUds : public StreamConnector {
 public:
  explicit ConnectorAsioUds(std::string socket_path = kDefaultRpcSocketPath);

  /// Connects to the socket at `ip`, or at the construction's path when `ip`
  /// is empty; `port` is not used. 0 connected, 1 already connected (nothing
  /// done), -8 failed.
  int connect(const std::string& ip, int port) override;

  const std::string& socketPath() const { return socket_path_; }

 private:
  std::string socket_path_;
};

}  // namespace orvo_sdk
}  // namespace telm
