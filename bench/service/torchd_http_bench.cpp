// One cheap JSON-RPC call per HTTP connection against the running service at
// its default log level (Info): requests per second and latency percentiles.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

#include "loopback_client.h"
#include "service_process.h"

namespace {

using namespace welding_service::testing;

const char* kCheapCall = R"({"jsonrpc":"2.0","method":"Welder.getAllWeldingMachineModel","id":1})";

// The service, started once for all benchmarks and killed at exit.
ServiceProcess* service() {
    // Starts and waits for the service once, on the first call; if either step fails the pointer
    // stays null, so every benchmark after it skips instead of retrying. The process lives until
    // static destruction at exit.
    static std::unique_ptr<ServiceProcess> process = [] {
        auto p = std::make_unique<ServiceProcess>("bench");
        if (!p->start() || !p->waitUntilServing()) p.reset();
        return p;
    }();
    return process.get();
}

void reportLatencies(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    // The index truncates: with 20000 samples, p99 reads position 0.99 × 19999 = 19799.01, so
    // 19799.
    const auto at = [&](double q) { return micros[static_cast<std::size_t>(q * (micros.size() - 1))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}

void BM_HttpCallPerConnection(benchmark::State& state) {
    if (!service()) {
        state.SkipWithError("torchd did not start (is port 30302 free?)");
        return;
    }
    // These statics are shared by all threads of a run. Thread 0 empties the vector at the start
    // so the report covers only that run's samples.
    static std::mutex mtx;
    static std::vector<double> all;
    if (state.thread_index() == 0) all.clear();
    std::vector<double> micros;
    // Reserving up front keeps push_back from allocating inside the timed loop.
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto response = postJsonRpc(kFixedPort, kCheapCall);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        if (response.status != 200) {
            state.SkipWithError("request failed");
            break;
        }
    }
    // kIsRate divides the iteration count by elapsed time, giving requests per second.
    state.counters["req_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate);
    std::lock_guard<std::mutex> lock(mtx);
    all.insert(all.end(), micros.begin(), micros.end());
    if (state.thread_index() == 0) reportLatencies(state, all);
}

// Fixed iteration counts and real time, because the time is spent waiting on the service rather
// than on the client's CPU.
BENCHMARK(BM_HttpCallPerConnection)->Iterations(20000)->UseRealTime();
BENCHMARK(BM_HttpCallPerConnection)->Iterations(5000)->Threads(4)->UseRealTime();

}  // namespace
