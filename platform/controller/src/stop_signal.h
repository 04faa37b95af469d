#pragma once
// A one-way stop flag that sleeping threads can wait on.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace telm::sim {

class StopSignal {
 public:
  void stop();
  bool stopped() const;
  // Sleeps for `duration` unless stopped first; returns false when stopped.
  bool sleepFor(std::chrono::milliseconds duration) const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable cv_;
  bool stopped_ = false;
};

}  // namespace telm::sim
