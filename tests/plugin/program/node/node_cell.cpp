/*
 * Builds a pendant host for tests over a data file in a temporary directory. It registers the
 * plug-in's installation services and the welding program node, each created with one shared
 * WeldModel, and then builds the pages. restart flushes the data file and rebuilds the host and
 * the model over it, so stored program data carries over. The accessors reach into the host's
 * "Welding" page and its per-node data models by index.
 */
#include "node_cell.h"

#include <QApplication>
#include <QFile>

#include "common/metatype/type_conversion.h"
#include "line_laser_installation_node.h"
#include "multilayer_installation_node.h"
#include "program/welding_program_node_service.h"
#include "weld_config_installation_node.h"
#include "weld_parameter_installation_node.h"
#include "welding_machine/welding_machine_installation_node.h"

namespace node_test {

using telm::pendio::InstallationNodeService;
using telm::pendio::ProgramNodeService;

Cell::Cell(Options options) : options_(std::move(options)) {
  // The copy comes before start, so the new host reads the stored data as its own data file.
  if (!options_.stored_data.empty())
    QFile::copy(QString::fromStdString(options_.stored_data), QString::fromStdString(dataFile()));
  start();
}

Cell::~Cell() {
  // The host goes before the model its services were created with.
  host_.reset();
  model_.reset();
}

void Cell::start() {
  telm::pendio::host::HostOptions host_options;
  host_options.dataFile = dataFile();
  host_options.programNodes = options_.nodes;
  host_options.robotProxy = options_.robot;
  host_ = std::make_unique<telm::pendio::host::Host>(host_options);
  WeldClientPtr client = options_.client;
  if (!client) {
    WeldClient::Options client_options;
    client_options.connect_dashboard = false;
    // Port 1 with the dashboard off gives a client that reaches no service.
    client = std::make_shared<WeldClient>("127.0.0.1", 1, client_options);
  }
  model_ = std::make_shared<WeldModel>(client);
  const auto installation = cppmicroservices::ServiceInterfaceId<InstallationNodeService>();
  auto& registry = host_->registry();
  registry.add("Welding", installation, std::make_shared<WeldParameterInstallationNodeService>(model_),
               {{"Name", std::string("WeldParameterInstallationNode")}});
  registry.add("Welding", installation, std::make_shared<MultilayerInstallationNodeService>(model_),
               {{"Name", std::string("MultilayerInstallationNode")}});
  registry.add("Welding", installation, std::make_shared<WeldConfigInstallationNodeService>(model_),
               {{"Name", std::string("WeldConfigInstallationNode")}});
  registry.add("Welding", installation, std::make_shared<WeldingMachineInstallationNodeService>(model_),
               {{"Name", std::string("WeldingMachineInstallationNode")}});
  if (options_.laser) {
    registry.add("Welding", installation, std::make_shared<LineLaserInstallationNodeService>(model_),
                 {{"Name", std::string("LineLaserInstallationNode")}});
  }
  registry.add("Welding", cppmicroservices::ServiceInterfaceId<ProgramNodeService>(),
               std::make_shared<WeldingProgramNodeService>(model_), {{"Name", std::string("Welding")}});
  // Called after every registry.add, once all the services are in place.
  host_->buildPages();
}

void Cell::restart() {
  // Writes the data file before the host is dropped, so start() reads back what was saved.
  host_->data().flush();
  host_.reset();
  model_.reset();
  // Lets pending Qt events run before the next host is built.
  QApplication::processEvents();
  start();
}

telm::pendio::host::HostPage& Cell::page() { return *host_->findPage("Welding"); }

std::shared_ptr<WeldingProgramNodeContribution> Cell::node(int index) {
  // at throws for an index past the page's nodes, and the cast gives null if that node is not a
  // welding contribution.
  return std::dynamic_pointer_cast<WeldingProgramNodeContribution>(page().programNodes.at(index));
}

WeldingProgramNodeView* Cell::view() { return dynamic_cast<WeldingProgramNodeView*>(page().programView.get()); }

telm::pendio::DataModelPtr Cell::data(int index) {
  // For example, index 2 reads the model at "program/Welding/2".
  return host_->data().model("program/Welding/" + std::to_string(index));
}

std::vector<std::string> Cell::steps() const {
  std::vector<std::string> names;
  for (const auto& step : host_->undo().steps()) names.push_back(step.name);
  return names;
}

namespace {

// One line node numbered 1, whose craft parameter carries the given skill name and a welding speed
// of 0.01. goodSeam and badSeam differ only in that name.
WeldFlowInfo lineSeam(const std::string& name, const std::string& skill) {
  WeldFlowInfo flow;
  flow.name = name;
  WeldNodeInfo node;
  node.node_type = WeldNodeType::LineNode;
  node.line_no = 1;
  node.skill_param_ptr = std::make_shared<CraftParam>();
  node.skill_param_ptr->name = skill;
  node.skill_param_ptr->welding_speed = 0.01;
  flow.nodes.push_back(node);
  return flow;
}

}  // namespace

WeldFlowInfo goodSeam(const std::string& name) { return lineSeam(name, getCustomParamName().toStdString()); }

WeldFlowInfo badSeam(const std::string& name) { return lineSeam(name, "No Such Skill"); }

}  // namespace node_test
