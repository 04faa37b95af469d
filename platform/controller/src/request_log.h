/*
 * A thread-safe log bounded to the newest capacity entries; all and of return copies, and waitFor
 * blocks on the shared condition variable until one method's count reaches a target or the timeout
 * passes.
 */
#pragma once
// The record of every request a controller endpoint received.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "sim_controller/reply_plan.h"

namespace telm::sim {

class RequestLog {
 public:
  explicit RequestLog(std::size_t capacity) : capacity_(capacity) {}
  void add(RecordedRequest request);
  std::vector<RecordedRequest> all() const;
  std::vector<RecordedRequest> of(const std::string& method) const;
  bool waitFor(const std::string& method, std::size_t count, std::chrono::milliseconds timeout) const;
  void clear();

 private:
  // The caller must already hold mutex_.
  std::size_t countLocked(const std::string& method) const;

  mutable std::mutex mutex_;
  mutable std::condition_variable cv_;
  std::size_t capacity_;
  std::deque<RecordedRequest> requests_;
};

}  // namespace telm::sim
