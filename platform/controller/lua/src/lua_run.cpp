#include "lua_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "lua_calls.h"
#include "lua_link.h"
#include "sim_controller/sim_controller.h"

extern char** environ;

namespace telm::sim::lua_stand_in {
namespace {

using nlohmann::json;

// How long a runner may take to end by itself once its time is up or a stop
// was asked for (the script's own hook ends it at once unless it is inside
// one long C call or a finaliser); then it is killed.
constexpr auto kKillGrace = std::chrono::seconds(1);
// How often the run looks for a stop request while it waits for the runner.
constexpr auto kWatchInterval = std::chrono::milliseconds(10);
// The runner's end of the socket.
constexpr int kRunnerFd = 3;

// The runner process, started without a shell; killed and reaped at the end.
class Runner {
 public:
  Runner() = default;
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;
  ~Runner() { end(); }

  // Empty on success, else why the runner did not start.
  std::string start() {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return std::strerror(errno);
    fd_ = fds[0];
    // Kept above the descriptors the file actions set up.
    const int child_end = ::fcntl(fds[1], F_DUPFD_CLOEXEC, 10);
    ::close(fds[1]);
    if (child_end < 0) return std::strerror(errno);

    // Standard input and output are the controller's own (its control commands and answers);
    // the runner keeps standard error and its socket, and nothing else of this process.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, child_end, kRunnerFd);
    posix_spawn_file_actions_addclosefrom_np(&actions, kRunnerFd + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The stop signal stays blocked until the runner's handler is in place;
    // the signals a stand-in blocks or ignores are the runner's defaults again.
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    posix_spawnattr_setsigmask(&attributes, &blocked);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int s : {SIGUSR1, SIGTERM, SIGINT, SIGPIPE}) sigaddset(&defaults, s);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::string program = TELM_LUA_RUNNER;
    std::string parent = std::to_string(::getpid());
    char* argv[] = {program.data(), parent.data(), nullptr};
    const int rc = ::posix_spawn(&pid_, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(child_end);
    if (rc != 0) {
      pid_ = -1;
      return "cannot start " + program + ": " + std::strerror(rc);
    }
    return {};
  }

  int fd() const { return fd_; }
  void askToStop() const {
    if (pid_ > 0) ::kill(pid_, SIGUSR1);
  }

  // Kills the runner if it still runs and reaps it; how it ended.
  std::string end() {
    std::string how;
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      int status = 0;
      while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
      how = WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                : "exit status " + std::to_string(WEXITSTATUS(status));
      pid_ = -1;
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    return how;
  }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
};

void setRuntimeState(SimController& controller, const char* state) {
  controller.model().with([state](ModelState& s) { s.runtime_state = state; });
}

json startMessage(const Run& run, const std::string& script) {
  const LuaRunOptions& o = run.options;
  return {{"script", script},
          {"module_folder", o.module_folder},
          {"package_path", o.package_path ? json(*o.package_path) : json()},
          {"lang", o.lang},
          {"chunk_name", o.chunk_name},
          {"memory_limit", o.memory_limit},
          {"deadline", toWire(run.deadline)}};
}

// The conversation with the runner: its runtime calls, the end of the script,
// the after-stop handler, and the limits on both.
class Conversation {
 public:
  Conversation(Run& run, Runner& runner) : run_(run), runner_(runner) {}

  void hold(const std::string& script) {
    if (!writeMessage(runner_.fd(), startMessage(run_, script))) return lost();
    kill_at_ = run_.deadline + kKillGrace;
    for (;;) {
      if (run_.closing) return killed(Ending::Stop);
      if (run_.stop_requested && !stop_sent_) {
        runner_.askToStop();
        stop_sent_ = true;
        kill_at_ = std::min(kill_at_, Clock::now() + kKillGrace);
      }
      const Clock::time_point now = Clock::now();
      if (now >= kill_at_) return killed(stop_sent_ ? Ending::Stop : Ending::TimeLimit);
      json message;
      const ReadStatus status = readMessage(runner_.fd(), message, std::min(kill_at_, now + kWatchInterval));
      if (status == ReadStatus::TimedOut) continue;
      if (status == ReadStatus::Closed || !answer(message)) return lost();
      if (finished_) return;
    }
  }

 private:
  // Handles one message of the runner; false when it is not one.
  bool answer(const json& message) {
    if (!message.is_array() || message.empty() || !message[0].is_string()) return false;
    const std::string kind = message[0].get<std::string>();
    if (kind == "call" && message.size() == 3 && message[1].is_string()) {
      return writeMessage(runner_.fd(), answerCall(run_, message[1].get<std::string>(), message[2]));
    }
    if (kind == "main_done" && message.size() == 4 && message[1].is_boolean() && message[2].is_number_integer() &&
        message[3].is_string()) {
      // Finished, ended (and why), or an error with its text.
      const Ending why = endingOf(message[2].get<long long>());
      run_.result.error = message[3].get<std::string>();
      run_.result.outcome = message[1].get<bool>()         ? LuaOutcome::Finished
                            : !run_.result.error.empty() ? LuaOutcome::Error
                                                         : outcomeOf(why);
      // The handler runs after every end of the program, with a time of its own.
      after_stop_ = true;
      run_.stop_requested = false;
      stop_sent_ = false;
      run_.ending = Ending::None;
      run_.deadline = Clock::now() + run_.options.after_stop_time_limit;
      kill_at_ = run_.deadline + kKillGrace;
      return writeMessage(runner_.fd(), json{{"deadline", toWire(run_.deadline)}});
    }
    if (kind == "finished" && message.size() == 3 && message[1].is_string() && message[2].is_number_integer()) {
      const Ending why = endingOf(message[2].get<long long>());
      run_.result.after_stop_error = why == Ending::None ? message[1].get<std::string>() : luaOutcomeName(outcomeOf(why));
      finished_ = true;
      return true;
    }
    return false;
  }

  // The runner did not end in time: killed, with the reason it had to end.
  void killed(Ending why) {
    runner_.end();
    if (after_stop_) {
      run_.result.after_stop_error = luaOutcomeName(outcomeOf(why));
    } else {
      run_.result.outcome = outcomeOf(why);
    }
  }

  void lost() {
    const std::string text = "the script runner ended unexpectedly (" + runner_.end() + ")";
    if (after_stop_) {
      run_.result.after_stop_error = text;
    } else {
      run_.result.outcome = LuaOutcome::Error;
      run_.result.error = text;
    }
  }

  Run& run_;
  Runner& runner_;
  Clock::time_point kill_at_;
  bool stop_sent_ = false;
  bool after_stop_ = false;
  bool finished_ = false;
};

}  // namespace

LuaRunResult runScript(SimController& controller, int robot, const std::string& script,
                       const LuaRunOptions& options, std::atomic<bool>& stop_requested,
                       const std::atomic<bool>& closing) {
  Run run(controller, robot, options, stop_requested, closing);
  setRuntimeState(controller, "Running");
  run.deadline = Clock::now() + options.time_limit;
  Runner runner;
  const std::string failure = runner.start();
  if (failure.empty()) {
    Conversation(run, runner).hold(script);
  } else {
    run.result.error = failure;
  }
  runner.end();
  stop_requested = false;
  setRuntimeState(controller, "Stopped");
  return std::move(run.result);
}

}  // namespace telm::sim::lua_stand_in
