/*
 * Blocking test client for the controller's framed protocol. Each frame is "SOF", a version byte,
 * a big-endian payload length (two bytes for version 0, four otherwise) and then the payload.
 * sendFrame builds that header and sendBytes writes it out. readFrame parses frames out of buffer_
 * and calls fill for one more recv whenever the buffer holds less than a whole frame. Bytes past
 * the returned frame stay in buffer_ for the next readFrame, and close empties it. call and login
 * pair one sendFrame with one readFrame, so the reply is simply whatever frame arrives next.
 */
#include "raw_rpc_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "orvo/login_salts.h"

namespace telm::sim::test {

RawRpcClient::~RawRpcClient() { close(); }

// Safe to call repeatedly. Clearing buffer_ keeps leftover bytes from an earlier connection from
// being parsed as the first frame of the next one.
void RawRpcClient::close() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  buffer_.clear();
}

bool RawRpcClient::connectTcp(int port) {
  // Reconnecting drops any previous socket and buffered bytes first.
  close();
  fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
}

bool RawRpcClient::connectUnix(const std::string& path) {
  close();
  fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // Copies at most sizeof sun_path - 1 bytes, so the zero-initialised address always keeps a
  // terminating NUL.
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  return ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
}

// Loops because send may accept only part of the data. MSG_NOSIGNAL turns a write to a closed peer
// into a false return instead of SIGPIPE.
bool RawRpcClient::sendBytes(const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) {
      return false;
    }
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// Example: a 5-byte payload at version 1 gives "SOF", 0x01, 00 00 00 05 and then the payload. At
// version 0 the length takes two bytes, 00 05.
bool RawRpcClient::sendFrame(const std::string& payload, int version) {
  std::string frame = "SOF";
  frame.push_back(static_cast<char>(version));
  const int length_bytes = version == 0 ? 2 : 4;
  for (int i = length_bytes - 1; i >= 0; --i) {
    frame.push_back(static_cast<char>((payload.size() >> (8 * i)) & 0xFF));
  }
  return sendBytes(frame + payload);
}

// Does exactly one poll and at most one recv. It returns false when the deadline has passed, on
// poll timeout or error, or when recv reports close (0) or an error. reads_ counts only successful
// reads.
bool RawRpcClient::fill(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  if (left.count() <= 0) {
    return false;
  }
  pollfd pfd{fd_, POLLIN, 0};
  if (::poll(&pfd, 1, static_cast<int>(left.count())) <= 0) {
    return false;
  }
  char chunk[4096];
  const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
  if (n <= 0) {
    return false;
  }
  ++reads_;
  buffer_.append(chunk, static_cast<std::size_t>(n));
  return true;
}

// reads_ is reset here, so lastReadCount reports only this call's recvs. The deadline covers the
// whole frame, not each read.
std::optional<RawFrame> RawRpcClient::readFrame(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  reads_ = 0;
  while (true) {
    if (buffer_.size() >= 4) {
      // Anything not starting with "SOF" ends the read. The bytes stay in buffer_.
      if (buffer_.compare(0, 3, "SOF") != 0) {
        return std::nullopt;  // not a frame: the test fails on the missing reply
      }
      const int version = buffer_[3];
      const std::size_t header = version == 0 ? 6 : 8;
      if (buffer_.size() >= header) {
        std::size_t length = 0;
        for (std::size_t i = 4; i < header; ++i) {
          // Big-endian length. Example, version 1 with bytes 00 00 01 2C: 0x012C = 300, so the
          // frame needs 308 bytes in total.
          length = (length << 8) | static_cast<unsigned char>(buffer_[i]);
        }
        if (buffer_.size() >= header + length) {
          RawFrame frame{version, buffer_.substr(header, length)};
          // Only the consumed frame is erased. Any following bytes remain and show up in
          // bufferedBytes.
          buffer_.erase(0, header + length);
          return frame;
        }
      }
    }
    if (!fill(deadline)) {
      return std::nullopt;
    }
  }
}

// Polls in 20 ms slices. Incoming data bytes are read one at a time and discarded, so only an
// orderly close or a recv error returns true.
bool RawRpcClient::waitClosed(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd pfd{fd_, POLLIN, 0};
    if (::poll(&pfd, 1, 20) > 0) {
      char c;
      const ssize_t n = ::recv(fd_, &c, 1, 0);
      if (n <= 0) {
        return true;
      }
    }
  }
  return false;
}

std::string RawRpcClient::request(const std::string& method, const nlohmann::json& params, const std::string& id) {
  nlohmann::json request = {{"id", id}, {"jsonrpc", "2.0"}, {"method", method}};
  // A null params leaves the "params" key out of the request entirely.
  if (!params.is_null()) {
    request["params"] = params;
  }
  return request.dump();
}

std::optional<nlohmann::json> RawRpcClient::call(const std::string& method, const nlohmann::json& params,
                                                 std::chrono::milliseconds timeout) {
  // Ids run "test-1", "test-2", and so on per client. last_id_ is set before sending, so lastId
  // names this request even when it fails.
  last_id_ = "test-" + std::to_string(next_id_++);
  if (!sendFrame(request(method, params, last_id_))) {
    return std::nullopt;
  }
  const auto frame = readFrame(timeout);
  if (!frame) {
    return std::nullopt;
  }
  // Parsing without exceptions turns a malformed payload into a discarded value. The reply id is
  // not compared with last_id_.
  nlohmann::json reply = nlohmann::json::parse(frame->payload, nullptr, false);
  if (reply.is_discarded()) {
    return std::nullopt;
  }
  return reply;
}

std::string RawRpcClient::loginText(const std::string& user, const std::string& password) {
  // The digest holds one decimal digit per byte of the salted text: that byte's count of set bits
  // (0 to 8). It is therefore exactly as long as the salts plus the password.
  const std::string salted = std::string(kLoginSalt1) + password + kLoginSalt2;
  std::string digest;
  for (unsigned char c : salted) {
    int bits = 0;
    for (int b = 0; b < 8; ++b) {
      bits += (c >> b) & 1;
    }
    digest += std::to_string(bits);
  }
  return "__login__\n" + user + "\n" + digest + "\n0.25.0\n";
}

std::string RawRpcClient::login(const std::string& user, const std::string& password) {
  if (!sendFrame(loginText(user, password))) {
    return {};
  }
  const auto frame = readFrame();
  return frame ? frame->payload : std::string();
}

}  // namespace telm::sim::test
