// One RPC request through the SDK transport against the simulated controller,
// beside a raw framed echo over the same socket type, measured alternately in
// the same run so that both see the same machine load. The same SDK request to
// the echo peer separates the transport's own cost from the controller's.
// Counters: the median of each (microseconds) and the ratios to the raw echo.

#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "bench_goals.h"
#include "connectors/connector_asio.h"
#include "connectors/connector_asio_uds.h"
#include "framed_echo.h"
#include "sim_controller/sim_controller.h"

namespace {

using telm::bench::Samples;

constexpr char kRequest[] =
    R"({"id":"Ab3dEf9h-1234-5678","jsonrpc":"2.0","method":"SystemInfo.getInterfaceVersionCode"})";

std::unique_ptr<telm::orvo_sdk::StreamConnector> makeTransport(bool uds, const std::string& path) {
  std::unique_ptr<telm::orvo_sdk::StreamConnector> t;
  if (uds) {
    t = std::make_unique<telm::orvo_sdk::ConnectorAsioUds>(path);
  } else {
    t = std::make_unique<telm::orvo_sdk::ConnectorAsio>();
  }
  t->setLogHandler([](int, const char*, int, const std::string&) {});
  t->setRequestTimeout(2000);
  return t;
}

void BM_RpcRoundTrip(benchmark::State& state) {
  const bool uds = state.range(0) == 1;
  const std::string dir = "/tmp/orvo-bench-" + std::to_string(::getpid());
  ::mkdir(dir.c_str(), 0700);
  const std::string rpc_path = uds ? dir + "/rpc.socket" : std::string();
  const std::string echo_path = uds ? dir + "/echo.socket" : std::string();

  telm::sim::SimController controller;
  const int rpc_port = uds ? (controller.startRpcUnix(rpc_path), 0) : controller.startRpcTcp(0);
  telm::bench::FramedEchoServer echo(echo_path);

  auto to_controller = makeTransport(uds, rpc_path);
  auto to_echo = makeTransport(uds, echo_path);
  // A socket file's transport connects to the path it was made with when given no host.
  const std::string host = uds ? std::string() : std::string("127.0.0.1");
  if (to_controller->connect(host, rpc_port) != 0 || to_echo->connect(host, echo.port()) != 0) {
    state.SkipWithError("connect failed");
    return;
  }
  to_controller->login("orvo", "739048");
  to_echo->forceSend(true);  // the echo of the request carries its id
  telm::bench::FramedEchoClient raw(echo.port(), echo_path);

  const std::string request = kRequest;
  Samples sdk, sdk_echo, raw_echo;
  for (auto _ : state) {
    sdk.time([&] { return to_controller->Send(request); });
    sdk_echo.time([&] { return to_echo->Send(request); });
    raw_echo.time([&] { return raw.roundTrip(request); });
    if (sdk.size() % 4096 == 0) {
      state.PauseTiming();
      controller.clearRequests();
      state.ResumeTiming();
    }
  }
  const double sdk_us = sdk.medianMicros();
  const double sdk_echo_us = sdk_echo.medianMicros();
  const double raw_us = raw_echo.medianMicros();
  state.counters["sdk_controller_us"] = sdk_us;
  state.counters["sdk_echo_us"] = sdk_echo_us;
  state.counters["raw_echo_us"] = raw_us;
  state.counters["ratio"] = raw_us > 0 ? sdk_us / raw_us : 0;
  state.counters["transport_ratio"] = raw_us > 0 ? sdk_echo_us / raw_us : 0;
  state.SetLabel(uds ? "unix socket" : "tcp loopback");
  to_controller->disconnect();
  to_echo->disconnect();
  controller.stop();
  ::unlink(rpc_path.c_str());
  ::rmdir(dir.c_str());
}
BENCHMARK(BM_RpcRoundTrip)->Arg(0)->Arg(1)->MinTime(2.0)->UseRealTime();

}  // namespace
