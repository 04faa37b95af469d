#include "common/parallel_parts.h"

#include <sched.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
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

// One job's parts, taken one at a time by whichever thread is free. The threads hold the job
// while they look for parts; once every part has been taken, a look finds none and never calls
// `part`, which belongs to the caller and is gone when the caller returns.
class Job {
public:
    Job(const std::function<void(std::size_t)>& part, std::size_t count)
        : part_(part), count_(count), unfinished_(count) {}

    void takeParts() {
        for (std::size_t i; (i = next_.fetch_add(1, std::memory_order_relaxed)) < count_;) {
            part_(i);
            if (unfinished_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
                std::lock_guard<std::mutex> lock(mutex_);
                finished_.notify_all();
            }
        }
    }

    // Returns once every part has run. The last parts usually end within a part's time, so the
    // caller waits for them awake for a while rather than paying a wake-up.
    void waitFinished() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2);
        while (!done() && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        std::unique_lock<std::mutex> lock(mutex_);
        finished_.wait(lock, [this] { return done(); });
    }

private:
    bool done() const { return unfinished_.load(std::memory_order_acquire) == 0; }

    const std::function<void(std::size_t)>& part_;
    const std::size_t count_;
    std::atomic<std::size_t> next_{0};
    std::atomic<std::size_t> unfinished_;
    std::mutex mutex_;
    std::condition_variable finished_;
};

// A kept thread, woken on its own: threads that shared one lock to wake would wake one after
// another, each waiting for the last to let go of it.
class Worker {
public:
    using Clock = std::chrono::steady_clock;

    void give(std::shared_ptr<Job> job) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            job_ = std::move(job);
            awake_until_.store(0, std::memory_order_release);  // the job is what was expected
        }
        wake_.notify_one();
    }

    // Waits awake for a job until `until`.
    void expect(Clock::time_point until) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            awake_until_.store(until.time_since_epoch().count(), std::memory_order_release);
        }
        wake_.notify_one();
    }

    // Ends the waiting awake: the job went to other threads.
    void rest() { awake_until_.store(0, std::memory_order_release); }

    void work() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return job_ || expected(); });
            if (!job_) {
                lock.unlock();
                while (expected()) std::this_thread::yield();
                lock.lock();
                continue;
            }
            std::shared_ptr<Job> job = std::move(job_);
            job_.reset();
            lock.unlock();
            job->takeParts();
            job.reset();
            lock.lock();
        }
    }

private:
    bool expected() const {
        return Clock::now().time_since_epoch().count() < awake_until_.load(std::memory_order_acquire);
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::shared_ptr<Job> job_;                // under mutex_
    std::atomic<Clock::rep> awake_until_{0};  // the end of an expectation; 0 when there is none
};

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
        const auto job = std::make_shared<Job>(part, count);
        const std::size_t started = started_.load(std::memory_order_relaxed);
        const std::size_t helpers = std::min(count - 1, started);
        for (std::size_t w = 0; w < started; ++w) {
            if (w < helpers)
                workers_[w].give(job);
            else
                workers_[w].rest();
        }
        job->takeParts();
        job->waitFinished();
        return true;
    }

    // Wakes the threads for a job expected within `within`: they wait for it awake, so that it
    // starts without their wake-up time, and sleep again once it has run or the time is out.
    void expect(std::chrono::microseconds within) {
        const auto until = std::chrono::steady_clock::now() + within;
        const std::size_t started = started_.load(std::memory_order_acquire);
        for (std::size_t w = 0; w < started; ++w) workers_[w].expect(until);
    }

private:
    void startThreads(std::size_t wanted) {
        static const std::size_t most = std::min(usableCores(), kMaxThreads) - 1;
        wanted = std::min(wanted, most);
        for (std::size_t w = started_.load(std::memory_order_relaxed); w < wanted; ++w) {
            try {
                std::thread([worker = &workers_[w]] { worker->work(); }).detach();
            } catch (const std::system_error&) {
                return;  // the parts left run on the threads there are
            }
            started_.store(w + 1, std::memory_order_release);
        }
    }

    std::mutex busy_;  // held by the caller whose job runs
    std::array<Worker, kMaxThreads - 1> workers_;
    std::atomic<std::size_t> started_{0};  // raised under busy_ only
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
