/*
 * Wraps one descriptor of the realtime link, either stream or datagram. Writes go out without
 * blocking and wait on poll for room until a deadline, and datagrams go to the stored peer
 * address. The handshake is read blocking until its terminator. Only the destructor closes the
 * descriptor, while shutdown just ends I/O, so a holder still using it never meets a reused
 * descriptor.
 */
#include "rtde/rtde_socket.h"

#include <netinet/in.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace telm {
namespace orvo_sdk {
namespace {

constexpr std::size_t kMaxHandshake = 1 << 20;  // the maps of four robots take a few KiB
// Three bytes of text: sizeof also counts the trailing NUL, hence the minus one where the
// terminator is skipped.
constexpr char kRtdeTerminator[] = "}\n\n";

}  // namespace

std::string errorText(int error) {
  // readHandshake reports a peer that closed first as EPROTO, so log lines show it as end of file
  // rather than as a protocol error.
  if (error == EPROTO) return "End of file";
  return std::strerror(error);
}

RtdeSocket::~RtdeSocket() {
  if (fd_ >= 0) ::close(fd_);
}

void RtdeSocket::setPeer(const sockaddr_storage& peer, socklen_t length) {
  peer_ = peer;
  peer_length_ = length;
}

bool RtdeSocket::isPeer(const sockaddr_storage& from, socklen_t length) const {
  if (peer_.ss_family != from.ss_family) return false;
  // For IPv4 only port and address count, so padding bytes and a differing length do not matter;
  // other families compare length and raw bytes.
  if (from.ss_family == AF_INET) {
    const auto& a = reinterpret_cast<const sockaddr_in&>(peer_);
    const auto& b = reinterpret_cast<const sockaddr_in&>(from);
    return a.sin_port == b.sin_port && a.sin_addr.s_addr == b.sin_addr.s_addr;
  }
  return length == peer_length_ && std::memcmp(&peer_, &from, length) == 0;
}

int RtdeSocket::shutdown() {
  if (::shutdown(fd_, SHUT_RDWR) == 0 || errno == ENOTCONN) return 0;
  return errno;
}

RtdeSocket::WriteResult RtdeSocket::writeAll(const char* data, std::size_t size, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::size_t done = 0;
  WriteResult result;
  // The second clause lets an empty datagram still be sent once; an empty stream write returns Ok
  // without a call.
  while (done < size || (datagram_ && size == 0 && done == 0)) {
    const ssize_t n =
        datagram_ ? ::sendto(fd_, data, size, MSG_DONTWAIT | MSG_NOSIGNAL,
                             reinterpret_cast<const sockaddr*>(&peer_), peer_length_)
                  : ::send(fd_, data + done, size - done, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n >= 0) {
      // A datagram goes out whole or not at all, so one success counts it all; a stream send may
      // be short and loops for the rest.
      done = datagram_ ? size : done + static_cast<std::size_t>(n);
      if (datagram_) break;
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
      result.status = WriteStatus::Failed;
      result.error = errno;
      return result;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.status = WriteStatus::Timeout;
      result.partial = done > 0;
      return result;
    }
    // Waits until the socket takes more or the time left runs out; the loop then retries the send
    // and rechecks the deadline.
    pollfd pfd{fd_, POLLOUT, 0};
    ::poll(&pfd, 1, static_cast<int>(left.count()));
  }
  return result;
}

int RtdeSocket::readHandshake(std::string& text, std::string& rest) {
  std::string received;
  char chunk[4096];
  for (;;) {
    const auto end = received.find(kRtdeTerminator);
    if (end != std::string::npos) {
      // Example: "{a}\n\nxy" has the brace at 2, so text is "{a}" and rest is "xy", bytes of the
      // stream that follows the handshake.
      text = received.substr(0, end + 1);
      rest = received.substr(end + sizeof kRtdeTerminator - 1);
      return 0;
    }
    // Checked before each read, so the text can pass the cap by up to one chunk before EMSGSIZE.
    if (received.size() > kMaxHandshake) return EMSGSIZE;
    const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n == 0) return EPROTO;
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    received.append(chunk, static_cast<std::size_t>(n));
  }
}

}  // namespace orvo_sdk
}  // namespace telm
