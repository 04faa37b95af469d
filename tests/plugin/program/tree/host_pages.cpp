/*
 * Builds a kit host with up to three installation pages, registered as services over one weld
 * model, then seeds each page that was built with one entry. The model's client is aimed at
 * loopback port 1 with the dashboard off. Pages are found again by their registered name. After
 * replaceConfig, config() returns the node made there instead of the registered page.
 */
#include "host_pages.h"

#include <typeinfo>

#include <pendio/host/host.h>

#include "activator/activator.h"
#include "multilayer_installation_node.h"
#include "weld_config_installation_node.h"
#include "weld_manager/weld_model.h"
#include "weld_parameter_installation_node.h"

namespace tree_test {
namespace {

// The host names a page by its node class, as the plug-in registers it.
template <class Node>
std::string pageName() {
  // Registration and lookup both take their name from here, so they always agree.
  return nodeTypeName(typeid(Node).name());
}

template <class Node>
std::shared_ptr<Node> pageNode(telm::pendio::host::Host& host) {
  // A page left out, or one of another class, gives null.
  return std::dynamic_pointer_cast<Node>(host.installationNode(pageName<Node>()));
}

template <class Service, class Node>
void registerPage(telm::pendio::host::Host& host, const std::shared_ptr<WeldModel>& model) {
  host.registry().add("Welding", cppmicroservices::ServiceInterfaceId<telm::pendio::InstallationNodeService>(),
                      std::make_shared<Service>(model), {{"Name", pageName<Node>()}});
}

}  // namespace

HostPages::HostPages(PageChoice pages) : host_(std::make_unique<telm::pendio::host::Host>()) {
  WeldClient::Options options;
  options.connect_dashboard = false;
  model_ = std::make_shared<WeldModel>(std::make_shared<WeldClient>("127.0.0.1", 1, options));
  if (pages.skills) registerPage<WeldParameterInstallationNodeService, WeldParameterInstallationNode>(*host_, model_);
  if (pages.layers) registerPage<MultilayerInstallationNodeService, MultilayerInstallationNode>(*host_, model_);
  if (pages.config) registerPage<WeldConfigInstallationNodeService, WeldConfigInstallationNode>(*host_, model_);
  // Pages exist only after buildPages, so seeding must follow it; each page left out skips its
  // seed.
  host_->buildPages();
  if (auto node = skills()) {
    CraftParam skill;
    skill.name = "S1";
    skill.welding_speed = 0.01;
    node->addSkillParam(skill);
  }
  if (auto node = layers()) {
    LayersParameter layout{};
    layout.name = "Layer_1";
    node->addLayer(layout);
  }
  if (auto node = config()) {
    RoadPointSimple point;
    point.uuid = "g1";
    point.name = "G1";
    point.type = Intersection_OutPut_Global_Point;
    node->addPt(point);
  }
}

HostPages::~HostPages() = default;

telm::pendio::ViewApiProviderPtr HostPages::getViewApiPtr() const { return host_->viewApiProvider(); }

void HostPages::setUnit(telm::pendio::UnitType unit) { host_->setUnitType(unit); }

std::shared_ptr<WeldParameterInstallationNode> HostPages::skills() const {
  return pageNode<WeldParameterInstallationNode>(*host_);
}

std::shared_ptr<MultilayerInstallationNode> HostPages::layers() const {
  return pageNode<MultilayerInstallationNode>(*host_);
}

std::shared_ptr<WeldConfigInstallationNode> HostPages::config() const {
  return replaced_config_ ? replaced_config_ : pageNode<WeldConfigInstallationNode>(*host_);
}

void HostPages::detachConfig() { model_->setInsNodeConfigPtr(nullptr); }

void HostPages::replaceConfig() {
  // The new node gets only the model; config() returns it from here on, even after a later
  // detachConfig.
  replaced_config_ = std::make_shared<WeldConfigInstallationNode>(nullptr, nullptr, nullptr, nullptr, model_);
  model_->setInsNodeConfigPtr(replaced_config_);
}

}  // namespace tree_test
