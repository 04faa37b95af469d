#include "connectors/connector_asio.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <asio/ip/address.hpp>
#include <asio/ip/tcp.hpp>

#include "orvo/orvo_exception.h"

namespace telm {
namespace orvo_sdk {
namespace {

const StreamConnector::Wording kTcpWording{
    "RPC client",
    "RPC send failed: ",
    "RPC client recv package failed: ",
    "RPC read failed. request: ",
    true,
    " time: ",
    "RPC Client logout",
    true,
    true,
};

int setInt(int fd, int level, int name, int value) { return ::setsockopt(fd, level, name, &value, sizeof value); }

void setOrThrow(int fd, int level, int name, const char* what) {
  if (setInt(fd, level, name, 1) != 0) throw std::system_error(errno, std::system_category(), what);
}

}  // namespace

ConnectorAsio::ConnectorAsio() : StreamConnector(kTcpWording) {}

void ConnectorAsio::configureSocket(int fd) {
  setOrThrow(fd, SOL_SOCKET, SO_KEEPALIVE, "SO_KEEPALIVE");
  setOrThrow(fd, IPPROTO_TCP, TCP_NODELAY, "TCP_NODELAY");
  // At most two retransmissions of the connection request; 10 s send and
  // receive limits. Failures of these are not fatal.
  setInt(fd, IPPROTO_TCP, TCP_SYNCNT, 2);
  const timeval ten_seconds{10, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &ten_seconds, sizeof ten_seconds);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &ten_seconds, sizeof ten_seconds);
}

// Small request/reply exchanges: requests are never held back to coalesce
// (no-delay, set at connect and never cleared). Once part of a reply has
// arrived, acknowledge at once, so that a peer holding back the rest of it
// (Nagle) sends it without waiting for a delayed acknowledgement. Before that,
// an immediate acknowledgement would cost one extra packet per request: the
// next request carries it anyway.
void ConnectorAsio::tuneBeforeRead(int fd, bool reply_started) {
  if (reply_started) setInt(fd, IPPROTO_TCP, TCP_QUICKACK, 1);
}

int ConnectorAsio::connect(const std::string& ip, int port) {
  auto lock = lockConnection();
  const std::string target = ip + ":" + std::to_string(port);
  if (dropOldSocket()) TELM_LOG(logHandler(), LOGLEVEL_DEBUG) << "Disconnect before connect to " << target;

  const asio::ip::address address = asio::ip::make_address(ip);  // no name lookup: throws for a name
  if (port < 0 || port > 65535) {
    TELM_LOG(logHandler(), LOGLEVEL_ERROR) << "Connect to " << target << " FAILED: port out of range";
    return -common_interface::ORVO_CONN_REFUSED;
  }
  const asio::ip::tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
  const std::error_code ec = openAndConnect(endpoint.data(), endpoint.size(), AF_INET, IPPROTO_TCP);
  if (ec) {
    TELM_LOG(logHandler(), LOGLEVEL_ERROR) << "Connect to " << target << " FAILED: " << ec.message();
    return -common_interface::ORVO_CONN_REFUSED;
  }
  TELM_LOG(logHandler(), LOGLEVEL_INFO) << "Connect to " << target;
  return 0;
}

}  // namespace orvo_sdk
}  // namespace telm
