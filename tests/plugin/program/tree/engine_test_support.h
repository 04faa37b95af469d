#pragma once
// The pages an engine reads through its context: a weld model with the skill, layer and
// welding-config nodes, and a host view API whose unit system a test sets.
#include <memory>

#include <pendio/api_provider.h>
#include <pendio/system_api.h>

#include "multilayer_installation_node.h"
#include "tree/wtree_context.h"
#include "weld_config_installation_node.h"
#include "weld_manager/weld_model.h"
#include "weld_parameter_installation_node.h"

namespace tree_test {

class UnitSystem : public telm::pendio::SystemApi {
 public:
  telm::pendio::UnitType unit = telm::pendio::METRIC;
  telm::pendio::UnitType getUnitType() override { return unit; }
  std::vector<double> getJointMaxVelocity() override { return {}; }
  std::vector<double> getJointMaxAcceleration() override { return {}; }
  double getTcpMaxVelocity() override { return 0; }
  double getTcpMaxAcceleration() override { return 0; }
  telm::pendio::IoConfigure getStandardAnalogInputConfigure() override { return {}; }
  telm::pendio::IoConfigure getStandardAnalogOutputConfigure() override { return {}; }
};

class ViewApi : public telm::pendio::ViewApiProvider {
 public:
  std::shared_ptr<UnitSystem> system = std::make_shared<UnitSystem>();
  telm::pendio::SystemApiPtr getSystemApi() override { return system; }
  telm::pendio::UserInterfaceApiPtr getUserInterfaceApi() override { return nullptr; }
};

inline RoadPointSimple namedPoint(const std::string& uuid, const std::string& name) {
  RoadPointSimple p;
  p.uuid = uuid;
  p.name = name;
  return p;
}

// A seam of nodes of the kinds, numbered from 1, named "seam".
inline WeldFlowInfo flowOf(const std::vector<WeldNodeType>& types) {
  WeldFlowInfo flow;
  flow.name = "seam";
  for (WeldNodeType type : types) {
    WeldNodeInfo node;
    node.node_type = type;
    node.line_no = flow.nodes.size() + 1;
    flow.nodes.push_back(node);
  }
  return flow;
}

// The context of a test page: all three pages present unless dropped.
class PageContext : public WeldTreeContext {
 public:
  PageContext() {
    WeldClient::Options options;
    options.connect_dashboard = false;
    model = std::make_shared<WeldModel>(std::make_shared<WeldClient>("127.0.0.1", 1, options));
    skills = std::make_shared<WeldParameterInstallationNode>(nullptr, nullptr, nullptr, nullptr, model);
    layers = std::make_shared<MultilayerInstallationNode>(nullptr, nullptr, nullptr, nullptr, model);
    config = std::make_shared<WeldConfigInstallationNode>(nullptr, nullptr, nullptr, nullptr, model);
    config->addPt(namedPoint("g1", "G1"));
    model->setInsNodeSkillPtr(skills);
    model->setInsNodeMpPtr(layers);
    model->setInsNodeConfigPtr(config);
  }
  void dropConfig() { config.reset(); }
  void setUnit(telm::pendio::UnitType unit) { view_api->system->unit = unit; }

  std::shared_ptr<WeldModel> getWeldModel() const override { return model; }
  telm::pendio::ViewApiProviderPtr getViewApiPtr() const override { return view_api; }

  WeldModelPtr model;
  std::shared_ptr<WeldParameterInstallationNode> skills;
  std::shared_ptr<MultilayerInstallationNode> layers;
  std::shared_ptr<WeldConfigInstallationNode> config;
  std::shared_ptr<ViewApi> view_api = std::make_shared<ViewApi>();
};

}  // namespace tree_test
