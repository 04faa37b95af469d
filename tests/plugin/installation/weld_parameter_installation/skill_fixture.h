#pragma once
// Shared ground of the skill page tests: a weld model that never dials out, creation contexts,
// and a skill node over the host's data store.

#include <QString>
#include <memory>
#include <string>

#include <pendio/creation_context.h>
#include <pendio/host/data_store.h>

#include "weld_manager/weld_model.h"
#include "weld_parameter_installation_node.h"

namespace skill_test {

WeldModelPtr makeWeldModel();

class Context : public telm::pendio::InstallationCreationContext {
public:
    explicit Context(telm::pendio::NodeCreationType type) : type_(type) {}
    telm::pendio::NodeCreationType getNodeCreationType() override { return type_; }

private:
    telm::pendio::NodeCreationType type_;
};

// One installation: a data store (in memory, or a file) and the skill node made over it.
struct Installation {
    explicit Installation(const std::string& path = {});
    // Makes the node through its service, as the host does.
    WeldParameterInstallationNodePtr create(telm::pendio::NodeCreationType type);

    telm::pendio::host::DataStore store;
    std::shared_ptr<telm::pendio::host::StoredDataModel> data;
    WeldModelPtr weld_model = makeWeldModel();
};

// The node's stored table with every uuid replaced by "U".
std::string tableWithoutUuids(const std::string& stored);

}  // namespace skill_test
