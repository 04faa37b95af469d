/*
 * Connects the shared stream transport to a Unix-domain socket, at the caller's path or at the one
 * kept since construction; the wording table gives StreamConnector's log and error texts their Uds
 * names.
 */
#include "connectors/connector_asio_uds.h"

#include <sys/socket.h>

#include <asio/local/stream_protocol.hpp>

#include "orvo/orvo_exception.h"

namespace telm {
namespace orvo_sdk {
namespace {

const StreamConnector::Wording kUdsWording{
    "RPC Uds client",
    "RPC Uds send failed: ",
    "RPC Uds client recv package failed: ",
    "RPC Uds read failed: ",
    false,
    "time: ",
    "RPC Uds Client logout",
    false,
    false,
};

}  // namespace

ConnectorAsioUds::ConnectorAsioUds(std::string socket_path)
    : StreamConnector(kUdsWording), socket_path_(std::move(socket_path)) {}

int ConnectorAsioUds::connect(const std::string& ip, int port) {
  (void)port;
  auto lock = lockConnection();
  // hasConnected takes the same recursive lock again and, when it owns it, peeks at the socket; a
  // link found dead is dropped there, and the connect goes on.
  if (hasConnected()) {
    TELM_LOG(logHandler(), LOGLEVEL_WARNING) << "RTDE client already connected";
    return 1;
  }
  if (dropOldSocket()) {
    TELM_LOG(logHandler(), LOGLEVEL_DEBUG) << "Disconnect before connect to " << ip;
  } else {
    TELM_LOG(logHandler(), LOGLEVEL_INFO) << "connecting to " << ip;
  }
  // A caller naming a socket gets that socket; no name: the one given at construction.
  const std::string& path = ip.empty() ? socket_path_ : ip;
  std::error_code ec;
  try {
    // Building the endpoint throws std::system_error when the path does not fit a socket address;
    // catching it makes that case return -8, like a refused connection.
    const asio::local::stream_protocol::endpoint endpoint(path);
    ec = openAndConnect(endpoint.data(), endpoint.size(), AF_UNIX, 0);
  } catch (const std::system_error& e) {
    ec = e.code();  // a path too long for a socket address
  }
  if (ec) {
    TELM_LOG(logHandler(), LOGLEVEL_ERROR) << "Connect to " << path << " FAILED: " << ec.message();
    return -common_interface::ORVO_CONN_REFUSED;
  }
  TELM_LOG(logHandler(), LOGLEVEL_INFO) << "Connect to Uds successed";
  return 0;
}

}  // namespace orvo_sdk
}  // namespace telm
