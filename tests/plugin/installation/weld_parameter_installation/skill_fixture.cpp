/*
 * Builds what the skill tests share: a weld model whose client is told not to connect its
 * dashboard, an installation whose node is created through its service over a store model, as the
 * host creates it, and a regex that rewrites every stored uuid to "U" so stored tables compare
 * without them.
 */
#include "skill_fixture.h"

#include <regex>

namespace skill_test {

WeldModelPtr makeWeldModel() {
    WeldClient::Options options;
    options.connect_dashboard = false;
    return std::make_shared<WeldModel>(std::make_shared<WeldClient>("127.0.0.1", 1, options));
}

Installation::Installation(const std::string& path) : store(path), data(store.model("installation/skills")) {}

WeldParameterInstallationNodePtr Installation::create(telm::pendio::NodeCreationType type) {
    WeldParameterInstallationNodeService service(weld_model);
    return std::dynamic_pointer_cast<WeldParameterInstallationNode>(
        service.createInstallationNode(nullptr, nullptr, data, std::make_shared<Context>(type)));
}

std::string tableWithoutUuids(const std::string& stored) {
    static const std::regex uuid("\"uuid\":\"[^\"]*\"");
    return std::regex_replace(stored, uuid, "\"uuid\":\"U\"");
}

}  // namespace skill_test
