/*
 * Appends received requests to a bounded deque under a mutex and wakes waiters through a condition
 * variable, so waitFor can block until enough requests of one method have arrived.
 */
#include "request_log.h"

#include <algorithm>

namespace telm::sim {

void RequestLog::add(RecordedRequest request) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(std::move(request));
    // The oldest entries go once size passes capacity: with capacity 2 and three adds only the
    // last two remain, and capacity 0 keeps nothing.
    while (requests_.size() > capacity_) {
      requests_.pop_front();
    }
  }
  // Notified after the lock is released, so woken waiters need not block on it.
  cv_.notify_all();
}

std::vector<RecordedRequest> RequestLog::all() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return {requests_.begin(), requests_.end()};
}

std::vector<RecordedRequest> RequestLog::of(const std::string& method) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<RecordedRequest> out;
  std::copy_if(requests_.begin(), requests_.end(), std::back_inserter(out),
               [&method](const RecordedRequest& r) { return r.method == method; });
  return out;
}

std::size_t RequestLog::countLocked(const std::string& method) const {
  return static_cast<std::size_t>(std::count_if(requests_.begin(), requests_.end(),
                                                [&method](const RecordedRequest& r) { return r.method == method; }));
}

bool RequestLog::waitFor(const std::string& method, std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mutex_);
  // The predicate is rechecked on each wake and counts only entries still held.
  return cv_.wait_for(lock, timeout, [&] { return countLocked(method) >= count; });
}

void RequestLog::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  requests_.clear();
}

}  // namespace telm::sim
