/*
 * Starts a program with posix_spawnp, so argv[0] is looked up on PATH and no shell is involved.
 * The child's standard output and standard error go through two pipes. The parent then reads both
 * with poll until each reaches end of file or the deadline passes, kills the child on time-out,
 * and reaps it with waitpid. keyValues turns the collected output into a map.
 */
#include "child_process.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <sstream>

// Used to copy this process's environment after the caller's own entries.
extern char** environ;

namespace telm::testing {

namespace {

// Builds a null-terminated argv-style array of pointers into the strings' own buffers. The strings
// must stay alive and unchanged while the array is in use, which is why runChild keeps its own
// copies until the spawn.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (std::string& t : texts) out.push_back(t.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

ChildResult runChild(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                     std::chrono::milliseconds timeout) {
  ChildResult result;
  std::vector<std::string> args = argv;
  std::vector<std::string> environment = env;
  for (char** e = environ; *e != nullptr; ++e) environment.emplace_back(*e);
  int out[2], err[2];
  // When a pipe cannot be made, the default result is returned: exit code -1 and no output.
  if (::pipe(out) != 0) return result;
  if (::pipe(err) != 0) {
    ::close(out[0]), ::close(out[1]);
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // In the child, descriptors 1 and 2 become the pipes' write ends and the read ends are closed.
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  auto argp = pointers(args);
  auto envp = pointers(environment);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  ::close(err[1]);
  // posix_spawnp returns an error number instead of setting errno, hence strerror(spawned).
  if (spawned != 0) {
    ::close(out[0]), ::close(err[0]);
    result.errors = std::string("cannot start ") + args[0] + ": " + std::strerror(spawned);
    return result;
  }
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.output, &result.errors};
  int open_fds = 2;
  while (open_fds > 0) {
    // The time left is recomputed on each pass, so repeated polls never exceed the original
    // deadline.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timed_out = true;
      break;
    }
    // A poll that times out or fails (for example on a signal) loops back, and the deadline check
    // then ends the loop.
    if (::poll(fds, 2, static_cast<int>(left.count())) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        // End of file (0) and a read error (<0) both retire that stream. poll ignores a negative
        // descriptor, so it is not read again.
        fds[i].fd = -1;
        --open_fds;
      }
    }
  }
  ::close(out[0]), ::close(err[0]);
  // The child is killed only on time-out, so the waitpid below cannot block forever on a child
  // that keeps running.
  if (result.timed_out) ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // The exit code is set only for a normal exit; a killed or signalled child keeps -1.
  if (!result.timed_out && WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  return result;
}

// Splits each line at its first '=', so "a=b=c" gives key "a" and value "b=c". Lines without '='
// are ignored, and for a repeated key the later line wins.
std::map<std::string, std::string> keyValues(const std::string& output) {
  std::map<std::string, std::string> out;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    const auto eq = line.find('=');
    if (eq != std::string::npos) out[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return out;
}

}  // namespace telm::testing
