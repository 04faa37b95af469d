#include "common/parallel_parts.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace weld_parallel {

namespace {

constexpr std::size_t kMaxThreads = 8;  // the caller's included
constexpr std::size_t kMaxParts = 64;

// The cores this process may run on (its affinity), which may be fewer than the machine has.
std::size_t usableCores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<std::size_t>(std::max(1, CPU_COUNT(&set)));
    return std::max(1u, std::thread::hardware_concurrency());
}

// Threads that stay for the life of the process: a part then costs a wake-up, not a thread's
// start, and finds its thread's caches and heap warm. One job at a time; the caller takes parts
// too, so a job ends even when no thread could be started.
class PartPool {
public:
    // Runs part(0) ... part(count - 1); false, having run nothing, while another caller's job runs.
    bool tryRun(std::size_t count, const std::function<void(std::size_t)>& part) {
        std::unique_lock<std::mutex> busy(busy_, std::try_to_lock);
        if (!busy) return false;
        startThreads(count - 1);
        std::unique_lock<std::mutex> lock(mutex_);
        job_ = &part;
        posted_.store(true, std::memory_order_release);
        awake_until_ = {};
        next_ = 0;
        count_ = count;
        unfinished_ = count;
        wake_.notify_all();
        takeParts(lock);
        finished_.wait(lock, [this] { return unfinished_ == 0; });
        job_ = nullptr;
        posted_.store(false, std::memory_order_relaxed);
        return true;
    }

    // Wakes the threads for a job expected within `within`: they wait for it awake, so that it
    // starts without their wake-up time, and sleep again once it has run or the time is out.
    void expect(std::chrono::microseconds within) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            awake_until_ = std::chrono::steady_clock::now() + within;
        }
        wake_.notify_all();
    }

private:
    void startThreads(std::size_t wanted) {
        static const std::size_t most = std::min(usableCores(), kMaxThreads) - 1;
        wanted = std::min(wanted, most);
        while (threads_ < wanted) {
            try {
                std::thread([this] { work(); }).detach();
            } catch (const std::system_error&) {
                return;  // the parts left run on the threads there are
            }
            ++threads_;
        }
    }
    // Runs parts of the current job while any is left; `lock` is held between parts.
    void takeParts(std::unique_lock<std::mutex>& lock) {
        while (job_ && next_ < count_) {
            const std::size_t i = next_++;
            const auto* job = job_;
            lock.unlock();
            (*job)(i);
            lock.lock();
            if (--unfinished_ == 0) finished_.notify_all();
        }
    }
    void work() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return (job_ && next_ < count_) || expected(); });
            if (job_ && next_ < count_) {
                takeParts(lock);
                continue;
            }
            const auto until = awake_until_;
            lock.unlock();
            while (!posted_.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < until)
                std::this_thread::yield();
            lock.lock();
        }
    }
    bool expected() const { return std::chrono::steady_clock::now() < awake_until_; }

    std::mutex busy_;  // held by the caller whose job runs
    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    const std::function<void(std::size_t)>* job_ = nullptr;
    std::size_t next_ = 0, count_ = 0, unfinished_ = 0;
    std::atomic<bool> posted_{false};                     // a job is there: what the awake threads watch
    std::chrono::steady_clock::time_point awake_until_;   // the end of an expectation (under mutex_)
    std::size_t threads_ = 0;  // touched under busy_ only
};

PartPool& pool() {
    static PartPool* const instance = new PartPool;  // never destroyed: its threads outlive main()
    return *instance;
}

}  // namespace

void expectParts(std::chrono::microseconds within) {
    if (usableCores() > 1) pool().expect(within);
}

std::size_t partsWorth(std::size_t bytes, std::size_t min_part_bytes) {
    static const bool alone = usableCores() < 2;
    if (alone || min_part_bytes == 0) return 1;
    return std::max<std::size_t>(1, std::min(bytes / min_part_bytes, kMaxParts));
}

bool runParts(std::size_t count, const std::function<bool(std::size_t)>& part) {
    std::atomic<bool> all_ok{true};
    const std::function<void(std::size_t)> run = [&](std::size_t i) noexcept {
        bool ok = false;
        try {
            ok = part(i);
        } catch (...) {
        }
        if (!ok) all_ok = false;
    };
    if (count > 1 && pool().tryRun(count, run)) return all_ok;
    for (std::size_t i = 0; i < count; ++i) run(i);
    return all_ok;
}

}  // namespace weld_parallel
