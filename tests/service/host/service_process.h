#pragma once
// Runs the torchd program as a child process in a scratch folder that is also
// its HOME, with standard output and error captured in files there.

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace welding_service::testing {

class ServiceProcess {
public:
    // A fresh scratch folder named after the test.
    explicit ServiceProcess(const std::string& name);
    ~ServiceProcess();  // kills a child that is still running

    bool start(const std::map<std::string, std::string>& extra_env = {});
    // True once an HTTP request on the fixed port is answered (bounded wait).
    bool waitUntilServing(int timeout_ms = 10000);
    void sendSignal(int sig);
    // The exit status, or nothing when the child has not ended in time or
    // ended by a signal.
    std::optional<int> waitExit(int timeout_ms = 10000);

    const std::filesystem::path& home() const { return home_; }
    std::filesystem::path logDirectory() const { return home_ / "telm_ws/log/welding"; }
    std::string readFile(const std::filesystem::path& path) const;
    std::string standardOutput() const { return readFile(home_ / "stdout.txt"); }

private:
    std::filesystem::path home_;
    pid_t pid_ = -1;
};

inline constexpr std::uint16_t kFixedPort = 30302;

}  // namespace welding_service::testing
