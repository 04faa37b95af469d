/*
 * Queues reply plans per method name, first in first out, under one mutex; take returns a copy of
 * the front plan, spends one of its uses, and at zero removes it and then the method key once its
 * queue is empty.
 */
#include "reply_script.h"

namespace telm::sim {

void ReplyScripts::add(const std::string& method, ReplyPlan plan) {
  if (plan.times == 0) {
    return;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  plans_[method].push_back(std::move(plan));
}

void ReplyScripts::clear(const std::string& method) {
  std::lock_guard<std::mutex> lock(mutex_);
  plans_.erase(method);
}

void ReplyScripts::clearAll() {
  std::lock_guard<std::mutex> lock(mutex_);
  plans_.clear();
}

std::optional<ReplyPlan> ReplyScripts::take(const std::string& method) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = plans_.find(method);
  if (it == plans_.end() || it->second.empty()) {
    return std::nullopt;
  }
  ReplyPlan plan = it->second.front();
  ReplyPlan& stored = it->second.front();
  // A times not above zero is never counted down, so such a plan answers every later request of
  // its method.
  if (stored.times > 0 && --stored.times == 0) {
    it->second.pop_front();
    if (it->second.empty()) {
      plans_.erase(it);
    }
  }
  return plan;
}

}  // namespace telm::sim
