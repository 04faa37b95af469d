// Serving from one base port, and finding a base whose ports are free.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <stdexcept>

#include "sim_controller/sim_controller.h"

namespace telm::sim {
namespace {

// Bases are drawn uniformly from 20000 to 60000 inclusive, and each of the three offsets below is
// added to the base.
constexpr int kLowestBase = 20000;
constexpr int kHighestBase = 60000;
constexpr int kAttempts = 200;
constexpr int kOffsets[] = {SimController::kScriptPortOffset, SimController::kRpcPortOffset,
                            SimController::kRealtimePortOffset};

// A port counts as free when a fresh IPv4 socket can bind to it on `address`. The socket is closed
// at once, so another process can take the port before it is used. An address that inet_pton
// cannot parse makes every port look taken.
bool tcpPortFree(const std::string& address, int port) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  if (::inet_pton(AF_INET, address.c_str(), &addr.sin_addr) != 1) return false;
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return free;
}

}  // namespace

void SimController::startOnBase(int base) {
  // The bound is checked against the realtime offset alone.
  if (base < 0 || base + kRealtimePortOffset > 65535) {
    throw std::runtime_error("base port out of range: " + std::to_string(base));
  }
  // The three servers start in this order, and any of them may throw if its port was taken.
  startRpcTcp(base + kRpcPortOffset);
  realtime().startTcp(base + kRealtimePortOffset);
  scriptEndpoint().startTcp(base + kScriptPortOffset);
}

int SimController::startOnFreeBase() {
  // Each of the ten tries draws a new base. After a failed try, stop() releases whatever had
  // already started.
  for (int attempt = 0; attempt < 10; ++attempt) {
    const int base = findFreeBasePort();
    try {
      startOnBase(base);
      return base;
    } catch (const std::runtime_error&) {
      stop();  // a port was taken in between: free what started and pick again
    }
  }
  throw std::runtime_error("no free base port found");
}

int SimController::findFreeBasePort(const std::string& bind_address) {
  // The generator is seeded from the steady clock, so successive calls draw different bases.
  std::mt19937 random(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::uniform_int_distribution<int> pick(kLowestBase, kHighestBase);
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const int base = pick(random);
    bool free = true;
    // Probing stops at the first taken port because `free && ...` short-circuits.
    for (const int offset : kOffsets) free = free && tcpPortFree(bind_address, base + offset);
    if (free) return base;
  }
  throw std::runtime_error("no base port with three free ports on " + bind_address);
}

}  // namespace telm::sim
