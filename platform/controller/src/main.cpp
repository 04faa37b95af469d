// sim-controller: the simulated robot controller as a program, for manual runs
// and the demo. Serves script on base port + 2, RPC on base + 4 and realtime on
// base + 10 (and on Unix sockets if asked), logs one line per request to
// standard error, optionally takes control commands on standard input, and
// stops cleanly on SIGINT or SIGTERM.

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "sim_controller/control_commands.h"
#include "sim_controller/sim_controller.h"
#ifdef TELM_SIM_LUA
#include "sim_controller/lua_controller.h"
#endif

namespace {

// Help text printed for --help and after every parse error.
constexpr char kUsage[] =
    "usage: sim-controller [options]\n"
    "  --base-port N          base port (default 30000); script on N+2, RPC on N+4\n"
    "  --rpc-port N           RPC port instead of base+4 (0 picks a free port)\n"
    "  --rpc-socket PATH      also serve RPC on a Unix socket at PATH\n"
    "  --rtde-port N          realtime port, TCP and UDP (default base+10; a free port\n"
    "                         when --rpc-port is given; the ready line names it)\n"
    "  --rtde-socket PATH     also serve realtime data on a Unix socket at PATH\n"
    "  --script-port N        script port instead of base+2 (0 picks a free port; with\n"
    "                         --rpc-port, scripts are served only when this is given)\n"
    "  --script-socket PATH   also serve scripts on a Unix socket at PATH\n"
    "  --host ADDR            numeric IPv4 address to listen on (default 127.0.0.1)\n"
    "  --user NAME            login user name (default orvo)\n"
    "  --password TEXT        login password (default: the built-in one)\n"
    "  --robots N             number of robots R1..RN (default 1)\n"
    "  --interface-version C  interface version code (default 25000 = 0.25.0)\n"
    "  --control-stdin        read one JSON control command per line from standard input\n"
    "                         (robot messages, modes, input bits, line number); each is\n"
    "                         answered on standard output with \"ok\" or \"error: ...\"\n"
#ifdef TELM_SIM_LUA
    "  --run-scripts          run every script the script endpoint receives in Lua 5.4,\n"
    "                         one at a time, with the stub welding module\n"
    "  --lua-modules DIR      the folder of the welding module for --run-scripts\n"
    "                         (default /root/telm_ws/extensions/Welding/lua)\n"
    "  --lua-time-limit S     seconds a script may run (default 3600)\n"
#endif
    ;

// Limit on a partial command line held without a newline (1 MiB); beyond it the buffered bytes are
// discarded.
constexpr std::size_t kMaxCommandLine = 1 << 20;

// Returns empty for no digits, trailing characters ("12x"), overflow or a value outside [low,
// high]. errno is cleared first so that an earlier error is not taken for a range error here.
std::optional<int> toInt(const char* text, int low, int high) {
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || value < low || value > high) {
    return std::nullopt;
  }
  return static_cast<int>(value);
}

// Ports are optional so that an option left out can be told apart from an explicit 0, which asks
// for a free port.
struct Arguments {
  telm::sim::ControllerOptions options;
  int base_port = 30000;
  std::optional<int> rpc_port;
  std::string rpc_socket;
  std::optional<int> rtde_port;
  std::string rtde_socket;
  std::optional<int> script_port;
  std::string script_socket;
  bool control_stdin = false;
#ifdef TELM_SIM_LUA
  bool run_scripts = false;
  telm::sim::LuaRunOptions lua;
#endif
};

// Parses the command line; prints the problem and returns empty on a bad one.
std::optional<Arguments> parse(int argc, char** argv) {
  Arguments args;
#ifdef TELM_SIM_LUA
  args.lua.time_limit = std::chrono::hours(1);  // an operator may take a while to answer a popup
#endif
  // Flags that take no value are handled first; every other flag consumes the next argument.
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--help" || flag == "-h") {
      std::cout << kUsage;
      std::exit(0);
    }
    if (flag == "--control-stdin") {
      args.control_stdin = true;
      continue;
    }
#ifdef TELM_SIM_LUA
    if (flag == "--run-scripts") {
      args.run_scripts = true;
      continue;
    }
#endif
    if (i + 1 >= argc) {
      std::cerr << "sim-controller: " << flag << " needs a value\n" << kUsage;
      return std::nullopt;
    }
    const char* value = argv[++i];
    std::optional<int> number;
    // A value that fails toInt makes its branch false, so the chain falls through to the final
    // else and reports the option and value; the 65535 - 10 bound keeps base + 10 a valid port.
    if (flag == "--base-port" && (number = toInt(value, 0, 65535 - 10))) {
      args.base_port = *number;
    } else if (flag == "--rpc-port" && (number = toInt(value, 0, 65535))) {
      args.rpc_port = *number;
    } else if (flag == "--robots" && (number = toInt(value, 1, 16))) {
      args.options.robots = *number;
    } else if (flag == "--interface-version" && (number = toInt(value, 0, 2147483647))) {
      args.options.interface_version_code = *number;
    } else if (flag == "--rtde-port" && (number = toInt(value, 0, 65535))) {
      args.rtde_port = *number;
    } else if (flag == "--rtde-socket") {
      args.rtde_socket = value;
    } else if (flag == "--script-port" && (number = toInt(value, 0, 65535))) {
      args.script_port = *number;
    } else if (flag == "--script-socket") {
      args.script_socket = value;
    } else if (flag == "--rpc-socket") {
      args.rpc_socket = value;
#ifdef TELM_SIM_LUA
    } else if (flag == "--lua-modules") {
      args.lua.module_folder = value;
    } else if (flag == "--lua-time-limit" && (number = toInt(value, 1, 86400))) {
      args.lua.time_limit = std::chrono::seconds(*number);
#endif
    } else if (flag == "--host") {
      args.options.bind_address = value;
    } else if (flag == "--user") {
      args.options.user = value;
    } else if (flag == "--password") {
      args.options.password = value;
    } else {
      std::cerr << "sim-controller: bad option or value: " << flag << " " << value << "\n" << kUsage;
      return std::nullopt;
    }
  }
  return args;
}

// Called from the server threads, the control thread and main. The time stamp is formatted before
// locking, and the static mutex keeps lines from interleaving; the flush makes each line appear at
// once.
void logLine(const std::string& line) {
  static std::mutex mutex;
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "%H:%M:%S", &local);
  std::lock_guard<std::mutex> lock(mutex);
  std::fprintf(stderr, "%s sim-controller %s\n", stamp, line.c_str());
  std::fflush(stderr);
}

// Runs the command lines of standard input until it ends or `stopping` is set.
void readControlCommands(telm::sim::SimController& controller, const std::atomic<bool>& stopping) {
  std::string pending;
  char buffer[4096];
  while (!stopping) {
    pollfd input{0, POLLIN, 0};
    // The 100 ms timeout keeps a quiet input from delaying shutdown for long, because `stopping`
    // is checked after each pass; poll errors are simply retried.
    if (::poll(&input, 1, 100) <= 0) continue;
    const ssize_t n = ::read(0, buffer, sizeof buffer);
    // read returns 0 when standard input is closed, which ends this thread but not the controller.
    if (n <= 0) return;  // end of input: the controller keeps running
    pending.append(buffer, static_cast<std::size_t>(n));
    std::size_t end;
    while ((end = pending.find('\n')) != std::string::npos) {
      const std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      // Lines holding only blanks, tabs or a carriage return get no answer.
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      const std::string answer = telm::sim::runControlCommand(controller, line);
      // std::endl flushes, so a process driving standard input sees each answer at once.
      std::cout << answer << std::endl;
      if (answer != "ok") logLine("control: " + answer);
    }
    // Checked after all complete lines are taken out, so only an unterminated remainder counts
    // against the limit.
    if (pending.size() > kMaxCommandLine) {
      logLine("control: line too long, dropped");
      pending.clear();
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<Arguments> args = parse(argc, argv);
  if (!args) {
    // Exit code 2 means a bad command line, 1 a failure while running.
    return 2;
  }
  // Block the stop signals before any thread starts, so that only sigwait below sees them.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  // The mask is inherited by threads created later, so SIGINT and SIGTERM stay pending until
  // sigwait takes them.
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  // A write to a socket whose peer has closed then returns an error instead of ending the process.
  std::signal(SIGPIPE, SIG_IGN);

  args->options.log = logLine;
  args->options.max_recorded_requests = 10000;  // nothing reads the record of a program run
  try {
    telm::sim::SimController controller(args->options);
    // startRpcTcp returns the port actually bound, which differs from the request when 0 asked for
    // a free one.
    const int port = controller.startRpcTcp(args->rpc_port.value_or(args->base_port + 4));
    std::string ready = "ready rpc=" + args->options.bind_address + ":" + std::to_string(port);
    if (!args->rpc_socket.empty()) {
      controller.startRpcUnix(args->rpc_socket);
      ready += " rpc-socket=" + args->rpc_socket;
    }
    // Realtime uses the given port; otherwise a free port when --rpc-port was given, or base + 10.
    const int rtde_port = args->rtde_port.value_or(args->rpc_port ? 0 : args->base_port + 10);
    const int rtde_bound = controller.realtime().startTcp(rtde_port);
    // UDP reuses the TCP number that was actually bound, so it also follows a port picked by the
    // system.
    controller.realtime().startUdp(rtde_bound);  // UDP on the same number
    ready += " rtde=" + std::to_string(rtde_bound);
    if (!args->rtde_socket.empty()) {
      controller.realtime().startUnix(args->rtde_socket);
      ready += " rtde-socket=" + args->rtde_socket;
    }
    // An explicit --script-port wins; without it scripts are served on base + 2 only when
    // --rpc-port was not given.
    const std::optional<int> script_port =
        args->script_port ? args->script_port
                          : (args->rpc_port ? std::nullopt : std::optional<int>(args->base_port + 2));
    if (script_port) {
      ready += " script=" + std::to_string(controller.scriptEndpoint().startTcp(*script_port));
    }
    if (!args->script_socket.empty()) {
      controller.scriptEndpoint().startUnix(args->script_socket);
      ready += " script-socket=" + args->script_socket;
    }
#ifdef TELM_SIM_LUA
    std::optional<telm::sim::LuaController> lua;
    if (args->run_scripts) {
      lua.emplace(controller);
      // The callback logs one line per finished script run, with its outcome, its count of welding
      // actions and any error texts.
      lua->serveScriptEndpoint(args->lua, [](const telm::sim::LuaRunResult& run) {
        std::string line = std::string("script run ") + telm::sim::luaOutcomeName(run.outcome) + ": " +
                           std::to_string(run.actions.size()) + " welding actions";
        if (!run.error.empty()) line += ": " + run.error;
        if (!run.after_stop_error.empty()) line += "; call_after_stop: " + run.after_stop_error;
        logLine(line);
      });
      ready += " lua";
    }
#endif
    // The ready line goes to standard output and is flushed, so a launching process can read the
    // bound ports from it.
    std::cout << ready << std::endl;
    logLine(ready + " robots=" + std::to_string(args->options.robots));

    std::atomic<bool> stopping{false};
    std::thread control;
    // The lambda captures controller and stopping by reference; both stay alive until the join
    // below.
    if (args->control_stdin) control = std::thread([&] { readControlCommands(controller, stopping); });

    int signal = 0;
    // Only the main thread waits here; this is the only place a stop signal is taken.
    sigwait(&stop_signals, &signal);
    logLine(std::string("stopping on ") + (signal == SIGINT ? "SIGINT" : "SIGTERM"));
    stopping = true;
    // The control thread is stopped first, so no command reaches the controller while it shuts
    // down.
    if (control.joinable()) control.join();
#ifdef TELM_SIM_LUA
    // The Lua runner is destroyed before controller.stop(), because it was constructed on this
    // controller.
    lua.reset();
#endif
    controller.stop();
  } catch (const std::exception& e) {
    // Any exception from starting the endpoints or running ends the program with code 1.
    logLine(std::string("failed: ") + e.what());
    return 1;
  }
  logLine("stopped");
  return 0;
}
