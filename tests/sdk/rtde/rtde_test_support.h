#pragma once
// Helpers of the realtime client tests: a log sink that keeps every line and
// a simulated controller serving its realtime endpoint on loopback.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "orvo_sdk/rtde.h"
#include "sim_controller/sim_controller.h"

namespace telm::rtde_test {

using namespace std::chrono_literals;

struct LogLine {
  int level;
  std::string file;
  std::string text;
};

class LogCapture {
 public:
  auto handler() {
    return [this](int level, const char* file, int, const std::string& text) {
      std::lock_guard<std::mutex> lock(mutex_);
      lines_.push_back({level, file ? file : "", text});
    };
  }
  std::vector<LogLine> lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }
  // Lines whose text starts with `prefix`.
  int count(const std::string& prefix) const {
    int n = 0;
    for (const auto& line : lines()) n += line.text.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
  bool has(const std::string& prefix) const { return count(prefix) > 0; }
  bool waitFor(const std::string& prefix, std::chrono::milliseconds timeout = 3s) const {
    return sim::RealtimeServer::waitUntil([&] { return has(prefix); }, timeout);
  }

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
};

// Collects what subscriber callbacks read, for the test thread to wait on.
template <typename T>
class Received {
 public:
  void add(T value) {
    std::lock_guard<std::mutex> lock(mutex_);
    values_.push_back(std::move(value));
  }
  std::vector<T> values() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_;
  }
  std::size_t size() const { return values().size(); }
  bool waitForCount(std::size_t n, std::chrono::milliseconds timeout = 3s) const {
    return sim::RealtimeServer::waitUntil([&] { return size() >= n; }, timeout);
  }

 private:
  mutable std::mutex mutex_;
  std::vector<T> values_;
};

}  // namespace telm::rtde_test
