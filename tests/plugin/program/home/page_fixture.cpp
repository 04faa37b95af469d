/*
 * Builds a pendant host for the welding program node and gives tests a way to reach its stored
 * seams. The constructor registers the weld parameter installation service, optionally the
 * multilayer service, and the welding program node service, all sharing one weld model. It then
 * builds and shows the pages and looks up the node's view and home form. The free helpers build
 * seams and write host data files under the same "program/<name>/0" key that data() reads back.
 * The other members read that node's stored values and count undo steps, so they are only
 * meaningful once the constructor has found the page.
 */
#include "page_fixture.h"

#include <QApplication>
#include <QFile>
#include <nlohmann/json.hpp>

#include <pendio/bundle_context.h>

#include "multilayer_installation_node.h"
#include "program/welding_program_node_service.h"
#include "common/metatype/type_conversion.h"
#include "common/metatype/weld_flow_json.h"
#include "skill_fixture.h"
#include "weld_parameter_installation_node.h"

namespace seams_test {

namespace {
// Passed as the "Name" property when the installation services are registered.
constexpr char kSkillName[] = "29WeldParameterInstallationNode";
constexpr char kLayerName[] = "26MultilayerInstallationNode";
}  // namespace

WeldFlowInfo seam(const QString& name, bool speed_zero) {
  WeldFlowInfo flow;
  flow.name = name.toStdString();
  // Each seam gets three nodes, an air move followed by two line nodes, so a test seam always has
  // the same shape.
  for (WeldNodeType type : {WeldNodeType::AirMoveNode, WeldNodeType::LineNode, WeldNodeType::LineNode}) {
    WeldNodeInfo node;
    node.node_type = type;
    // The size is read before the push, so line numbers run 1, 2, 3.
    node.line_no = flow.nodes.size() + 1;
    flow.nodes.push_back(node);
  }
  if (speed_zero) {
    auto skill = std::make_shared<CraftParam>();
    skill->name = getCustomParamName().toStdString();
    skill->welding_speed = 0;
    // Index 2 is the second line node, with line number 3. This matches the "Node[3]" in
    // kSpeedZero.
    flow.nodes[2].skill_param_ptr = skill;
  }
  return flow;
}

// Uses the WeldFlowInfo JSON conversion and dumps without indentation, the same compact form the
// node stores.
std::string seamJson(const WeldFlowInfo& flow) { return nlohmann::json(flow).dump(); }

void writeSeamsFile(const QString& path, const std::vector<std::tuple<std::string, std::string, bool>>& seams) {
  nlohmann::json projects = nlohmann::json::object();
  nlohmann::json names = nlohmann::json::array();
  nlohmann::json flags = nlohmann::json::array();
  for (const auto& [name, value, selected] : seams) {
    // The value must be valid JSON text because parse throws on anything else. A damaged seam is
    // therefore written as JSON of another shape. A duplicate name overwrites the earlier object
    // entry but still adds a second entry to names and flags.
    projects[name] = nlohmann::json::parse(value);
    names.push_back(name);
    flags.push_back(selected);
  }
  // "projects" holds the seam object dumped into one text value, while names and flags stay arrays
  // in input order. The object's keys come out in nlohmann's sorted key order, not input order.
  const nlohmann::json node = {{"projects", {{"type", "text"}, {"value", projects.dump()}}},
                               {"project_names", {{"type", "texts"}, {"value", names}}},
                               {"project_selected", {{"type", "bools"}, {"value", flags}}},
                               {"run_mode", {{"type", "text"}, {"value", "Sim"}}}};
  // The node sits under the same "program/<kProgramName>/0" key that data() asks the host for.
  const nlohmann::json file = {{"format", "pendio-data"},
                               {"version", 1},
                               {"nodes", {{std::string("program/") + kProgramName + "/0", node}}}};
  QFile f(path);
  // Truncate replaces any earlier content. If the file cannot be opened, the function returns
  // without writing.
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(QByteArray::fromStdString(file.dump()));
}

// One weld model is shared by every registered service, so the installation pages and the program
// node see the same state.
PageHost::PageHost(telm::pendio::host::HostOptions options, bool with_layers)
    : weld_model(skill_test::makeWeldModel()) {
  host = std::make_unique<telm::pendio::host::Host>(options);
  const auto installation = cppmicroservices::ServiceInterfaceId<telm::pendio::InstallationNodeService>();
  // All services are added to the registry before buildPages is called.
  host->registry().add("Welding", installation, std::make_shared<WeldParameterInstallationNodeService>(weld_model),
                       {{"Name", std::string(kSkillName)}});
  // With with_layers false, the multilayer service is never registered.
  if (with_layers)
    host->registry().add("Welding", installation, std::make_shared<MultilayerInstallationNodeService>(weld_model),
                         {{"Name", std::string(kLayerName)}});
  host->registry().add("Welding", cppmicroservices::ServiceInterfaceId<telm::pendio::ProgramNodeService>(),
                       std::make_shared<WeldingProgramNodeService>(weld_model), {{"Name", std::string(kProgramName)}});
  host->buildPages();
  host->pageArea()->show();  // the host's main window
  // Shows every page that has a program, so the welding node's view is created and placed in the
  // page area.
  for (std::size_t i = 0; i < host->pages().size(); ++i)
    if (host->pages()[i].program) host->showPage(int(i));
  // Lets pending show and layout events run before the view is searched for.
  QApplication::processEvents();
  view = host->pageArea()->findChild<WeldingProgramNodeView*>();
  // Stays null when no view was found, and view and home are then both null.
  home = view ? view->getHomeForm() : nullptr;
}

// Dereferences the lookup directly, so the program page must exist.
telm::pendio::host::HostPage& PageHost::programPage() { return *host->findPage(kProgramName); }

std::shared_ptr<WeldingProgramNodeContribution> PageHost::node() {
  // Takes the page's first program node. dynamic_pointer_cast yields null if that node is not a
  // WeldingProgramNodeContribution.
  return std::dynamic_pointer_cast<WeldingProgramNodeContribution>(programPage().programNodes.at(0));
}

std::shared_ptr<telm::pendio::host::StoredDataModel> PageHost::data() {
  return host->data().model(std::string("program/") + kProgramName + "/0");
}

// An unset key reads as an empty list.
std::vector<std::string> PageHost::storedNames() { return data()->get("project_names", std::vector<std::string>{}); }

std::vector<bool> PageHost::storedFlags() { return data()->get("project_selected", std::vector<bool>{}); }

void PageHost::addSeams(const QList<WeldFlowInfo>& seams) {
  // Goes through the view as a confirmed edit, so view must be non-null. Each seam is passed under
  // its own name.
  for (const WeldFlowInfo& flow : seams) view->onProjectEditDone(true, QString::fromStdString(flow.name), flow);
  QApplication::processEvents();
}

int PageHost::undoSteps(const std::string& name) {
  int n = 0;
  // Counts only the steps whose name matches exactly. The default counts "set_projects" steps.
  for (const auto& step : host->undo().steps()) n += step.name == name ? 1 : 0;
  return n;
}

}  // namespace seams_test
