/*
 * Connects the script transport over a Unix-domain stream socket named by a file path. The path is
 * checked and copied here, and the shared stream connector does the rest. Its wording turns quick
 * acknowledgement off, as that TCP option has no meaning on this socket.
 */
#include "script/connector_script_uds.h"

#include <sys/socket.h>
#include <sys/un.h>

#include <cstring>

namespace telm {
namespace orvo_sdk {
namespace {

const ScriptStreamConnector::Wording kScriptUdsWording{
    "orvo_script_uds",
    false,
    "Script Uds client login TIMEOUT: ",
    "Script Uds Client logout",
    "SCRIPT Uds client disconnected.",
    "Script Uds client recv package failed: ",
    {"SCRIPT client send FAILED: not connected", "SCRIPT client send FAILED: not logined",
     "SCRIPT client write FAILED: "},
    {"SCRIPT Uds client send FAILED: not connected", "SCRIPT Uds client send FAILED: not logined",
     "SCRIPT Uds client write FAILED: "},
    {"SCRIPT Uds client send FAILED: not connected", "SCRIPT Uds client send FAILED: not logined",
     "SCRIPT Uds client write FAILED: "},
};

// Only the send buffer is sized; unlike the TCP transport, no time-outs are set.
void tuneUdsSocket(int fd) {
  ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &ScriptStreamConnector::kSendBufferSize,
               sizeof ScriptStreamConnector::kSendBufferSize);
}

}  // namespace

ConnectorScriptUds::ConnectorScriptUds() : ScriptStreamConnector(kScriptUdsWording) {}

int ConnectorScriptUds::connect(const std::string& sock_file, int port) {
  (void)port;
  auto lock = lockConnection();
  if (alreadyConnected("SCRIPT Uds client already connected")) return 1;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::error_code ec;
  // An empty path is refused, and so is one that leaves no byte in sun_path for the terminating
  // NUL, which the memcpy copies along.
  if (sock_file.empty()) {
    ec = std::make_error_code(std::errc::invalid_argument);
  } else if (sock_file.size() >= sizeof address.sun_path) {
    ec = std::make_error_code(std::errc::filename_too_long);
  } else {
    std::memcpy(address.sun_path, sock_file.c_str(), sock_file.size() + 1);
    ec = openAndConnect(AF_UNIX, &address, sizeof address, tuneUdsSocket);
  }
  if (ec) {
    TELM_LOG(logHandler(), LOGLEVEL_ERROR) << "Connect to " << sock_file << " FAILED: " << ec.message();
    return -1;
  }
  TELM_LOG(logHandler(), LOGLEVEL_INFO) << "Connect to Script Uds successed";
  return 0;
}

}  // namespace orvo_sdk
}  // namespace telm
