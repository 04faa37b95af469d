#pragma once
// A socket of the realtime link, closed when the last holder lets go: the
// receive thread and a writer keep it alive while a disconnect on another
// thread only shuts it down, so a descriptor is never reused under them.

#include <sys/socket.h>

#include <chrono>
#include <cstddef>
#include <string>

namespace telm {
namespace orvo_sdk {

class RtdeSocket {
 public:
  RtdeSocket(int fd, bool datagram) : fd_(fd), datagram_(datagram) {}
  ~RtdeSocket();
  RtdeSocket(const RtdeSocket&) = delete;
  RtdeSocket& operator=(const RtdeSocket&) = delete;

  int fd() const { return fd_; }
  bool datagram() const { return datagram_; }
  /// The controller's address: every datagram goes there, and only its datagrams are taken.
  void setPeer(const sockaddr_storage& peer, socklen_t length);
  bool isPeer(const sockaddr_storage& from, socklen_t length) const;
  /// Ends pending and later I/O; 0 or the errno of the failure (a link the peer already dropped is no failure).
  int shutdown();

  enum class WriteStatus { Ok, Timeout, Failed };
  struct WriteResult {
    WriteStatus status = WriteStatus::Ok;
    int error = 0;          // errno when Failed
    bool partial = false;   // some bytes went out before a timeout
  };
  /// Writes all bytes (one datagram on a datagram socket) within `limit`.
  WriteResult writeAll(const char* data, std::size_t size, std::chrono::milliseconds limit);

  /// Reads blocking (within the socket's receive time-out) until the received
  /// text contains "}\n\n"; `text` gets the handshake up to its closing brace
  /// and `rest` the bytes after the terminator. Returns 0 or an errno (0 on
  /// success; EPROTO when the controller closed first, EMSGSIZE when it sent too much).
  int readHandshake(std::string& text, std::string& rest);

 private:
  int fd_;
  bool datagram_;
  sockaddr_storage peer_{};
  socklen_t peer_length_ = 0;
};

/// Message text of an errno, as the log lines quote it.
std::string errorText(int error);

}  // namespace orvo_sdk
}  // namespace telm
