// `alarm` is both the C library's and a flat function of liborvosdk: with the
// SDK loaded, other code keeps the C library's, and the binding stays
// reachable under its version node.

#include <gtest/gtest.h>

#include "child_process.h"
#include "orvo_c/rpc_c.h"
#include "sim_controller/sim_controller.h"

extern "C" int alarm_user_remaining(void);

namespace {

TEST(CBindingAlarm, ALibraryBesideTheSdkGetsTheCLibrarysAlarm) {
  EXPECT_EQ(rpc_create_client(7), nullptr);  // the SDK is linked and loaded
  EXPECT_EQ(alarm_user_remaining(), 100);
}

TEST(CBindingAlarm, AProgramLinkedCLibraryFirstReachesTheBindingByVersion) {
  telm::sim::SimController sim;
  const int port = sim.startRpcTcp(0);
  const auto r = telm::testing::runChild({ALARM_LC_PROGRAM_PATH, std::to_string(port)});
  ASSERT_EQ(r.exit_code, 0) << r.output << r.errors;
  auto v = telm::testing::keyValues(r.output);
  EXPECT_EQ(v["libc"], "100");
  EXPECT_EQ(v["binding"], "found");
  EXPECT_EQ(v["alarm"], "0");
  const auto alarms = sim.requests("R1.Trace.alarm");
  ASSERT_EQ(alarms.size(), 1u);
  EXPECT_EQ(alarms[0].params, (nlohmann::json{{"args", {"x"}}, {"code", 7}, {"level", "ERROR"}}));
}

}  // namespace
