#pragma once
// Script transport over a Unix-domain stream socket, for clients on the
// controller's own computer.

#include <string>

#include "script/script_stream_connector.h"

namespace telm {
namespace orvo_sdk {

class ORVO_API ConnectorScriptUds : public ScriptStreamConnector {
 public:
  ConnectorScriptUds();

  /// Connects to the socket file `sock_file`; `port` is not used. 0
  /// connected, 1 already connected (nothing done), -1 failed.
  int connect(const std::string& sock_file, int port) override;
};

}  // namespace orvo_sdk
}  // namespace telm
