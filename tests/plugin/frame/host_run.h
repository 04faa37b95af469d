#pragma once
// Processes of the frame's tests with real peers (pendio-host, torchd, sim-controller): spawned in a
// folder of the test's with a given environment and log file, bounded waits, and their logs.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace frame_test {

std::string readText(const std::filesystem::path& path);
// The lines of `text` that hold `needle`.
int countLines(const std::string& text, const std::string& needle);

// Polls `condition` until it holds or the time is up; returns whether it held.
template <typename Condition>
bool eventually(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Spawns `args` in `cwd` with exactly `env`, standard output and error both to `log`; -1 on failure.
pid_t spawn(const std::vector<std::string>& args, const std::filesystem::path& cwd, const std::vector<std::string>& env,
            const std::filesystem::path& log);
// Whether process `pid` runs the program `exe` (checked against /proc/<pid>/exe).
bool runs(pid_t pid, const std::filesystem::path& exe);
// Whether torchd on its fixed port answers a call within the time.
bool serviceAnswers(std::chrono::milliseconds within = std::chrono::seconds(20));
// Sends `sig` to a child and reaps it; the wait status, or -1 when it did not end in time.
int endChild(pid_t pid, int sig, std::chrono::milliseconds timeout = std::chrono::seconds(30));

}  // namespace frame_test
