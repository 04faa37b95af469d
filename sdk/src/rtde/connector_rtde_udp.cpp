/*
 * Starts the RTDE client's UDP variant. It binds an IPv4 datagram socket to any local interface
 * and a system-chosen port, and records the controller as peer. It then sends the map request and
 * waits up to 3 s for a datagram from that peer. The socket and the first word of the reply are
 * attached to the link. Unlike the stream connectors, every failure here throws std::system_error,
 * and a non-numeric address throws from make_address.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <system_error>
#include <vector>

#include <asio/ip/address.hpp>

#include "rtde/rtde_connectors.h"

namespace telm {
namespace orvo_sdk {
namespace {

const RtdeWording kUdpWording{
    file_name(__FILE__),
    "rtde",
    false,
    false,
    false,
    "RTDE UDP client login TIMEOUT: ",
    "RTDE UDP client login succeed.",
    "login: RTDE UDP client has not started",
    "",
    "",
    "",
    "setTopic: RTDE UDP client has not logined",
    "setTopic: Run out of input channels.",
    "setTopic: Run out of Output channels.",
    "",
    "RTDE UDP client has not logined",
    "",
    "publish: RTDE UDP client has not logined",
    "RTDE UDP send failed: ",
    "RTDE UDP send TIMEOUT",
    "RTDE UDP client recv package failed: ",
    "RTDE UDP client recv retry fail",
    "RTDE UDP parse_error: ",
    "RTDE UDP type_error: ",
    false,
    false,
};

// Sent without its terminating zero, as sizeof minus one.
constexpr char kMapRequest[] = "__getInputOutputMap";  // sent without its terminating zero
// A longer reply datagram is cut to this size by recvfrom.
constexpr std::size_t kMapReplySize = 32768;
constexpr std::chrono::milliseconds kMapReplyLimit{3000};

[[noreturn]] void raise(int error, const char* what) { throw std::system_error(error, std::system_category(), what); }

// The reply's first word: the maps must come as compact JSON.
std::string firstWord(const std::string& text) {
  // For example, "  {...} tail" gives "{...}". Text that is all white space gives an empty string.
  const auto begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return {};
  const auto end = text.find_first_of(" \t\r\n", begin);
  return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

}  // namespace

AsioUdp::AsioUdp() : link_(kUdpWording) {}

int AsioUdp::start(const std::string& ip, int port) {
  std::lock_guard<std::recursive_mutex> lock(link_.mutex());
  const asio::ip::address address = asio::ip::make_address(ip);  // raises for a non-numeric text
  if (!address.is_v4()) raise(EAFNOSUPPORT, "RTDE UDP start");
  if (port < 0 || port > 65535) raise(EINVAL, "RTDE UDP start");
  link_.dropSocket();
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) raise(errno, "RTDE UDP socket");
  auto socket = std::make_shared<RtdeSocket>(fd, true);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  // The zeroed local port lets the system choose one.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) raise(errno, "RTDE UDP bind");

  sockaddr_storage peer{};
  // The peer is built as sockaddr_in inside the storage, and setPeer is given only the IPv4
  // length.
  auto& peer4 = reinterpret_cast<sockaddr_in&>(peer);
  peer4.sin_family = AF_INET;
  peer4.sin_port = htons(static_cast<std::uint16_t>(port));
  peer4.sin_addr.s_addr = htonl(address.to_v4().to_uint());
  socket->setPeer(peer, sizeof peer4);
  const auto sent = socket->writeAll(kMapRequest, sizeof kMapRequest - 1, kMapReplyLimit);
  // A failed write without a system error is reported as a timeout.
  if (sent.status != RtdeSocket::WriteStatus::Ok) raise(sent.error ? sent.error : ETIMEDOUT, "RTDE UDP map request");

  std::vector<char> reply(kMapReplySize);
  const auto deadline = std::chrono::steady_clock::now() + kMapReplyLimit;
  for (;;) {
    // Rounded up, so 0.4 ms left becomes a 1 ms poll instead of 0.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) raise(ETIMEDOUT, "RTDE UDP map reply");
    pollfd pfd{fd, POLLIN, 0};
    // A poll timeout or error loops back, and the deadline check above ends the wait.
    if (::poll(&pfd, 1, static_cast<int>(left.count())) <= 0) continue;
    sockaddr_storage from{};
    socklen_t length = sizeof from;
    // Non-blocking, so a datagram that vanished after poll gives EAGAIN instead of hanging past
    // the deadline.
    const ssize_t n = ::recvfrom(fd, reply.data(), reply.size(), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &length);
    if (n < 0) {
      if (errno == EAGAIN || errno == EINTR) continue;
      raise(errno, "RTDE UDP map reply");
    }
    // Datagrams from any other sender are skipped while waiting.
    if (!socket->isPeer(from, length)) continue;  // only the controller answers
    link_.attach(std::move(socket), firstWord(std::string(reply.data(), static_cast<std::size_t>(n))), {});
    return 0;
  }
}

}  // namespace orvo_sdk
}  // namespace telm
