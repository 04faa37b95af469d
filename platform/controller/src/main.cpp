// sim-controller: the simulated robot controller as a program, for manual runs
// and the demo. Serves RPC on base port + 4 (and on a Unix socket if asked),
// logs one line per request to standard error, and stops cleanly on SIGINT or
// SIGTERM.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>

#include "sim_controller/sim_controller.h"

namespace {

constexpr char kUsage[] =
    "usage: sim-controller [options]\n"
    "  --base-port N          base port (default 30000); RPC listens on N+4\n"
    "  --rpc-port N           RPC port instead of base+4 (0 picks a free port)\n"
    "  --rpc-socket PATH      also serve RPC on a Unix socket at PATH\n"
    "  --rtde-port N          realtime port, TCP and UDP (default base+10; a free port\n"
    "                         when --rpc-port is given; the ready line names it)\n"
    "  --rtde-socket PATH     also serve realtime data on a Unix socket at PATH\n"
    "  --script-port N        also serve scripts on port N (0 picks a free port)\n"
    "  --script-socket PATH   also serve scripts on a Unix socket at PATH\n"
    "  --host ADDR            numeric IPv4 address to listen on (default 127.0.0.1)\n"
    "  --user NAME            login user name (default orvo)\n"
    "  --password TEXT        login password (default: the built-in one)\n"
    "  --robots N             number of robots R1..RN (default 1)\n"
    "  --interface-version C  interface version code (default 25000 = 0.25.0)\n";

std::optional<int> toInt(const char* text, int low, int high) {
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || value < low || value > high) {
    return std::nullopt;
  }
  return static_cast<int>(value);
}

struct Arguments {
  telm::sim::ControllerOptions options;
  int base_port = 30000;
  std::optional<int> rpc_port;
  std::string rpc_socket;
  std::optional<int> rtde_port;
  std::string rtde_socket;
  std::optional<int> script_port;
  std::string script_socket;
};

// Parses the command line; prints the problem and returns empty on a bad one.
std::optional<Arguments> parse(int argc, char** argv) {
  Arguments args;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--help" || flag == "-h") {
      std::cout << kUsage;
      std::exit(0);
    }
    if (i + 1 >= argc) {
      std::cerr << "sim-controller: " << flag << " needs a value\n" << kUsage;
      return std::nullopt;
    }
    const char* value = argv[++i];
    std::optional<int> number;
    if (flag == "--base-port" && (number = toInt(value, 0, 65535 - 4))) {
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

}  // namespace

int main(int argc, char** argv) {
  std::optional<Arguments> args = parse(argc, argv);
  if (!args) {
    return 2;
  }
  // Block the stop signals before any thread starts, so that only sigwait below sees them.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  args->options.log = logLine;
  args->options.max_recorded_requests = 10000;  // nothing reads the record of a program run
  try {
    telm::sim::SimController controller(args->options);
    const int port = controller.startRpcTcp(args->rpc_port.value_or(args->base_port + 4));
    std::string ready = "ready rpc=" + args->options.bind_address + ":" + std::to_string(port);
    if (!args->rpc_socket.empty()) {
      controller.startRpcUnix(args->rpc_socket);
      ready += " rpc-socket=" + args->rpc_socket;
    }
    const int rtde_port = args->rtde_port.value_or(args->rpc_port ? 0 : args->base_port + 10);
    const int rtde_bound = controller.realtime().startTcp(rtde_port);
    controller.realtime().startUdp(rtde_bound);  // UDP on the same number
    ready += " rtde=" + std::to_string(rtde_bound);
    if (!args->rtde_socket.empty()) {
      controller.realtime().startUnix(args->rtde_socket);
      ready += " rtde-socket=" + args->rtde_socket;
    }
    if (args->script_port) {
      ready += " script=" + std::to_string(controller.scriptEndpoint().startTcp(*args->script_port));
    }
    if (!args->script_socket.empty()) {
      controller.scriptEndpoint().startUnix(args->script_socket);
      ready += " script-socket=" + args->script_socket;
    }
    std::cout << ready << std::endl;
    logLine(ready + " robots=" + std::to_string(args->options.robots));

    int signal = 0;
    sigwait(&stop_signals, &signal);
    logLine(std::string("stopping on ") + (signal == SIGINT ? "SIGINT" : "SIGTERM"));
    controller.stop();
  } catch (const std::exception& e) {
    logLine(std::string("failed: ") + e.what());
    return 1;
  }
  logLine("stopped");
  return 0;
}
