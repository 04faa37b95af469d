// A C# program (CSharpDriver.cs, built with mcs) calls liborvosdk through
// platform invoke under mono against the simulated controller.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "child_process.h"
#include "sim_controller/pose_math.h"
#include "sim_controller/sim_controller.h"

namespace {

using nlohmann::json;

// Scripts the simulator's replies, runs the C# driver under mono against it, and checks the
// key=value lines the driver prints against what the simulator was told to answer or later
// recorded.
TEST(CSharpCaller, RecordsCallsAndResultsCrossPlatformInvoke) {
  telm::sim::SimController sim;
  const int port = sim.startRpcTcp(0);
  sim.setResult("RegisterControl.getBoolOutput", false);
  sim.setResult("R1.Trace.peek", json::array({{{"timestamp", 3}, {"level", "INFO"}, {"code", 8}, {"source", "src1"},
                                               {"args", {"u", "v"}}},
                                              {{"timestamp", 4}, {"level", "INFO"}, {"code", 9}, {"source", "src2"},
                                               {"args", {"w", "z"}}}}));
  sim.model().with([](telm::sim::ModelState& s) { s.robots[0].joints = {0.5, -1, 1.25, 0, 0.25, -0.5}; });
  sim.setResult("R1.MotionControl.getWorkObjectHold", json::array({"fixture", {0, 0, 0, 0, 0, 0}}));
  sim.setResult("R1.RobotConfig.getKinematicsParam", json{{"theta", {0.5, 0, 0, 0, 0, -0.5}}, {"d", {1, 2, 3, 4, 5, 6}}});
  telm::sim::ReplyPlan model;  // the model answers the first poseAdd, the second fails
  model.times = 1;
  sim.script("Math.poseAdd", model);
  sim.setError("Math.poseAdd", -32602, "invalid params", std::nullopt, 1);

  const std::string lib_dir = std::filesystem::path(ORVOSDK_FILE).parent_path().string();
  // Lets the dynamic loader find liborvosdk when the driver binds it through platform invoke.
  std::vector<std::string> env = {"LD_LIBRARY_PATH=" + lib_dir};
#ifdef SANITIZER_PRELOAD
  // The sanitizer runtime is preloaded so that it is loaded into mono before the instrumented
  // library is.
  env.push_back("LD_PRELOAD=" SANITIZER_PRELOAD);
#endif
  // Allows 60 seconds instead of the default 30.
  const auto r = telm::testing::runChild({MONO_PROGRAM, CSHARP_DRIVER_EXE, std::to_string(port)}, env,
                                         std::chrono::seconds(60));
  // ASSERT, so the output of a failed run is printed and never parsed as results.
  ASSERT_EQ(r.exit_code, 0) << r.output << r.errors;
  auto v = telm::testing::keyValues(r.output);

  // These must match the C record sizes asserted in record_layout_checks.h (160, 104 and 920), so
  // the C# declarations marshal to the same layout.
  EXPECT_EQ(v["size_circle"], "160");
  EXPECT_EQ(v["size_payload"], "104");
  EXPECT_EQ(v["size_msg"], "920");
  EXPECT_EQ(v["connect"], "0");
  EXPECT_EQ(v["login"], "0");
  const auto sum = telm::sim::pose::add({0.1, 0.2, 0.3, 0, 0, 0}, {1, 2, 3, 0, 0, 0});
  // Only the first three characters are compared, so differences in how the driver formats the
  // double do not matter; the exact value is checked against local pose math below.
  EXPECT_EQ(v["pose_add"].substr(0, 3), "1.1");
  EXPECT_NEAR(sum[0], 1.1, 1e-12);
  EXPECT_EQ(v["bool_output"], "0");
  EXPECT_EQ(v["version_ret"], "0");
  EXPECT_FALSE(v["version"].empty());
  EXPECT_EQ(v["alarm"], "0");
  const auto alarms = sim.requests("R1.Trace.alarm");
  ASSERT_EQ(alarms.size(), 1u);
  // The alarm raised from C# reaches the controller as exactly one request with these parameters.
  EXPECT_EQ(alarms[0].params, (json{{"args", {"p"}}, {"code", 9}, {"level", "WARNING"}}));
  EXPECT_EQ(v["peek"], "0");
  EXPECT_EQ(v["msg0"], "3,8,src1");
  EXPECT_EQ(v["msg1_arg1"], "z");
  EXPECT_EQ(v["joints_ret"], "0");
  EXPECT_EQ(v["joints"], "0.5,-1,1.25,0,0.25,-0.5");
  EXPECT_EQ(v["hold"], "fixture");
  EXPECT_EQ(v["dh_theta"], "0.5,0,0,0,0,-0.5");
  EXPECT_EQ(v["dh_d"], "1,2,3,4,5,6");
  EXPECT_EQ(v["error"], "-11");
}

}  // namespace
