// The activator in-process, against a recording bundle context: the six
// registrations in order with their properties, and a launch that never
// outlives the activator.

#include <gtest/gtest.h>

#include <unistd.h>

#include <any>
#include <chrono>
#include <filesystem>

#include <pendio/installation_node.h>
#include <pendio/program_node.h>

#include "activator/activator.h"
#include "message_log.h"
#include "weld_manager/weld_model.h"

namespace {

namespace fs = std::filesystem;

// One registerService call as this test keeps it: the interface id, three properties, and the
// service object held alive by its shared_ptr.
struct Registration {
    std::string interface_id;
    std::string name;
    std::string vendor;
    int version;
    std::shared_ptr<void> service;
};

// Keeps each registration in a list instead of publishing it, so the test can read the services
// back in order and call into them.
class RecordingContext : public cppmicroservices::BundleContextCore {
public:
    long registerService(const std::string& interface_id, std::shared_ptr<void> service,
                         const cppmicroservices::ServiceProperties& properties) override {
        // properties.at throws when a key is missing and any_cast throws when a value has another
        // type. Either way the test fails with an exception, not a wrong value.
        registrations.push_back({interface_id, std::any_cast<std::string>(properties.at("Name")),
                                 std::any_cast<std::string>(properties.at("VendorName")),
                                 std::any_cast<int>(properties.at("Version")), std::move(service)});
        // Returns the 1-based position of the registration as its id.
        return static_cast<long>(registrations.size());
    }
    std::string bundleName() const override { return "Welding"; }
    std::vector<Registration> registrations;
};

// Runs the test in a scratch working directory without a service below it.
class ActivatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = fs::current_path();
        // The pid in the folder name keeps test processes that run at the same time apart.
        scratch_ = fs::temp_directory_path() / ("frame_activator_" + std::to_string(::getpid()));
        fs::create_directories(scratch_);
        // Anything the activator writes relative to the working directory lands here. That is why
        // an empty folder at the end shows nothing was created.
        fs::current_path(scratch_);
    }
    void TearDown() override {
        // Moves back out of scratch before deleting it, so the process never sits in a removed
        // directory.
        fs::current_path(previous_);
        fs::remove_all(scratch_);
    }
    fs::path previous_;
    fs::path scratch_;
};

TEST_F(ActivatorTest, RegistersTheSixServicesInOrder) {
    frame_test::MessageLog log;
    RecordingContext context;
    auto activator = std::make_unique<Activator>();
    // The BundleContext takes the address of the stack context, so context must outlive every use
    // the activator makes of it. It is declared before the activator, so it is destroyed after it.
    activator->Start(cppmicroservices::BundleContext(&context));
    EXPECT_TRUE(log.contains(QtDebugMsg,
                             "=============Starting welding plugin for pendio. Version: 0.1.9-beta.5+55bbff7"));

    // The program node comes first, then five installation nodes, in exactly this order.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"telm::pendio::ProgramNodeService", "30WeldingProgramNodeContribution"},
        {"telm::pendio::InstallationNodeService", "30WeldingMachineInstallationNode"},
        {"telm::pendio::InstallationNodeService", "29WeldParameterInstallationNode"},
        {"telm::pendio::InstallationNodeService", "26MultilayerInstallationNode"},
        {"telm::pendio::InstallationNodeService", "25LineLaserInstallationNode"},
        {"telm::pendio::InstallationNodeService", "26WeldConfigInstallationNode"},
    };
    ASSERT_EQ(context.registrations.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(context.registrations[i].interface_id, expected[i].first) << i;
        EXPECT_EQ(context.registrations[i].name, expected[i].second) << i;
        EXPECT_EQ(context.registrations[i].vendor, "orvo-robotics");
        EXPECT_EQ(context.registrations[i].version, 0);
    }
    // The void pointer is cast by position: index 0 must be the program service. If the order
    // changes, this cast and the one at 281 point at the wrong type.
    auto* program = static_cast<telm::pendio::ProgramNodeService*>(context.registrations[0].service.get());
    EXPECT_EQ(program->getId(), "Welding");
    EXPECT_EQ(program->getIcon(), "img:node-comment.png");
    const std::vector<std::pair<std::string, std::string>> pages = {
        {"Welding Machine", ":/icons/img_setting_welder.png"},
        {"Welding Parameter", ":/icons/img_setting_welding_process.png"},
        {"Multi-Layer Multi-Pass Welding", ":/icons/img_setting_multi_layer.png"},
        {"LineLaser", ":/icons/img_setting_line_laser.png"},
        {"Welding Config", "icon:node-planes.png"},
    };
    for (size_t i = 0; i < pages.size(); ++i) {
        // Offset by one because registration 0 is the program node.
        auto* service = static_cast<telm::pendio::InstallationNodeService*>(context.registrations[i + 1].service.get());
        EXPECT_EQ(service->getTitle(), pages[i].first);
        EXPECT_EQ(service->getIcon(), pages[i].second);
    }
    ASSERT_NE(activator->weldModel(), nullptr);
    EXPECT_NE(activator->weldModel()->getWeldClientPtr(), nullptr);

    // Stop returns at once; destruction cuts the launch's pause short and
    // joins it, so no plug-in code runs after the bundle is gone.
    const auto start = std::chrono::steady_clock::now();
    activator->Stop(cppmicroservices::BundleContext(&context));
    activator.reset();
    // Stop plus destruction must finish well under a second, so the launch's pause cannot be
    // waited out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
    EXPECT_TRUE(fs::is_empty(scratch_));  // no service folder: nothing created
}

// nodeTypeName drops a single leading '*' and leaves names without one unchanged.
TEST(ActivatorNames, TypeNamesLoseALeadingStar) {
    EXPECT_EQ(nodeTypeName("*30WeldingProgramNodeContribution"), "30WeldingProgramNodeContribution");
    EXPECT_EQ(nodeTypeName("25LineLaserInstallationNode"), "25LineLaserInstallationNode");
}

}  // namespace
