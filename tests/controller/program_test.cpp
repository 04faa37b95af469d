// The sim-controller program: starts, serves, logs one line per request and
// stops cleanly on SIGINT and SIGTERM.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "raw_rpc_client.h"
#include "sim_controller/sim_controller.h"

// Passed to posix_spawn so the child gets the test process's environment.
extern char** environ;

namespace telm::sim::test {
namespace {

using std::chrono::milliseconds;

// A sim-controller child process with its standard output and error on pipes.
class Program {
 public:
  // Makes three pipes; if any pipe call fails it returns with pid_ still -1, so started() is
  // false. The child gets the read end of `in` as fd 0 and the write ends of `out` and `err` as
  // fds 1 and 2, and the parent closes those ends afterwards so its reads see end of file once the
  // child's ends are gone.
  explicit Program(std::vector<std::string> args) {
    int in[2];
    int out[2];
    int err[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) {
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    // The binary path becomes argv[0] as well as the spawned file.
    args.insert(args.begin(), SIM_CONTROLLER_PATH);
    std::vector<char*> argv;
    for (std::string& a : args) {
      // data() gives the non-const char* that argv needs; args outlives the posix_spawn call.
      argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    // On spawn failure pid_ is reset to -1, but the pipe ends are still closed and stored.
    if (posix_spawn(&pid_, SIM_CONTROLLER_PATH, &actions, nullptr, argv.data(), environ) != 0) {
      pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    in_ = in[1];
    out_ = out[0];
    err_ = err[0];
  }

  // A child still running is killed and reaped; after waitExit has reaped it pid_ is -1 and no
  // signal is sent.
  ~Program() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(in_);
    ::close(out_);
    ::close(err_);
  }

  bool writeInput(const std::string& text) {
    // A single write; true only when every byte went in.
    return ::write(in_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  }

  // The first line of standard output, waiting at most `timeout`.
  std::string readyLine(milliseconds timeout = milliseconds(5000)) {
    // Bytes read past the first newline in the same chunk are discarded, so each call starts with
    // whatever the child writes afterwards.
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      if (!readSome(out_, line)) {
        break;
      }
    }
    // If no newline arrives before the deadline or end of stream, the partial text is returned
    // whole.
    return line.substr(0, line.find('\n'));
  }

  // True once standard error shows `text`, waiting at most `timeout` (errorOutput() still has it all).
  bool errorShows(const std::string& text, milliseconds timeout = milliseconds(10000)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Text gathers in errors_ across reads and calls, so a match split between chunks is still
    // found.
    while (errors_.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      if (!readSome(err_, errors_)) {
        break;
      }
    }
    return errors_.find(text) != std::string::npos;
  }

  // The exit status after `signal`, or -1 when the process does not end in time.
  int stopWith(int signal, milliseconds timeout = milliseconds(5000)) {
    ::kill(pid_, signal);
    // stopWith does not check pid_; it is meant for a started child that is still running.
    return waitExit(timeout);
  }

  // Polls every 10 ms without blocking; death by signal maps to 128 plus its number, so a
  // controller killed by SIGTERM gives 143 instead of 0.
  int waitExit(milliseconds timeout = milliseconds(5000)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        // Cleared so the destructor does not signal a process already reaped.
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(milliseconds(10));
    }
    return -1;
  }

  // Reads standard error with blocking reads until end of file, so it returns only once the
  // child's error pipe is closed; text errorShows already gathered comes first and errors_ is
  // emptied.
  std::string errorOutput() {
    std::string text = std::move(errors_);
    errors_.clear();
    char c[4096];
    ssize_t n;
    while ((n = ::read(err_, c, sizeof c)) > 0) {
      text.append(c, static_cast<std::size_t>(n));
    }
    return text;
  }

  bool started() const { return pid_ > 0; }

 private:
  // Appends what `fd` has within 50 ms; false at its end.
  static bool readSome(int fd, std::string& into) {
    // A 50 ms poll; a timeout or poll error counts as nothing yet and returns true, so the caller
    // keeps waiting until its deadline.
    pollfd pfd{fd, POLLIN, 0};
    if (::poll(&pfd, 1, 50) <= 0) {
      return true;
    }
    char c[256];
    const ssize_t n = ::read(fd, c, sizeof c);
    // A read of 0 is end of stream, which ends the caller's wait.
    if (n <= 0) {
      return false;
    }
    into.append(c, static_cast<std::size_t>(n));
    return true;
  }

  std::string errors_;  // standard error read so far by errorShows()
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  int err_ = -1;
};

int portOf(const std::string& ready) {
  const std::size_t colon = ready.find(':');
  return colon == std::string::npos ? 0 : std::stoi(ready.substr(colon + 1));
}

// The parameter is the signal sent to stop the controller.
class ProgramTest : public ::testing::TestWithParam<int> {};

TEST_P(ProgramTest, ServesAndStopsCleanlyOnSignal) {
  // The process id in the socket name keeps concurrent runs apart.
  const std::string socket_path = ::testing::TempDir() + "sim_prog_" + std::to_string(::getpid()) + ".sock";
  Program program({"--rpc-port", "0", "--robots", "2", "--rpc-socket", socket_path});
  ASSERT_TRUE(program.started());
  const std::string ready = program.readyLine();
  // rfind at position 0 returning 0 is a starts-with check.
  ASSERT_EQ(ready.rfind("ready rpc=127.0.0.1:", 0), 0U) << ready;

  RawRpcClient tcp;
  ASSERT_TRUE(tcp.connectTcp(portOf(ready)));
  EXPECT_EQ(tcp.login("orvo", "739048"), "__login__\nSUCCEED");
  const auto names = tcp.call("getRobotNames");
  ASSERT_TRUE(names);
  EXPECT_EQ((*names)["result"], nlohmann::json({"R1", "R2"}));
  RawRpcClient uds;
  ASSERT_TRUE(uds.connectUnix(socket_path));
  ASSERT_TRUE(uds.call("SystemInfo.getInterfaceVersionCode"));

  // Status 0 means the controller handled the signal and exited; dying of it would give 128 plus
  // the signal.
  EXPECT_EQ(program.stopWith(GetParam()), 0);
  EXPECT_TRUE(tcp.waitClosed());
  const std::string log = program.errorOutput();
  EXPECT_NE(log.find("getRobotNames"), std::string::npos) << log;
  EXPECT_NE(log.find("SystemInfo.getInterfaceVersionCode"), std::string::npos) << log;
  EXPECT_NE(log.find("stopped"), std::string::npos) << log;
  // The login password must never appear in the request log.
  EXPECT_EQ(log.find("739048"), std::string::npos) << log;
  EXPECT_NE(::access(socket_path.c_str(), F_OK), 0);  // the socket file is removed
}

// Names the instances after their signal.
INSTANTIATE_TEST_SUITE_P(Signals, ProgramTest, ::testing::Values(SIGINT, SIGTERM),
                         [](const auto& info) { return info.param == SIGINT ? "SIGINT" : "SIGTERM"; });

TEST(ProgramOptions, UserAndPasswordAreConfigurable) {
  // The configured credentials replace the default ones, which are then refused.
  Program program({"--rpc-port", "0", "--user", "welder", "--password", "s3cret"});
  const int port = portOf(program.readyLine());
  ASSERT_GT(port, 0);
  RawRpcClient client;
  ASSERT_TRUE(client.connectTcp(port));
  EXPECT_EQ(client.login("orvo", "739048"), "__login__\nFAILED");
  EXPECT_EQ(client.login("welder", "s3cret"), "__login__\nSUCCEED");
  EXPECT_EQ(program.stopWith(SIGTERM), 0);
}

TEST(ProgramOptions, BadOptionsEndWithUsage) {
  // Zero robots, a port above 65535, an unknown option and an option without its value must each
  // exit with status 2 and print usage on standard error.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--robots", "0"}, {"--base-port", "70000"}, {"--frobnicate", "1"}, {"--rpc-port"}}) {
    Program program(args);
    EXPECT_EQ(program.waitExit(), 2) << args[0];
    EXPECT_NE(program.errorOutput().find("usage"), std::string::npos) << args[0];
  }
}

TEST(ProgramOptions, BusyPortEndsWithStatusOne) {
  Program first({"--rpc-port", "0"});
  const int port = portOf(first.readyLine());
  ASSERT_GT(port, 0);
  // Binding the port the first controller already holds must exit with status 1.
  Program second({"--rpc-port", std::to_string(port)});
  EXPECT_EQ(second.waitExit(), 1);
  EXPECT_EQ(first.stopWith(SIGINT), 0);
}

TEST(ProgramOptions, BasePortServesScriptsAndTakesControlCommands) {
  // With a base port the RPC port is base + 4, scripts base + 2 and rtde base + 10.
  const int base = SimController::findFreeBasePort();
  Program program({"--base-port", std::to_string(base), "--control-stdin"});
  const std::string ready = program.readyLine();
  EXPECT_EQ(portOf(ready), base + 4) << ready;
  EXPECT_NE(ready.find(" rtde=" + std::to_string(base + 10)), std::string::npos) << ready;
  EXPECT_NE(ready.find(" script=" + std::to_string(base + 2)), std::string::npos) << ready;

  // Control commands are JSON objects, one per line; each answer is one stdout line, "ok" or text
  // starting "error: ", read with readyLine.
  ASSERT_TRUE(program.writeInput("{\"cmd\":\"robot_mode\",\"mode\":\"Idle\"}\n"));
  EXPECT_EQ(program.readyLine(), "ok");
  ASSERT_TRUE(program.writeInput("{\"cmd\":\"robot_mode\",\"robot\":5,\"mode\":\"Idle\"}\n"));
  EXPECT_EQ(program.readyLine().rfind("error: ", 0), 0U);
  ASSERT_TRUE(program.writeInput("not json\n"));
  EXPECT_EQ(program.readyLine(), "error: not a command object");
  RawRpcClient client;
  ASSERT_TRUE(client.connectTcp(base + 4));
  EXPECT_EQ(client.login("orvo", "739048"), "__login__\nSUCCEED");
  const auto mode = client.call("R1.RobotState.getRobotModeType");
  ASSERT_TRUE(mode);
  // The mode set through the control pipe is what the RPC state reports.
  EXPECT_EQ((*mode)["result"], "Idle");
  EXPECT_EQ(program.stopWith(SIGTERM), 0);
}

#ifdef TELM_SIM_LUA
// A sim-controller that runs scripts, and `script` sent to it; true once the
// script has begun (it clears the named variable "probe" first).
bool startScript(Program& program, const std::string& script) {
  // Fails when the ready line advertises no script port.
  const std::string ready = program.readyLine();
  const std::size_t script_at = ready.find(" script=");
  if (script_at == std::string::npos) return false;
  RawRpcClient client;
  // probe is set first so that its removal shows the script has begun.
  if (!client.connectTcp(portOf(ready)) || client.login("orvo", "739048") != "__login__\nSUCCEED" ||
      !client.call("RegisterControl.setInt32", {{"key", "probe"}, {"value", 1}})) {
    return false;
  }
  RawRpcClient script_client;
  // Adding 8 skips the " script=" prefix to reach the port digits.
  if (!script_client.connectTcp(std::stoi(ready.substr(script_at + 8))) ||
      !script_client.sendBytes("clearNamedVariable(\"probe\")\n" + script + "\r\n\r\n")) {
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + milliseconds(5000);
  while (std::chrono::steady_clock::now() < deadline) {
    const auto has = client.call("RegisterControl.hasNamedVariable", {{"key", "probe"}});
    // A missing result or a probe still present keeps polling until the 5 s deadline.
    if (has && (*has)["result"] == false) return true;
    std::this_thread::sleep_for(milliseconds(10));
  }
  return false;
}

TEST(ProgramOptions, RunScriptsRunsWhatTheScriptPortReceives) {
  Program program({"--rpc-port", "0", "--script-port", "0", "--run-scripts"});
  // An empty script still runs the prepended clearNamedVariable line.
  ASSERT_TRUE(startScript(program, ""));
  // The script clears the variable before its run reports its end: wait for that before stopping.
  EXPECT_TRUE(program.errorShows("script run finished"));
  EXPECT_EQ(program.stopWith(SIGTERM), 0);
  const std::string log = program.errorOutput();
  EXPECT_NE(log.find("script run finished"), std::string::npos) << log;
}

// A script that no hook can end (a finaliser that loops, under an hour's limit)
// does not keep the controller from stopping.
TEST(ProgramOptions, SigtermEndsTheControllerWithinASecondWhateverTheScript) {
  Program program({"--rpc-port", "0", "--script-port", "0", "--run-scripts"});
  // The finaliser loops forever once collectgarbage runs it; stopping must still end with status 0
  // within one second.
  ASSERT_TRUE(startScript(program, "setmetatable({}, {__gc = function() while true do end end}) collectgarbage()"));
  EXPECT_EQ(program.stopWith(SIGTERM, milliseconds(1000)), 0);
}
#endif

}  // namespace
}  // namespace telm::sim::test
