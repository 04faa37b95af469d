// A cheap remote call through RpcClient (the interface version query, via the
// SystemInfo stub) against a peer that answers at once, beside a raw framed
// exchange of the same request with the same peer over the same loopback (the
// same bytes each way, the same server code, so that only the clients differ),
// the two alternated in one run, over many fresh connections. Goal: the
// client's call takes at most 1.2 times the raw exchange. The same request
// through the bare transport shows what the transport alone adds.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>

#include "bench_goals.h"
#include "connectors/connector_asio.h"
#include "framed_echo.h"
#include "orvo/rpc.h"

namespace {

using telm::bench::Goal;
using telm::bench::Goals;
using telm::bench::Samples;

constexpr double kRatioGoal = 1.2;
constexpr char kRequest[] =
    R"({"id":"Ab3dEf9h-1234-5678","jsonrpc":"2.0","method":"SystemInfo.getInterfaceVersionCode"})";

// Between `open` and the next `close` after it; empty when absent.
std::string_view between(std::string_view text, std::string_view open, char close) {
  const auto from = text.find(open);
  if (from == std::string_view::npos) return {};
  const auto begin = from + open.size();
  return text.substr(begin, text.find(close, begin) - begin);
}

// What the client needs of a controller, answered without parsing: the login,
// the interface version, the robot and axis names; any other method gets 0.
std::string answerAtOnce(std::string_view request) {
  if (request.substr(0, 9) == "__login__") return "__login__\nSUCCEED";
  const std::string_view method = between(request, R"("method":")", '"');
  const char* result = method == "SystemInfo.getInterfaceVersionCode" ? "25000"
                       : method == "getRobotNames"                    ? R"(["rob1"])"
                       : method == "getAxisNames"                     ? "[]"
                                                                      : "0";
  std::string reply = R"({"id":")";
  reply += between(request, R"("id":")", '"');
  reply += R"(","jsonrpc":"2.0","result":)";
  reply += result;
  reply += '}';
  return reply;
}

void quiet(int, const char*, int, const std::string&) {}

// The peers, the client, its bare transport and the raw link of one round. Every connection is
// served by a thread of its own, and where the system places those threads moves a round trip on
// a shared machine by a third either way, for the length of a connection: the rounds connect
// afresh, so that both sides are measured over many placements.
struct Round {
  telm::bench::FramedEchoServer peer{{}, answerAtOnce};
  telm::bench::FramedEchoClient raw{peer.port()};
  telm::orvo_sdk::RpcClient client;
  telm::orvo_sdk::ConnectorAsio transport;
  telm::common_interface::SystemInfoPtr info;

  // False when a connection failed.
  bool start() {
    client.setLogHandler(quiet);
    client.setRequestTimeout(2000);
    transport.setLogHandler(quiet);
    transport.setRequestTimeout(2000);
    if (client.connect("127.0.0.1", peer.port()) != 0 || transport.connect("127.0.0.1", peer.port()) != 0)
      return false;
    client.login("orvo", "739048");
    transport.login("orvo", "739048");
    info = client.getSystemInfo();
    return info != nullptr;
  }
  ~Round() {
    client.disconnect();
    transport.disconnect();
  }
};

void BM_RpcClientCall(benchmark::State& state) {
  constexpr std::size_t kCallsPerRound = 1000;
  const std::string request = kRequest;
  Samples via_client, via_transport, raw_echo;
  std::unique_ptr<Round> round;
  std::size_t calls = 0;
  for (auto _ : state) {
    if (calls++ % kCallsPerRound == 0) {
      state.PauseTiming();
      round.reset();
      round = std::make_unique<Round>();
      const bool started = round->start();
      state.ResumeTiming();
      if (!started) {
        state.SkipWithError("connect failed");
        return;
      }
    }
    via_client.time([&] { return round->info->getInterfaceVersionCode(); });
    raw_echo.time([&] { return round->raw.roundTrip(request); });
    via_transport.time([&] { return round->transport.Send(request).size(); });
  }
  const double client_us = via_client.medianMicros();
  const double raw_us = raw_echo.medianMicros();
  state.counters["client_us"] = client_us;
  state.counters["transport_us"] = via_transport.medianMicros();
  state.counters["raw_echo_us"] = raw_us;
  state.counters["rounds"] = static_cast<double>((calls + kCallsPerRound - 1) / kCallsPerRound);
  Goals(state).add("ratio", raw_us > 0 ? client_us / raw_us : 0, Goal::AtMost, kRatioGoal);
}
BENCHMARK(BM_RpcClientCall)->MinTime(2.0)->UseRealTime();

}  // namespace
