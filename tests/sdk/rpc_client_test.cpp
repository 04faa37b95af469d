// RpcClient and its object tree against the simulated controller: connect
// with the interface-version check, login with the names query, logout,
// shutdown, destruction, real calls, and concurrent callers.

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <mutex>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "connectors/connector_asio_uds.h"
#include "orvo/orvo_exception.h"
#include "orvo/rpc.h"
#include "rpc/orvo_api_impl.h"
#include "sim_controller/sim_controller.h"

namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using telm::common_interface::OrvoException;
using telm::orvo_sdk::RpcClient;

// The credentials every simulated controller in this file is built with; the tests log in with
// this pair.
constexpr char kUser[] = "welder";
constexpr char kPassword[] = "s3cret-Pa55";
// The query connect sends to read the server's interface version; tests count its requests and
// script errors on it.
constexpr char kVersionMethod[] = "SystemInfo.getInterfaceVersionCode";

// Each test gets a fresh controller with two robots and one axis on a TCP port, plus a client
// built with 0 whose log text is collected.
class RpcClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    telm::sim::ControllerOptions options;
    options.user = kUser;
    options.password = kPassword;
    options.robots = 2;
    controller_ = std::make_unique<telm::sim::SimController>(options);
    // Gives the model one axis name, so login's axis query returns {"A1"} and
    // getAxisInterface("A1") can succeed.
    controller_->model().with([](telm::sim::ModelState& s) { s.axis_names = {"A1"}; });
    // Port 0 lets the controller pick a free port; the returned port is the one every connect in
    // the tests uses.
    port_ = controller_->startRpcTcp(0);
    client_ = std::make_unique<RpcClient>(0);
    // Generous: a loaded test machine must not turn a slow reply into a failure.
    client_->setRequestTimeout(5000);
    // The handler may run on the client's own threads, so the log vector is guarded by log_mtx_.
    client_->setLogHandler([this](int, const char*, int, const std::string& text) {
      std::lock_guard<std::mutex> lock(log_mtx_);
      log_.push_back(text);
    });
  }

  void connectAndLogin() {
    ASSERT_EQ(client_->connect("127.0.0.1", port_), 0);
    ASSERT_EQ(client_->login(kUser, kPassword), 0);
  }
  // Matches whole lines only; a line that merely contains `text` does not count.
  bool logged(const std::string& text) {
    std::lock_guard<std::mutex> lock(log_mtx_);
    for (const auto& line : log_) {
      if (line == text) return true;
    }
    return false;
  }

  // Declared before client_, so it is destroyed after it; the client's teardown therefore still
  // finds a live controller.
  std::unique_ptr<telm::sim::SimController> controller_;
  int port_ = 0;
  std::mutex log_mtx_;
  std::vector<std::string> log_;
  std::unique_ptr<RpcClient> client_;  // last: its destructor still logs
};

// Each server code is logged in dotted form: 25000 as 0.25.0 and 999999 as 0.999.999, both
// accepted, while 1000000 (1.0.0) makes connect return -15 and leaves the client unconnected.
TEST_F(RpcClientTest, ConnectChecksTheInterfaceVersion) {
  const struct {
    int code;
    int result;
    const char* server_version;
  } cases[] = {
      {25000, 0, "SERVER INTERFACE VERSION: 0.25.0"},
      {999999, 0, "SERVER INTERFACE VERSION: 0.999.999"},
      {1000000, -15, "SERVER INTERFACE VERSION: 1.0.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    controller_->setInterfaceVersionCode(c.code);
    EXPECT_EQ(client_->connect("127.0.0.1", port_), c.result);
    EXPECT_EQ(client_->hasConnected(), c.result == 0);
    // The SDK's own version line is logged on every connect, whatever the server reports.
    EXPECT_TRUE(logged("SDK INTERFACE VERSION: 0.25.0"));
    EXPECT_TRUE(logged(c.server_version));
    // Disconnecting between cases makes each connect run a fresh version query against the new
    // code.
    client_->disconnect();
  }
}

TEST_F(RpcClientTest, ConnectOnAConnectedClientSendsNothing) {
  ASSERT_EQ(client_->connect("127.0.0.1", port_), 0);
  ASSERT_EQ(client_->connect("127.0.0.1", port_), 0);
  // A connect on an already connected client returns 0 without sending the version query again.
  EXPECT_EQ(controller_->requests(kVersionMethod).size(), 1u);
}

// A failed version query maps its error code to a connect result (-32601 gives -6, the other codes
// give -7), and in both modes it returns that code rather than throwing.
TEST_F(RpcClientTest, FailedVersionQueryClosesTheConnectionInBothModes) {
  const struct {
    int code;
    int result;
  } cases[] = {{-32601, -6}, {-32603, -7}, {-5, -7}};
  for (const bool exception_free : {false, true}) {
    client_->setExceptionFree(exception_free);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(c.code) + (exception_free ? " exception-free" : ""));
      // The trailing 1 limits the scripted error to one reply, so the connect after both loops
      // gets a normal answer.
      controller_->setError(kVersionMethod, c.code, "no", std::nullopt, 1);
      EXPECT_EQ(client_->connect("127.0.0.1", port_), c.result);
      EXPECT_FALSE(client_->hasConnected());
      EXPECT_FALSE(client_->hasLogined());
    }
  }
  // The next connect checks again and passes.
  EXPECT_EQ(client_->connect("127.0.0.1", port_), 0);
  EXPECT_EQ(client_->login(kUser, kPassword), 0);
}

TEST_F(RpcClientTest, ConnectToAClosedPortIsRefused) {
  controller_->stop();
  // With nothing listening, connect returns -8.
  EXPECT_EQ(client_->connect("127.0.0.1", port_), -8);
}

// Login fills the robot names (R1 and R2 from robots = 2) and the axis names from the model.
TEST_F(RpcClientTest, LoginReadsTheNamesAndLogoutDropsTheRobots) {
  connectAndLogin();
  EXPECT_EQ(client_->getRobotNames(), (std::vector<std::string>{"R1", "R2"}));
  EXPECT_EQ(client_->getAxisNames(), std::vector<std::string>{"A1"});
  auto robot = client_->getRobotInterface("R2");
  ASSERT_NE(robot, nullptr);
  EXPECT_EQ(robot->getIoControl(), robot->getIoControl());  // the same object every time
  ASSERT_NE(client_->getAxisInterface("A1"), nullptr);
  EXPECT_EQ(client_->getAxisInterface("A9"), nullptr);
  // An unknown axis or trace name gives a null pointer rather than an exception.
  EXPECT_EQ(client_->getTrace("nobody"), nullptr);

  // Logout clears the robot names, while axis interfaces survive until the next login.
  EXPECT_EQ(client_->logout(), 0);
  EXPECT_FALSE(client_->hasLogined());
  EXPECT_TRUE(client_->getRobotNames().empty());
  try {
    client_->getRobotInterface("R1");
    FAIL();
  } catch (const OrvoException& e) {
    // In the default mode, a robot lookup with no robot names throws code -1; in exception-free
    // mode the same lookup returns null.
    EXPECT_EQ(e.code(), -1);
    EXPECT_STREQ(e.what(), "No candidate robot names");
  }
  EXPECT_NE(client_->getAxisInterface("A1"), nullptr);  // axes stay until the next login
  client_->setExceptionFree(true);
  EXPECT_EQ(client_->getRobotInterface("R1"), nullptr);
}

// A failed names query makes login fail in both modes; the thrown message shows the method name
// twice, then the code and text.
TEST_F(RpcClientTest, FailedNamesQueryFailsLoginAndLeavesNoRobots) {
  for (const bool exception_free : {false, true}) {
    SCOPED_TRACE(exception_free);
    client_->setExceptionFree(exception_free);
    ASSERT_EQ(client_->connect("127.0.0.1", port_), 0);
    controller_->setError("getRobotNames", -32603, "names unavailable", std::nullopt, 1);
    if (exception_free) {
      EXPECT_EQ(client_->login(kUser, kPassword), -1);
    } else {
      try {
        client_->login(kUser, kPassword);
        FAIL();
      } catch (const OrvoException& e) {
        EXPECT_EQ(e.code(), -1);
        EXPECT_EQ(std::string(e.what()), "getRobotNames-getRobotNames--32603: names unavailable");
      }
    }
    // The robot list stays empty after the failed query, so no stale names remain from an earlier
    // login.
    EXPECT_TRUE(client_->getRobotNames().empty());
    client_->disconnect();
  }
}

// Robot names are read before axis names: a failing axis query makes login return -1 but keeps
// both robots, with no axes.
TEST_F(RpcClientTest, FailedAxisQueryFailsLoginButKeepsTheRobots) {
  ASSERT_EQ(client_->connect("127.0.0.1", port_), 0);
  controller_->setError("getAxisNames", -32000, "axes unavailable", std::nullopt, 1);
  EXPECT_EQ(client_->login(kUser, kPassword), -1);
  EXPECT_EQ(client_->getRobotNames().size(), 2u);
  EXPECT_TRUE(client_->getAxisNames().empty());
}

// The transport refuses a login without a connection, in both modes.
TEST_F(RpcClientTest, LoginWithoutConnectionFails) {
  for (const bool exception_free : {false, true}) {
    client_->setExceptionFree(exception_free);
    // Even with exception-free set, a login without a connection throws.
    EXPECT_THROW(client_->login(kUser, kPassword), OrvoException);
    EXPECT_TRUE(client_->getRobotNames().empty());
  }
}

// Before login, shutdown returns 0 and sends nothing; after login, exactly one shutdown request
// reaches the controller.
TEST_F(RpcClientTest, ShutdownIsSentOnlyWhenLoggedIn) {
  ASSERT_EQ(client_->connect("127.0.0.1", port_), 0);
  EXPECT_EQ(client_->shutdown(), 0);
  EXPECT_TRUE(controller_->requests("__tp_shutdown__").empty());
  ASSERT_EQ(client_->login(kUser, kPassword), 0);
  EXPECT_EQ(client_->shutdown(), 0);
  EXPECT_EQ(controller_->shutdownRequests(), 1);
}

TEST_F(RpcClientTest, DestroyingALoggedInClientClosesItsConnection) {
  connectAndLogin();
  auto math = client_->getMath();
  ASSERT_EQ(controller_->openConnections(), 1);
  client_.reset();
  // Polls up to 200 × 5 ms = 1 s for the controller to notice the close.
  for (int i = 0; i < 200 && controller_->openConnections() != 0; ++i) std::this_thread::sleep_for(5ms);
  EXPECT_EQ(controller_->openConnections(), 0);
  math.reset();  // an object kept past its client is released without a call
}

// interpolatePose at 0.5 between x = 0 and x = 1 gives 0.5. Output 3 set on R1 stays false on R2,
// so each robot's IO state is separate.
TEST_F(RpcClientTest, RealCallsReachTheController) {
  connectAndLogin();
  const auto pose = client_->getMath()->interpolatePose({0, 0, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 0}, 0.5);
  ASSERT_EQ(pose.size(), 6u);
  EXPECT_NEAR(pose[0], 0.5, 1e-9);
  const auto io = client_->getRobotInterface("R1")->getIoControl();
  EXPECT_EQ(io->setStandardDigitalOutput(3, true), 0);
  EXPECT_TRUE(io->getStandardDigitalOutput(3));
  EXPECT_FALSE(client_->getRobotInterface("R2")->getIoControl()->getStandardDigitalOutput(3));
  EXPECT_EQ(client_->errorCode(), 0);
}

TEST_F(RpcClientTest, KinematicsAndModbusThroughTheStubs) {
  connectAndLogin();
  const auto alg = client_->getRobotInterface("R1")->getRobotAlgorithm();
  const std::vector<double> q = {0.1, -0.2, 0.3, 0.1, 0.2, -0.1};
  // Forward, inverse, then forward kinematics again; only the first three pose components are
  // compared with the first result, within 1e-6.
  const auto [pose, fk_code] = alg->forwardKinematics(q);
  ASSERT_EQ(fk_code, 0);
  const auto [solution, ik_code] = alg->inverseKinematics(q, pose);
  ASSERT_EQ(ik_code, 0);
  ASSERT_EQ(solution.size(), 6u);
  const auto [again, again_code] = alg->forwardKinematics(solution);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(again[i], pose[i], 1e-6);

  // A Modbus signal is added, set to 1, read back as 1 and listed by name.
  const auto registers = client_->getRegisterControl();
  EXPECT_EQ(registers->modbusAddSignal("127.0.0.1,502", 1, 16, 1, "lamp", false), 0);
  EXPECT_EQ(registers->modbusSetOutputSignal("lamp", 1), 0);
  EXPECT_EQ(registers->modbusGetSignalStatus("lamp"), 1);
  EXPECT_EQ(registers->modbusGetSignalNames(), std::vector<std::string>{"lamp"});
}

// Methods the controller does not model answer their type's default; the
// axis's own classes answer under the axis name.
TEST_F(RpcClientTest, UnmodelledMethodsAnswerDefaults) {
  connectAndLogin();
  const auto robot = client_->getRobotInterface("R1");
  // Each unmodelled call returns its type's default: 0 for moveJoint, six values for peek and
  // NoController for the axis mode.
  EXPECT_EQ(robot->getMotionControl()->moveJoint({0, 0, 0, 0, 0, 0}, 1.0, 1.0, 0.0, 0.0), 0);
  EXPECT_EQ(robot->getTrace()->peek(2, 0).size(), 6u);
  EXPECT_EQ(client_->getAxisInterface("A1")->getAxisModeType(), telm::common_interface::AxisModeType::NoController);
  EXPECT_EQ(client_->getSyncMove("A1")->frameAdd("f", {}, ""), 0);
  // Axis-scoped calls go out under a method name prefixed with the axis name and class.
  EXPECT_EQ(controller_->requests("A1.SyncMove.frameAdd").size(), 1u);
}

TEST_F(RpcClientTest, UnknownModeFailsInsteadOfCrashing) {
  // Mode 7 is not a known mode: connect gives -8, login, logout and shutdown give -1, and the
  // getters throw.
  RpcClient client(7);
  EXPECT_EQ(client.connect("127.0.0.1", port_), -8);
  EXPECT_FALSE(client.hasConnected());
  EXPECT_EQ(client.login(kUser, kPassword), -1);
  EXPECT_EQ(client.logout(), -1);
  EXPECT_EQ(client.shutdown(), -1);
  EXPECT_THROW(client.getMath(), OrvoException);
  EXPECT_THROW(client.getRobotNames(), OrvoException);
}

TEST_F(RpcClientTest, CreateAndDestroyForForeignCallers) {
  // Creates and frees a client through plain functions; destroyRpcClient also accepts null.
  RpcClient* client = createRpcClient(0);
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(client->connect("127.0.0.1", port_), 0);
  destroyRpcClient(client);
  destroyRpcClient(nullptr);
}

// A handler that uses the tree when the link drops during the names query
// must not wait for a lock held across that query.
TEST_F(RpcClientTest, DisconnectHandlerMayUseTheTreeDuringLogin) {
  // The handler queries the tree from the disconnect callback; if login still held its lock across
  // the names query, this would wait forever.
  client_->setRequestTimeout(1000);  // the login below must end well inside the wait
  ASSERT_EQ(client_->connect("127.0.0.1", port_), 0);
  std::atomic<int> seen{0};
  client_->setEventHandler([&](int event) {
    if (event == RpcClient::Disconnected) {
      client_->getRobotNames();
      client_->getAxisInterface("A1");
      ++seen;
    }
  });
  // Drops the connection on the next names query only, which fires Disconnected while login is
  // inside that query.
  controller_->setFault("getRobotNames", telm::sim::ReplyFault::DropConnection, 1);
  auto done = std::async(std::launch::async, [&] {
    try {
      client_->login(kUser, kPassword);
    } catch (const OrvoException&) {
    }
  });
  // The 5 s bound turns a deadlock into a test failure instead of a hang.
  ASSERT_EQ(done.wait_for(5s), std::future_status::ready);
  EXPECT_GE(seen.load(), 1);
}

// Eight threads call poseAdd for 2 s. Each x is t × 1000 plus the running answer count, so a reply
// carrying another call's value shows up as x + 0.5 failing to match.
TEST_F(RpcClientTest, ConcurrentCallersGetTheirOwnReplies) {
  connectAndLogin();
  auto math = client_->getMath();
  std::atomic<int> answered{0};
  std::atomic<int> crossed{0};
  std::vector<std::thread> threads;
  const auto until = std::chrono::steady_clock::now() + 2s;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      while (std::chrono::steady_clock::now() < until) {
        const double x = t * 1000 + answered.load();
        try {
          const auto sum = math->poseAdd({x, 0, 0, 0, 0, 0}, {0.5, 0, 0, 0, 0, 0});
          if (sum.size() != 6 || sum[0] != x + 0.5) ++crossed;
          ++answered;
        } catch (const OrvoException& e) {
          if (e.code() != telm::common_interface::EC_REQUEST_BUSY) ++crossed;  // busy is the only allowed failure
        }
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(crossed.load(), 0);
  // More than 100 answers shows that the calls actually went through, not just that none crossed.
  EXPECT_GT(answered.load(), 100);
}

// The same tree over the controller's Unix socket.
TEST(RpcTreeOverUnixSocket, RealCall) {
  // mkdtemp replaces the X's in place, so dir_template then holds the real directory name used
  // below and for removal.
  char dir_template[] = "/tmp/orvo-tree-XXXXXX";
  ASSERT_NE(::mkdtemp(dir_template), nullptr);
  const std::string path = std::string(dir_template) + "/rpc.socket";
  telm::sim::ControllerOptions options;
  options.user = kUser;
  options.password = kPassword;
  telm::sim::SimController controller(options);
  controller.startRpcUnix(path);
  {
    auto connector = std::make_shared<telm::orvo_sdk::ConnectorAsioUds>(path);
    // Builds the object tree directly on a Unix-socket connector; updateRobotNames must run after
    // login before getRobotInterface can find "R1".
    telm::jsonrpc_client::OrvoApiImpl tree(connector, false);
    // An empty address and port 0 make the connector use the path it was built with.
    ASSERT_EQ(connector->connect("", 0), 0);
    ASSERT_EQ(connector->login(kUser, kPassword), 0);
    ASSERT_EQ(tree.updateRobotNames(), 0);
    EXPECT_EQ(tree.getSystemInfo()->getInterfaceVersionCode(), 25000);
    const auto q = tree.getRobotInterface("R1")->getRobotState()->getJointPositions();
    EXPECT_EQ(q.size(), 6u);
    // The inner scope destroys the tree and connector before the controller stops and the
    // directory is removed.
    connector->disconnect();
  }
  controller.stop();
  std::filesystem::remove_all(dir_template);
}

}  // namespace
