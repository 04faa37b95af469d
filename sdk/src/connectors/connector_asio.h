#pragma once
// RPC transport over TCP (IPv4, numeric addresses only).

#include <string>

#include "connectors/stream_connector.h"

namespace telm {
namespace orvo_sdk {

class ORVO_API ConnectorAsio : public StreamConnector {
 public:
  ConnectorAsio();

  /// 0 connected; -8 when the connection cannot be made or the port is
  /// outside 0..65535. Throws std::system_error when `ip` is not a numeric
  /// address. A connection from before is closed first.
  int connect(const std::string& ip, int port) override;

 protected:
  void configureSocket(int fd) override;
  void tuneBeforeRead(int fd, bool reply_started) override;
};

}  // namespace orvo_sdk
}  // namespace telm
