#pragma once
// One lazily created, never deleted instance per type, shared by every module of the process.
#include <QObject>
#include <mutex>
#include <type_traits>

namespace telm::pendio {

// Creation traits: how Singleton makes its one object.
template <typename T>
struct DefaultSingletonTraits {
  static T* create() { return new T(); }
};

// The pendant application's set-up of shared objects: Singleton hands every QObject it makes to
// `hook` (when set) before anyone uses it. This is how the host equips an object of a bundle's
// class, such as the shared icon font, without carrying that class itself.
template <typename Tag = void>
struct __attribute__((visibility("default"))) SingletonSetUp {
  static void (*hook)(QObject* object);
};

template <typename Tag>
void (*SingletonSetUp<Tag>::hook)(QObject*) = nullptr;

// The statics are template members with default visibility, so the toolchain gives them
// one-per-process (unique) binding: a bundle and the host that instantiate Singleton<T> for the
// same T share one pointer and one mutex. instance() is thread-safe; the object never is by itself.
template <typename T, typename Traits = DefaultSingletonTraits<T>>
class __attribute__((visibility("default"))) Singleton {
 public:
  Singleton() = delete;

  static T* instance() {
    std::lock_guard<std::mutex> lock(mtx_);
    if (instance_ == nullptr) {
      instance_ = Traits::create();
      if constexpr (std::is_base_of_v<QObject, T>) {
        if (SingletonSetUp<>::hook != nullptr) SingletonSetUp<>::hook(instance_);
      }
    }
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
