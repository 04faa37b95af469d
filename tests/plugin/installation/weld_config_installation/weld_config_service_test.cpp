// End to end: the node's external-control settings reach the real torchd,
// logged in to the simulated controller, whose standard inputs then ask for nodes.

#include <gtest/gtest.h>

// Before Qt: the controller's model has members named like Qt's keywords.
#include <sim_controller/sim_controller.h>

#include <QTemporaryDir>

#include <chrono>
#include <thread>

#include <pendio/host/host.h>

#include "external_control_sender.h"
#include "service_process.h"
#include "plc_wiring.h"
#include "weld_config_installation_node.h"

namespace {

using namespace std::chrono_literals;
using welding_service::testing::ServiceProcess;

void setInput(telm::sim::SimController& controller, int index, bool value) {
    controller.model().with([&](auto& state) { state.robots.at(0).io.standard_inputs.at(index) = value; });
}

// Polls the service's event queue until an event of `type` comes (bounded).
bool eventArrives(WeldClient& client, ProgramEventType type, std::chrono::milliseconds within) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    while (std::chrono::steady_clock::now() < deadline) {
        const auto reply = client.tryGetSlaveEvent();
        if (reply.ok() && reply.value->type == type) return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

void switchExternalControl(WeldConfigInstallationNode& node, int mode) {
    node.set_control_mode(mode);
    node.sendToServer();
    ASSERT_TRUE(ExternalControlSender::instance().waitIdle(10s));
}

// Takes every queued event (bounded).
void drainEvents(WeldClient& client) {
    for (int i = 0; i < 200; ++i) {
        const auto reply = client.tryGetSlaveEvent();
        if (!reply.ok() || reply.value->type == Not) return;
    }
}

TEST(WeldConfigService, InputEdgeBecomesAnAddLineEventOnlyWhileSwitchedOn) {
    ServiceProcess service("weld_config_service");
    ASSERT_TRUE(service.start());
    ASSERT_TRUE(service.waitUntilServing());
    WeldClient::Options options;
    options.connect_dashboard = false;
    auto client = std::make_shared<WeldClient>("127.0.0.1", welding_service::testing::kFixedPort, options);
    auto model = std::make_shared<WeldModel>(client);

    QTemporaryDir dir;
    telm::pendio::host::HostOptions host_options;
    host_options.dataFile = dir.filePath("data.json").toStdString();
    telm::pendio::host::Host host(host_options);
    host.registry().add("Welding", "telm::pendio::InstallationNodeService",
                        std::make_shared<WeldConfigInstallationNodeService>(model),
                        {{"Name", std::string("WeldConfigInstallationNode")}});
    host.buildPages();
    auto node = std::dynamic_pointer_cast<WeldConfigInstallationNode>(host.installationNode("WeldConfigInstallationNode"));
    ASSERT_NE(node, nullptr);
    weld_config_test::wirePlcInOrder(*node);
    switchExternalControl(*node, 1);

    auto& controller = *service.controller();
    setInput(controller, 1, true);
    // The service sees the input once its controller login has subscribed to the realtime inputs.
    ASSERT_TRUE(eventArrives(*client, Line, 30s)) << service.standardOutput()
                                                  << service.readFile(service.logDirectory() / "welding.log");

    switchExternalControl(*node, 0);
    drainEvents(*client);
    setInput(controller, 1, false);
    std::this_thread::sleep_for(300ms);  // a worker that still ran would see the input low
    setInput(controller, 1, true);
    EXPECT_FALSE(eventArrives(*client, Line, 1500ms));
}

}  // namespace
