/*
 * Runs torchd as a forked child with a prepared environment and files for its output, and watches
 * it through HTTP polling, waitpid and its log file. start() first brings up the in-process
 * simulated controller when one is wanted, then forks; waitUntilServing and waitExit reap a child
 * that has ended and set pid_ to -1, which sendSignal and the destructor check before signalling.
 * The scratch folder is emptied at construction and removed at destruction.
 */
#include "service_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "loopback_client.h"
#include "sanitizer_options.h"
#include "sim_controller/sim_controller.h"

namespace welding_service::testing {

namespace fs = std::filesystem;

ServiceProcess::ServiceProcess(const std::string& name, Controller controller)
    : home_(fs::temp_directory_path() / ("torchd_process_" + std::to_string(::getpid()) + "_" + name)),
      controller_mode_(controller) {
    fs::remove_all(home_);
    fs::create_directories(home_);
}

// The child is killed and reaped before the controller stops, and removal uses the error_code
// overload so a failure cannot throw out of the destructor.
ServiceProcess::~ServiceProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    controller_.reset();
    std::error_code ec;
    fs::remove_all(home_, ec);
}

bool ServiceProcess::startController() {
    // With no controller wanted, or one already running, nothing happens; this keeps a single
    // controller across restarts.
    if (controller_mode_ == Controller::None || controller_) return true;
    try {
        auto controller = std::make_unique<telm::sim::SimController>();
        controller->startRpcTcp(kControllerRpcPort);
        // torchd's cache of the standard digital inputs is fed by the realtime stream.
        controller->realtime().startTcp(kControllerRealtimePort);
        // Stored only after both listeners started; if either throws, the local pointer destroys
        // the partly started controller.
        controller_ = std::move(controller);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void ServiceProcess::stopController() { controller_.reset(); }

bool ServiceProcess::start(const std::map<std::string, std::string>& extra_env) {
    if (!startController()) return false;
    // Every string is built before fork, so the child only makes system calls; envp points into
    // env, whose strings stay alive until execve.
    std::vector<std::string> env = telm::testing::sanitizerOptions();
    env.push_back("HOME=" + home_.string());
    env.push_back("PATH=/usr/bin:/bin");
    for (const auto& [key, value] : extra_env) env.push_back(key + "=" + value);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string out = (home_ / "stdout.txt").string();
    const std::string err = (home_ / "stderr.txt").string();
    const std::string dir = home_.string();
    // A writable array because argv takes non-const char pointers.
    char program[] = TORCHD_PATH;
    char* argv[] = {program, nullptr};

    pid_ = ::fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
        const int out_fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err_fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Exit code 126 means an output file or the working folder failed, 127 that execve itself
        // failed; waitExit reports either.
        if (out_fd < 0 || err_fd < 0 || ::chdir(dir.c_str()) != 0) ::_exit(126);
        ::dup2(out_fd, STDOUT_FILENO);
        ::dup2(err_fd, STDERR_FILENO);
        ::execve(program, argv, envp.data());
        ::_exit(127);
    }
    return true;
}

bool ServiceProcess::waitUntilServing(int timeout_ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < deadline) {
        // Any answer with a nonzero status counts, even an error status, so the route itself need
        // not exist.
        if (httpRequest(kFixedPort, "GET", "/ready", "", 1000).status != 0) return true;
        int status;
        // A child that has already exited is reaped here, so pid_ becomes -1 and later calls leave
        // it alone.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

void ServiceProcess::sendSignal(int sig) {
    if (pid_ > 0) ::kill(pid_, sig);
}

std::optional<int> ServiceProcess::waitExit(int timeout_ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            // A signal ends the child without an exit status: nullopt then, but with pid() already
            // -1, unlike a timeout.
            if (WIFEXITED(status)) return WEXITSTATUS(status);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

void ServiceProcess::installCurveFile(const std::filesystem::path& source) const {
    const auto extensions = home_ / "telm_ws/extensions/Welding";
    std::filesystem::create_directories(extensions);
    std::filesystem::copy_file(source, extensions / "simulation_curve_io.json",
                               std::filesystem::copy_options::overwrite_existing);
}

std::string ServiceProcess::readFile(const fs::path& path) const {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ServiceProcess::waitForLog(const std::string& needle, int timeout_ms) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    // Read once before the loop so a zero timeout still returns the current text; each retry
    // rereads the whole file.
    std::string log = readFile(logDirectory() / "welding.log");
    while (log.find(needle) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        log = readFile(logDirectory() / "welding.log");
    }
    return log;
}

}  // namespace welding_service::testing
