#pragma once
// A raw framed echo peer and client on plain blocking sockets: the baseline
// against which the SDK's request round trip is measured. The same peer can
// answer each frame with a text of its own, at once.

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace telm::bench {

/// Echoes every version-1 frame back on the connection it came from, or
/// answers it with the frame of `answer(payload)`; one thread per connection.
class FramedEchoServer {
 public:
  using Answer = std::function<std::string(std::string_view payload)>;
  /// Listens on 127.0.0.1 with a free port, or on `unix_path` when given.
  explicit FramedEchoServer(const std::string& unix_path = {}, Answer answer = {});
  ~FramedEchoServer();
  int port() const { return port_; }

 private:
  void serve();
  void echo(int fd) const;
  int listen_fd_ = -1;
  int port_ = 0;
  std::string unix_path_;
  Answer answer_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
  std::vector<std::thread> connections_;
};

/// Writes one frame and reads one whole frame back.
class FramedEchoClient {
 public:
  FramedEchoClient(int port, const std::string& unix_path = {});
  ~FramedEchoClient();
  /// One round trip; returns the payload size read back.
  std::size_t roundTrip(const std::string& payload);

 private:
  int fd_ = -1;
  std::vector<char> frame_;
  std::vector<char> in_;
};

}  // namespace telm::bench
