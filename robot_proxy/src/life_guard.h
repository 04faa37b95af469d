#pragma once
// Lets callbacks that run on other threads (SDK receive threads, detached
// connect threads) reach an object only while it lives. Each callback runs
// inside run(); close() waits for the callbacks running at that moment and
// makes every later one a no-op. Callbacks hold the guard by shared pointer,
// so it outlives the object. A callback may re-enter run() on its own thread.

#include <memory>
#include <shared_mutex>

namespace telm::orvo_sdk {

class LifeGuard {
public:
    template <class F>
    void run(F&& f) {
        std::shared_lock<std::shared_mutex> lock(mutex_);
        if (open_) f();
    }
    void close() {
        std::unique_lock<std::shared_mutex> lock(mutex_);
        open_ = false;
    }

private:
    std::shared_mutex mutex_;
    bool open_ = true;
};

using LifeGuardPtr = std::shared_ptr<LifeGuard>;

}  // namespace telm::orvo_sdk
