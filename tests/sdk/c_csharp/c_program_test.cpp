// A C program (c_program.c, C11) drives liborvosdk against the simulated
// controller, one case per run; the test scripts the controller, runs the
// case and checks the program's printed results and the recorded requests.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>

#include "child_process.h"
#include "sim_controller/pose_math.h"
#include "sim_controller/sim_controller.h"

namespace {

using nlohmann::json;
using telm::sim::SimController;

class CProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    port_ = sim_.startRpcTcp(0);
    sim_.model().with([](telm::sim::ModelState& s) { s.axis_names = {"A1"}; });
  }

  // Runs one case; the printed key=value pairs.
  std::map<std::string, std::string> run(const std::string& name) {
    const auto r = telm::testing::runChild({C_PROGRAM_PATH, std::to_string(port_), name});
    EXPECT_EQ(r.exit_code, 0) << r.output << r.errors;
    return telm::testing::keyValues(r.output);
  }

  json onlyParams(const std::string& method) {
    const auto requests = sim_.requests(method);
    EXPECT_EQ(requests.size(), 1u) << method;
    return requests.empty() ? json() : requests.front().params;
  }

  SimController sim_;
  int port_ = 0;
};

TEST_F(CProgram, LogsInAndListsTheRobots) {
  auto v = run("login");
  EXPECT_EQ(v["login"], "0");
  EXPECT_EQ(v["robots"], "1");
  EXPECT_EQ(v["robot0"], "R1");
  EXPECT_EQ(v["logined"], "1");
  EXPECT_EQ(v["error"], "0");
}

TEST(CProgramNames, NameOutputsStopAtTheFirstNullEntry) {
  telm::sim::ControllerOptions options;
  options.robots = 2;
  SimController sim(options);
  const int port = sim.startRpcTcp(0);
  const auto r = telm::testing::runChild({C_PROGRAM_PATH, std::to_string(port), "names_stop_at_null"});
  ASSERT_EQ(r.exit_code, 0) << r.output << r.errors;
  auto v = telm::testing::keyValues(r.output);
  EXPECT_EQ(v["robots"], "2");
  EXPECT_EQ(v["robot0"], "R1");
  EXPECT_EQ(v["robot1"], "untouched");
}

TEST_F(CProgram, ARefusedLoginIsNegativeAndLeavesNoRobots) {
  sim_.refuseLogin(true);
  auto v = run("login_refused");
  EXPECT_LT(std::stoi(v["login"]), 0);
  EXPECT_EQ(v["error"], v["login"]);
  EXPECT_EQ(v["robots"], "0");
}

TEST_F(CProgram, AnUnknownModeGivesNoClient) {
  EXPECT_EQ(run("mode7")["client"], "null");
}

TEST_F(CProgram, LogoutDropsTheRobotsAndKeepsTheAxes) {
  auto v = run("logout_keeps_axes");
  EXPECT_EQ(v["axes_before"], "1");
  EXPECT_EQ(v["logout"], "0");
  EXPECT_EQ(v["robots"], "0");
  EXPECT_EQ(v["axes"], "1");
  EXPECT_EQ(v["robot"], "null");
  EXPECT_EQ(v["axis"], "handle");
}

TEST_F(CProgram, SyncMoveAndTraceAreFoundByRobotOrAxisName) {
  auto v = run("sync_move_by_name");
  EXPECT_EQ(v["robot_same"], "1");
  EXPECT_EQ(v["axis"], "handle");
  EXPECT_EQ(onlyParams("A1.SyncMove.syncMoveOff"), (json{{"syncident", "s1"}}));
  EXPECT_EQ(v["unknown"], "null");
  EXPECT_EQ(v["trace_unknown"], "null");
  EXPECT_EQ(v["trace_twice"], "1");
}

TEST_F(CProgram, AnOldHandleStillAnswersAfterALoginAndFailsAfterLogout) {
  auto v = run("old_handle");
  EXPECT_EQ(v["login2"], "0");
  EXPECT_EQ(v["new_handle"], "1");
  EXPECT_EQ(v["old_after_login_error"], "0");
  EXPECT_EQ(sim_.requests("R1.Trace.textmsg").size(), 1u);  // the logged-out call sends nothing
  EXPECT_EQ(v["old_after_logout_error"], "-2");
}

TEST_F(CProgram, AScriptedErrorSetsTheNumberAndASuccessResetsIt) {
  sim_.setError("Math.poseAdd", -32000, "scripted", std::nullopt, 1);
  auto v = run("error_then_success");
  EXPECT_EQ(v["first"], "-13");
  EXPECT_EQ(v["second"], "0");
}

TEST_F(CProgram, TheLogHandlerReceivesTheInterfaceVersion) {
  auto v = run("log_line");
  EXPECT_EQ(v["connect"], "0");
  EXPECT_EQ(v["version_line"], "1");
}

TEST_F(CProgram, DisconnectRaisesEventOne) {
  auto v = run("event_on_disconnect");
  EXPECT_EQ(v["event"], "1");
  EXPECT_EQ(v["connected"], "0");
}

TEST_F(CProgram, PoseAddCopiesTheModelsAnswerAndNoMoreThanTheReplyHolds) {
  telm::sim::ReplyPlan model;  // no result: the model answers
  model.times = 1;
  telm::sim::ReplyPlan three;
  three.result = json::array({1.5, 2.5, 3.5});
  three.times = 1;
  sim_.script("Math.poseAdd", model);
  sim_.script("Math.poseAdd", three);
  auto v = run("pose_add");
  EXPECT_EQ(v["ret"], "0");
  const std::vector<double> p1{0.1, 0.2, 0.3, 0.1, 0.0, 0.2}, p2{0.01, 0.02, 0.03, 0.0, 0.3, 0.1};
  const auto expected = telm::sim::pose::add(p1, p2);
  std::vector<double> got;
  std::stringstream model_text(v["model"]);
  for (std::string x; std::getline(model_text, x, ',');) got.push_back(std::stod(x));
  ASSERT_EQ(got.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(got[i], expected[i], 1e-8) << i;
  EXPECT_EQ(v["short"], "1.5,2.5,3.5,9,9,9");
  EXPECT_EQ(v["null_input"], "0");  // the failed-call value of a copying function
  EXPECT_EQ(v["null_input_error"], "-14");
  EXPECT_EQ(sim_.requests("Math.poseAdd").size(), 2u);
}

TEST_F(CProgram, ANullTextBufferSendsNothing) {
  auto v = run("version_null");
  EXPECT_EQ(v["null"], "-1");
  EXPECT_EQ(v["ret"], "0");
  EXPECT_FALSE(v["text"].empty());
  EXPECT_EQ(sim_.requests("SystemInfo.getControlSoftwareFullVersion").size(), 1u);
}

TEST_F(CProgram, CharactersBooleansAndPlaceholdersTravelAsTheyShould) {
  auto v = run("registers_and_serial");
  EXPECT_EQ(onlyParams("Serial.serialSendAllString"),
            (json{{"is_check", true}, {"str", json(std::vector<char>{'a', 'b'})}, {"serial_name", "tty0"}}));
  const auto set_bool = sim_.requests("RegisterControl.setBoolOutput");
  ASSERT_EQ(set_bool.size(), 2u);
  EXPECT_EQ(set_bool[0].params, (json{{"address", 3}, {"value", true}}));
  EXPECT_EQ(v["vec_double"], "6");
  EXPECT_EQ(v["vec_double_result"], "7");
  EXPECT_TRUE(sim_.requests("RegisterControl.getVecDouble").empty());
  EXPECT_EQ(onlyParams("RegisterControl.setVecChar"), (json{{"key", "chars"}, {"value", json::array()}}));
  EXPECT_EQ(v["refused_error"], "-14");
  EXPECT_EQ(v["null_text"], "0");
  EXPECT_EQ(v["null_text_error"], "-14");
  EXPECT_TRUE(sim_.requests("Serial.serialSendLine").empty());
  EXPECT_EQ(v["null_name"], "null");
}

TEST_F(CProgram, TaskSetsCollapseAndNullArgumentListsAreEmpty) {
  auto v = run("sync_move_on_and_alarm");
  const auto on = sim_.requests("R1.SyncMove.syncMoveOn");
  ASSERT_EQ(on.size(), 2u);
  EXPECT_EQ(on[0].params["syncident"], "s1");
  auto tasks = on[0].params["taskset"].get<std::vector<std::string>>();
  std::sort(tasks.begin(), tasks.end());
  EXPECT_EQ(tasks, (std::vector<std::string>{"t1", "t2"}));
  EXPECT_EQ(on[1].params["taskset"], json::array());
  EXPECT_EQ(onlyParams("R1.Trace.alarm"), (json{{"args", json::array()}, {"code", 42}, {"level", "WARNING"}}));
}

TEST_F(CProgram, PeekWritesNoMoreRecordsThanAskedFor) {
  const std::string source(150, 's');
  json message = {{"timestamp", 11}, {"level", "ERROR"}, {"code", 5}, {"source", source}, {"args", {"a1", "a2"}}};
  sim_.setResult("R1.Trace.peek", json::array({message, message, message}));
  auto v = run("peek");
  EXPECT_EQ(v["peek"], "0");
  EXPECT_EQ(v["msg0"], "11,1,5,99,a1,a2,0");
  EXPECT_EQ(v["msg1"], "11,1,5,99,a1,a2,0");
  EXPECT_EQ(v["msg2"], "0,0,777,0,,,0");
  EXPECT_EQ(v["peek_null"], "0");
  EXPECT_EQ(sim_.requests("R1.Trace.peek").size(), 2u);
}

}  // namespace
