/*
 * Builds the test installation from one data store that gives each node its own model. create runs
 * the skill and layer node services in the chosen order and publishes the skill node on the shared
 * Application, so the layer node can reach it through getInstallationNode. With skills_first
 * false, the layer node is made while that lookup still returns null.
 */
#include "layer_fixture.h"

namespace layer_test {

telm::pendio::InstallationNodeContributionPtr Application::getInstallationNode(const std::string& type_name) {
    // Returns null until createSkills has filled skills, and for any other type name.
    return skills && type_name == typeid(WeldParameterInstallationNode).name() ? skills : nullptr;
}

Installation::Installation(const std::string& path)
    : store(path), skill_data(store.model("installation/skills")), layer_data(store.model("installation/layers")) {}

void Installation::createSkills(telm::pendio::NodeCreationType type) {
    WeldParameterInstallationNodeService service(weld_model);
    application->skills = std::dynamic_pointer_cast<WeldParameterInstallationNode>(
        service.createInstallationNode(nullptr, nullptr, skill_data, std::make_shared<Context>(type)));
}

MultilayerInstallationNodePtr Installation::create(telm::pendio::NodeCreationType type, bool skills_first) {
    if (skills_first) createSkills(type);
    MultilayerInstallationNodeService service(weld_model);
    layers = std::dynamic_pointer_cast<MultilayerInstallationNode>(
        service.createInstallationNode(application, nullptr, layer_data, std::make_shared<Context>(type)));
    if (!skills_first) createSkills(type);
    return layers;
}


}  // namespace layer_test
