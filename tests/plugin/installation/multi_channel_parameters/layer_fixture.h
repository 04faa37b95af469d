#pragma once
// Shared ground of the layer page tests: one installation in the host's data store with the real
// skill node and the layer node, reachable through an application API that finds the skill node
// only once it has been made.

#include <QStringList>
#include <memory>
#include <string>

#include <pendio/api_provider.h>
#include <pendio/application_api.h>
#include <pendio/creation_context.h>
#include <pendio/host/data_store.h>

#include "multilayer_installation_node.h"
#include "skill_fixture.h"
#include "weld_manager/weld_model.h"
#include "weld_parameter_installation_node.h"

namespace layer_test {

using skill_test::Context;
using skill_test::makeWeldModel;

// Finds the skill node under its class's type name, as the host does.
class Application : public telm::pendio::ApplicationApi, public telm::pendio::InstallationApiProvider,
                    public std::enable_shared_from_this<Application> {
public:
    telm::pendio::InstallationNodeContributionPtr getInstallationNode(const std::string& type_name) override;
    telm::pendio::RobotProxyPtr getRobotProxy() override { return nullptr; }
    telm::pendio::IoModelPtr getIoModel() override { return nullptr; }
    telm::pendio::ApplicationApiPtr getInstallationApi() override { return shared_from_this(); }
    telm::pendio::SystemApiPtr getSystemApi() override { return nullptr; }

    WeldParameterInstallationNodePtr skills;
};

// One installation: a data store (in memory, or a file), the skill node and the layer node.
struct Installation {
    explicit Installation(const std::string& path = {});
    // Makes both nodes through their services, the skill node first unless told otherwise.
    MultilayerInstallationNodePtr create(telm::pendio::NodeCreationType type, bool skills_first = true);
    void createSkills(telm::pendio::NodeCreationType type);

    telm::pendio::host::DataStore store;
    std::shared_ptr<telm::pendio::host::StoredDataModel> skill_data;
    std::shared_ptr<telm::pendio::host::StoredDataModel> layer_data;
    WeldModelPtr weld_model = makeWeldModel();
    std::shared_ptr<Application> application = std::make_shared<Application>();
    MultilayerInstallationNodePtr layers;
};

// The stored text with every uuid replaced by "U".
using skill_test::tableWithoutUuids;

}  // namespace layer_test
