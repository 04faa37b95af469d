/*
 * stop() sets the flag under the mutex, then wakes all sleepers. Because sleepFor tests the flag
 * under that same mutex, no stop is missed.
 */
#include "stop_signal.h"

namespace telm::sim {

void StopSignal::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
  }
  cv_.notify_all();
}

bool StopSignal::stopped() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return stopped_;
}

bool StopSignal::sleepFor(std::chrono::milliseconds duration) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return !cv_.wait_for(lock, duration, [this] { return stopped_; });
}

}  // namespace telm::sim
