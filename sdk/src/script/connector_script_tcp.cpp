/*
 * Connects the script transport over TCP. The address and port are checked here, the socket is
 * tuned, and the shared stream connector opens the link and runs everything after it. The wording
 * table gives this transport its thread name, turns quick acknowledgement on and supplies its log
 * texts.
 */
#include "script/connector_script_tcp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <cerrno>

namespace telm {
namespace orvo_sdk {
namespace {

const ScriptStreamConnector::Wording kScriptTcpWording{
    "orvo_script_tcp",
    true,
    "Script Tcp client login TIMEOUT: ",
    "Script Tcp Client logout",
    "SCRIPT Tcp client disconnected.",
    "Script Tcp client recv package failed: ",
    {"SCRIPT Tcp client send FAILED: not connected", "SCRIPT Tcp client send FAILED: not logined",
     "SCRIPT Tcp client write FAILED: "},
    {"SCRIPT Tcp client send FAILED: not connected", "SCRIPT Tcp client send FAILED: not logined",
     "SCRIPT Tcp client write FAILED: "},
    {"SCRIPT Tcp client send FAILED: not connected", "SCRIPT client send FAILED: not logined",
     "SCRIPT Tcp client write FAILED: "},
};

// TCP_SYNCNT caps the SYN retransmissions, so connecting to a host that never answers gives up
// sooner than the system default.
constexpr int kSynRetries = 2;
constexpr timeval kSocketTimeout{10, 0};  // bounds the blocking connect and every write

// Option failures are ignored; TCP_NODELAY sends each small script piece at once instead of
// holding it back for coalescing.
void tuneTcpSocket(int fd) {
  const int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &ScriptStreamConnector::kSendBufferSize,
               sizeof ScriptStreamConnector::kSendBufferSize);
  ::setsockopt(fd, IPPROTO_TCP, TCP_SYNCNT, &kSynRetries, sizeof kSynRetries);
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &kSocketTimeout, sizeof kSocketTimeout);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &kSocketTimeout, sizeof kSocketTimeout);
}

}  // namespace

ConnectorScriptTcp::ConnectorScriptTcp() : ScriptStreamConnector(kScriptTcpWording) {}

int ConnectorScriptTcp::connect(const std::string& ip, int port) {
  // The connection lock is held until return, so a connect cannot interleave with a send or a
  // disconnect.
  auto lock = lockConnection();
  if (alreadyConnected("SCRIPT client already connected")) return 1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // IPv4 is tried first; the IPv6 parse only tells an IPv6 literal (-1, logged) from text that is
  // no address at all (thrown). Example: "::1" returns -1, "localhost" throws.
  if (::inet_pton(AF_INET, ip.c_str(), &address.sin_addr) != 1) {
    in6_addr v6{};
    if (::inet_pton(AF_INET6, ip.c_str(), &v6) != 1) {
      throw std::system_error(std::make_error_code(std::errc::invalid_argument),
                              "script client: no numeric address: " + ip);
    }
    // The script link is IPv4 only.
    TELM_LOG(logHandler(), LOGLEVEL_ERROR)
        << "SCRIPT client connected FAILED: " << std::make_error_code(std::errc::address_family_not_supported).message();
    return -1;
  }
  // The range check comes before the cast, so 70000 is refused rather than wrapped to 4464.
  if (port < 0 || port > 65535) {
    TELM_LOG(logHandler(), LOGLEVEL_ERROR)
        << "SCRIPT client connected FAILED: " << std::make_error_code(std::errc::invalid_argument).message();
    return -1;
  }
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  const std::error_code ec = openAndConnect(AF_INET, &address, sizeof address, tuneTcpSocket);
  if (ec) {
    TELM_LOG(logHandler(), LOGLEVEL_ERROR) << "SCRIPT client connected FAILED: " << ec.message();
    return -1;
  }
  return 0;
}

}  // namespace orvo_sdk
}  // namespace telm
