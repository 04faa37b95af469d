// A cheap remote call through RpcClient (the interface version query, via
// the SystemInfo stub) against the simulated controller, beside the same
// request through the bare transport and a raw framed echo over the same
// socket, measured alternately in one run. Counters: medians in microseconds,
// calls per second through the client, and the client's ratio to the raw echo
// and to the bare transport.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "connectors/connector_asio.h"
#include "framed_echo.h"
#include "orvo/rpc.h"
#include "sim_controller/sim_controller.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kRequest[] =
    R"({"id":"Ab3dEf9h-1234-5678","jsonrpc":"2.0","method":"SystemInfo.getInterfaceVersionCode"})";

double medianMicros(std::vector<Clock::duration>& samples) {
  if (samples.empty()) return 0;
  auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
  std::nth_element(samples.begin(), middle, samples.end());
  return std::chrono::duration<double, std::micro>(*middle).count();
}

template <typename F>
void timeOnce(std::vector<Clock::duration>& samples, F&& call) {
  const auto t0 = Clock::now();
  benchmark::DoNotOptimize(call());
  samples.push_back(Clock::now() - t0);
}

void BM_RpcClientCall(benchmark::State& state) {
  telm::sim::SimController controller;
  const int port = controller.startRpcTcp(0);
  telm::bench::FramedEchoServer echo;
  telm::bench::FramedEchoClient raw(echo.port());

  telm::orvo_sdk::RpcClient client;
  client.setLogHandler([](int, const char*, int, const std::string&) {});
  client.setRequestTimeout(2000);
  telm::orvo_sdk::ConnectorAsio transport;
  transport.setLogHandler([](int, const char*, int, const std::string&) {});
  transport.setRequestTimeout(2000);
  if (client.connect("127.0.0.1", port) != 0 || transport.connect("127.0.0.1", port) != 0) {
    state.SkipWithError("connect failed");
    return;
  }
  client.login("orvo", "739048");
  transport.login("orvo", "739048");
  const auto info = client.getSystemInfo();
  const std::string request = kRequest;

  std::vector<Clock::duration> via_client, via_transport, raw_echo;
  for (auto _ : state) {
    timeOnce(via_client, [&] { return info->getInterfaceVersionCode(); });
    timeOnce(via_transport, [&] { return transport.Send(request); });
    timeOnce(raw_echo, [&] { return raw.roundTrip(request); });
    if (via_client.size() % 4096 == 0) {
      state.PauseTiming();
      controller.clearRequests();
      state.ResumeTiming();
    }
  }
  const double client_us = medianMicros(via_client);
  const double transport_us = medianMicros(via_transport);
  const double raw_us = medianMicros(raw_echo);
  state.counters["client_us"] = client_us;
  state.counters["client_calls_per_s"] = client_us > 0 ? 1e6 / client_us : 0;
  state.counters["transport_us"] = transport_us;
  state.counters["raw_echo_us"] = raw_us;
  state.counters["ratio"] = raw_us > 0 ? client_us / raw_us : 0;
  state.counters["ratio_to_transport"] = transport_us > 0 ? client_us / transport_us : 0;
  client.disconnect();
  transport.disconnect();
  controller.stop();
}
BENCHMARK(BM_RpcClientCall)->MinTime(2.0)->UseRealTime();

}  // namespace
