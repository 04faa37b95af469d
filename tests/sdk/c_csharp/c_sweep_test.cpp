// Every generated flat C function, called with position-tagged arguments
// against the simulated controller: one request of the right wire name whose
// parameters carry each argument, converted, under its own key.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <set>

#include "c_csharp/robot_config_c.h"
#include "c_sweep_cases.h"
#include "orvo_c/register_control_c.h"
#include "orvo_c/robot_interface_c.h"
#include "orvo_c/rpc_c.h"
#include "sim_controller/sim_controller.h"

namespace {

using nlohmann::json;

// A client logged in to the simulated controller on `port`; NULL if that fails.
RPC_HANDLER loggedInClient(int port) {
  RPC_HANDLER cli = rpc_create_client(0);
  rpc_setRequestTimeout(cli, 2000);
  if (rpc_connect(cli, "127.0.0.1", port) == 0 && rpc_login(cli, "orvo", "739048") == 0) return cli;
  rpc_destroy_client(cli);
  return nullptr;
}

// The handles of every family, taken from a logged-in client.
telm::testing::SweepHandles handlesOf(RPC_HANDLER cli) {
  ROBOT_HANDLER robot = rpc_getRobotInterface(cli, "R1");
  return {rpc_getMath(cli),           rpc_getSerial(cli),           rpc_getSocket(cli),
          rpc_getSystemInfo(cli),     rpc_getRegisterControl(cli),  robot_getSyncMove(robot),
          robot_getTrace(robot),      robot_getIoControl(robot),    robot_getRobotManage(robot),
          robot_getRobotState(robot), robot_getForceControl(robot), robot_getRobotAlgorithm(robot),
          robot_getMotionControl(robot), robot_getRobotConfig(robot), cli, robot};
}

// A client logged in to a simulated controller, and the handles of every family.
class CBindingSweep : public ::testing::Test {
 protected:
  void SetUp() override {
    cli_ = loggedInClient(sim_.startRpcTcp(0));
    ASSERT_NE(cli_, nullptr);
    handles_ = handlesOf(cli_);
    ASSERT_NE(handles_.robot, nullptr);
  }
  void TearDown() override { rpc_destroy_client(cli_); }

  // Runs `call`, which must be refused before any request: error -14, `result`.
  void expectRefused(const std::string& name, const std::function<std::optional<int>()>& call,
                     std::optional<int> result) {
    sim_.clearRequests();
    telm::c_binding::setErrorNumber(0);
    EXPECT_EQ(call(), result) << name;
    EXPECT_EQ(rpc_errorCode(nullptr), -14) << name;
    EXPECT_TRUE(sim_.requests().empty()) << name;
  }

  telm::sim::SimController sim_;
  RPC_HANDLER cli_ = nullptr;
  telm::testing::SweepHandles handles_{};
};

TEST_F(CBindingSweep, EveryGeneratedFunctionSendsItsArgumentsInPlace) {
  const auto cases = telm::testing::sweepCases();
  EXPECT_EQ(cases.size(), 20u + 9u + 11u + 6u + 50u + 8u + 4u + 75u + 24u + 59u + 35u + 24u + 75u + 63u);
  for (const auto& c : cases) {
    const std::string wire = (c.per_robot ? "R1." : "") + c.wire_name;
    sim_.clearRequests();
    json expected = json::object();
    c.call(handles_, expected, false);
    const auto requests = sim_.requests();
    ASSERT_EQ(requests.size(), 1u) << wire;
    EXPECT_EQ(requests[0].method, wire);
    const json params = requests[0].params.is_null() ? json::object() : requests[0].params;
    EXPECT_EQ(params, expected) << wire;
  }
}

// A NULL output buffer is refused before any request: the error number -14,
// and -1 from the functions whose headers say so; the one written by hand too.
TEST_F(CBindingSweep, EveryNullOutputBufferIsRefused) {
  int with_buffer = 0;
  for (const auto& c : telm::testing::sweepCases()) {
    if (!c.null_output_result) continue;
    ++with_buffer;
    json ignored;
    expectRefused(c.wire_name, [&] { return c.call(handles_, ignored, true); }, c.null_output_result);
  }
  EXPECT_EQ(with_buffer, 14 + 3 + 88);
  expectRefused("getVecChar", [&] { return getVecChar(handles_.register_control, "k", "ab", nullptr, 2); }, -1);
}

// A NULL handle (an unknown robot's, or never set) is refused before it is
// used: the error number -14, and -14 from each function returning int.
TEST(CBindingNullHandles, EveryGeneratedFunctionRefusesIt) {
  const telm::testing::SweepHandles none{};
  for (const auto& c : telm::testing::sweepCases()) {
    telm::c_binding::setErrorNumber(0);
    json ignored;
    const std::optional<int> result = c.call(none, ignored, false);
    EXPECT_EQ(rpc_errorCode(nullptr), -14) << c.wire_name;
    if (result) {
      EXPECT_EQ(*result, -14) << c.wire_name;
    }
  }
}

TEST(CBindingNullHandles, EveryFunctionWrittenByHandRefusesIt) {
  const telm::testing::SweepHandles none{};
  for (const auto& c : telm::testing::handWrittenCalls()) {
    telm::c_binding::setErrorNumber(0);
    EXPECT_EQ(c.call(none), c.null_result) << c.name;
    EXPECT_EQ(rpc_errorCode(nullptr), -14) << c.name;
  }
  DHComp_C comp{};
  EXPECT_EQ(telm::c_binding::setKinematicsCompensate(nullptr, &comp), -14);
}

// The names of the functions returning int that the public C headers declare.
std::set<std::string> intFunctionsOfTheHeaders() {
  const std::regex declaration(R"(ORVO_C_API\s+int\s+([A-Za-z_][A-Za-z0-9_]*)\s*\()");
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(ORVO_C_HEADER_DIR)) {
    std::ifstream in(entry.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::sregex_iterator m(text.begin(), text.end(), declaration), end; m != end; ++m) names.insert((*m)[1]);
  }
  return names;
}

// The headers promise -14 from every function returning int that is given a
// NULL handle: each such function has a case above, and each case keeps it.
TEST(CBindingNullHandles, EveryIntFunctionOfTheHeadersAnswersMinus14) {
  const telm::testing::SweepHandles none{};
  std::multimap<std::string, std::function<std::string()>> calls;
  for (const auto& c : telm::testing::sweepCases()) {
    const std::string name = c.wire_name.substr(c.wire_name.rfind('.') + 1);
    calls.emplace(name, [c, &none] {
      json ignored;
      const std::optional<int> result = c.call(none, ignored, false);
      return result ? std::to_string(*result) : std::string("not int");
    });
  }
  for (const auto& c : telm::testing::handWrittenCalls()) calls.emplace(c.name, [c, &none] { return c.call(none); });

  const std::set<std::string> names = intFunctionsOfTheHeaders();
  for (const char* known : {"rpc_connect", "getVecDouble", "modbusGetSignalNames", "getTcpPose"}) {
    ASSERT_TRUE(names.count(known)) << known << " not found in " << ORVO_C_HEADER_DIR;
  }
  for (const auto& name : names) {
    if (name == "rpc_errorCode") continue;  // reads the thread's number, whatever the handle
    const auto [first, last] = calls.equal_range(name);
    EXPECT_NE(first, last) << name << " has no NULL-handle case";
    for (auto c = first; c != last; ++c) {
      telm::c_binding::setErrorNumber(0);
      EXPECT_EQ(c->second(), "-14") << name;
      EXPECT_EQ(rpc_errorCode(nullptr), -14) << name;
    }
  }
}

// The kinematics compensation setter is internal (no flat export); it is
// reached from C++ only.
TEST(CBindingInternal, KinematicsCompensationSendsFiveRowsAndRefusesNull) {
  telm::sim::SimController sim;
  const int port = sim.startRpcTcp(0);
  RPC_HANDLER cli = loggedInClient(port);
  ASSERT_NE(cli, nullptr);
  ROBOT_CONFIG_HANDLER config = robot_getRobotConfig(rpc_getRobotInterface(cli, "R1"));
  ASSERT_NE(config, nullptr);
  sim.setResult("R1.RobotConfig.setKinematicsCompensate", 7);
  sim.clearRequests();

  EXPECT_EQ(telm::c_binding::setKinematicsCompensate(config, nullptr), -1);
  EXPECT_TRUE(sim.requests().empty());

  DHComp_C comp{};
  for (int i = 0; i < 6; ++i) {
    comp.theta_comp[i] = 10 + i;
    comp.beta_comp[i] = 20 + i;
    comp.d_comp[i] = 30 + i;
    comp.a_comp[i] = 40 + i;
    comp.alpha_comp[i] = 50 + i;
  }
  EXPECT_EQ(telm::c_binding::setKinematicsCompensate(config, &comp), 7);
  const auto requests = sim.requests("R1.RobotConfig.setKinematicsCompensate");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].params["param"], (json{{"theta_comp", {10, 11, 12, 13, 14, 15}},
                                               {"beta_comp", {20, 21, 22, 23, 24, 25}},
                                               {"d_comp", {30, 31, 32, 33, 34, 35}},
                                               {"a_comp", {40, 41, 42, 43, 44, 45}},
                                               {"alpha_comp", {50, 51, 52, 53, 54, 55}}}));
  rpc_destroy_client(cli);
}

}  // namespace
