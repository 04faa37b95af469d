#pragma once
// One lazily created, never deleted instance per type, shared by every module of the process.
#include <mutex>

namespace telm::pendio {

// Creation traits: how Singleton makes its one object.
template <typename T>
struct DefaultSingletonTraits {
  static T* create() { return new T(); }
};

// The statics are template members with default visibility, so the toolchain gives them
// one-per-process (unique) binding: a bundle and the host that instantiate Singleton<T> for the
// same T share one pointer and one mutex. instance() is thread-safe; the object never is by itself.
template <typename T, typename Traits = DefaultSingletonTraits<T>>
class __attribute__((visibility("default"))) Singleton {
 public:
  Singleton() = delete;

  static T* instance() {
    std::lock_guard<std::mutex> lock(mtx_);
    if (instance_ == nullptr) instance_ = Traits::create();
    return instance_;
  }

 private:
  static T* instance_;
  static std::mutex mtx_;
};

template <typename T, typename Traits>
T* Singleton<T, Traits>::instance_ = nullptr;
template <typename T, typename Traits>
std::mutex Singleton<T, Traits>::mtx_;

}  // namespace telm::pendio
