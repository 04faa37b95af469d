#pragma once
// A controller on a free loopback port (or a temporary Unix socket) and a raw
// client connected to it; the log lines it writes are kept for assertions.

#include <gtest/gtest.h>
#include <unistd.h>

#include <mutex>
#include <string>
#include <vector>

#include "raw_rpc_client.h"
#include "sim_controller/sim_controller.h"

namespace telm::sim::test {

enum class Transport { Tcp, Unix };

class ControllerTest : public ::testing::Test {
 protected:
  void SetUp() override { start(Transport::Tcp); }
  // The controller's threads log into this fixture: stop them before it goes.
  void TearDown() override {
    client_.close();
    controller_.reset();
  }

  void start(Transport transport, int robots = 1) {
    ControllerOptions options;
    options.robots = robots;
    options.log = [this](const std::string& line) {
      std::lock_guard<std::mutex> lock(log_mutex_);
      log_lines_.push_back(line);
    };
    controller_.reset();
    controller_ = std::make_unique<SimController>(options);
    transport_ = transport;
    if (transport == Transport::Tcp) {
      port_ = controller_->startRpcTcp(0);
    } else {
      socket_path_ = ::testing::TempDir() + "sim_rpc_" + std::to_string(::getpid()) + ".sock";
      controller_->startRpcUnix(socket_path_);
    }
    ASSERT_TRUE(connect(client_));
  }

  bool connect(RawRpcClient& client) {
    return transport_ == Transport::Tcp ? client.connectTcp(port_) : client.connectUnix(socket_path_);
  }

  void loginDefault() { ASSERT_EQ(client_.login("orvo", "739048"), "__login__\nSUCCEED"); }

  // The "result" of a call that must succeed.
  nlohmann::json result(const std::string& method, const nlohmann::json& params = nullptr) {
    const auto reply = client_.call(method, params);
    EXPECT_TRUE(reply.has_value()) << method;
    if (!reply) {
      return nullptr;
    }
    EXPECT_TRUE(reply->contains("result")) << method << " -> " << reply->dump();
    return reply->value("result", nlohmann::json());
  }

  // The error code of a call that must fail.
  int errorCode(const std::string& method, const nlohmann::json& params = nullptr) {
    const auto reply = client_.call(method, params);
    EXPECT_TRUE(reply.has_value()) << method;
    if (!reply || !reply->contains("error")) {
      ADD_FAILURE() << method << " did not fail: " << (reply ? reply->dump() : "no reply");
      return 0;
    }
    return (*reply)["error"]["code"].get<int>();
  }

  std::vector<std::string> logLines() {
    std::lock_guard<std::mutex> lock(log_mutex_);
    return log_lines_;
  }

  std::unique_ptr<SimController> controller_;
  RawRpcClient client_;
  Transport transport_ = Transport::Tcp;
  int port_ = 0;
  std::string socket_path_;
  std::mutex log_mutex_;
  std::vector<std::string> log_lines_;
};

// A controller with a logged-in client.
class LoggedInTest : public ControllerTest {
 protected:
  void SetUp() override {
    ControllerTest::SetUp();
    loginDefault();
  }
};

}  // namespace telm::sim::test
