// Every generated flat C function, called with position-tagged arguments
// against the simulated controller: one request of the right wire name whose
// parameters carry each argument, converted, under its own key.

#include <gtest/gtest.h>

#include "c_sweep_cases.h"
#include "orvo_c/robot_interface_c.h"
#include "orvo_c/rpc_c.h"
#include "sim_controller/sim_controller.h"

namespace {

using nlohmann::json;

TEST(CBindingSweep, EveryGeneratedFunctionSendsItsArgumentsInPlace) {
  telm::sim::SimController sim;
  const int port = sim.startRpcTcp(0);
  RPC_HANDLER cli = rpc_create_client(0);
  rpc_setRequestTimeout(cli, 2000);
  ASSERT_EQ(rpc_connect(cli, "127.0.0.1", port), 0);
  ASSERT_EQ(rpc_login(cli, "orvo", "739048"), 0);
  ROBOT_HANDLER robot = rpc_getRobotInterface(cli, "R1");
  ASSERT_NE(robot, nullptr);
  const telm::testing::SweepHandles handles{rpc_getMath(cli),       rpc_getSerial(cli),
                                            rpc_getSocket(cli),     rpc_getSystemInfo(cli),
                                            rpc_getRegisterControl(cli), robot_getSyncMove(robot),
                                            robot_getTrace(robot)};
  const auto cases = telm::testing::sweepCases();
  EXPECT_EQ(cases.size(), 20u + 9u + 11u + 6u + 50u + 8u + 4u);
  for (const auto& c : cases) {
    const std::string wire = (c.per_robot ? "R1." : "") + c.wire_name;
    sim.clearRequests();
    json expected = json::object();
    c.call(handles, expected);
    const auto requests = sim.requests();
    ASSERT_EQ(requests.size(), 1u) << wire;
    EXPECT_EQ(requests[0].method, wire);
    const json params = requests[0].params.is_null() ? json::object() : requests[0].params;
    EXPECT_EQ(params, expected) << wire;
  }
  rpc_destroy_client(cli);
}

}  // namespace
