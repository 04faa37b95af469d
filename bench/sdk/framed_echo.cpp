/*
 * Runs a loopback echo service and its client for benchmarks, over TCP on a port the system picks
 * or over a Unix socket path. The server accepts on one background thread and gives each
 * connection its own thread. That thread reads frames of an 8-byte header plus payload and writes
 * back either the same frame or the encoded result of the `Answer` callback. The client sends one
 * encoded frame per `roundTrip` and blocks until the whole reply has arrived.
 */
#include "framed_echo.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

#include "framing/frame_encode.h"

namespace telm::bench {
namespace {

constexpr std::size_t kHeader = 8;

// Reads bytes 4–7 as a big-endian length. For example, 00 00 01 02 gives 258.
std::size_t payloadLength(const char* header) {
  std::size_t len = 0;
  for (int i = 4; i < 8; ++i) len = (len << 8) | static_cast<unsigned char>(header[i]);
  return len;
}

// Loops because `read` may return fewer bytes than asked. End of stream (0) or an error returns
// false; a size of 0 returns true at once.
bool readExactly(int fd, char* out, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::read(fd, out, size);
    if (n <= 0) return false;
    out += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

void noDelay(int fd) {
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

sockaddr_un unixAddress(const std::string& path) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // Copies at most size − 1 bytes, so an over-long path is cut off while the last byte stays zero
  // from the initialiser.
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  return addr;
}

}  // namespace

FramedEchoServer::FramedEchoServer(const std::string& unix_path, Answer answer)
    : unix_path_(unix_path), answer_(std::move(answer)) {
  // An empty path selects loopback TCP on a port the system picks; `port_` holds it after
  // `getsockname`.
  if (unix_path_.empty()) {
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) throw std::runtime_error("bind");
    socklen_t len = sizeof addr;
    ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  } else {
    ::unlink(unix_path_.c_str());
    listen_fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un addr = unixAddress(unix_path_);
    if (::bind(listen_fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
      throw std::runtime_error("bind");
    }
  }
  ::listen(listen_fd_, 4);
  // The serving thread starts only after the socket is listening.
  thread_ = std::thread([this] { serve(); });
}

FramedEchoServer::~FramedEchoServer() {
  // `stopping_` is set before the shutdown, so `serve` ends within one 100 ms poll even if the
  // poll does not wake.
  stopping_ = true;
  ::shutdown(listen_fd_, SHUT_RDWR);
  thread_.join();
  // Each connection thread ends when its client closes; the clients are gone by now.
  for (auto& t : connections_) t.join();
  ::close(listen_fd_);
  if (!unix_path_.empty()) ::unlink(unix_path_.c_str());
}

void FramedEchoServer::serve() {
  while (!stopping_) {
    pollfd p{listen_fd_, POLLIN, 0};
    // The 100 ms timeout lets the loop check `stopping_` again; timeouts and poll errors just
    // loop.
    if (::poll(&p, 1, 100) <= 0) continue;
    const int fd = ::accept(listen_fd_, nullptr, nullptr);
    if (fd < 0) continue;
    if (unix_path_.empty()) noDelay(fd);
    // `connections_` is changed only on the serving thread, and the destructor joins that thread
    // before joining these.
    connections_.emplace_back([this, fd] { echo(fd); });
  }
}

void FramedEchoServer::echo(int fd) const {
  std::vector<char> frame;
  std::vector<char> reply;
  while (true) {
    // The buffers are reused across frames, so they keep their capacity once they have grown.
    frame.resize(kHeader);
    if (!readExactly(fd, frame.data(), kHeader)) break;
    const std::size_t len = payloadLength(frame.data());
    frame.resize(kHeader + len);
    if (!readExactly(fd, frame.data() + kHeader, len)) break;
    // Without an answer callback, the received frame, header included, is sent back byte for byte.
    const std::vector<char>* out = &frame;
    if (answer_) {
      reply.clear();
      // The callback sees only the payload. An encoding failure ends the connection.
      if (!encode(1, answer_(std::string_view(frame.data() + kHeader, len)), reply)) break;
      out = &reply;
    }
    if (!writeAll(fd, out->data(), out->size())) break;
  }
  ::close(fd);
}

FramedEchoClient::FramedEchoClient(int port, const std::string& unix_path) {
  if (unix_path.empty()) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    noDelay(fd_);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<unsigned short>(port));
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) throw std::runtime_error("connect");
  } else {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un addr = unixAddress(unix_path);
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
      throw std::runtime_error("connect");
    }
  }
}

FramedEchoClient::~FramedEchoClient() { ::close(fd_); }

// `frame_` and `in_` are members, so repeated round trips reuse their memory. The return value is
// the reply's payload length, not counting the header.
std::size_t FramedEchoClient::roundTrip(const std::string& payload) {
  frame_.clear();
  if (!encode(1, payload, frame_) || !writeAll(fd_, frame_.data(), frame_.size())) {
    throw std::runtime_error("write");
  }
  in_.resize(kHeader);
  if (!readExactly(fd_, in_.data(), kHeader)) throw std::runtime_error("read");
  const std::size_t len = payloadLength(in_.data());
  in_.resize(kHeader + len);
  if (!readExactly(fd_, in_.data() + kHeader, len)) throw std::runtime_error("read");
  return len;
}

}  // namespace telm::bench
