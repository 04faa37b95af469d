// A C client destroyed while other threads are inside calls on it: it is
// freed once, by the last call to return, and nothing of it is used after
// that (the sanitizer builds report any such use).

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "orvo_c/register_control_c.h"
#include "orvo_c/rpc_c.h"
#include "sim_controller/sim_controller.h"

namespace {
namespace across_threads {

using Clock = std::chrono::steady_clock;

// C callbacks carry no context: the client and what the callbacks saw.
struct Shared {
  RPC_HANDLER client = nullptr;
  std::atomic<int> logout_lines{0};
  std::mutex mutex;
  std::vector<std::string> log;
};
Shared* shared = nullptr;

template <typename Done>
bool waitFor(Done&& done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
  const auto deadline = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void keepLine(const char* message) {
  std::lock_guard<std::mutex> lock(shared->mutex);
  shared->log.push_back(message);
}

int countLines(const std::string& text) {
  std::lock_guard<std::mutex> lock(shared->mutex);
  int n = 0;
  for (const auto& line : shared->log) n += line == text ? 1 : 0;
  return n;
}

// Each of the two logouts' lines waits until the other has been logged too,
// then destroys the client: both threads are inside rpc_logout at that moment.
// The teardown logs out once more, and that line destroys it again.
void destroyOnEachLogoutLine(int, const char*, int, const char* message) {
  keepLine(message);
  if (std::string(message) != "RPC Client logout") return;
  if (++shared->logout_lines <= 2) waitFor([] { return shared->logout_lines.load() >= 2; });
  rpc_destroy_client(shared->client);
}

void keepLog(int, const char*, int, const char* message) { keepLine(message); }

class CClientTeardownAcrossThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    shared = &state_;
    port_ = sim_.startRpcTcp(0);
    state_.client = rpc_create_client(0);
    ASSERT_NE(state_.client, nullptr);
    rpc_setRequestTimeout(state_.client, 2000);
  }
  void TearDown() override { shared = nullptr; }

  void connectAndLogIn() {
    ASSERT_EQ(rpc_connect(state_.client, "127.0.0.1", port_), 0);
    ASSERT_EQ(rpc_login(state_.client, "orvo", "739048"), 0);
  }

  telm::sim::SimController sim_;
  int port_ = 0;
  Shared state_;
};

TEST_F(CClientTeardownAcrossThreads, TwoThreadsDestroyingFromTheirLogoutsFreeItOnce) {
  rpc_setLogHandler(state_.client, destroyOnEachLogoutLine);
  connectAndLogIn();

  std::vector<int> results(2, 1);
  std::thread first([&] { results[0] = rpc_logout(state_.client); });
  std::thread second([&] { results[1] = rpc_logout(state_.client); });
  first.join();
  second.join();

  EXPECT_EQ(results, (std::vector<int>{0, 0}));
  // Two logouts and the teardown's own: the client went, and went once.
  EXPECT_EQ(countLines("RPC Client logout"), 3);
}

TEST_F(CClientTeardownAcrossThreads, ACallInProgressOnAnotherThreadEndsBeforeTheClientGoes) {
  rpc_setLogHandler(state_.client, keepLog);
  connectAndLogIn();
  telm::sim::ReplyPlan slow;
  slow.result = 42;
  slow.delay = std::chrono::milliseconds(1000);
  sim_.script("RegisterControl.getInt32Input", slow);
  REGISTER_CONTROL_HANDLER registers = rpc_getRegisterControl(state_.client);

  std::atomic<int> answer{-1};
  std::thread caller([&] { answer = getInt32Input(registers, 1); });
  ASSERT_TRUE(waitFor([&] { return !sim_.requests("RegisterControl.getInt32Input").empty(); }));
  rpc_destroy_client(state_.client);
  // Destroyed, not yet freed: a new call on it is refused.
  EXPECT_EQ(getInt32Input(registers, 2), -14);
  EXPECT_EQ(rpc_errorCode(nullptr), -14);
  caller.join();

  EXPECT_EQ(answer.load(), 42);
  EXPECT_EQ(sim_.requests("RegisterControl.getInt32Input").size(), 1u);
  EXPECT_EQ(countLines("RPC Client logout"), 1);
}

}  // namespace across_threads
}  // namespace
