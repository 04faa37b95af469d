// A C caller that destroys its client from the client's own callbacks, as on
// "connection lost": the client is freed once, when the call that ran the
// callback has returned, and nothing of it is used after that (the sanitizer
// build reports any such use).

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "orvo_c/register_control_c.h"
#include "orvo_c/rpc_c.h"
#include "sim_controller/sim_controller.h"

namespace {

// C callbacks carry no context: the client they destroy and what they saw.
struct Seen {
  RPC_HANDLER client = nullptr;
  int events = 0;
  std::vector<std::string> log;
  std::vector<std::string> robot_after_destroy;  // "null" or "handle", per event
  std::vector<int> error_after_destroy;
};
Seen seen;

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Destroyed, the client refuses what the handler asks of it next (also while
// its own teardown raises the event).
void destroyOnEvent(int) {
  ++seen.events;
  rpc_destroy_client(seen.client);
  seen.robot_after_destroy.push_back(rpc_getRobotInterface(seen.client, "R1") == nullptr ? "null" : "handle");
  seen.error_after_destroy.push_back(rpc_errorCode(nullptr));
}

void keepLog(int, const char*, int, const char* message) { seen.log.push_back(message); }

// A failed liveness probe or a failed read ends the link with one of these lines.
void destroyOnLostLinkLine(int level, const char* file, int line, const char* message) {
  keepLog(level, file, line, message);
  if (startsWith(message, "Check connection with server FAILED") || startsWith(message, "RPC client disconnected")) {
    rpc_destroy_client(seen.client);
  }
}

enum class DestroyFrom { Event, LogLine };

struct TeardownCase {
  const char* what;
  DestroyFrom from;
  bool controller_gone;                          // stopped before the call
  std::function<std::string(RPC_HANDLER)> call;  // the call that runs the callback; its result
  std::string result;
};

void PrintTo(const TeardownCase& c, std::ostream* os) { *os << c.what; }

class CClientTeardown : public ::testing::TestWithParam<TeardownCase> {};

TEST_P(CClientTeardown, TheClientGoesOnceWhenTheCallReturns) {
  const TeardownCase& c = GetParam();
  telm::sim::SimController sim;
  const int port = sim.startRpcTcp(0);
  seen = Seen{};
  seen.client = rpc_create_client(0);
  ASSERT_NE(seen.client, nullptr);
  rpc_setRequestTimeout(seen.client, 200);
  rpc_setLogHandler(seen.client, c.from == DestroyFrom::LogLine ? destroyOnLostLinkLine : keepLog);
  if (c.from == DestroyFrom::Event) rpc_setEventHandler(seen.client, destroyOnEvent);
  ASSERT_EQ(rpc_connect(seen.client, "127.0.0.1", port), 0);
  ASSERT_EQ(rpc_login(seen.client, "orvo", "739048"), 0);
  if (c.controller_gone) sim.stop();

  EXPECT_EQ(c.call(seen.client), c.result);

  EXPECT_EQ(seen.events, c.from == DestroyFrom::Event ? 1 : 0);
  EXPECT_EQ(seen.robot_after_destroy, std::vector<std::string>(seen.events, "null"));
  EXPECT_EQ(seen.error_after_destroy, std::vector<int>(seen.events, -14));
  // The destruction logs out its connection: once, so the client went, and went once.
  int logouts = 0;
  for (const auto& line : seen.log) logouts += line == "RPC Client logout" ? 1 : 0;
  EXPECT_EQ(logouts, 1);
}

std::string text(int value) { return std::to_string(value); }

INSTANTIATE_TEST_SUITE_P(
    Callbacks, CClientTeardown,
    ::testing::Values(
        TeardownCase{"RequestAfterTheControllerWentAway", DestroyFrom::Event, true,
                     [](RPC_HANDLER cli) { return text(getInt32Input(rpc_getRegisterControl(cli), 1)); }, "0"},
        TeardownCase{"LivenessCheckAfterTheControllerWentAway", DestroyFrom::Event, true,
                     [](RPC_HANDLER cli) { return text(rpc_hasConnected(cli)); }, "0"},
        TeardownCase{"Disconnect", DestroyFrom::Event, false,
                     [](RPC_HANDLER cli) { return text(rpc_disconnect(cli)); }, "0"},
        TeardownCase{"DestroyingAConnectedClient", DestroyFrom::Event, false,
                     [](RPC_HANDLER cli) { return rpc_destroy_client(cli), std::string(); }, ""},
        TeardownCase{"LogLineOfTheLostLinkDuringARequest", DestroyFrom::LogLine, true,
                     [](RPC_HANDLER cli) { return text(getInt32Input(rpc_getRegisterControl(cli), 1)); }, "0"}),
    [](const ::testing::TestParamInfo<TeardownCase>& info) { return std::string(info.param.what); });

}  // namespace
