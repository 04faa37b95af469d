// The Lua stand-in of the controller's script runtime: its runtime functions on
// the model, the ways a run ends, the stub welding module and its loading
// through package.path, and the script endpoint's runs.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "controller_fixture.h"
#include "orvo_sdk/lua_literal.h"
#include "sim_controller/kinematics.h"
#include "sim_controller/lua_controller.h"
#include "sim_controller/robot_messages.h"

namespace telm::sim::test {
namespace {

using std::chrono::milliseconds;
namespace fs = std::filesystem;

// The handlers a welding program defines: after a stop the arc goes off and an
// unfinished run reports where it stopped.
constexpr char kStopHandler[] = R"lua(
function app:call_after_stop(name)
    if name == "rob1" then
        welding.emergencyStopArcExtinguishing()
        if not program_success then
            local pose = getTcpPose()
            local q = getJointPositions()
            local str = string.format("{%f,%f,%f,%f,%f,%f}|{%f,%f,%f,%f,%f,%f}", pose[1], pose[2], pose[3], pose[4], pose[5], pose[6], q[1], q[2], q[3], q[4], q[5], q[6])
            popup(TraceLevel.INFO, "INFO", str, 2003)
            popup(TraceLevel.INFO, "INFO", "false", 2002)
        else
            popup(TraceLevel.INFO, "INFO", "true", 2002)
        end
    end
end
)lua";

// A reply of the welding service with one instruction per action index.
std::string reply(const std::vector<int>& indexes, const std::string& name = "seam") {
  // Each index becomes one instruction whose action carries that index and the shared name, so
  // reply({4, 5, 7}) yields three instructions in index order.
  nlohmann::json instructions = nlohmann::json::array();
  for (int index : indexes) {
    instructions.push_back({{"type_", {"Robot_MoveLine"}}, {"action_", {{"index", index}, {"name", name}}}});
  }
  // The reply is a two-element array: the instruction list first and an empty object second, which
  // is why readers index it as [0][i].
  return nlohmann::json::array({instructions, nlohmann::json::object()}).dump();
}

// Keeps only the names, in the order the runtime recorded the calls, so tests can compare call
// sequences as plain strings.
std::vector<std::string> callNames(const LuaRunResult& result) {
  std::vector<std::string> names;
  for (const LuaCall& call : result.calls) names.push_back(call.name);
  return names;
}

// Builds the text that kStopHandler formats with its "%f" placeholders, so a test can predict the
// popup text from the pose and joint vectors it supplied.
std::string pairText(const std::vector<double>& pose, const std::vector<double>& q) {
  const auto list = [](const std::vector<double>& values) {
    std::string text = "{";
    for (std::size_t i = 0; i < values.size(); ++i) {
      char number[32];
      // "%f" gives six decimals, the same as Lua's string.format("%f"); for example, 0.2 becomes
      // "0.200000".
      std::snprintf(number, sizeof number, "%f", values[i]);
      // A comma goes before every value except the first, so {0.1, 0.2} turns into
      // "{0.100000,0.200000}".
      text += (i ? "," : "") + std::string(number);
    }
    return text + "}";
  };
  return list(pose) + "|" + list(q);
}

// Each test gets a fresh LuaController built on the logged-in controller, plus a private module
// folder that the runs use as their module folder.
class LuaControllerTest : public LoggedInTest {
 protected:
  void SetUp() override {
    LoggedInTest::SetUp();
    lua_ = std::make_unique<LuaController>(*controller_);
    // The process id in the name keeps test processes that run at the same time from sharing, or
    // deleting, each other's module folder.
    folder_ = fs::path(::testing::TempDir()) / ("lua_modules_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    options_.module_folder = folder_.string();
    // A 5 s limit is the default. Tests that expect a timeout lower it so they do not wait that
    // long.
    options_.time_limit = milliseconds(5000);
  }
  void TearDown() override {
    // The LuaController holds a reference to the controller, so it is destroyed first, before its
    // folder and the base fixture's controller go away.
    lua_.reset();
    fs::remove_all(folder_);
    LoggedInTest::TearDown();
  }

  // The lines with which a welding program loads its module.
  std::string moduleLines() const {
    // The folder goes in as a quoted Lua literal, so any character in the temp path survives. It
    // is prepended, so this folder's welding.lua wins over others on the path.
    return "package.path = " + orvo_sdk::luaStringLiteral(folder_.string() + "/?.lua;") +
           " .. package.path\nwelding = require \"welding\"\n";
  }

  // Blocks the calling thread until the script and its after-stop handler have ended.
  LuaRunResult run(const std::string& script) { return lua_->run(script, options_); }

  // Runs `script` on a thread of its own.
  std::future<LuaRunResult> start(const std::string& script) {
    // The script is captured by copy because the caller's string may be gone before the thread
    // starts. A std::async future waits in its destructor, so a test that fails before get() still
    // waits for the run.
    return std::async(std::launch::async, [this, script] { return lua_->run(script, options_); });
  }

  std::string runtimeState() {
    // The lambda runs inside the model's with(), and the state string is returned as a copy.
    return controller_->model().with([](ModelState& s) { return s.runtime_state; });
  }

  // The popups queued for R1, as [title, text, mode] arguments.
  std::vector<nlohmann::json> queuedPopups() {
    return controller_->model().with([](ModelState& s) {
      std::vector<nlohmann::json> popups;
      for (const QueuedRobotMessages& queued : s.robot_messages) {
        for (const nlohmann::json& message : queued.messages) {
          // Only messages for robot index 0 with the popup code count, so text messages and other
          // robots' messages are ignored.
          if (queued.robot == 0 && message["code"] == kPopupCode) popups.push_back(message);
        }
      }
      return popups;
    });
  }

  // Polls every 5 ms for up to 5 s. On timeout it returns false, so a test fails through ASSERT
  // instead of hanging.
  bool waitForPopups(std::size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + milliseconds(5000);
    while (queuedPopups().size() < count) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(milliseconds(5));
    }
    return true;
  }

  std::unique_ptr<LuaController> lua_;
  fs::path folder_;
  LuaRunOptions options_;
};

TEST_F(LuaControllerTest, PopupIsARobotMessageOfCodeOne) {
  // The popup's mode argument is a Lua number. The queued message below carries it as the string
  // "1".
  const LuaRunResult result = run("popup(TraceLevel.WARNING, \"Warning\", \"check the torch\", 1)");
  ASSERT_EQ(result.outcome, LuaOutcome::Finished) << result.error;
  ASSERT_EQ(result.popups.size(), 1U);
  EXPECT_EQ(result.popups[0].level, "WARNING");
  EXPECT_EQ(result.popups[0].title, "Warning");
  EXPECT_EQ(result.popups[0].text, "check the torch");
  EXPECT_EQ(result.popups[0].mode, 1);
  const auto popups = queuedPopups();
  ASSERT_EQ(popups.size(), 1U);
  // Level is not part of args; it travels in its own field of the queued message.
  EXPECT_EQ(popups[0]["args"], nlohmann::json({"Warning", "check the torch", "1"}));
  EXPECT_EQ(popups[0]["level"], "WARNING");
}

TEST_F(LuaControllerTest, NamedVariablesAreTheModelsWithDefaults) {
  // At this point `result` is still the fixture's RPC helper. From the next line on, the local
  // LuaRunResult hides it.
  ASSERT_EQ(result("RegisterControl.setInt32", {{"key", "count"}, {"value", 7}}), 0);
  ASSERT_EQ(result("RegisterControl.setBool", {{"key", "flag"}, {"value", false}}), 0);
  const LuaRunResult result = run(R"lua(
textmsg(getInt32("count"), getInt32("missing", 5), getInt32("flag", 9), getBool("flag", true), getBool("missing", true))
clearNamedVariable("count")
textmsg(getInt32("count", -1))
)lua");
  ASSERT_EQ(result.outcome, LuaOutcome::Finished) << result.error;
  // Traced: count is 7; missing gives its default 5; flag is a bool, so getInt32 answers its
  // default 9; getBool reads the stored false; missing gives true. textmsg joins its arguments
  // with spaces.
  EXPECT_EQ(result.texts, (std::vector<std::string>{"7 5 9 false true", "-1"}));
  // clearNamedVariable removes the key from the model, not only from the script's view.
  EXPECT_EQ(controller_->model().with([](ModelState& s) { return s.variables.count("count"); }), 0U);
}

// The run-confirmation handshake: the script shows a popup and waits until the
// answer written over RPC after the popup counts as updated.
TEST_F(LuaControllerTest, WaitsForAnAnswerWrittenOverRpc) {
  // The script takes its timestamp before showing the popup and then syncs until the variable
  // changes after that time. Any write made before t would not count.
  auto running = start(R"lua(
clearNamedVariable("_weld_user_input_value")
local t = getControlSystemTime()
popup(TraceLevel.INFO, "INFO", "", 1001)
while not variableUpdated("_weld_user_input_value", t) do sync() end
textmsg(getInt32("_weld_user_input_value"))
)lua");
  // Waiting for the popup guarantees the script has already taken t, so the write below lands
  // after it and variableUpdated sees it.
  ASSERT_TRUE(waitForPopups(1));
  // While the script waits in its sync loop, the model reports the runtime as Running.
  EXPECT_EQ(runtimeState(), "Running");
  ASSERT_EQ(result("RegisterControl.setInt32", {{"key", "_weld_user_input_value"}, {"value", 2}}), 0);
  const LuaRunResult result = running.get();
  ASSERT_EQ(result.outcome, LuaOutcome::Finished) << result.error;
  EXPECT_EQ(result.texts, std::vector<std::string>{"2"});
  // Once the run has ended, the runtime state goes back to Stopped.
  EXPECT_EQ(runtimeState(), "Stopped");
}

// A tip that halts unless the operator's answer says to go on.
TEST_F(LuaControllerTest, TipWaitsForTheContinueAnswer) {
  // getBool defaults to true, so only an explicit false answer reaches halt().
  const std::string tip = R"lua(
clearNamedVariable("_popup_continue_or_stop")
do
    local _popup_t = getControlSystemTime()
    popup(TraceLevel.ERROR, "ERROR","No data.", 1)
    while not variableUpdated("_popup_continue_or_stop", _popup_t) do sync() end
    if not getBool("_popup_continue_or_stop", true) then halt() end
end
textmsg("went on")
)lua";
  for (const bool go_on : {true, false}) {
    // Popups from the previous pass are cleared so that waitForPopups(1) waits for this pass's
    // popup.
    controller_->model().with([](ModelState& s) { s.robot_messages.clear(); });
    auto running = start(tip);
    ASSERT_TRUE(waitForPopups(1));
    ASSERT_EQ(result("RegisterControl.setBool", {{"key", "_popup_continue_or_stop"}, {"value", go_on}}), 0);
    const LuaRunResult result = running.get();
    // An answer of false halts the script before textmsg. The run then ends Halted and has no
    // texts.
    EXPECT_EQ(result.outcome, go_on ? LuaOutcome::Finished : LuaOutcome::Halted) << result.error;
    EXPECT_EQ(result.texts, go_on ? std::vector<std::string>{"went on"} : std::vector<std::string>{});
    ASSERT_EQ(result.popups.size(), 1U);
    EXPECT_EQ(result.popups[0].level, "ERROR");
  }
}

TEST_F(LuaControllerTest, ReadsTheRobotFromTheModel) {
  const std::vector<double> joints = {0.1, -1.2, 1.3, -0.4, -1.5, 0.6};
  const struct {
    const char* mode;
    bool link;
    const char* expected;
  } cases[] = {{"Disabled", false, "0 false"}, {"Automatic", true, "1 true"}, {"Manual", false, "2 false"}};
  for (const auto& c : cases) {
    controller_->model().with([&](ModelState& s) {
      s.robots[0].operational_mode = c.mode;
      s.robots[0].link_mode = c.link;
      s.robots[0].joints = joints;
    });
    // The second textmsg prints the two table lengths, then the six pose values and the six joints
    // with 12 decimals.
    const LuaRunResult result = run(R"lua(
textmsg(getOperationalMode(), isLinkModeEnabled())
local p, q = getTcpPose(), getJointPositions()
textmsg(#p, #q, string.format("%.12f %.12f %.12f %.12f %.12f %.12f", p[1], p[2], p[3], p[4], p[5], p[6]),
        string.format("%.12f %.12f %.12f %.12f %.12f %.12f", q[1], q[2], q[3], q[4], q[5], q[6]))
)lua");
    ASSERT_EQ(result.outcome, LuaOutcome::Finished) << result.error;
    ASSERT_EQ(result.texts.size(), 2U);
    EXPECT_EQ(result.texts[0], c.expected) << c.mode;
    // The text is read back as two sizes followed by twelve doubles, in the order the script
    // printed them.
    std::istringstream numbers(result.texts[1]);
    int pose_size = 0;
    int joint_size = 0;
    numbers >> pose_size >> joint_size;
    ASSERT_EQ(pose_size, 6);
    ASSERT_EQ(joint_size, 6);
    // The expected pose is the forward kinematics of the same joints with a zero TCP offset.
    const std::vector<double> pose = arm::forward(joints, std::vector<double>(6, 0.0));
    for (double expected : pose) {
      double value = 0;
      numbers >> value;
      // Twelve printed decimals round by at most 5e-13, well inside the 1e-9 tolerance.
      EXPECT_NEAR(value, expected, 1e-9);
    }
    for (double expected : joints) {
      double value = 0;
      numbers >> value;
      EXPECT_NEAR(value, expected, 1e-9);
    }
  }
}

TEST_F(LuaControllerTest, RecordsTextsProgramPointsAndDefinesLang) {
  // The lang option shows up in the script as the global `lang`.
  options_.lang = "de";
  const LuaRunResult result = run(R"lua(
sched.sync_program_point()
textmsg("[Welding]: lang " .. lang, 1, nil, true)
sched.sync_program_point()
)lua");
  ASSERT_EQ(result.outcome, LuaOutcome::Finished) << result.error;
  // Every textmsg argument is converted to text, nil included, and the parts are joined with
  // single spaces.
  EXPECT_EQ(result.texts, std::vector<std::string>{"[Welding]: lang de 1 nil true"});
  // Each sched.sync_program_point call is counted and is also recorded in calls, in order with
  // textmsg.
  EXPECT_EQ(result.sync_program_points, 2);
  EXPECT_EQ(callNames(result),
            (std::vector<std::string>{"sched.sync_program_point", "textmsg", "sched.sync_program_point"}));
}

// Every way a run ends; the program's after-stop handler runs after each one it got to define.
TEST_F(LuaControllerTest, EveryEndingRunsTheAfterStopHandler) {
  // The handler is called with the robot name, and that name is "rob1" in every case here.
  const std::string handler = "function app:call_after_stop(name) textmsg('after ' .. name) end\n";
  const struct {
    const char* name;
    std::string script;
    LuaOutcome outcome;
    // An empty error_part always matches, since find("") returns 0, so cases with "" do not check
    // the error text.
    const char* error_part;  // in the error text
    bool handler_runs;
  } cases[] = {
      {"end", handler + "textmsg('body')", LuaOutcome::Finished, "", true},
      {"halt", handler + "textmsg('body') halt() textmsg('never')", LuaOutcome::Halted, "", true},
      {"busy loop", handler + "textmsg('body') while true do end", LuaOutcome::TimedOut, "", true},
      {"loop catching the end", handler + "textmsg('body') while true do pcall(function() while true do end end) end",
       LuaOutcome::TimedOut, "", true},
      {"waiting loop", handler + "textmsg('body') while true do sync() end", LuaOutcome::TimedOut, "", true},
      {"runtime error", handler + "textmsg('body')\nlocal t = nil\nt.x = 1", LuaOutcome::Error, "script:4:", true},
      {"bad argument", handler + "textmsg('body') popup(TraceLevel.INFO, {}, 'x', 1)", LuaOutcome::Error,
       "bad argument #2", true},
      {"error object", handler + "textmsg('body') error({})", LuaOutcome::Error, "table value", true},
      {"no process exit", handler + "textmsg('body') os.exit(3)", LuaOutcome::Error, "exit", true},
      {"syntax error", handler + "textmsg('body') if then", LuaOutcome::Error, "script:2:", false},
  };
  // Timed-out cases end after 300 ms instead of the fixture's 5 s.
  options_.time_limit = milliseconds(300);
  for (const auto& c : cases) {
    // Each case runs on the same LuaController, so each also checks that the previous ending left
    // nothing behind.
    const LuaRunResult result = run(c.script);
    EXPECT_EQ(result.outcome, c.outcome) << c.name << ": " << luaOutcomeName(result.outcome) << " " << result.error;
    EXPECT_NE(result.error.find(c.error_part), std::string::npos) << c.name << ": " << result.error;
    EXPECT_EQ(result.after_stop_ran, c.handler_runs) << c.name;
    // A syntax error stops the chunk from ever running, so neither "body" nor the handler's text
    // appears. Every other case prints both.
    const std::vector<std::string> texts =
        c.handler_runs ? std::vector<std::string>{"body", "after rob1"} : std::vector<std::string>{};
    EXPECT_EQ(result.texts, texts) << c.name;
    // Whatever the ending, the model's runtime state is back to Stopped.
    EXPECT_EQ(runtimeState(), "Stopped") << c.name;
  }
}

// Scripts that the interpreter cannot interrupt (Lua runs finalisers without
// hooks, and one C call runs to its end): the run still ends at its limit.
TEST_F(LuaControllerTest, ScriptsBeyondTheHooksReachEndAtTheirLimit) {
  // collectgarbage() runs the __gc finaliser of the unreachable table, and that finaliser loops
  // forever.
  constexpr char kLoopingFinaliser[] = "setmetatable({}, {__gc = function() while true do end end}) collectgarbage()";
  const struct {
    const char* name;
    std::string script;
  } cases[] = {
      {"looping finaliser", kLoopingFinaliser},
      {"backtracking find", "string.rep('a', 300):find(string.rep('a-', 4) .. 'b')"},
  };
  options_.time_limit = milliseconds(500);
  // The limit, a second to end by itself, and the start of a process on a busy machine.
  const auto bound = options_.time_limit + milliseconds(1000 + 1500);
  for (const auto& c : cases) {
    const auto started = std::chrono::steady_clock::now();
    // 'never' must not appear, which shows the run was cut off inside the case's code.
    const LuaRunResult result = run("textmsg('body')\n" + c.script + "\ntextmsg('never')");
    EXPECT_LT(std::chrono::steady_clock::now() - started, bound) << c.name;
    EXPECT_EQ(result.outcome, LuaOutcome::TimedOut) << c.name << ": " << result.error;
    // The text printed before the blocking code is kept even though the run timed out.
    EXPECT_EQ(result.texts, std::vector<std::string>{"body"}) << c.name;
    EXPECT_EQ(runtimeState(), "Stopped") << c.name;
  }

  // The after-stop handler has its own limit, held the same way.
  options_.after_stop_time_limit = milliseconds(300);
  const auto started = std::chrono::steady_clock::now();
  // Here the script body itself finishes at once, and the finaliser loop runs inside the handler.
  const LuaRunResult result = run(std::string("function app:call_after_stop(name) ") + kLoopingFinaliser + " end");
  EXPECT_LT(std::chrono::steady_clock::now() - started, options_.after_stop_time_limit + milliseconds(1000 + 1500));
  // The run's outcome is the body's outcome. The handler's timeout is reported separately in
  // after_stop_error.
  EXPECT_EQ(result.outcome, LuaOutcome::Finished);
  EXPECT_TRUE(result.after_stop_ran);
  EXPECT_EQ(result.after_stop_error, "timed out");

  // After these forced endings a fresh run still works and finishes.
  EXPECT_EQ(run("textmsg('next')").outcome, LuaOutcome::Finished);
}

TEST_F(LuaControllerTest, StopRequestEndsAScriptBeyondTheHooksReach) {
  auto running = start("setmetatable({}, {__gc = function() while true do end end}) collectgarbage()");
  // Waiting until the script is running makes sure the stop request hits this run instead of
  // arriving before it starts.
  ASSERT_TRUE(lua_->waitUntilRunning(milliseconds(5000)));
  const auto asked = std::chrono::steady_clock::now();
  lua_->requestStop();
  // The bound of 2500 ms matches the allowance used for limits above: one second to end by itself,
  // plus time to start a process.
  ASSERT_EQ(running.wait_for(milliseconds(1000 + 1500)), std::future_status::ready);
  EXPECT_LT(std::chrono::steady_clock::now() - asked, milliseconds(1000 + 1500));
  EXPECT_EQ(running.get().outcome, LuaOutcome::Stopped);
}

// Numbers that have no integer (NaN, the infinities, beyond 64 bits) are refused
// where a runtime function takes an integer; a whole float still counts.
TEST_F(LuaControllerTest, NumbersWithoutAnIntegerAreRefused) {
  // 2^63 is one past the largest 64-bit signed integer, and the other values are NaN and the
  // infinities.
  for (const std::string call : {"popup(TraceLevel.INFO, 'T', 'x', 0/0)", "popup(TraceLevel.INFO, 'T', 'x', math.huge)",
                                 "popup(TraceLevel.INFO, 'T', 'x', -math.huge)", "popup(TraceLevel.INFO, 'T', 'x', 2^63)",
                                 "getInt32('n', 0/0)", "variableUpdated('n', -math.huge)"}) {
    const LuaRunResult result = run(call);
    EXPECT_EQ(result.outcome, LuaOutcome::Error) << call;
    EXPECT_NE(result.error.find("number has no integer representation"), std::string::npos) << call << ": "
                                                                                            << result.error;
    // The refusal happens before the popup is recorded, so no popup is left behind.
    EXPECT_TRUE(result.popups.empty()) << call;
  }
  const LuaRunResult result =
      run("popup(TraceLevel.INFO, 'T', 'x', 1001.0) popup(TraceLevel.INFO, 'T', 'x', 2.5) textmsg(getInt32('n', -3.0))");
  ASSERT_EQ(result.outcome, LuaOutcome::Finished) << result.error;
  ASSERT_EQ(result.popups.size(), 2U);
  EXPECT_EQ(result.popups[0].mode, 1001);
  EXPECT_EQ(result.popups[1].mode, 2);
  EXPECT_EQ(result.texts, std::vector<std::string>{"-3"});
}

TEST_F(LuaControllerTest, ScriptRunningOutOfMemoryIsAnError) {
  // 8 << 20 is 8 MiB.
  options_.memory_limit = std::size_t{8} << 20;
  // Each element holds more than 1000 bytes, so the table passes 8 MiB after several thousand
  // iterations, long before 1e9.
  const LuaRunResult result = run("local t = {} for i = 1, 1e9 do t[i] = string.rep('x', 1000) .. i end");
  EXPECT_EQ(result.outcome, LuaOutcome::Error);
  EXPECT_NE(result.error.find("not enough memory"), std::string::npos) << result.error;
  // The next run has its memory again.
  EXPECT_EQ(run("local t = string.rep('x', 1000000)").outcome, LuaOutcome::Finished);
}

TEST_F(LuaControllerTest, FailingOrEndlessAfterStopHandlerIsReported) {
  // The second case's endless handler gets cut off after 200 ms.
  options_.after_stop_time_limit = milliseconds(200);
  LuaRunResult result = run("function app:call_after_stop(name) error('handler broke') end");
  // An error in the handler leaves the outcome Finished, because the body itself ended normally.
  EXPECT_EQ(result.outcome, LuaOutcome::Finished);
  EXPECT_TRUE(result.after_stop_ran);
  EXPECT_NE(result.after_stop_error.find("handler broke"), std::string::npos) << result.after_stop_error;

  result = run("function app:call_after_stop(name) while true do end end");
  EXPECT_TRUE(result.after_stop_ran);
  EXPECT_EQ(result.after_stop_error, "timed out");
}

TEST_F(LuaControllerTest, StopRequestEndsTheRunThenTheHandlerRuns) {
  auto running = start("function app:call_after_stop(name) textmsg('after ' .. name) end\n"
                       "while true do sync() end");
  // Waiting until the script is running ensures the stop lands in the sync loop, not before the
  // run begins.
  ASSERT_TRUE(lua_->waitUntilRunning(milliseconds(5000)));
  lua_->requestStop();
  const LuaRunResult result = running.get();
  EXPECT_EQ(result.outcome, LuaOutcome::Stopped) << result.error;
  // The body prints nothing, so the only text comes from the handler that ran after the stop.
  EXPECT_EQ(result.texts, std::vector<std::string>{"after rob1"});
  EXPECT_FALSE(lua_->running());
  // The request was used up: the next run goes to its end.
  EXPECT_EQ(run("sync()").outcome, LuaOutcome::Finished);
}

TEST_F(LuaControllerTest, ModuleIsFoundOnlyThroughItsFolderOnThePackagePath) {
  // No package path is set, so the module folder alone does not make require find welding.
  const LuaRunResult missing = run("welding = require \"welding\"");
  EXPECT_EQ(missing.outcome, LuaOutcome::Error);
  EXPECT_NE(missing.error.find("module 'welding' not found"), std::string::npos) << missing.error;

  const fs::path decoy_folder = folder_ / "decoy";
  fs::create_directories(decoy_folder);
  // The decoy sets a global when loaded and returns an empty table, so the test can tell which
  // file require picked.
  std::ofstream(decoy_folder / "welding.lua") << "decoy_loaded = true\nreturn {}\n";
  // The package_path option puts the decoy folder on the path that the script starts with.
  options_.package_path = (decoy_folder / "?.lua").string();

  // Prepended, the module folder comes first.
  LuaRunResult result = run(moduleLines() + "textmsg(tostring(decoy_loaded), type(welding.generateAction))");
  ASSERT_EQ(result.outcome, LuaOutcome::Finished) << result.error;
  EXPECT_EQ(result.texts, std::vector<std::string>{"nil function"});
  // Loading the module from its folder leaves loaded_files empty, while the decoy below is listed.
  EXPECT_TRUE(result.loaded_files.empty());

  // Appended, a welding.lua earlier on the path wins.
  result = run("package.path = package.path .. " + orvo_sdk::luaStringLiteral(";" + folder_.string() + "/?.lua") +
               "\nwelding = require \"welding\"\ntextmsg(tostring(decoy_loaded))");
  ASSERT_EQ(result.outcome, LuaOutcome::Finished) << result.error;
  EXPECT_EQ(result.texts, std::vector<std::string>{"true"});
  EXPECT_EQ(result.loaded_files, std::vector<std::string>{(decoy_folder / "welding.lua").string()});
}

TEST_F(LuaControllerTest, GenerateActionRecordsItsArgumentsByteExact) {
  // The name holds quotes, a backslash, a ]] that closes a Lua long string, control characters and
  // non-ASCII bytes. All of them must survive being quoted into the script and recorded.
  const std::string name = "it's \"seam\" \\ ]] \n\r\t nahtü 焊缝 \x01";
  const std::string json_str = reply({4, 5, 7}, name);
  options_.lang = "zh";
  const LuaRunResult result = run(
      moduleLines() + "local json_str = " + orvo_sdk::luaStringLiteral(json_str) +
      "\nlocal ok, count = welding.generateAction(json_str, \"raw_path_sim\", {joint_acc = 0.25, joint_speed = "
      "0.333333, blend_radius = 0, offset_distance = 1e-07}, lang, true) \n"
      "textmsg(tostring(ok), count)\n"
      "welding.generateAction(json_str, \"raw_point_sim\", nil, nil, false)\n");
  ASSERT_EQ(result.outcome, LuaOutcome::Finished) << result.error;
  ASSERT_EQ(result.actions.size(), 2U);
  const LuaGenerateAction& first = result.actions[0];
  EXPECT_EQ(first.json_str, json_str);
  EXPECT_EQ(nlohmann::json::parse(first.json_str)[0][0]["action_"]["name"], name);
  EXPECT_EQ(first.run_mode, "raw_path_sim");
  EXPECT_EQ(first.motion, (std::map<std::string, double>{
                              {"blend_radius", 0.0}, {"joint_acc", 0.25}, {"joint_speed", 0.333333},
                              {"offset_distance", 1e-7}}));
  EXPECT_EQ(first.lang, "zh");
  EXPECT_TRUE(first.has_laser);
  EXPECT_TRUE(first.json_valid);
  EXPECT_EQ(first.action_indexes, (std::vector<int>{4, 5, 7}));
  EXPECT_FALSE(first.stopped);
  EXPECT_EQ(result.actions[1].run_mode, "raw_point_sim");
  // A nil lang is recorded as the text "nil".
  EXPECT_EQ(result.actions[1].lang, "nil");
  EXPECT_FALSE(result.actions[1].has_laser);
  // generateAction returns true and the instruction count, here 3 for indexes 4, 5 and 7.
  EXPECT_EQ(result.texts, std::vector<std::string>{"true 3"});
  // The reported line is the last instruction index reached, 7. The realtime view of the
  // controller shows the same value.
  EXPECT_EQ(result.line_number, 7);
  EXPECT_EQ(controller_->realtime().lineNumber(), 7);
}

TEST_F(LuaControllerTest, GenerateActionAnswersAnUnreadableReplyWithFalse) {
  // Neither an unterminated array nor nil parses, so each call returns false with a message
  // instead of raising an error.
  const LuaRunResult result =
      run(moduleLines() + "textmsg(welding.generateAction('[1, 2', 'exit', {}, lang, false))\n"
                          "textmsg(welding.generateAction(nil, 'exit', {}, lang, false))");
  ASSERT_EQ(result.outcome, LuaOutcome::Finished) << result.error;
  EXPECT_EQ(result.texts, (std::vector<std::string>{"false json_str is not an instruction reply",
                                                    "false json_str is not an instruction reply"}));
  ASSERT_EQ(result.actions.size(), 2U);
  EXPECT_FALSE(result.actions[0].json_valid);
  EXPECT_EQ(result.actions[0].json_str, "[1, 2");
  // The unparsable text is still recorded byte for byte as the call's first argument.
  EXPECT_EQ(result.calls[0].args[0], "[1, 2");
  // Calls alternate: generateAction, then the textmsg that prints its answer.
  EXPECT_EQ(result.calls[1].name, "textmsg");
}

// A stop during seam 2: the arc goes off, then the stop point and the unfinished outcome are reported.
TEST_F(LuaControllerTest, StopAtAnActionReportsItsLineAndTheStopPoint) {
  const std::vector<double> joints = {0.2, -1.1, 1.4, -0.3, -1.6, 0.5};
  controller_->model().with([&](ModelState& s) { s.robots[0].joints = joints; });
  // With stop_at {2, 2}, the second generateAction is the one marked stopped, and the line
  // reported is 13, the second index of that seam's reply {12, 13, 14}.
  options_.stop_at = LuaStopAt{2, 2};
  // program_success is a local declared before the handler, so the handler reads the same variable
  // that the last line sets to true.
  std::string script = "local program_success = false\n" + moduleLines() + kStopHandler;
  for (const auto& seam : {reply({2, 3, 4}), reply({12, 13, 14}), reply({22})}) {
    // Each seam sits in its own do block, so its locals end with the block.
    script += "do\nlocal json_str = " + orvo_sdk::luaStringLiteral(seam) +
              "\nlocal ok, result = welding.generateAction(json_str, run_mode_str, {}, lang, false) \nend\n";
  }
  script += "program_success = true\n";
  const LuaRunResult result = run(script);
  EXPECT_EQ(result.outcome, LuaOutcome::Stopped) << result.error;
  ASSERT_EQ(result.actions.size(), 2U);
  // The third seam never runs, so only two actions are recorded and only the second of them is
  // marked stopped.
  EXPECT_FALSE(result.actions[0].stopped);
  EXPECT_TRUE(result.actions[1].stopped);
  EXPECT_EQ(result.line_number, 13);
  EXPECT_EQ(controller_->realtime().lineNumber(), 13);
  // The handler's single welding.emergencyStopArcExtinguishing call is counted here.
  EXPECT_EQ(result.emergency_stops, 1);
  // The handler runs after the stopped seam: arc off first, then the stop point, then the "false"
  // outcome.
  EXPECT_EQ(callNames(result), (std::vector<std::string>{"welding.generateAction", "welding.generateAction",
                                                         "welding.emergencyStopArcExtinguishing", "popup", "popup"}));
  ASSERT_EQ(result.popups.size(), 2U);
  EXPECT_EQ(result.popups[0].mode, 2003);
  // The 2003 popup carries the TCP pose (zero offset) and the joints, formatted with "%f" exactly
  // as pairText rebuilds them.
  EXPECT_EQ(result.popups[0].text, pairText(arm::forward(joints, std::vector<double>(6, 0.0)), joints));
  EXPECT_EQ(result.popups[1].mode, 2002);
  EXPECT_EQ(result.popups[1].text, "false");
  // Both popups also reach the model's robot message queue.
  EXPECT_EQ(queuedPopups().size(), 2U);

  options_.stop_at = {};
  const LuaRunResult finished = run(script);
  EXPECT_EQ(finished.outcome, LuaOutcome::Finished) << finished.error;
  EXPECT_EQ(finished.actions.size(), 3U);
  EXPECT_EQ(finished.line_number, 22);
  ASSERT_EQ(finished.popups.size(), 1U);
  EXPECT_EQ(finished.popups[0].mode, 2002);
  EXPECT_EQ(finished.popups[0].text, "true");
}

// A stop from outside while seam 2 runs: the line it was at stays reported.
TEST_F(LuaControllerTest, StopRequestDuringASeamEndsItThere) {
  // Each instruction takes 20 ms, so seam 2's eight instructions give about 160 ms in which to
  // stop it.
  options_.instruction_time = milliseconds(20);
  std::string script = moduleLines();
  for (const auto& seam : {reply({2, 3}), reply({12, 13, 14, 15, 16, 17, 18, 19}), reply({22})}) {
    script += "welding.generateAction(" + orvo_sdk::luaStringLiteral(seam) + ", 'raw_path_sim', {}, lang, false)\n";
  }
  auto running = start(script);
  const auto deadline = std::chrono::steady_clock::now() + milliseconds(5000);
  // Polls until seam 2 has started, its first index being 12, or until 5 s have passed.
  while (controller_->realtime().lineNumber() < 12 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(milliseconds(1));
  }
  lua_->requestStop();
  const LuaRunResult result = running.get();
  EXPECT_EQ(result.outcome, LuaOutcome::Stopped) << result.error;
  ASSERT_EQ(result.actions.size(), 2U);
  EXPECT_TRUE(result.actions[1].stopped);
  // The stop lands somewhere in seam 2, whose indexes run from 12 to 19, and that line stays
  // reported.
  EXPECT_GE(result.line_number, 12);
  EXPECT_LE(result.line_number, 19);
  EXPECT_EQ(controller_->realtime().lineNumber(), result.line_number);
}

// Every seam's two lines in a block of their own: hundreds of seams stay within Lua's limits.
TEST_F(LuaControllerTest, ThreeHundredSeamsRunInOrder) {
  std::string script = "local program_success = false\nlocal run_mode_str = \"raw_path_weld\"\n" + moduleLines();
  for (int seam = 1; seam <= 300; ++seam) {
    // reply's JSON uses only double quotes and the name "seam", so a single-quoted Lua string can
    // hold it unescaped.
    script += "do\nlocal json_str = '" + reply({seam}) +
              "'\nlocal ok, result = welding.generateAction(json_str, run_mode_str, {tool_speed = 0.1}, lang, false) \n"
              "end\n\n\r";
  }
  script += "program_success = true\n";
  const LuaRunResult result = run(script);
  ASSERT_EQ(result.outcome, LuaOutcome::Finished) << result.error;
  ASSERT_EQ(result.actions.size(), 300U);
  for (int seam = 1; seam <= 300; ++seam) {
    // Actions are recorded in execution order, so the seam numbered n sits at position n - 1.
    EXPECT_EQ(result.actions[seam - 1].action_indexes, std::vector<int>{seam});
    EXPECT_EQ(result.actions[seam - 1].run_mode, "raw_path_weld");
  }
}

TEST_F(LuaControllerTest, RunsWhatTheScriptEndpointReceivesInOrder) {
  options_.lang = "fr";
  std::vector<LuaRunResult> observed;
  std::mutex observed_mutex;
  // The callback runs on the endpoint's thread, so it pushes under the mutex.
  lua_->serveScriptEndpoint(options_, [&](const LuaRunResult& r) {
    std::lock_guard<std::mutex> lock(observed_mutex);
    observed.push_back(r);
  });
  // Port 0 lets the system choose a free port. startTcp returns the port actually bound.
  const int port = controller_->scriptEndpoint().startTcp(0);
  RawRpcClient script_client;
  ASSERT_TRUE(script_client.connectTcp(port));
  // The three scripts arrive in one write, each ended by the terminator, and the endpoint must
  // split them and run them in order.
  ASSERT_TRUE(script_client.sendBytes(std::string("textmsg('first ' .. lang)") + kScriptTerminator +
                                      "error('second fails')" + kScriptTerminator + "textmsg('third')" +
                                      kScriptTerminator));
  // Allows up to 10 s for all three runs to finish.
  ASSERT_TRUE(lua_->waitForEndpointRuns(3, milliseconds(10000)));
  const std::vector<LuaRunResult> runs = lua_->endpointRuns();
  ASSERT_EQ(runs.size(), 3U);
  EXPECT_EQ(runs[0].texts, std::vector<std::string>{"first fr"});
  // The failing second script does not prevent the third from running.
  EXPECT_EQ(runs[1].outcome, LuaOutcome::Error);
  EXPECT_NE(runs[1].error.find("second fails"), std::string::npos);
  EXPECT_EQ(runs[2].texts, std::vector<std::string>{"third"});
  // Takes the lock before reading observed, since the callback may write from another thread.
  std::lock_guard<std::mutex> lock(observed_mutex);
  EXPECT_EQ(observed.size(), 3U);
}

}  // namespace
}  // namespace telm::sim::test
