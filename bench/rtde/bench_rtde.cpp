// Realtime client throughput and latency.
//  - BM_ReassembleDecodeDispatch: frames of a 9-segment robot-state topic per
//    second through the frame reassembler, CBOR decoding and the subscriber
//    dispatch, on the calling core (no socket).
//  - BM_WriteToCallbackLatency: a loopback TCP controller writes one frame at
//    a time; the time until the subscriber callback sees it (median, p99).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "framing/frame_encode.h"
#include "orvo_sdk/rtde.h"
#include "rtde/rtde_connectors.h"

namespace {

using nlohmann::json;
using telm::orvo_sdk::InputParser;

// Nine output names. The handshake gives them the ids 1000 to 1008 in this order.
const std::vector<std::string> kSegments = {"R1_actual_q",     "R1_target_q",        "R1_actual_qd",
                                            "R1_actual_current", "R1_actual_TCP_pose", "R1_target_TCP_pose",
                                            "R1_joint_mode",   "R1_robot_mode",      "R1_safety_mode"};

// The channel, then six vectors of six doubles, six joint-state strings and two mode strings: ten
// elements. Each vector starts with t, which the latency test reads back as the sequence number.
json robotState(int channel, double t) {
  const std::vector<double> six = {t, -1.57, 1.57, -1.57, -1.57, 0.25};
  return json::array({channel, six, six, six, six, six, six,
                      std::vector<std::string>(6, "Running"), "Running", "Normal"});
}

std::string handshake() {
  json output = json::object();
  for (std::size_t i = 0; i < kSegments.size(); ++i) output[kSegments[i]] = 1000 + static_cast<int>(i);
  // The handshake is the JSON text followed by a blank line ("\n\n").
  return json{{"protocol", "rtde"}, {"version", 1}, {"input", json::object()}, {"output", output}}.dump() + "\n\n";
}

std::vector<char> frameOf(const json& payload) {
  std::vector<char> frame;
  (void)telm::encode(0, json::to_cbor(payload), frame);
  return frame;
}

// Reads a subscriber's values the way the proxy does.
void readRobotState(InputParser& p) {
  // Values are read in the order `robotState` writes them after the channel: six double vectors,
  // joint states, robot mode, safety mode.
  for (int i = 0; i < 6; ++i) benchmark::DoNotOptimize(p.popVectorDouble());
  benchmark::DoNotOptimize(p.popVectorJointStateType());
  benchmark::DoNotOptimize(p.popRobotModeType());
  benchmark::DoNotOptimize(p.popSafetyModeType());
}

// A loopback listener standing in for the controller.
struct Controller {
  int listen_fd = -1;
  int port = 0;
  Controller() {
    // The zero-initialised address leaves the port at 0, so the system picks a free loopback port;
    // `getsockname` reads it back. The backlog of 1 allows a single client.
    listen_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listen_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listen_fd, 1);
    socklen_t len = sizeof addr;
    ::getsockname(listen_fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
  }
  ~Controller() { ::close(listen_fd); }
  // `accept` blocks until the client connects, which is why the benchmarks call it on a separate
  // thread. TCP_NODELAY sends each small frame at once instead of holding it back (Nagle).
  int acceptWithHandshake() const {
    const int fd = ::accept(listen_fd, nullptr, nullptr);
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    const std::string text = handshake();
    (void)!::write(fd, text.data(), text.size());
    return fd;
  }
};

void writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE. Any error or zero
    // return ends the write quietly.
    const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

void BM_ReassembleDecodeDispatch(benchmark::State& state) {
  Controller controller;
  telm::orvo_sdk::AsioTcp connector;
  auto& link = connector.link();
  link.setLogHandler([](int, const char*, int, const std::string&) {});
  int fd = -1;  // kept open and quiet: the link stays up while frames are fed below
  // Accept runs on another thread while this thread connects, then both meet at `join`.
  std::thread accept([&] { fd = controller.acceptWithHandshake(); });
  connector.connect("127.0.0.1", controller.port);
  accept.join();
  link.login();
  std::size_t delivered = 0;
  link.subscribe(3, [&delivered](InputParser& p) {
    readRobotState(p);
    ++delivered;
  });
  // A read's worth of frames, packed, with the last one split across reads.
  std::vector<char> stream;
  constexpr int kFrames = 64;
  for (int i = 0; i < kFrames; ++i) {
    const auto frame = frameOf(robotState(3, i * 0.002));
    stream.insert(stream.end(), frame.begin(), frame.end());
  }
  // The dispatcher feeds reassembled frames to the link parser directly, so the timed loop never
  // touches the socket.
  telm::PackageDispatch dispatch([&link](char* data, std::size_t len, char) { return link.parse(data, len); });
  // Cutting 17 bytes before the end splits the last frame across two dispatch calls, so the
  // reassembler must keep the partial frame between them.
  const std::size_t cut = stream.size() - 17;
  for (auto _ : state) {
    dispatch.dispatch(stream.data(), cut);
    dispatch.dispatch(stream.data() + cut, stream.size() - cut);
  }
  // Each iteration must deliver all 64 frames. For example, 1000 iterations must give 64000
  // callbacks.
  if (delivered != static_cast<std::size_t>(state.iterations()) * kFrames) state.SkipWithError("frames lost");
  state.SetItemsProcessed(static_cast<int64_t>(delivered));
  // Average encoded size of one frame.
  state.counters["frame_bytes"] = static_cast<double>(stream.size()) / kFrames;
  ::close(fd);
}
BENCHMARK(BM_ReassembleDecodeDispatch)->Unit(benchmark::kMicrosecond);

void BM_WriteToCallbackLatency(benchmark::State& state) {
  Controller controller;
  telm::orvo_sdk::RtdeClient client(0);
  client.setLogHandler([](int, const char*, int, const std::string&) {});
  int fd = -1;
  std::thread accept([&] { fd = controller.acceptWithHandshake(); });
  client.connect("127.0.0.1", controller.port);
  accept.join();
  client.login("", "");
  std::atomic<int> seen{-1};
  // The callback stores the first double of the first vector, which `robotState` set to the
  // sequence number. The release store pairs with the acquire load in the spin loop.
  client.subscribe(3, [&seen](InputParser& p) {
    seen.store(static_cast<int>(p.popVectorDouble().at(0)), std::memory_order_release);
  });
  std::vector<double> latencies;
  int sequence = 0;
  for (auto _ : state) {
    // The frame is encoded before the clock starts, so encoding time is excluded.
    const auto frame = frameOf(robotState(3, ++sequence));
    const auto start = std::chrono::steady_clock::now();
    writeAll(fd, frame.data(), frame.size());
    // Busy-waiting avoids wake-up latency but keeps one core fully busy during the measurement.
    while (seen.load(std::memory_order_acquire) != sequence) {
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // With UseManualTime this value, not the loop's wall time, is the reported iteration time.
    state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
    latencies.push_back(std::chrono::duration<double, std::micro>(elapsed).count());
  }
  std::sort(latencies.begin(), latencies.end());
  if (!latencies.empty()) {
    // The middle element of the sorted samples. With 20000 samples it is index 10000.
    state.counters["median_us"] = latencies[latencies.size() / 2];
    // Index size·99/100, clamped to the last element. With 20000 samples this gives 19800.
    state.counters["p99_us"] = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
  }
  ::close(fd);
}
BENCHMARK(BM_WriteToCallbackLatency)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
