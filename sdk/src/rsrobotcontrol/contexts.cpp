/*
 * Keeps the process-wide table of handle-numbered contexts behind one mutex. Create builds the
 * Context before locking, then picks the first counter value not held by a live entry. Find hands
 * out a copy of the shared_ptr, so a caller keeps its context alive even after removal. Destroy
 * and clear move entries into a local that is released after the lock, so contexts are freed
 * outside the mutex.
 */
#include "rsrobotcontrol/contexts.h"

#include <algorithm>

#include "OrvoRobotCodes.h"

namespace telm {
namespace rs {

ContextTable& ContextTable::instance() {
  static ContextTable* table = new ContextTable;  // never destroyed: callers may outlive static destruction
  return *table;
}

int ContextTable::create(RSHD& handle) {
  auto context = std::make_shared<Context>();  // made outside the lock
  std::lock_guard<std::mutex> lock(mutex_);
  // The full-table check comes before the handle probe, so at most 31 handles are taken and the
  // loop below always finds a free value.
  if (entries_.size() >= kMaxContexts) return kTableFull;
  auto inUse = [this](RSHD h) {
    return std::any_of(entries_.begin(), entries_.end(), [h](const auto& e) { return e.first == h; });
  };
  while (inUse(counter_)) ++counter_;  // at most 31 steps: fewer than 32 entries
  // counter_ is 16-bit and wraps. For example, if 65535 is free it becomes the handle and the
  // counter moves on to 0.
  handle = counter_++;
  entries_.emplace_back(handle, std::move(context));
  return orvo_robot_namespace::ErrnoSucc;
}

int ContextTable::destroy(RSHD handle) {
  std::shared_ptr<Context> released;  // the last owner releases it outside the lock
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = std::find_if(entries_.begin(), entries_.end(), [handle](const auto& e) { return e.first == handle; });
    if (it == entries_.end()) return kNoContext;
    released = std::move(it->second);
    entries_.erase(it);
  }
  return orvo_robot_namespace::ErrnoSucc;
}

void ContextTable::clear() {
  // Declared before the lock, so it is destroyed after the lock is released. Contexts whose last
  // owner was the table are therefore freed outside the mutex.
  std::vector<std::pair<RSHD, std::shared_ptr<Context>>> released;
  std::lock_guard<std::mutex> lock(mutex_);
  released.swap(entries_);
}

// A linear search over at most 32 entries. An unknown handle gives nullptr.
std::shared_ptr<Context> ContextTable::find(RSHD handle) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& e : entries_) {
    if (e.first == handle) return e.second;
  }
  return nullptr;
}

void ContextTable::setCounter(std::uint16_t next) {
  std::lock_guard<std::mutex> lock(mutex_);
  counter_ = next;
}

}  // namespace rs
}  // namespace telm
