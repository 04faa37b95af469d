#pragma once
// The clients of the C API, the handles each has handed out, and the flat
// calls in progress on each, on every thread. A flat call pins the client
// its handle belongs to for its whole length; a client destroyed while calls
// are in progress on it (from its own log or event callback, or on another
// thread) is freed by the last of them, as it returns. From the moment it is
// destroyed, new calls on it or its handles are refused.

#include <cstddef>

#include "orvo/orvo_export.h"

namespace telm {
namespace c_binding {

/// Files a new client; `free_client(client)` frees it once it is destroyed
/// and no call is in progress on it.
void addClient(void* client, void (*free_client)(void*));

/// Files `handle` under the client that `owner` (the client or one of its
/// handles) belongs to; nothing when either is NULL or `owner` is not filed.
void addHandle(void* handle, const void* owner);

/// Pins the client that `handle` belongs to until the innermost CallScope on
/// this thread ends. False, pinning nothing, when that client is being
/// destroyed; true for a handle that is not filed.
ORVO_API bool pinOwner(const void* handle);

/// Destroys the client: freed now when no call is in progress on it, else by
/// the last one as it returns. Nothing for a client being destroyed already
/// or one that is not filed. The thread's error number is kept.
void destroyClient(void* client) noexcept;

/// Marks a flat call in progress on this thread: the clients its handles
/// pin stay until it ends. (Exported with pinOwner for the inline flat
/// functions of the tests.)
class ORVO_API CallScope {
 public:
  CallScope() noexcept;
  ~CallScope();
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;

 private:
  std::size_t first_pin_;
};

}  // namespace c_binding
}  // namespace telm
