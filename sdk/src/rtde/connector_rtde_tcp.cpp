/*
 * Opens the RTDE client's TCP connection while holding the link's recursive mutex. It answers 1 if
 * already connected. Otherwise it drops any old socket and creates an IPv4 stream socket with
 * keep-alive, no-delay, two SYN retries and 10 s send and receive limits. After connecting, it
 * hands the socket to the link to finish the handshake. Failures are logged through the link and
 * answered with -1.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <cerrno>

#include <asio/ip/address.hpp>

#include "rtde/rtde_connectors.h"

namespace telm {
namespace orvo_sdk {
namespace {

const RtdeWording kRtdeTcpWording{
    file_name(__FILE__),
    "rtde",
    true,
    true,
    true,
    "RTDE client login TIMEOUT: ",
    "RTDE client login succeed.",
    "",
    "RTDE client disconnect FAILED: ",
    "RTDE client disconnected.",
    "setTopic: RTDE client has not connected",
    "setTopic: RTDE client has not logined",
    "setTopic: Run out of input chanels.",
    "setTopic: Run out of Output chanels.",
    "RTDE client has not connected",
    "RTDE client has not logined",
    "publish: RTDE client has not connected",
    "publish: RTDE client has not logined",
    "RTDE send failed: ",
    "RTDE send TIMEOUT",
    "RTDE client recv package failed: ",
    "RTDE client recv retry fail",
    "RTDE parse_error: ",
    "RTDE type_error: ",
    true,
    false,
};

constexpr int kSocketTimeoutMs = 10000;

// The setsockopt result is ignored, so a rejected option does not stop the connection.
void setOption(int fd, int level, int name, int value) { ::setsockopt(fd, level, name, &value, sizeof value); }

}  // namespace

AsioTcp::AsioTcp() : link_(kRtdeTcpWording) {}

int AsioTcp::connect(const std::string& ip, int port) {
  std::lock_guard<std::recursive_mutex> lock(link_.mutex());
  if (link_.hasConnected()) {
    RTDE_LOG(link_, LOGLEVEL_WARNING) << "RTDE client already connected";
    return 1;
  }
  // The old socket goes before a new one is made, even if the address below then fails.
  link_.dropSocket();
  const asio::ip::address address = asio::ip::make_address(ip);  // raises for a non-numeric text
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    RTDE_LOG(link_, LOGLEVEL_ERROR) << "RTDE client connect info FAILED: " << errorText(errno);
    return -1;
  }
  auto socket = std::make_shared<RtdeSocket>(fd, false);
  setOption(fd, SOL_SOCKET, SO_KEEPALIVE, 1);
  setOption(fd, IPPROTO_TCP, TCP_NODELAY, 1);
  setOption(fd, IPPROTO_TCP, TCP_SYNCNT, 2);
  // 10000 ms splits into 10 s and 0 µs.
  const timeval limit{kSocketTimeoutMs / 1000, (kSocketTimeoutMs % 1000) * 1000};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);

  if (!address.is_v4()) {  // the socket speaks IPv4 only
    RTDE_LOG(link_, LOGLEVEL_ERROR) << "RTDE client connect info FAILED: " << errorText(EAFNOSUPPORT);
    return -1;
  }
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  peer.sin_port = htons(static_cast<std::uint16_t>(port));
  peer.sin_addr.s_addr = htonl(address.to_v4().to_uint());
  // The range test runs first, so an out-of-range port such as 70000 never reaches connect and is
  // logged as EINVAL.
  if (port < 0 || port > 65535 || ::connect(fd, reinterpret_cast<sockaddr*>(&peer), sizeof peer) != 0) {
    RTDE_LOG(link_, LOGLEVEL_ERROR) << "RTDE client connect info FAILED: "
                                    << errorText(port < 0 || port > 65535 ? EINVAL : errno);
    return -1;
  }
  // The link's answer to the handshake becomes the answer of connect.
  return link_.attachStream(std::move(socket), "RTDE client recv connect info FAILED: ");
}

}  // namespace orvo_sdk
}  // namespace telm
