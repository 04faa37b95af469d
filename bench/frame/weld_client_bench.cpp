// The plug-in's service client against a bare HTTP POST of the same request text, both to torchd
// on loopback (logged in to the simulated controller), the two sides alternated in one run: a
// cheap call, and the seam request of a 1,000-node seam (goal: at most 1.2 times the bare POST).

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <memory>
#include <stdexcept>
#include <nlohmann/json.hpp>

#include "bench_goals.h"
#include "bench_main.h"
#include "bench_seams.h"
#include "bindings/jsonrpc/jsonrpc_client.h"
#include "client/weld_client.h"
#include "common/metatype/stop_parameters_json.h"
#include "common/metatype/weld_flow_json.h"
#include "torchd_bench.h"

namespace {

using telm::bench::Goal;
using telm::bench::Goals;
using telm::bench::Samples;
using telm::bench::noDashboard;
using telm::bench::torchdPort;

constexpr double kSeamRatioGoal = 1.2;

// Posts one request text on a connection of its own, as the client does; returns the reply size.
std::size_t barePost(httplib::Client& client, const std::string& body, benchmark::State& state) {
    // With no reply or a non-200 status, the benchmark is marked skipped and 0 is returned, so the
    // timed sample still ends normally.
    const auto response = client.Post("/jsonrpc", body, "application/json");
    if (!response || response->status != 200) {
        state.SkipWithError("no reply to the bare POST");
        return 0;
    }
    return response->body.size();
}

// Keep-alive is off, so each bare POST opens its own connection; the 30 s read timeout leaves room
// for the large seam replies.
httplib::Client bareClient() {
    httplib::Client client("127.0.0.1", torchdPort());
    client.set_keep_alive(false);
    client.set_read_timeout(30, 0);
    return client;
}

// The client call and the bare POST take turns in every iteration, so drift over the run falls on
// both sides; the ratio uses their medians and is 0 if the bare median is 0.
void BM_ConvertCurrentVsBarePost(benchmark::State& state) {
    WeldClient client("127.0.0.1", torchdPort(), noDashboard());
    httplib::Client bare = bareClient();
    // The request text is built once here, so the bare side's time leaves out building it.
    const std::string body = telm::jsonrpc_client::buildRequest(0, "Welder.convertCurrentToAnalogVoltage",
                                                                {{"actual_current", 180.0}});
    Samples via_client, bare_post;
    for (auto _ : state) {
        via_client.time([&] { return client.tryConvertCurrentToAnalogVoltage(180.0).ok(); });
        bare_post.time([&] { return barePost(bare, body, state); });
    }
    const double client_us = via_client.medianMicros();
    const double bare_us = bare_post.medianMicros();
    state.counters["client_us"] = client_us;
    state.counters["bare_post_us"] = bare_us;
    state.counters["ratio"] = bare_us > 0 ? client_us / bare_us : 0;
}
BENCHMARK(BM_ConvertCurrentVsBarePost)->UseRealTime();

void BM_SeamCallVsBarePost(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    const WeldFlowInfo flow = telm::bench::benchSeam(nodes, "bench", telm::bench::Currents::Sent);
    const StopParameters stop;
    WeldClient client("127.0.0.1", torchdPort(), noDashboard());
    httplib::Client bare = bareClient();
    const std::string body = telm::jsonrpc_client::buildRequest(
        0, "getWeldSeamInstruction",
        {{"weld_flow_info", nlohmann::json(flow)}, {"stop_parameters", nlohmann::json(stop)},
         {"welding_machine_brand", "M500"}});
    // One untimed call first: if it throws or returns no instructions, the benchmark is skipped
    // rather than timing failures.
    try {
        if (client.getWeldSeamInstruction(flow, stop, "M500").first.empty()) throw std::runtime_error("no instruction");
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    Samples via_client, bare_post;
    std::size_t reply_bytes = 0, instructions = 0;
    for (auto _ : state) {
        // The assignments inside the lambdas keep the last run's instruction count and reply size
        // for the counters.
        via_client.time([&] { return instructions = client.getWeldSeamInstruction(flow, stop, "M500").first.size(); });
        bare_post.time([&] { return reply_bytes = barePost(bare, body, state); });
    }
    state.counters["reply_bytes"] = static_cast<double>(reply_bytes);
    state.counters["instructions"] = static_cast<double>(instructions);
    // Medians are converted from microseconds to milliseconds; for example, 12 ms against 10 ms
    // gives a ratio of 1.2, which just meets the goal.
    const double client_ms = via_client.medianMicros() / 1000;
    const double bare_ms = bare_post.medianMicros() / 1000;
    state.counters["client_ms"] = client_ms;
    state.counters["bare_post_ms"] = bare_ms;
    state.counters["request_bytes"] = static_cast<double>(body.size());
    Goals(state).add("ratio", bare_ms > 0 ? client_ms / bare_ms : 0, Goal::AtMost, kSeamRatioGoal);
}
// Real time is used because most of the work happens on the far side of the loopback connection.
BENCHMARK(BM_SeamCallVsBarePost)->Arg(23)->Arg(1000)->MinTime(3.0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// torchd is started through the callback passed to the shared runner, under the name
// "frame_bench".
int main(int argc, char** argv) {
    return telm::bench::runBenchmarks(argc, argv, false, [] { return telm::bench::startTorchd("frame_bench"); });
}
