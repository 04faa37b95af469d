#pragma once
// Process-wide objects of the welding service: created on first use under a
// lock, then shared until the process ends.

#include <memory>
#include <mutex>

template <typename T>
struct DefaultSingletonTraits {
    static std::shared_ptr<T> New() { return std::make_shared<T>(); }
};

template <typename T, typename Traits = DefaultSingletonTraits<T>>
class Singleton {
public:
    Singleton() = delete;

    static T& instance() { return *shared_ptr(); }
    static T* ptr() { return shared_ptr().get(); }
    static std::shared_ptr<T> shared_ptr() {
        std::lock_guard<std::mutex> lock(mtx_);
        if (!instance_) instance_ = Traits::New();
        return instance_;
    }
    static bool isNull() {
        std::lock_guard<std::mutex> lock(mtx_);
        return !instance_;
    }

private:
    static inline std::mutex mtx_;
    static inline std::shared_ptr<T> instance_;
};
