// Generated scripts run under Lua 5.4 against the controller stand-in and its "welding" module
// stub: the bytes each seam call receives, many seams, the module path, the run confirmation
// and the stop handler's reports.
#include "sim_controller/lua_controller.h"
#include "sim_controller/sim_controller.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <cstring>
#include <thread>

#include "common/metatype/meta_instruction_json.h"
#include "common/metatype/weld_flow_json.h"
#include "generation_fixture.h"
#include "script_check.h"
#include "weld_config_installation_node.h"

namespace {

using nlohmann::json;
using script_test::GenerationCell;
using telm::sim::LuaController;
using telm::sim::LuaOutcome;
using telm::sim::LuaRunOptions;
using telm::sim::LuaRunResult;
using telm::sim::SimController;

// Packs what a generator must escape in a Lua string: both quote kinds, a backslash, long-bracket
// delimiters, a newline, carriage return and tab, the keyword end, and non-ASCII bytes.
constexpr char kAwkward[] = "q'\"\\ ]] [[ ]=] \n\r\t end \xC3\xA9\xE2\x82\xAC";

std::shared_ptr<CraftParam> skill() {
  auto s = std::make_shared<CraftParam>();
  s->name = "s";
  s->current = 180000.0;
  return s;
}

// One line node with a skill, plus one laser point whose key and uuid are the seam name and whose
// name is point_name.
WeldFlowInfo seam(const std::string& name, const std::string& point_name = "p") {
  WeldFlowInfo flow;
  flow.name = name;
  WeldNodeInfo node;
  node.node_type = WeldNodeType::LineNode;
  node.line_no = 1;
  node.name = "n";
  node.skill_param_ptr = skill();
  flow.nodes.push_back(node);
  RoadPointSimple point;
  point.uuid = name;
  point.name = point_name;
  flow.laser_points_db[name] = point;
  return flow;
}

// The reply text the node is expected to pass for one recorded request.
std::string replyText(const json& params) {
  // Runs the recorded request through the stub's echo, reads it as WeldSeamInstructions and dumps
  // it again, so the expected text uses that round-tripped serialisation.
  return json(script_test::ScriptService::echoPoints(params)->get<WeldSeamInstructions>()).dump();
}

class LuaRun : public ::testing::Test {
 protected:
  // The temporary module folder is given both through the environment and through the run options;
  // runs start in unlinked Automatic mode.
  LuaRun() {
    qputenv("TELM_WELDING_LUA_DIR", modules_.path().toLocal8Bit());
    options_.module_folder = modules_.path().toStdString();
    setMode("Automatic", false);
  }
  // Unset so the folder, which is deleted with the fixture, is not seen by later tests.
  ~LuaRun() override { qunsetenv("TELM_WELDING_LUA_DIR"); }

  void setMode(const char* mode, bool link) {
    controller_.model().with([&](telm::sim::ModelState& state) {
      state.robots[0].operational_mode = mode;
      state.robots[0].link_mode = link;
    });
  }
  std::string script() { return script_test::joined(g_.generate()); }
  LuaRunResult run(const std::string& text) { return lua_.run(text, options_); }
  std::vector<int> popupModes(const LuaRunResult& result) {
    std::vector<int> modes;
    for (const auto& popup : result.popups) modes.push_back(popup.mode);
    return modes;
  }

  QTemporaryDir modules_;
  SimController controller_;
  // Declared after controller_, so the controller it binds to is already constructed.
  LuaController lua_{controller_};
  LuaRunOptions options_;
  GenerationCell g_;
};

TEST_F(LuaRun, AwkwardNamesReachTheModuleByteForByte) {
  g_.setSeams({seam(std::string("seam ") + kAwkward, kAwkward), seam("plain")});
  const std::string text = script();
  const LuaRunResult result = run(text);
  ASSERT_EQ(result.outcome, LuaOutcome::Finished) << result.error;
  const auto requests = g_.service().requests();
  ASSERT_EQ(result.actions.size(), 2u);
  ASSERT_EQ(requests.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    // Actions and requests are paired by index: the i-th module call must carry the reply to the
    // i-th recorded request.
    EXPECT_EQ(result.actions[i].json_str, replyText(requests[i])) << i;
    EXPECT_TRUE(result.actions[i].json_valid);
  }
  // In the dumped JSON the double quote, the backslash and the three control characters appear
  // escaped; the brackets, end and the non-ASCII bytes appear as they are.
  EXPECT_NE(result.actions[0].json_str.find("\\\"\\\\ ]] [[ ]=] \\n\\r\\t end \xC3\xA9\xE2\x82\xAC"), std::string::npos)
      << "the point name as JSON writes it";
}

TEST_F(LuaRun, ThreeHundredSeamsLoadAndRunInOrder) {
  std::vector<WeldFlowInfo> seams;
  // Seams are handed over in descending order, from S300 down to S1.
  for (int i = 300; i >= 1; --i) seams.push_back(seam("S" + std::to_string(i)));
  g_.setSeams(seams);
  const LuaRunResult result = run(script());
  ASSERT_EQ(result.outcome, LuaOutcome::Finished) << result.error;
  ASSERT_EQ(result.actions.size(), 300u);
  for (int i = 0; i < 300; ++i)
    EXPECT_NE(result.actions[i].json_str.find("\"S" + std::to_string(300 - i) + "\""), std::string::npos) << i;
  ASSERT_FALSE(result.popups.empty());
  // After a full run the last popup is 2002 with text "true"; the stop test below expects "false".
  EXPECT_EQ(result.popups.back().mode, 2002);
  EXPECT_EQ(result.popups.back().text, "true");
}

TEST_F(LuaRun, ADecoyModuleEarlierOnThePathIsNotLoaded) {
  QTemporaryDir decoy;
  std::ofstream(decoy.filePath("welding.lua").toStdString()) << "error('the decoy was loaded')\n";
  // The decoy raises an error if loaded and comes first on the package path, so a finished run
  // with no loaded file under its folder shows the module came from module_folder.
  options_.package_path = decoy.path().toStdString() + "/?.lua;./?.lua";
  g_.setSeams({seam("A")});
  const LuaRunResult result = run(script());
  ASSERT_EQ(result.outcome, LuaOutcome::Finished) << result.error;
  EXPECT_EQ(result.actions.size(), 1u);
  for (const auto& file : result.loaded_files) EXPECT_EQ(file.find(decoy.path().toStdString()), std::string::npos) << file;
}

TEST_F(LuaRun, NoConfirmationInAutomaticOrLinkModeOrWhenDisabled) {
  g_.setSeams({seam("A")});
  struct Case {
    const char* what;
    const char* mode;
    bool link;
    bool disabled;
  };
  const Case cases[] = {{"automatic", "Automatic", false, false},
                        {"link mode", "Manual", true, false},
                        {"notification disabled", "Manual", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setMode(c.mode, c.link);
    // Mode and flag are set on every pass, since the fixture persists across the loop and one case
    // must not leak into the next.
    g_.cell().model()->getInsNodePtrConfig()->set_disable_run_notify(c.disabled);
    const LuaRunResult result = run(script());
    ASSERT_EQ(result.outcome, LuaOutcome::Finished) << result.error;
    ASSERT_EQ(result.actions.size(), 1u);
    EXPECT_EQ(result.actions[0].run_mode, "raw_path_sim");
    EXPECT_EQ(popupModes(result), std::vector<int>{2002});
  }
}

TEST_F(LuaRun, AnswerZeroHaltsBeforeAnySeam) {
  // Manual, unlinked, notification left enabled: the one setting the cases above leave out.
  setMode("Manual", false);
  g_.setSeams({seam("A")});
  const std::string text = script();
  // The operator's answer, written as the view writes it, until the run ends.
  std::atomic<bool> done{false};
  // Rewrites the answer every 5 ms with a fresh millisecond timestamp until run() returns; done is
  // set only then, and the thread is joined before the asserts.
  std::thread answer([&] {
    while (!done) {
      controller_.model().with([](telm::sim::ModelState& state) {
        const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        state.variables["_weld_user_input_value"] = {"int32", 0, static_cast<std::uint64_t>(now)};
      });
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  const LuaRunResult result = run(text);
  done = true;
  answer.join();
  EXPECT_EQ(result.outcome, LuaOutcome::Halted) << result.error;
  EXPECT_TRUE(result.actions.empty());
  // The confirmation comes before the stop handler is defined: nothing is reported.
  EXPECT_FALSE(result.after_stop_ran);
  EXPECT_EQ(popupModes(result), std::vector<int>{1001});
}

TEST_F(LuaRun, StopDuringSeamTwoReportsWhereAndWhichSeam) {
  g_.setSeams({seam("A"), seam("B")});
  options_.stop_at = {2, 1};
  const LuaRunResult result = run(script());
  ASSERT_EQ(result.outcome, LuaOutcome::Stopped) << result.error;
  EXPECT_TRUE(result.after_stop_ran) << result.after_stop_error;
  EXPECT_GE(result.emergency_stops, 1);
  ASSERT_EQ(popupModes(result), (std::vector<int>{2003, 2002}));
  EXPECT_EQ(result.popups[1].text, "false");
  const auto joints = controller_.model().with([](telm::sim::ModelState& s) { return s.robots[0].joints; });
  char q[256];
  // The report must end with the robot's joints as read after the run, each printed by %f, then
  // |2: all-zero joints give |{0.000000,...,0.000000}|2.
  std::snprintf(q, sizeof q, "|{%f,%f,%f,%f,%f,%f}|2", joints[0], joints[1], joints[2], joints[3], joints[4], joints[5]);
  const std::string& report = result.popups[0].text;
  // Checked first so the size subtraction below cannot wrap.
  ASSERT_GT(report.size(), std::strlen(q));
  EXPECT_EQ(report.substr(report.size() - std::strlen(q)), q) << report;
  EXPECT_EQ(report.front(), '{');
}

}  // namespace
