#pragma once
// A deliberately small RPC client for driving the simulated controller from
// tests: plain blocking sockets and its own frame reading, nothing shared with
// the controller's code or the SDK.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace telm::sim::test {

struct RawFrame {
  int version = 1;
  std::string payload;
};

class RawRpcClient {
 public:
  RawRpcClient() = default;
  ~RawRpcClient();
  RawRpcClient(const RawRpcClient&) = delete;
  RawRpcClient& operator=(const RawRpcClient&) = delete;

  bool connectTcp(int port);
  bool connectUnix(const std::string& path);
  void close();

  // Writes raw bytes / one frame around `payload`.
  bool sendBytes(const std::string& bytes);
  bool sendFrame(const std::string& payload, int version = 1);

  // The next frame, or empty when none completes within the timeout or the peer closed.
  std::optional<RawFrame> readFrame(std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));
  // True when the peer closes the connection within the timeout.
  bool waitClosed(std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));
  // Number of reads that the last readFrame needed.
  int lastReadCount() const { return reads_; }
  // Bytes received by the last read of the last readFrame that it did not use.
  std::size_t bufferedBytes() const { return buffer_.size(); }

  // One JSON-RPC request with a fresh id; returns the reply object (or empty).
  std::optional<nlohmann::json> call(const std::string& method, const nlohmann::json& params = nullptr,
                                     std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));
  std::string lastId() const { return last_id_; }
  // Builds the request text call() would send, with the given id.
  static std::string request(const std::string& method, const nlohmann::json& params, const std::string& id);

  // The login exchange; returns the reply payload (empty on no reply).
  std::string login(const std::string& user, const std::string& password);
  static std::string loginText(const std::string& user, const std::string& password);

 private:
  bool fill(std::chrono::steady_clock::time_point deadline);

  int fd_ = -1;
  std::string buffer_;
  int reads_ = 0;
  int next_id_ = 1;
  std::string last_id_;
};

}  // namespace telm::sim::test
