#pragma once
// The welding-machine page on the pendant host engine, its IO on a simulated controller through
// the robot proxy, and (for the service tests) torchd on its fixed port with its shipped curves.
// First: before any Qt header.
#include "sim_robot.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <string>

#include <pendio/bundle_context.h>

#include "client/weld_client.h"
#include "pendio/host/host.h"
#include "pendio/host/rigport_io_backend.h"
#include "service_process.h"
#include "weld_manager/weld_model.h"
#include "welding_machine/welding_machine_installation_node.h"

namespace machine_test {

inline constexpr const char* kNodeName = "WeldingMachineInstallationNode";

// A weld model whose client calls the service at that port (1: nothing there, every call fails).
inline WeldModelPtr serviceAt(int port) {
    WeldClient::Options options;
    options.connect_dashboard = false;
    return std::make_shared<WeldModel>(std::make_shared<WeldClient>("127.0.0.1", port, options));
}

class MachineNodeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // A host over the data file with the page's service registered and its node made.
    std::shared_ptr<WeldingMachineInstallationNode> startHost() {
        host_.reset();
        telm::pendio::host::HostOptions options;
        options.dataFile = dir_.filePath("data.json").toStdString();
        options.robotProxy = robot_.proxy;
        host_ = std::make_unique<telm::pendio::host::Host>(options);
        host_->io().setBackend(robot_.backend());
        host_->registry().add("Welding",
                              cppmicroservices::ServiceInterfaceId<telm::pendio::InstallationNodeService>(),
                              std::static_pointer_cast<telm::pendio::InstallationNodeService>(
                                  std::make_shared<WeldingMachineInstallationNodeService>(weld_model_)),
                              {{"Name", std::string(kNodeName)}});
        host_->buildPages();
        return std::dynamic_pointer_cast<WeldingMachineInstallationNode>(host_->installationNode(kNodeName));
    }

    template <class F>
    auto robotIo(F&& f) {
        return robot_.io(std::forward<F>(f));
    }

    telm::test::SimRobot robot_;
    WeldModelPtr weld_model_ = serviceAt(1);
    QTemporaryDir dir_;
    std::unique_ptr<telm::pendio::host::Host> host_;
};

// torchd serving with its shipped curves.
class MachineNodeServiceTest : public MachineNodeTest {
protected:
    void SetUp() override {
        MachineNodeTest::SetUp();
        service_.installCurveFile(TELM_BUILTIN_CURVE_FILE);
        weld_model_ = serviceAt(welding_service::testing::kFixedPort);
    }
    bool startService() { return service_.start() && service_.waitUntilServing(); }

    welding_service::testing::ServiceProcess service_{"welding_machine_node"};
};

}  // namespace machine_test
