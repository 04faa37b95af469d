// The weld road end to end: pendio-host with the Welding bundle and a stored program of three
// seams, logged in to the simulated controller, with torchd started by the bundle's activator.
// "play" on the host's dashboard writes the script and sends it to the controller, whose
// script runtime stand-in runs it: one module call per seam, in order.
#include "service_process.h"
#include "sim_controller/lua_controller.h"
#include "sim_controller/sim_controller.h"

#include <gtest/gtest.h>


#include <signal.h>

#include <QTcpSocket>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>
#include <typeinfo>

#include "common/metatype/meta_instruction_json.h"
#include "common/metatype/weld_flow_json.h"
#include "generation_fixture.h"
#include "node_cell.h"
#include "pendant_support.h"
#include "script_check.h"
#include "line_laser_installation_node.h"
#include "multilayer_installation_node.h"
#include "weld_config_installation_node.h"
#include "weld_parameter_installation_node.h"
#include "welding_machine/welding_machine_installation_node.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using nlohmann::json;
using welding_service::testing::ServiceProcess;

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class Road : public ::testing::Test {
 protected:
  void SetUp() override {
    service_.installCurveFile(TELM_BUILTIN_CURVE_FILE);
    ASSERT_TRUE(service_.startController());
    controller().scriptEndpoint().startTcp(30000 + telm::sim::SimController::kScriptPortOffset);
    controller().model().with([](telm::sim::ModelState& s) { s.robots[0].operational_mode = "Automatic"; });
    fs::create_directories(serviceDir());
    fs::create_symlink(TORCHD_PATH, serviceDir() / "torchd");
    fs::create_directories(workDir() / "log");
  }
  void TearDown() override {
    host_.terminate();
    host_.finish();
    // The service is no child of ours: stopped by its pid.
    std::ifstream in(serviceDir() / "torchd.pid");
    pid_t pid = -1;
    std::error_code ec;
    if (in >> pid && pid > 0 && fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec) == fs::canonical(TORCHD_PATH))
      ::kill(pid, SIGKILL);
  }

  telm::sim::SimController& controller() { return *service_.controller(); }
  fs::path workDir() const { return host_.dir().toStdString(); }
  fs::path serviceDir() const { return workDir() / "extensions/Welding"; }

  // The stored program of the M500 power source, with what `fill` puts into the pendant.
  void storeProgram(const std::function<void(node_test::Cell&)>& fill) {
    node_test::Cell cell;
    cell.model()->getInsNodePtrMachine()->set_welder_type("M500");
    fill(cell);
    cell.host().data().flush();
    // The bundle names its pages by the node's type name.
    json data = json::parse(readText(cell.dataFile()));
    json& nodes = data.at("nodes");
    const std::pair<std::string, std::string> renames[] = {
        {"installation/WeldingMachineInstallationNode", typeid(WeldingMachineInstallationNode).name()},
        {"installation/WeldParameterInstallationNode", typeid(WeldParameterInstallationNode).name()},
        {"installation/MultilayerInstallationNode", typeid(MultilayerInstallationNode).name()},
        {"installation/WeldConfigInstallationNode", typeid(WeldConfigInstallationNode).name()},
        {"installation/LineLaserInstallationNode", typeid(LineLaserInstallationNode).name()},
        {"program/Welding/0", typeid(WeldingProgramNodeContribution).name()}};
    for (const auto& [key, type] : renames) {
      if (!nodes.contains(key)) continue;
      const std::string kind = key.substr(0, key.find('/'));
      nodes[kind + "/" + type + (kind == "program" ? "/0" : "")] = nodes.at(key);
      nodes.erase(key);
    }
    std::ofstream(workDir() / "program.json") << data.dump(2);
  }

  // Starts pendio-host over the stored program (logged in to the controller, with the service's
  // scratch home and the script's log folder in its environment) and the controller's script
  // runtime; once `ready` holds, sends "play" and returns the script the host wrote ("" on failure).
  std::string play(const std::function<bool()>& ready) {
    lua_ = std::make_unique<telm::sim::LuaController>(controller());
    lua_->serveScriptEndpoint();
    const fs::path out = workDir() / "script.lua";
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", QByteArray::fromStdString(service_.home().string()));
    qputenv("TELM_WELDING_LOG_DIR", QByteArray::fromStdString((workDir() / "log").string()));
    const bool started = host_.start({"--bundle", WELDING_BUNDLE_PATH, "--data",
                                      QString::fromStdString((workDir() / "program.json").string()), "--controller",
                                      "127.0.0.1:30000", "--user", "orvo", "--password", "739048", "--script-out",
                                      QString::fromStdString(out.string())});
    qputenv("HOME", home);
    qunsetenv("TELM_WELDING_LOG_DIR");
    if (!started || !telm::test::waitUntil(ready, 30000)) {
      ADD_FAILURE() << "the host or its service did not come up: " << host_.errors().toStdString();
      return {};
    }
    EXPECT_EQ(dashboard("play"), "Starting program") << host_.errors().toStdString();
    if (!telm::test::waitUntil([&] { return fs::exists(out); }, 30000)) {
      ADD_FAILURE() << "no script written";
      return {};
    }
    return readText(out);
  }

  // The first script the controller ran, once it has ended.
  std::optional<telm::sim::LuaRunResult> firstRun() {
    if (!lua_ || !telm::test::waitUntil([&] { return !lua_->endpointRuns().empty(); }, 60000)) return std::nullopt;
    return lua_->endpointRuns().at(0);
  }

  std::string dashboard(const char* command) {
    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", 29999);
    if (!socket.waitForConnected(5000)) return "<no dashboard>";
    socket.write(QByteArray(command) + "\n");
    // The event loop keeps draining the host's output meanwhile, so it never blocks on a full pipe.
    if (!telm::test::waitUntil([&] { return socket.canReadLine(); }, 30000)) return "<no answer>";
    return socket.readLine().trimmed().toStdString();
  }

  static WeldClient::Options serviceOnly() {
    WeldClient::Options options;
    options.connect_dashboard = false;
    return options;
  }

  ServiceProcess service_{"program_script_road"};
  telm::test::HostProcess host_{PENDIO_HOST_PATH};
  std::unique_ptr<telm::sim::LuaController> lua_;
  WeldClient client_{"127.0.0.1", welding_service::testing::kFixedPort, serviceOnly()};
};

TEST_F(Road, PlayWritesTheScriptAndTheControllerRunsEverySeamInOrder) {
  // Three seams, the first with a laser seek.
  storeProgram([](node_test::Cell& cell) {
    for (const auto& [file, name] : std::vector<std::pair<const char*, const char*>>{
             {"seam_air_line_arc_seek.json", "seek"}, {"seam_restart_line.json", "line"}, {"seam_restart_arc.json", "arc"}})
      cell.node()->addNewProject(script_test::exampleSeam(file, name, name == std::string("seek")));
    cell.node()->setProjectNamesAndSelections({{true, "seek"}, {true, "line"}, {true, "arc"}});
  });
  const std::string script =
      play([&] { return client_.trySetWeldingMachineType("M500").value.value_or(0) == 1; });
  ASSERT_FALSE(script.empty());
  EXPECT_EQ(script_test::goldenMismatch("road.lua", script), "");

  const auto run = firstRun();
  ASSERT_TRUE(run);
  EXPECT_EQ(run->outcome, telm::sim::LuaOutcome::Finished) << run->error;
  const std::vector<std::string> replies = script_test::seamReplies(splitLines(script));
  ASSERT_EQ(replies.size(), 3u);
  ASSERT_EQ(run->actions.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(run->actions[i].json_str, replies[i]) << i;
    EXPECT_TRUE(run->actions[i].json_valid) << i;
    EXPECT_EQ(run->actions[i].run_mode, "raw_path_sim") << i;
    EXPECT_EQ(run->actions[i].has_laser, i == 0) << i;
  }
}

// A multi-layer seam built on the editor, its passes on library skills: "play" generates it
// without anyone but the pendant telling the service the power source, the service gets every
// pass's current in amperes and converts it, and the controller runs the seam.
TEST_F(Road, AMultiLayerSeamReachesTheServiceInAmperesAndRuns) {
  storeProgram([](node_test::Cell& cell) { ASSERT_TRUE(script_test::buildMultiLayerSeam(cell, "layers")); });
  ASSERT_FALSE(HasFatalFailure());
  const std::string script = play([&] { return client_.tryGetAllWeldingMachineModel().ok(); });
  const std::vector<std::string> replies = script_test::seamReplies(splitLines(script));
  ASSERT_EQ(replies.size(), 1u) << script;

  // The seam as the service got it: the passes in amperes.
  const WeldFlowInfo sent = json::parse(readText(workDir() / "log/weld_after.json")).get<WeldFlowInfo>();
  const std::vector<double> amperes = {150.0, 220.0};
  std::vector<double> sent_amperes;
  for (const WeldNodeInfo& node : sent.nodes) {
    if (node.node_type != WeldNodeType::MultiLayerStartup) continue;
    EXPECT_FALSE(node.skill_param_ptr);
    for (const ChannelParameter& pass : node.multi_channel_parameters.layers_parameter_ptr->channel_parameter)
      sent_amperes.push_back(pass.skill_ptr->current);
  }
  EXPECT_EQ(sent_amperes, amperes);

  // Its reply: each pass's set value converted through the M500 curve the pendant selected.
  const WeldSeamInstructions reply = json::parse(replies[0]).get<WeldSeamInstructions>();
  std::vector<double> volts;
  for (const MetaInstruction& instruction : reply.first) {
    const auto& layout = instruction.action_.multi_channel_parameters.layers_parameter_ptr;
    if (instruction.action_.event != ActionType::ActionType_MultiLayerStartup || !layout) continue;
    for (const ChannelParameter& pass : layout->channel_parameter) volts.push_back(pass.skill_ptr->current);
  }
  ASSERT_EQ(volts.size(), amperes.size());
  for (std::size_t i = 0; i < amperes.size(); ++i) {
    const WeldReply<double> expected = client_.tryConvertCurrentToAnalogVoltage(amperes[i]);
    ASSERT_TRUE(expected.ok());
    EXPECT_GT(*expected.value, 0.0);
    EXPECT_DOUBLE_EQ(volts[i], *expected.value) << i;
  }

  const auto run = firstRun();
  ASSERT_TRUE(run);
  EXPECT_EQ(run->outcome, telm::sim::LuaOutcome::Finished) << run->error;
  ASSERT_EQ(run->actions.size(), 1u);
  EXPECT_EQ(run->actions[0].json_str, replies[0]);
  EXPECT_TRUE(run->actions[0].json_valid);
}

// A fresh installation whose pendant is up before its service: the pages are built and shown
// while nothing names the power source. The first "play", no seam stored, tells that no seam is
// valid (not that the model is unsupported), and the installation saved at exit names the
// service's first model.
TEST_F(Road, TheFirstPlayOfAFreshInstallationTellsThatNoSeamIsValid) {
  fs::remove(serviceDir() / "torchd");  // the bundle starts none: this test does, once the host is up
  bool serving = false;
  const std::string script = play([&] {
    if (!serving) serving = service_.start() && service_.waitUntilServing();
    return serving;
  });
  EXPECT_NE(script.find("No Valid Weld Seam Instruction Data."), std::string::npos) << script;
  EXPECT_EQ(script.find("not supported"), std::string::npos) << script;

  host_.terminate();
  ASSERT_EQ(host_.finish(), 0) << host_.errors().toStdString();
  const json saved = json::parse(readText(workDir() / "program.json"));
  const std::string machine = std::string("installation/") + typeid(WeldingMachineInstallationNode).name();
  EXPECT_EQ(saved.at("nodes").at(machine).at("welder_type").value("value", std::string()), "M500");
}

}  // namespace
