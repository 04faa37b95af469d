#pragma once
// The scripted reply plans of a controller, queued per wire method name.

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "sim_controller/reply_plan.h"

namespace telm::sim {

class ReplyScripts {
 public:
  void add(const std::string& method, ReplyPlan plan);
  void clear(const std::string& method);
  void clearAll();
  // The plan for the next request of `method`, counting one use of it.
  std::optional<ReplyPlan> take(const std::string& method);

 private:
  std::mutex mutex_;
  std::map<std::string, std::deque<ReplyPlan>> plans_;
};

}  // namespace telm::sim
