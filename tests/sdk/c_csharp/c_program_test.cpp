// A C program (c_program.c, C11) drives liborvosdk against the simulated
// controller, one case per run; the test scripts the controller, runs the
// case and checks the program's printed results and the recorded requests.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "child_process.h"
#include "sim_controller/kinematics.h"
#include "sim_controller/pose_math.h"
#include "sim_controller/sim_controller.h"

namespace {

using nlohmann::json;
using telm::sim::SimController;

// Each test gets its own simulated controller with one axis, A1, listening on TCP. run() launches
// the C program against it, and the checks then read both the program's printed pairs and the
// requests the controller recorded.
class CProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    // The port handed to the child is the one startRpcTcp returns, not the 0 passed in.
    port_ = sim_.startRpcTcp(0);
    // This single axis, A1, is what the logout and sync-move cases find by name, as in the
    // A1.SyncMove.syncMoveOff request.
    sim_.model().with([](telm::sim::ModelState& s) { s.axis_names = {"A1"}; });
  }

  // Runs one case; the printed key=value pairs.
  std::map<std::string, std::string> run(const std::string& name) {
    // The arguments are the program path, the port as text and the case name; each run of the
    // program executes that one case.
    const auto r = telm::testing::runChild({C_PROGRAM_PATH, std::to_string(port_), name});
    // EXPECT rather than ASSERT, so a nonzero exit still returns the parsed pairs and the per-key
    // checks still report what was printed. Output and error text are attached to the message.
    EXPECT_EQ(r.exit_code, 0) << r.output << r.errors;
    // Tests index the returned map with operator[]. A key the program never printed therefore
    // reads as an empty string and fails as a plain mismatch instead of throwing.
    return telm::testing::keyValues(r.output);
  }

  // Returns the params of the one recorded request for method. A count other than one is reported.
  // With no request it returns a null json, so the comparison fails instead of reading front() of
  // an empty list; with several, the first request's params are used.
  json onlyParams(const std::string& method) {
    const auto requests = sim_.requests(method);
    EXPECT_EQ(requests.size(), 1u) << method;
    return requests.empty() ? json() : requests.front().params;
  }

  // The controller outlives each run() call, so the requests the child sent are still recorded
  // when the checks read them.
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

// Built without the fixture so the controller can have two robots. robots reports 2, yet robot1
// keeps its preset text: the names are written only up to the first null entry of the caller's
// array, not up to the robot count.
TEST(CProgramNames, NameOutputsStopAtTheFirstNullEntry) {
  telm::sim::ControllerOptions options;
  options.robots = 2;
  SimController sim(options);
  // This test reads the returned port the same way SetUp does.
  const int port = sim.startRpcTcp(0);
  const auto r = telm::testing::runChild({C_PROGRAM_PATH, std::to_string(port), "names_stop_at_null"});
  ASSERT_EQ(r.exit_code, 0) << r.output << r.errors;
  auto v = telm::testing::keyValues(r.output);
  EXPECT_EQ(v["robots"], "2");
  EXPECT_EQ(v["robot0"], "R1");
  EXPECT_EQ(v["robot1"], "untouched");
}

TEST_F(CProgram, ARefusedLoginIsNegativeAndLeavesNoRobots) {
  // With logins refused, the negative login result is also the stored error number, and no robots
  // are listed.
  sim_.refuseLogin(true);
  auto v = run("login_refused");
  EXPECT_LT(std::stoi(v["login"]), 0);
  EXPECT_EQ(v["error"], v["login"]);
  EXPECT_EQ(v["robots"], "0");
}

TEST_F(CProgram, AnUnknownModeGivesNoClient) {
  EXPECT_EQ(run("mode7")["client"], "null");
}

// Whole-map equality: besides these seven keys, the case must print nothing else. The handles of
// the unknown robot are null, and every call made on them reports -14.
TEST_F(CProgram, CallsOnTheHandlesOfAnUnknownRobotAreRefused) {
  EXPECT_EQ(run("unknown_robot"), (std::map<std::string, std::string>{{"login", "0"},
                                                                      {"robot", "null"},
                                                                      {"io", "null"},
                                                                      {"inputs", "-14"},
                                                                      {"error", "-14"},
                                                                      {"pose_add", "-14"},
                                                                      {"connect", "-14"}}));
}

// The socket named as the address is the one connected to: a controller of
// three robots there, none at the default path.
TEST(CProgramUnixSocket, TheNamedSocketIsUsed) {
  // mkdtemp rewrites the XXXXXX in place, so dir must be a writable array. Afterwards it names the
  // new directory.
  char dir[] = "/tmp/orvo-c-uds-XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/rpc.socket";
  telm::sim::ControllerOptions options;
  options.robots = 3;
  {
    // The controller lives in an inner scope, so it is destroyed before its directory is removed
    // below.
    SimController sim(options);
    sim.startRpcUnix(path);
    // The port argument is "0" because the socket path, the fourth argument, is the address. Three
    // robots tell this controller apart from one at the default path.
    const auto r = telm::testing::runChild({C_PROGRAM_PATH, "0", "unix_socket", path});
    ASSERT_EQ(r.exit_code, 0) << r.output << r.errors;
    auto v = telm::testing::keyValues(r.output);
    EXPECT_EQ(v["connect"], "0");
    EXPECT_EQ(v["login"], "0");
    EXPECT_EQ(v["robots"], "3");
  }
  std::filesystem::remove_all(dir);
}

// After logout the robot list is empty and the robot handle is null. The axis count and axis
// handle survive.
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
  // The sync-move-off call goes out under the axis prefix A1 with the ident s1.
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
  // After the second login the old handle's call succeeds. After logout it reports -2, and only
  // one textmsg request is recorded.
  EXPECT_EQ(sim_.requests("R1.Trace.textmsg").size(), 1u);  // the logged-out call sends nothing
  EXPECT_EQ(v["old_after_logout_error"], "-2");
}

TEST_F(CProgram, AScriptedErrorSetsTheNumberAndASuccessResetsIt) {
  // The first poseAdd fails and prints -13; the second succeeds and prints 0. So a success resets
  // the error number rather than leaving the earlier failure.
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
  // Disconnecting delivers event 1 to the program and leaves it reporting not connected.
  EXPECT_EQ(v["event"], "1");
  EXPECT_EQ(v["connected"], "0");
}

TEST_F(CProgram, PoseAddCopiesTheModelsAnswerAndNoMoreThanTheReplyHolds) {
  // Two plans are queued for poseAdd: the first defers to the model, the second answers only three
  // numbers.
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
  // The model answer is parsed as comma-separated doubles. The 1e-8 tolerance allows for the
  // digits lost in the program's printed form.
  std::stringstream model_text(v["model"]);
  for (std::string x; std::getline(model_text, x, ',');) got.push_back(std::stod(x));
  ASSERT_EQ(got.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(got[i], expected[i], 1e-8) << i;
  // Only the three returned values are written; the trailing 9s are the buffer's earlier contents.
  // For example, "1.5,2.5,3.5" fills slots 0 to 2 and slots 3 to 5 keep 9.
  EXPECT_EQ(v["short"], "1.5,2.5,3.5,9,9,9");
  EXPECT_EQ(v["null_input"], "0");  // the failed-call value of a copying function
  EXPECT_EQ(v["null_input_error"], "-14");
  // Two requests for three calls: the call with a null input sent nothing.
  EXPECT_EQ(sim_.requests("Math.poseAdd").size(), 2u);
}

TEST_F(CProgram, ANullTextBufferSendsNothing) {
  auto v = run("version_null");
  // A null text buffer makes the call return -1 without a request. The one recorded
  // getControlSoftwareFullVersion came from the call that had a buffer.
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
  // Both vec_double values are printed even though no getVecDouble request is recorded.
  EXPECT_TRUE(sim_.requests("RegisterControl.getVecDouble").empty());
  EXPECT_EQ(onlyParams("RegisterControl.setVecChar"), (json{{"key", "chars"}, {"value", json::array()}}));
  EXPECT_EQ(v["refused_error"], "-14");
  // A null text argument returns 0 with error -14, and serialSendLine is never sent.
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
  // Task sets travel in no fixed order, so the list is sorted before comparing. Repeated task
  // names arrive once each.
  auto tasks = on[0].params["taskset"].get<std::vector<std::string>>();
  std::sort(tasks.begin(), tasks.end());
  EXPECT_EQ(tasks, (std::vector<std::string>{"t1", "t2"}));
  // The second syncMoveOn passed no task list and sends an empty array, as the alarm's missing
  // argument list does below.
  EXPECT_EQ(on[1].params["taskset"], json::array());
  EXPECT_EQ(onlyParams("R1.Trace.alarm"), (json{{"args", json::array()}, {"code", 42}, {"level", "WARNING"}}));
}

TEST_F(CProgram, PeekWritesNoMoreRecordsThanAskedFor) {
  // Three identical messages, each with a 150-character source, are answered to peek.
  const std::string source(150, 's');
  json message = {{"timestamp", 11}, {"level", "ERROR"}, {"code", 5}, {"source", source}, {"args", {"a1", "a2"}}};
  sim_.setResult("R1.Trace.peek", json::array({message, message, message}));
  auto v = run("peek");
  EXPECT_EQ(v["peek"], "0");
  EXPECT_EQ(v["msg0"], "11,1,5,99,a1,a2,0");
  EXPECT_EQ(v["msg1"], "11,1,5,99,a1,a2,0");
  // The third record keeps its preset values, including code 777, so only as many records as the
  // program asked for were written.
  EXPECT_EQ(v["msg2"], "0,0,777,0,,,0");
  EXPECT_EQ(v["peek_null"], "0");
  EXPECT_EQ(sim_.requests("R1.Trace.peek").size(), 2u);
}

TEST_F(CProgram, IoFlagsEnumerationsAndOutputsReachTheModel) {
  auto v = run("io");
  EXPECT_EQ(onlyParams("R1.IoControl.setToolIoInput"), (json{{"index", 0}, {"input", true}}));
  EXPECT_EQ(v["set_output"], "0");
  EXPECT_EQ(v["output"], "1");
  // The digital-input action travels as its name, GoHome, not as a number.
  EXPECT_EQ(onlyParams("R1.IoControl.setStandardDigitalInputAction"), (json{{"index", 1}, {"action", "GoHome"}}));
  EXPECT_EQ(v["action"], "2");
  EXPECT_EQ(v["runstate"], "12");
}

TEST_F(CProgram, FailedIoReadsAnswerTheDefaults) {
  // Each of these reads fails once, so the case sees each read's default answer on failure.
  for (const char* m : {"R1.IoControl.getStandardDigitalInput", "R1.IoControl.getStandardDigitalInputs",
                        "R1.IoControl.getToolDigitalInputAction"}) {
    sim_.setError(m, -32000, "scripted", std::nullopt, 1);
  }
  auto v = run("io_failed");
  EXPECT_EQ(v["input"], "1");  // a failed flag reads as true
  EXPECT_EQ(v["input_error"], "-13");
  EXPECT_EQ(v["inputs"], "0");
  EXPECT_EQ(v["inputs_error"], "-13");
  // A failed action read prints 0.
  EXPECT_EQ(v["action"], "0");
}

TEST_F(CProgram, ManagementFlagsAndAFailedModeRead) {
  sim_.setError("R1.RobotManage.getOperationalMode", -32000, "scripted", std::nullopt, 1);
  auto v = run("manage");
  EXPECT_EQ(sim_.requests("R1.RobotManage.handguideMode").size(), 1u);  // the null feature sends nothing
  // Exactly one handguideMode request, with an empty free-axis list and the given feature.
  EXPECT_EQ(onlyParams("R1.RobotManage.handguideMode"),
            (json{{"freeAxes", json::array()}, {"feature", {0.1, 0.2, 0.3, 0, 0, 0}}}));
  EXPECT_EQ(onlyParams("R1.RobotManage.backdrive"), (json{{"enable", true}}));
  // A failed mode read prints 1; the error number is -13.
  EXPECT_EQ(v["mode"], "1");  // a failed read answers automatic
  EXPECT_EQ(v["mode_error"], "-13");
  EXPECT_EQ(v["null_feature"], "0");
  EXPECT_EQ(v["null_feature_error"], "-14");
}

TEST_F(CProgram, StateReadersCopyTheModelAndRefuseNullOutputs) {
  sim_.setResult("R1.RobotState.getJointUniqueIds", json::array());
  const std::vector<double> q{0.1, -0.2, 0.3, -0.4, 0.5, -0.6};
  // The model's joints are set directly, so the positions printed must match q exactly.
  sim_.model().with([&](telm::sim::ModelState& s) { s.robots[0].joints = q; });
  auto v = run("state");
  EXPECT_EQ(v["positions_ret"], "0");
  EXPECT_EQ(v["positions"], "0.1,-0.2,0.3,-0.4,0.5,-0.6");
  EXPECT_EQ(v["id_ret"], "0");
  const std::string id = v["id"];
  ASSERT_FALSE(id.empty());
  EXPECT_EQ(id.back(), 'x');  // no terminator written after the identity
  EXPECT_NE(id[0], 'x');
  EXPECT_EQ(v["ids_ret"], "0");
  // getJointUniqueIds answers an empty list, so the first id slot keeps its preset text.
  EXPECT_EQ(v["ids0"], "untouched");
  // Each null output returns -1. The loop after it checks that none of these calls sent a request.
  for (const char* key : {"null_pose", "null_states", "null_ids", "null_text"}) EXPECT_EQ(v[key], "-1") << key;
  for (const char* m : {"getTcpPose", "getJointState", "getToolUniqueId"}) {
    EXPECT_TRUE(sim_.requests(std::string("R1.RobotState.") + m).empty()) << m;
  }
  EXPECT_EQ(sim_.requests("R1.RobotState.getJointUniqueIds").size(), 1u);
}

TEST_F(CProgram, FailedStateReadsAnswerTheDefaults) {
  for (const char* m : {"getJointState", "getRobotModeType", "isPowerOn"}) {
    sim_.setError(std::string("R1.RobotState.") + m, -32000, "scripted", std::nullopt, 1);
  }
  auto v = run("state_failed");
  EXPECT_EQ(v["states_ret"], "0");
  // A failed joint-state read fills every one of the six entries with 2.
  EXPECT_EQ(v["states"], "2,2,2,2,2,2");
  EXPECT_EQ(v["mode"], "-1");
  // A failed isPowerOn read prints 1 while the error number is -13.
  EXPECT_EQ(v["power"], "1");
  EXPECT_EQ(v["error"], "-13");
}

TEST_F(CProgram, ForceFlagsFrameTypeAndAFailedDynamicModel) {
  sim_.setError("R1.ForceControl.getDynamicModel", -32000, "scripted", std::nullopt, 1);
  auto v = run("force");
  EXPECT_EQ(onlyParams("R1.ForceControl.toolContact"),
            (json{{"direction", {false, true, false, false, false, true}}}));
  const json target = onlyParams("R1.ForceControl.setTargetForce");
  EXPECT_EQ(target["type"], "TOOL_FORCE");
  // The compliance flags and the feature arrive as six-element arrays, and the frame type as the
  // name TOOL_FORCE.
  EXPECT_EQ(target["compliance"], json({true, true, true, false, false, false}));
  EXPECT_EQ(target["feature"], json({1, 2, 3, 4, 5, 6}));
  // The failed getDynamicModel leaves both printed rows at zero with error -13.
  EXPECT_EQ(v["model_m"], "0,0,0,0,0,0");
  EXPECT_EQ(v["model_k"], "0,0,0,0,0,0");
  EXPECT_EQ(v["model_error"], "-13");
  EXPECT_EQ(v["null_flags"], "0");
  EXPECT_EQ(v["null_flags_error"], "-14");
}

TEST_F(CProgram, AlgorithmsRoundTripReturnStatusesAndStopAtTheCallersRows) {
  telm::sim::ReplyPlan model;  // the model answers the first inverseKinematics
  model.times = 1;
  telm::sim::ReplyPlan with_status;
  // The second inverseKinematics answer pairs six values with status -23. The program returns that
  // status and still copies the values.
  with_status.result = json::array({{1, 2, 3, 4, 5, 6}, -23});
  with_status.times = 1;
  sim_.script("R1.RobotAlgorithm.inverseKinematics", model);
  sim_.script("R1.RobotAlgorithm.inverseKinematics", with_status);
  sim_.setError("R1.RobotAlgorithm.inverseKinematicsAll", -32000, "scripted", std::nullopt, 1);
  telm::sim::ReplyPlan three_rows;
  // The successful inverseKinematicsAll answers only three rows, inside an array paired with
  // status 0.
  three_rows.result = json::array({json::array({{1, 1, 1, 1, 1, 1}, {2, 2, 2, 2, 2, 2}, {3, 3, 3, 3, 3, 3}}), 0});
  three_rows.times = 1;
  sim_.script("R1.RobotAlgorithm.inverseKinematicsAll", three_rows);
  sim_.setError("R1.RobotAlgorithm.frictionModelIdentify", -32000, "scripted", std::nullopt, 1);
  sim_.setResult("R1.RobotAlgorithm.calibrateTcpForceSensor2",
                 json::array({{1, 2, 3, 4, 5, 6}, {1, 2, 3}, 4.5, {0.5, 0.25}, 0.125}));
  auto v = run("algorithm");
  EXPECT_EQ(v["fk"], "0");
  EXPECT_EQ(v["ik"], "0");
  std::stringstream ik(v["ik_q"]);
  const std::vector<double> q{0.1, -0.9, 1.2, 0.3, 1.4, 0.2};
  std::size_t i = 0;
  // The first inverse solution, computed by the model, must match q within 1e-6. The index check
  // after the loop also requires exactly six values.
  for (std::string x; std::getline(ik, x, ','); ++i) EXPECT_NEAR(std::stod(x), q.at(i), 1e-6) << i;
  EXPECT_EQ(i, 6u);
  EXPECT_EQ(v["ik_status"], "-23");  // the controller's status, the values copied
  EXPECT_EQ(v["ik_values"], "1,2,3,4,5,6");
  EXPECT_EQ(v["all_row0"], "0,0,0,0,0,0");  // a failed solver: six rows of zeros
  EXPECT_EQ(v["all_row5"], "0,0,0,0,0,0");
  // A failed all-solutions call writes exactly six zero rows; row six is left untouched.
  EXPECT_EQ(v["all_row6_untouched"], "1");
  EXPECT_EQ(v["future"], "0");
  EXPECT_EQ(v["short_row1"], "2,2,2,2,2,2");
  // Three rows answered: rows 0 to 2 are written and row three keeps its earlier contents.
  EXPECT_EQ(v["short_row3_untouched"], "1");
  EXPECT_EQ(v["friction"], "1");
  EXPECT_EQ(onlyParams("R1.RobotAlgorithm.calibrateTcpForceSensor"),
            (json{{"forces", json::array()}, {"poses", json::array()}}));
  EXPECT_EQ(v["calib2_angle"], "0.5,0.25,0,0,0,0");  // two angles, then zeros
  EXPECT_EQ(v["null_rows"], "-1");
  // Two inverseKinematicsAll requests: the scripted failure and the three-row answer. The
  // null-rows call sent none.
  EXPECT_EQ(sim_.requests("R1.RobotAlgorithm.inverseKinematicsAll").size(), 2u);
  // A NULL single-solution output: -1 and nothing sent.
  EXPECT_EQ(v["null_solution"], "-1");
  EXPECT_EQ(v["null_pose"], "-1");
  // Two inverseKinematics requests for the model and status plans; the null-output calls sent
  // nothing.
  EXPECT_EQ(sim_.requests("R1.RobotAlgorithm.inverseKinematics").size(), 2u);
  EXPECT_EQ(sim_.requests("R1.RobotAlgorithm.forwardKinematics").size(), 1u);
}

TEST_F(CProgram, MotionArgumentsInPlaceAndOutputsWithinTheCallersRoom) {
  sim_.setError("R1.MotionControl.moveJoint", -32000, "scripted", std::nullopt, 1);
  sim_.setResult("R1.MotionControl.pathBufferList", json::array());
  sim_.setResult("R1.MotionControl.getFuturePathPointsJoint",
                 json::array({{1, 1, 1, 1, 1, 1}, {2, 2, 2, 2, 2, 2}, {3, 3, 3, 3, 3, 3}}));
  sim_.setResult("R1.MotionControl.getWorkObjectHold", json::array({"table", {0, 0, 0, 0, 0, 0}}));
  auto v = run("motion");
  // The duration is sent as 0, alongside the caller's joint values and limits.
  EXPECT_EQ(onlyParams("R1.MotionControl.moveJoint"),
            (json{{"q", {0.1, 0.2, 0.3, 0.4, 0.5, 0.6}}, {"a", 1.5}, {"v", 2.5}, {"blend_radius", 0.01},
                  {"duration", 0}}));
  // A failed motion command still returns 0; only the error number, -13, shows the failure.
  EXPECT_EQ(v["move"], "0");  // a failed command answers 0, the number tells
  EXPECT_EQ(v["move_error"], "-13");
  const json spiral = onlyParams("R1.MotionControl.moveSpiral");
  EXPECT_EQ(spiral["blend_radius"], 0.02);
  EXPECT_EQ(spiral["v"], 0.3);
  EXPECT_EQ(spiral["a"], 0.7);
  EXPECT_EQ(onlyParams("R1.MotionControl.pathOffsetLimits"), (json{{"v", 0.4}, {"a", 0.9}}));
  EXPECT_EQ(onlyParams("R1.MotionControl.pathBufferAppend"), (json{{"name", "b1"}, {"waypoints", json::array()}}));
  EXPECT_EQ(v["pause_null"], "-1");
  // A null output for the pause positions returns -1 before any request is sent.
  EXPECT_TRUE(sim_.requests("R1.MotionControl.getPauseJointPositions").empty());
  EXPECT_EQ(v["list"], "0");
  EXPECT_EQ(v["list0"], "untouched");
  EXPECT_EQ(v["future"], "0");
  EXPECT_EQ(v["future1"], "2,2,2,2,2,2");
  // After the call with a null output, the future-points buffer prints six zeros.
  EXPECT_EQ(v["future_after_null"], "0,0,0,0,0,0");
  EXPECT_EQ(v["hold"], "table");
}

// The printed form of six values, as the C program writes them.
std::string printed(const std::vector<double>& values) {
  std::string out;
  char number[32];
  for (double x : values) {
    // %.9g prints at most nine significant digits and drops trailing zeros. So 0.1 prints as "0.1"
    // and 2.0 as "2".
    std::snprintf(number, sizeof number, "%.9g", x);
    // A comma goes before every value but the first; an empty vector gives an empty string.
    out += (out.empty() ? "" : ",") + std::string(number);
  }
  return out;
}

TEST_F(CProgram, ConfigurationTextsPayloadKinematicsAndSafetyParameters) {
  // The payload answer has a cog list of two values against a field of three.
  sim_.setResult("R1.RobotConfig.getPayload", json::array({2.5, {0.1, 0.2}, {1, 2, 3}, {1, 2, 3}}));
  telm::sim::ReplyPlan model;  // the model answers the first getKinematicsParam
  model.times = 1;
  telm::sim::ReplyPlan partial;
  partial.result = json{{"theta", {1, 2, 3, 4, 5, 6}}, {"d", {6, 5, 4, 3, 2, 1}}};
  partial.times = 1;
  telm::sim::ReplyPlan five;
  five.result = json{{"theta", {1, 2, 3, 4, 5}}};
  five.times = 1;
  telm::sim::ReplyPlan failed;
  failed.error = telm::sim::RpcError{-32000, "scripted", std::nullopt};
  failed.times = 1;
  // The four plans are used in this order — model, partial, five, failed — one per
  // getKinematicsParam call, so four requests are expected.
  for (const auto* plan : {&model, &partial, &five, &failed}) sim_.script("R1.RobotConfig.getKinematicsParam", *plan);
  sim_.setResult("R1.RobotConfig.getTcpForceSensorNames", json::array());
  sim_.setResult("R1.RobotConfig.getKinematicsCompensate", json{{"theta_comp", {1, 1, 1, 1, 1, 1}}});
  sim_.setResult("R1.RobotConfig.getFirmwareUpdateProcess", json::array({"flashing", 0.75}));
  auto v = run("config");

  EXPECT_EQ(v["name_ret"], "0");
  EXPECT_EQ(v["name"], "R1xxxxx");  // the name's characters only; the bytes after it stay
  EXPECT_EQ(v["null_offset"], "-1");
  EXPECT_TRUE(sim_.requests("R1.RobotConfig.getTcpOffset").empty());
  EXPECT_EQ(onlyParams("R1.RobotConfig.setPayload"),
            (json{{"m", 1.5}, {"cog", {0.01, 0.02, 0.03}}, {"aom", {0.1, 0.2, 0.3}},
                  {"inertia", {1, 2, 3, 4, 5, 6, 7, 8, 9}}}));
  EXPECT_EQ(v["payload_mass"], "2.5");
  EXPECT_EQ(v["payload_cog"], "0,0,0");  // lists shorter than their field leave zeros
  EXPECT_EQ(v["payload_aom"], "1,2,3");
  EXPECT_EQ(v["payload_inertia"], "0,0,0,0,0,0");

  const auto dh = telm::sim::arm::dhTable();
  // Model rows are compared through printed() so the text matches the program's digits exactly.
  EXPECT_EQ(v["model_a"], printed(dh.a));
  EXPECT_EQ(v["model_d"], printed(dh.d));
  EXPECT_EQ(v["model_alpha"], printed(dh.alpha));
  EXPECT_EQ(v["partial_theta"], "1,2,3,4,5,6");
  EXPECT_EQ(v["partial_d"], "6,5,4,3,2,1");
  EXPECT_EQ(v["partial_a"], "0,0,0,0,0,0");
  EXPECT_EQ(v["partial_alpha"], "0,0,0,0,0,0");
  EXPECT_EQ(v["five"], "null");  // a row of five values: nothing allocated
  EXPECT_EQ(v["five_error"], "-14");
  // The failed request gives a null result, and its own error number is kept.
  EXPECT_EQ(v["failed"], "null");  // the failed request's own number
  EXPECT_EQ(v["failed_error"], "-13");
  EXPECT_EQ(sim_.requests("R1.RobotConfig.getKinematicsParam").size(), 4u);

  // The reference temperature is sent as the only parameter.
  EXPECT_EQ(onlyParams("R1.RobotConfig.getKinematicsCompensate"), (json{{"ref_temperature", 20.5}}));
  EXPECT_EQ(v["comp_theta"], "1,1,1,1,1,1");
  EXPECT_EQ(v["comp_d"], "0,0,0,0,0,0");  // rows the answer leaves out stay zero
  // The firmware answer is a text and number pair; only the number is printed.
  EXPECT_EQ(v["firmware"], "0.75");  // the progress number of the pair

  const json safety = onlyParams("R1.RobotConfig.confirmSafetyParameters")["parameters"];
  EXPECT_EQ(safety["crc32"], 77);
  EXPECT_EQ(safety["params"][1]["tcp_speed"], 1.5);
  // Untouched safety entries are sent as zeros next to the set ones: entry 1 carries 1.5 and entry
  // 0 carries 0.
  EXPECT_EQ(safety["params"][0]["tcp_speed"], 0);
  EXPECT_EQ(safety["cubic"][9]["restrict_elbow"], 3);
  EXPECT_EQ(safety["safety_home"][6], 0.25);
  EXPECT_EQ(safety["safety_output_safetyguard_stop"], 9);
  EXPECT_EQ(safety["allow_manual_high_speed"], 1);

  EXPECT_EQ(v["sensors"], "0");  // no sensors: nothing written, not even the closing null
  EXPECT_EQ(v["sensors0"], "untouched");
  EXPECT_EQ(v["sensors1_kept"], "1");
}

}  // namespace
