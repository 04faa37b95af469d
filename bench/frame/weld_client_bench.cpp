// A WeldClient call against a bare HTTP POST of the same request text, both
// to torchd on loopback (logged in to the simulated controller) in one run.

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <QtGlobal>
#include <cstdio>
#include <memory>

#include "bindings/jsonrpc/jsonrpc_client.h"
#include "client/weld_client.h"
#include "service_process.h"

namespace {

using welding_service::testing::kFixedPort;

WeldClient::Options noDashboard() {
    WeldClient::Options options;
    options.connect_dashboard = false;
    return options;
}

void discardMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

void BM_WeldClientConvertCurrent(benchmark::State& state) {
    WeldClient client("127.0.0.1", kFixedPort, noDashboard());
    for (auto _ : state) benchmark::DoNotOptimize(client.convertCurrentToAnalogVoltage(180.0));
}
BENCHMARK(BM_WeldClientConvertCurrent)->UseRealTime();

void BM_WeldClientConvertCurrentTelling(benchmark::State& state) {
    WeldClient client("127.0.0.1", kFixedPort, noDashboard());
    for (auto _ : state) benchmark::DoNotOptimize(client.tryConvertCurrentToAnalogVoltage(180.0));
}
BENCHMARK(BM_WeldClientConvertCurrentTelling)->UseRealTime();

void BM_BareHttpPost(benchmark::State& state) {
    const std::string request = telm::jsonrpc_client::buildRequest(0, "Welder.convertCurrentToAnalogVoltage",
                                                                   {{"actual_current", 180.0}});
    httplib::Client client("127.0.0.1", kFixedPort);
    client.set_keep_alive(false);
    for (auto _ : state) {
        auto response = client.Post("/jsonrpc", request, "application/json");
        if (!response || response->status != 200) state.SkipWithError("no reply");
        benchmark::DoNotOptimize(response);
    }
}
BENCHMARK(BM_BareHttpPost)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    qInstallMessageHandler(&discardMessages);
    welding_service::testing::ServiceProcess service("frame_bench");
    service.installCurveFile(TELM_BUILTIN_CURVE_FILE);
    if (!service.start() || !service.waitUntilServing()) {
        std::fprintf(stderr, "torchd did not start\n");
        return 1;
    }
    WeldClient("127.0.0.1", kFixedPort, noDashboard()).setWeldingMachineType("M500");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
