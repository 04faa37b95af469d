// External control end to end: the real torchd logged in to the simulated controller watches
// the PLC's inputs, the program node's poller takes the events, and the answer comes back as a
// pulse on the PLC's result outputs; "play" reaches a recording dashboard.
#include <sim_controller/sim_controller.h>  // first: the controller's model has members named like Qt's keywords

#include <gtest/gtest.h>

#include <QWidget>
#include <algorithm>
#include <csignal>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <pendio/host/dashboard.h>
#include <pendio/host/rigport_io_backend.h>

#include "external_control_sender.h"
#include "home/home_form.h"
#include "message_log.h"
#include "node_cell.h"
#include "pendant_support.h"
#include "service_process.h"
#include "tree/wtree_view.h"
#include "plc_wiring.h"
#include "weld_config_installation_node.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using node_test::Cell;
using welding_service::testing::ServiceProcess;
using Commands = std::vector<std::string>;

// The PLC's wiring (weld_config_test::wirePlcInOrder).
constexpr int kLineInput = 1;
constexpr int kStartInput = 3;
constexpr int kSuccessOutput = 6;
constexpr int kFailureOutput = 7;

// torchd on its fixed port logged in to a simulated controller on the controller's own base,
// and a pendant with the welding node whose robot proxy is logged in to that controller too.
struct ExternalCell {
  ServiceProcess service{::testing::UnitTest::GetInstance()->current_test_info()->name()};
  telm::pendio::host::Dashboard dashboard;
  std::unique_ptr<Cell> cell;

  ExternalCell() {
    dashboard.onCommand = [](const std::string& command) { return "done " + command; };
    EXPECT_TRUE(dashboard.listen(0));
    // The controller's fixed ports may still be held for a moment by another test's controller.
    if (!telm::test::waitUntil([&] { return service.startController(); }, 10000))
      throw std::runtime_error("controller ports taken");
    // The proxy also needs the script endpoint of the controller's base.
    controller().scriptEndpoint().startTcp(welding_service::testing::kControllerRpcPort -
                                           telm::sim::SimController::kRpcPortOffset +
                                           telm::sim::SimController::kScriptPortOffset);
    if (!service.start() || !service.waitUntilServing()) throw std::runtime_error("torchd did not start");

    std::string error;
    const int base = welding_service::testing::kControllerRpcPort - telm::sim::SimController::kRpcPortOffset;
    Cell::Options options;
    options.robot = telm::pendio::host::connectRobot("127.0.0.1:" + std::to_string(base), "orvo", "739048", error);
    if (!options.robot) throw std::runtime_error("robot link: " + error);
    WeldClient::Options client_options;
    client_options.dashboard_port = dashboard.port();
    options.client = std::make_shared<WeldClient>("127.0.0.1", welding_service::testing::kFixedPort, client_options);
    cell = std::make_unique<Cell>(options);
    cell->host().showPage(static_cast<int>(cell->host().pages().size()) - 1);
  }

  telm::sim::SimController& controller() { return *service.controller(); }

  // Wires the PLC in the external-control installation page and switches external control on:
  // the settings go to torchd and the view's poller starts.
  void switchOn() {
    auto config = cell->model()->getInsNodePtrConfig();
    ASSERT_NE(config, nullptr);
    weld_config_test::wirePlcInOrder(*config);
    config->set_control_mode(1);
    config->sendToServer();
    ASSERT_TRUE(ExternalControlSender::instance().waitIdle(10s));
  }

  void setInput(int index, bool value) {
    controller().model().with([&](telm::sim::ModelState& s) { s.robots.at(0).io.standard_inputs.at(index) = value; });
  }
  void setRuntimeState(const char* state) {
    controller().model().with([&](telm::sim::ModelState& s) { s.runtime_state = state; });
  }

  // The levels torchd wrote to one standard digital output, in order.
  std::vector<bool> outputWrites(int index) {
    std::vector<bool> levels;
    const std::string method = "setStandardDigitalOutput";
    for (const auto& request : controller().requests()) {
      const auto& m = request.method;
      if (m.size() < method.size() || m.compare(m.size() - method.size(), method.size(), method) != 0) continue;
      const auto& p = request.params;
      const bool listed = p.is_array() && p.size() >= 2;
      const nlohmann::json at = listed ? p[0] : p.value("index", nlohmann::json());
      const nlohmann::json level = listed ? p[1] : p.value("value", nlohmann::json());
      if (at == index && level.is_boolean()) levels.push_back(level.get<bool>());
    }
    return levels;
  }
  // Waits until the output went high and low again (its 500 ms pulse).
  bool pulsed(int index) {
    return telm::test::waitUntil([&] { return outputWrites(index) == std::vector<bool>{true, false}; }, 15000);
  }
};

// The seam editor page is in place (not the empty page the view holds until it is built).
bool editorBuilt(WeldingProgramNodeView& view) { return view.getProjectForm() != nullptr; }

// The node types of the seam open in the editor: its weld tree is the one that is not the seam
// list's preview.
std::vector<WeldNodeType> editedNodeTypes(WeldingProgramNodeView& view) {
  std::vector<WeldNodeType> types;
  for (WeldTreeView* tree : view.findChildren<WeldTreeView*>()) {
    if (tree == view.getHomeForm()->preview()) continue;
    for (const WeldNodeInfo& node : tree->getProject().nodes) types.push_back(node.node_type);
  }
  return types;
}

TEST(ProgramNodeExternalControl, RisingLineInputAddsALineNodeAndPulsesSuccess) {
  ExternalCell e;
  e.switchOn();
  if (!editorBuilt(*e.cell->view())) GTEST_SKIP() << "needs the seam editor page to add the node";
  e.setInput(kLineInput, true);
  ASSERT_TRUE(e.pulsed(kSuccessOutput)) << e.service.standardOutput();
  EXPECT_EQ(e.cell->view()->currentPage(), WeldingProgramNodeView::eProject);
  EXPECT_EQ(editedNodeTypes(*e.cell->view()), std::vector<WeldNodeType>{WeldNodeType::LineNode});
  EXPECT_TRUE(e.outputWrites(kFailureOutput).empty());
}

TEST(ProgramNodeExternalControl, LineInputWhileTheProgramRunsPulsesFailure) {
  ExternalCell e;
  e.setRuntimeState("Running");
  e.switchOn();
  e.setInput(kLineInput, true);
  ASSERT_TRUE(e.pulsed(kFailureOutput)) << e.service.standardOutput();
  EXPECT_TRUE(e.outputWrites(kSuccessOutput).empty());
  EXPECT_EQ(e.cell->view()->currentPage(), WeldingProgramNodeView::eHome);
}

TEST(ProgramNodeExternalControl, StartInputPlaysOnlyWhatPassedItsChecks) {
  ExternalCell e;
  e.switchOn();
  // From the seam list: the stored program is played.
  e.setInput(kStartInput, true);
  ASSERT_TRUE(telm::test::waitUntil([&] { return !e.dashboard.commands().empty(); }, 15000));
  EXPECT_EQ(e.dashboard.commands(), Commands{"play"});
  e.setInput(kStartInput, false);
  telm::test::waitUntil([] { return false; }, 600);  // torchd sees the low level: the next rise is new

  // With a seam open in the editor that fails its checks: nothing is played.
  e.cell->node()->addNewProject(node_test::badSeam("Bad"));
  e.cell->view()->onEditProject("Bad");
  ASSERT_EQ(e.cell->view()->currentPage(), WeldingProgramNodeView::eProject);
  frame_test::MessageLog log;
  e.setInput(kStartInput, true);
  ASSERT_TRUE(telm::test::waitUntil(
      [&] { return log.contains(QtWarningMsg, "externalStartProgram: the open seam was not stored"); }, 15000));
  telm::test::waitUntil([] { return false; }, 600);  // past the 300 ms before a "play"
  EXPECT_EQ(e.dashboard.commands(), Commands{"play"});
}

// The requests that torchd logged from `from` on, each one's method, in order.
std::vector<std::string> loggedMethods(const std::string& log, std::size_t from) {
  std::vector<std::string> methods;
  const std::string request = ">> Request:", method = "\"method\":\"";
  for (std::size_t at = log.find(request, from); at != std::string::npos; at = log.find(request, at + 1)) {
    const std::size_t line_end = log.find('\n', at);
    const std::size_t name = log.find(method, at);
    if (name == std::string::npos || name > line_end) continue;
    const std::size_t begin = name + method.size();
    methods.push_back(log.substr(begin, log.find('"', begin) - begin));
  }
  return methods;
}

// torchd restarted under the plug-in: the poller finds it gone, the new one is told the PLC's
// wiring before it is first polled, and the PLC's inputs work again.
TEST(ProgramNodeExternalControl, ARestartedServiceIsToldTheSettingsBeforeItIsPolled) {
  ExternalCell e;
  e.switchOn();
  frame_test::MessageLog log;
  const fs::path service_log = e.service.logDirectory() / "welding.log";
  e.service.sendSignal(SIGTERM);
  ASSERT_TRUE(e.service.waitExit().has_value());
  ASSERT_TRUE(telm::test::waitUntil(
      [&] { return log.contains(QtWarningMsg, "The welding service does not answer"); }, 10000));
  const std::size_t old_log_size = e.service.readFile(service_log).size();
  ASSERT_TRUE(e.service.start());
  ASSERT_TRUE(e.service.waitUntilServing());

  const std::string poll = "ProgramSignal.getSlaveEvent";
  std::vector<std::string> methods;
  ASSERT_TRUE(telm::test::waitUntil(
      [&] {
        methods = loggedMethods(e.service.readFile(service_log), old_log_size);
        return std::find(methods.begin(), methods.end(), poll) != methods.end();
      },
      15000))
      << e.service.readFile(service_log).substr(old_log_size);
  methods.erase(std::find(methods.begin(), methods.end(), poll), methods.end());
  EXPECT_EQ(methods, (Commands{"ProgramSignal.setSignalType", "ProgramSignal.setIoRecipe"}));
  EXPECT_TRUE(log.contains(QtInfoMsg, "external-control settings sent again"));

  e.setInput(kStartInput, true);
  EXPECT_TRUE(telm::test::waitUntil([&] { return !e.dashboard.commands().empty(); }, 15000))
      << e.service.readFile(service_log).substr(old_log_size);
}

}  // namespace
