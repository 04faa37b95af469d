// The controller's headers come before Qt's, whose "signals" keyword they would trip over.
#include "service_process.h"

#include <cstdio>

#include "torchd_bench.h"

namespace telm::bench {

// The port is the fixed one that the service test harness uses.
int torchdPort() { return welding_service::testing::kFixedPort; }

WeldClient::Options noDashboard() {
    WeldClient::Options options;
    options.connect_dashboard = false;
    return options;
}

// The ServiceProcess is handed back as shared_ptr<void>, so the caller only keeps it alive and its
// destructor runs on the last release.
std::shared_ptr<void> startTorchd(const char* name) {
    auto service = std::make_shared<welding_service::testing::ServiceProcess>(name);
    service->installCurveFile(TELM_BUILTIN_CURVE_FILE);
    if (!service->start() || !service->waitUntilServing()) {
        std::fprintf(stderr, "torchd did not start (is port 30302 free?)\n");
        return nullptr;
    }
    // The result of the plain form is not checked, so a failed machine selection still returns the
    // running service.
    WeldClient("127.0.0.1", torchdPort(), noDashboard()).setWeldingMachineType("M500");
    return service;
}

}  // namespace telm::bench
