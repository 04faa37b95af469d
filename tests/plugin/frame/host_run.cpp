/*
 * Gives tests that run real peer processes a few helpers. `readText` and `countLines` read a log
 * file and count the lines that hold a text. `spawn` starts a program in a chosen folder, with the
 * given environment plus the sanitizer options, and sends standard output and error into one log.
 * `runs` checks through /proc which program a pid is running. `serviceAnswers` and `endChild` are
 * bounded waits built on the header's `eventually`, which checks its condition every 20 ms until
 * the timeout.
 */
#include "host_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

#include "client/weld_client.h"
#include "sanitizer_options.h"
#include "service_process.h"

namespace frame_test {

namespace fs = std::filesystem;

std::string readText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int countLines(const std::string& text, const std::string& needle) {
    std::istringstream lines(text);
    int count = 0;
    // Counts lines, not occurrences: a line holding the needle twice adds 1. A last line without a
    // newline is still returned by getline, so it is counted.
    for (std::string line; std::getline(lines, line);) count += line.find(needle) != std::string::npos ? 1 : 0;
    return count;
}

pid_t spawn(const std::vector<std::string>& args, const fs::path& cwd, const std::vector<std::string>& env,
            const fs::path& log) {
    // The strings are copied because posix_spawn needs non-const char* arrays, and the pointers
    // taken below must stay valid until the call returns. Sanitizer options are appended after the
    // caller's variables.
    std::vector<std::string> a = args, e = env;
    for (std::string& option : telm::testing::sanitizerOptions()) e.push_back(std::move(option));
    std::vector<char*> argv, envp;
    for (auto& s : a) argv.push_back(s.data());
    argv.push_back(nullptr);
    for (auto& s : e) envp.push_back(s.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // This chdir action is a glibc extension; it changes the folder only in the child, so the test
    // process keeps its own working folder.
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    // O_TRUNC empties a log left by an earlier run. O_APPEND makes every write land at the end, so
    // output and error, which share this open file after the dup2, never overwrite each other.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
    // Descriptor 2 becomes a copy of 1 and shares its file offset, so both streams land in one log
    // in the order they are written.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    // posix_spawn, unlike posix_spawnp, does not search PATH, so args[0] must be a path to the
    // program. The call returns an error number rather than setting errno.
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

bool runs(pid_t pid, const fs::path& exe) {
    std::error_code ec;
    // The pid > 0 check keeps 0 and negative values from forming a /proc path. The link target of
    // /proc/<pid>/exe is an absolute, resolved path, so `exe` is made canonical before the
    // comparison.
    return pid > 0 && fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec) == fs::canonical(exe, ec);
}

bool serviceAnswers(std::chrono::milliseconds within) {
    WeldClient::Options options;
    options.connect_dashboard = false;
    // Connects to loopback on the service's fixed test port, with the dashboard connection off, so
    // only the plain call path is exercised.
    WeldClient client("127.0.0.1", welding_service::testing::kFixedPort, options);
    // The try-form call returns a reply instead of a neutral value, so `ok()` separates a real
    // answer from a refused connection; it is retried until the deadline.
    return eventually([&] { return client.tryGetAllWeldingMachineModel().ok(); }, within);
}

int endChild(pid_t pid, int sig, std::chrono::milliseconds timeout) {
    ::kill(pid, sig);
    int status = -1;
    // WNOHANG keeps waitpid from blocking, so the poll honours the timeout. A match on pid means
    // the child was reaped, and `status` then holds the raw wait status for WIFEXITED or
    // WIFSIGNALED.
    if (!eventually([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, timeout)) return -1;
    return status;
}

}  // namespace frame_test
