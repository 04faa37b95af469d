/*
 * Builds a pendant cell whose program node sends its seam requests to a scripted service, plus
 * helpers that build or load seams and read back what was sent. GenerationCell declares `service_`
 * and `logs_` before `cell_`, so the service's port and the temporary log folder already exist
 * when the constructor builds the cell and its client. `generate()` runs one script generation
 * into a fresh line collector, while the service keeps the requests of every generation.
 * `forwardToTorchd` can serve as the service's reply, so a test can pass requests on to a real
 * torchd.
 */
#include "generation_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "common/metatype/weld_flow_json.h"
#include "editor/project_form.h"
#include "home/home_form.h"
#include "multilayer_installation_node.h"
#include "program/welding_program_node_view.h"
#include "tree/wnode_item.h"
#include "tree/wtree_engine.h"
#include "tree/wtree_view.h"
#include "weld_parameter_installation_node.h"

namespace script_test {

GenerationCell::GenerationCell(int client_port, telm::pendio::RobotProxyPtr robot) {
  // Set before the cell is built, so the script's log files go to the temporary folder and not to
  // a shared one.
  qputenv("TELM_WELDING_LOG_DIR", logs_.path().toLocal8Bit());
  WeldClient::Options options;
  options.connect_dashboard = false;
  node_test::Cell::Options cell_options;
  cell_options.robot = std::move(robot);
  // A `client_port` of 0 means the scripted service's own port. Any other value, such as the 1
  // used by the service-down test, sends the client there instead.
  cell_options.client = std::make_shared<WeldClient>("127.0.0.1", client_port ? client_port : service_.port(), options);
  cell_ = std::make_unique<node_test::Cell>(cell_options);
}

GenerationCell::~GenerationCell() {
  // The cell goes first, so the node is gone before its log variable is cleared. The temporary
  // folder and then the service are destroyed after this body.
  cell_.reset();
  qunsetenv("TELM_WELDING_LOG_DIR");
}

std::vector<std::string> GenerationCell::generate() {
  // A new collector for each call, so the lines returned belong to this generation only. The
  // service's request list is not cleared.
  auto writer = std::make_shared<Lines>();
  node()->generateScript(writer);
  return writer->lines;
}

std::string GenerationCell::logFile(const char* name) const {
  // A file that was not written opens as a failed stream and reads as an empty string, which the
  // log test relies on during the service calls.
  std::ifstream in(logs_.filePath(QString::fromLatin1(name)).toStdString());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void GenerationCell::setSeams(const std::vector<WeldFlowInfo>& seams) {
  ProjectDataList entries;
  for (const WeldFlowInfo& flow : seams) {
    node()->addNewProject(flow);
    entries.append({true, QString::fromStdString(flow.name)});
  }
  // One call replaces the whole selection list with every given seam selected, in the order given.
  node()->setProjectNamesAndSelections(entries);
}

void GenerationCell::setRetract(bool on, const QString& millimetres) {
  HomeForm* home = cell_->view()->getHomeForm();
  // The switch is enabled first, so its check state and distance can be set without a stop report
  // having arrived.
  home->enableRetract(true);
  home->findChild<QCheckBox*>(QStringLiteral("cbx_enable_retract"))->setChecked(on);
  home->findChild<QLineEdit*>(QStringLiteral("led_retract_dst"))->setText(millimetres);
}

bool buildMultiLayerSeam(node_test::Cell& cell, const std::string& name) {
  const auto skills = cell.model()->getInsNodePtrSkill();
  const auto layers = cell.model()->getInsNodePtrMp();
  // Returns false without the skill library or the multi-layer node, before anything is added.
  if (!skills || !layers) return false;
  LayersParameter layout{};
  layout.name = "two passes";
  layers->addLayer(layout);
  std::size_t bead = 0;
  // Currents are in milliamperes: 150000.0 is the 150 A root pass and 220000.0 the 220 A cap pass.
  // Beads are numbered 1 and 2 in that order.
  for (const auto& [skill_name, milliamperes] : {std::pair<const char*, double>{"root", 150000.0}, {"cap", 220000.0}}) {
    CraftParam skill = skills->getSystemDefaultSkillParam();
    skill.name = skill_name;
    skill.current = milliamperes;
    skill.arc_current = milliamperes;
    skills->addSkillParam(skill);
    ChannelParameter pass;
    pass.bead = ++bead;
    // The pass holds the library's own skill object, the one the currents test later compares
    // against.
    pass.skill_ptr = skills->getSkillParam(skill_name);
    layers->addChannel(layout.name, pass);
  }
  layers->setDefaultLayer(layout.name);

  auto& host = cell.host();
  for (std::size_t i = 0; i < host.pages().size(); ++i)
    if (host.pages()[i].program) host.showPage(static_cast<int>(i));
  WeldingProgramNodeView* view = cell.view();
  view->onNewProject(QString::fromStdString(name));
  ProjectForm* form = view->getProjectForm();
  using T = WeldNodeType;
  for (T kind : {T::AirMoveNode, T::MultiLayerStartup, T::LineNode, T::LineNode, T::AirMoveNode, T::MultiLayerClosure})
    if (!form->addWeldNode(kind, false)) return false;
  // What the multi-layer dialog's automatic mode sets.
  for (WeldTreeItem* item : form->weldTreeView()->getWeldTreeEngine()->getAllWeldTreeItem())
    if (item->nodeType() == T::MultiLayerStartup) item->getData()->multi_channel_parameters.mp_is_auto_mode = true;
  // Lets queued events settle before the seam is confirmed.
  QApplication::processEvents();
  // Only a confirmed seam stored exactly once under `name` counts as success.
  return form->confirmProject() && cell.node()->getWeldInfos().count(QString::fromStdString(name)) == 1;
}

WeldFlowInfo exampleSeam(const std::string& file, const std::string& name, bool laser) {
  std::ifstream in(std::string(TELM_EXAMPLES_DIR) + "/" + file);
  // `at` throws when the file has no "weld_flow_info", and `parse` throws on a missing or
  // malformed file.
  WeldFlowInfo flow = nlohmann::json::parse(in).at("weld_flow_info").get<WeldFlowInfo>();
  flow.name = name;
  if (!laser) {
    flow.nodes.erase(std::remove_if(flow.nodes.begin(), flow.nodes.end(),
                                    [](const WeldNodeInfo& node) { return isLaserType(node.node_type); }),
                     flow.nodes.end());
    // Renumbers the remaining nodes so their line numbers stay contiguous. For example, a laser
    // node followed by two lines leaves two lines numbered 1 and 2.
    for (std::size_t i = 0; i < flow.nodes.size(); ++i) flow.nodes[i].line_no = i + 1;
  }
  for (WeldNodeInfo& node : flow.nodes) {
    if (!node.skill_param_ptr) continue;
    // Example files hold amperes, so each current is multiplied by 1000: 180 A becomes 180000 mA,
    // as the plug-in stores it.
    node.skill_param_ptr->current *= 1000.0;
    node.skill_param_ptr->arc_current *= 1000.0;
    node.skill_param_ptr->off_current *= 1000.0;
  }
  return flow;
}

std::optional<nlohmann::json> forwardToTorchd(const nlohmann::json& params) {
  httplib::Client client("127.0.0.1", 30302);
  // A 30 s read timeout leaves room for torchd to compute the seam.
  client.set_read_timeout(30, 0);
  const nlohmann::json call = {
      {"jsonrpc", "2.0"}, {"method", "getWeldSeamInstruction"}, {"params", params}, {"id", 1}};
  const auto response = client.Post("/jsonrpc", call.dump(), "application/json");
  // No response, for example when nothing listens on the port or the read times out, gives
  // nullopt, just as a reply without a "result" does.
  if (!response) return std::nullopt;
  // Parsing without exceptions turns a malformed body into a discarded value, which fails the
  // object check below.
  const nlohmann::json reply = nlohmann::json::parse(response->body, nullptr, false);
  if (!reply.is_object() || !reply.contains("result")) return std::nullopt;
  return reply.at("result");
}

std::vector<WeldFlowInfo> requestedFlows(ScriptService& service) {
  std::vector<WeldFlowInfo> flows;
  // Flows come out in request order. A request without "weld_flow_info" throws.
  for (const auto& params : service.requests()) flows.push_back(params.at("weld_flow_info").get<WeldFlowInfo>());
  return flows;
}

}  // namespace script_test
