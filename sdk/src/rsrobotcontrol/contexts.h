#pragma once
// The context table of the handle API: up to 32 live contexts, each a
// ServiceInterface and a user coordinate system, named by a 16-bit handle.
// One mutex guards the table for lookup, creation and removal only; a lookup
// hands out shared ownership, so a context removed while another thread is
// inside a call on it is released when that call ends.

#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "orvo/orvo_export.h"
#include "rsdef.h"
#include "serviceinterface.h"

namespace telm {
namespace rs {

/// The answers of the handle API for a full table and an unknown handle.
inline constexpr int kTableFull = 1001;
inline constexpr int kNoContext = 1002;

struct Context {
  ServiceInterface si;
  std::mutex coord_mutex;  // guards coord
  CustomUserCoord coord{};
};

class ORVO_API ContextTable {
 public:
  static constexpr std::size_t kMaxContexts = 32;

  /// 0 and the new handle; 1001 when the table is full. Handles still in use
  /// are skipped when the counter wraps.
  int create(RSHD& handle);
  /// 0, or 1002 when no context has the handle.
  int destroy(RSHD handle);
  void clear();
  std::shared_ptr<Context> find(RSHD handle) const;

  /// The value the next creation starts from (tests move it near the wrap).
  void setCounter(std::uint16_t next);

  static ContextTable& instance();

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<RSHD, std::shared_ptr<Context>>> entries_;  // creation order
  std::uint16_t counter_ = 0;
};

}  // namespace rs
}  // namespace telm
