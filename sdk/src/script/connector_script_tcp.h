#pragma once
// Script transport over TCP to the controller's script port.

#include <string>

#include "script/script_stream_connector.h"

namespace telm {
namespace orvo_sdk {

class ORVO_API ConnectorScriptTcp : public ScriptStreamConnector {
 public:
  ConnectorScriptTcp();

  /// Connects to the numeric IPv4 address `ip` and `port`: 0 connected, 1
  /// already connected (nothing done), -1 failed (an IPv6 address included).
  /// Throws std::system_error when `ip` is no numeric address at all.
  int connect(const std::string& ip, int port) override;
};

}  // namespace orvo_sdk
}  // namespace telm
