// The RPC transports against the simulated controller, over TCP and over a
// Unix socket: every case runs on both unless it names one.

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "connectors/connector_asio.h"
#include "connectors/connector_asio_uds.h"
#include "orvo/orvo_exception.h"
#include "sim_controller/sim_controller.h"

namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using telm::common_interface::OrvoException;
using telm::orvo_sdk::StreamConnector;
using telm::sim::ReplyFault;
using Clock = std::chrono::steady_clock;

// The same credentials the fixture's controller is built with.
constexpr char kUser[] = "welder";
constexpr char kPassword[] = "s3cret-Pa55";
constexpr char kVersionMethod[] = "SystemInfo.getInterfaceVersionCode";
// The names query, used as the ordinary request whose reply tests delay, drop or rewrite.
constexpr char kNamesMethod[] = "getRobotNames";

// Every TEST_P on RpcTransportTest runs once for each value.
enum class Transport { Tcp, Uds };

// Supplies the Tcp or Uds suffix in the generated test names.
std::string transportName(const testing::TestParamInfo<Transport>& info) {
  return info.param == Transport::Tcp ? "Tcp" : "Uds";
}

// A minimal JSON-RPC frame without params; the caller picks the id so tests can check which reply
// came back.
std::string request(const std::string& method, const std::string& id) {
  return json{{"id", id}, {"jsonrpc", "2.0"}, {"method", method}}.dump();
}

// Every log record and event of one transport.
class Recorder {
 public:
  struct Line {
    int level;
    std::string text;
  };

  telm::LogHandler logHandler() {
    return [this](int level, const char*, int, const std::string& text) {
      std::lock_guard<std::mutex> lock(mtx_);
      lines_.push_back({level, text});
    };
  }
  std::function<void(int)> eventHandler() {
    return [this](int event) {
      std::lock_guard<std::mutex> lock(mtx_);
      events_.push_back(event);
    };
  }
  std::vector<Line> lines() const {
    std::lock_guard<std::mutex> lock(mtx_);
    return lines_;
  }
  std::vector<int> events() const {
    std::lock_guard<std::mutex> lock(mtx_);
    return events_;
  }
  // Lines at `level` that begin with `prefix`.
  int count(int level, const std::string& prefix) const {
    int n = 0;
    for (const auto& l : lines()) n += l.level == level && l.text.rfind(prefix, 0) == 0;
    return n;
  }
  // Substring search over every recorded line, at any level.
  bool anyContains(const std::string& needle) const {
    for (const auto& l : lines()) {
      if (l.text.find(needle) != std::string::npos) return true;
    }
    return false;
  }

 private:
  mutable std::mutex mtx_;
  std::vector<Line> lines_;
  std::vector<int> events_;
};

// The OrvoException a call throws (code 0 when it throws none).
template <typename F>
OrvoException failureOf(F&& call) {
  try {
    call();
  } catch (const OrvoException& e) {
    return e;
  }
  return OrvoException(0, "no exception");
}

// A TCP socket bound to a free loopback port.
int boundLoopbackSocket(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  port = ntohs(addr.sin_port);
  return fd;
}

// The port was free at bind time and nothing listens once the socket closes, so a connect there is
// refused.
int unusedTcpPort() {
  int port = 0;
  ::close(boundLoopbackSocket(port));
  return port;
}

// A peer that accepts one connection, waits for the request and closes
// without reading it, which resets the connection (TCP and Unix alike).
class ResettingPeer {
 public:
  explicit ResettingPeer(const std::string& unix_path) {
    if (unix_path.empty()) {
      fd_ = boundLoopbackSocket(port_);
    } else {
      fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un addr{};
      addr.sun_family = AF_UNIX;
      std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", unix_path.c_str());
      ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    }
    ::listen(fd_, 1);
    thread_ = std::thread([this] {
      // Polls up to 5 s for the request, then closes with the data unread, so the client's read
      // fails instead of timing out.
      const int conn = ::accept(fd_, nullptr, nullptr);
      pollfd p{conn, POLLIN, 0};
      ::poll(&p, 1, 5000);
      ::close(conn);
    });
  }
  ~ResettingPeer() {
    thread_.join();
    ::close(fd_);
  }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
};

// Each test gets a temporary directory, a controller on a TCP port or a Unix socket inside that
// directory, and a transport reporting to recorder_.
class RpcTransportTest : public testing::TestWithParam<Transport> {
 protected:
  void SetUp() override {
    char dir_template[] = "/tmp/orvo-rpc-XXXXXX";
    ASSERT_NE(::mkdtemp(dir_template), nullptr);
    dir_ = dir_template;
    telm::sim::ControllerOptions options;
    options.user = kUser;
    options.password = kPassword;
    controller_ = std::make_unique<telm::sim::SimController>(options);
    if (tcp()) {
      port_ = controller_->startRpcTcp(0);
    } else {
      controller_->startRpcUnix(socketPath());
    }
    transport_ = makeTransport();
  }

  // The transport goes first so its disconnect reaches a live controller; the socket directory is
  // removed last.
  void TearDown() override {
    transport_.reset();
    controller_.reset();
    std::filesystem::remove_all(dir_);
  }

  bool tcp() const { return GetParam() == Transport::Tcp; }
  std::string socketPath() const { return dir_ + "/rpc.socket"; }
  // "RPC client" or "RPC Uds client": how this transport's messages begin.
  std::string clientWord() const { return tcp() ? "RPC client" : "RPC Uds client"; }

  // Every transport reports to the same recorder, so counts accumulate across transports made
  // within one test.
  std::unique_ptr<StreamConnector> makeTransport() {
    std::unique_ptr<StreamConnector> t;
    if (tcp()) {
      t = std::make_unique<telm::orvo_sdk::ConnectorAsio>();
    } else {
      t = std::make_unique<telm::orvo_sdk::ConnectorAsioUds>(socketPath());
    }
    t->setLogHandler(recorder_.logHandler());
    t->setEventHandler(recorder_.eventHandler());
    return t;
  }

  // Unix transports get an empty address and 0, which selects the socket path given at
  // construction.
  int connect() { return tcp() ? transport_->connect("127.0.0.1", port_) : transport_->connect("", 0); }

  void connectAndLogin() {
    ASSERT_EQ(connect(), 0);
    ASSERT_EQ(transport_->login(kUser, kPassword), 0);
  }

  std::string dir_;
  int port_ = 0;
  std::unique_ptr<telm::sim::SimController> controller_;
  Recorder recorder_;
  std::unique_ptr<StreamConnector> transport_;
};

INSTANTIATE_TEST_SUITE_P(Both, RpcTransportTest, testing::Values(Transport::Tcp, Transport::Uds), transportName);

// One transport per case; the shared recorder sees one successful login and two failed ones in
// total.
TEST_P(RpcTransportTest, LoginOutcomes) {
  struct Case {
    const char* name;
    const char* password;
    bool refuse;
    int code;  // 0: logged in
  };
  const Case cases[] = {
      {"right password", kPassword, false, 0},
      {"wrong password", "guess", false, telm::common_interface::EC_NOT_LOGINED},
      {"controller refuses every login", kPassword, true, telm::common_interface::EC_NOT_LOGINED},
  };
  for (const auto& c : cases) {
    transport_ = makeTransport();
    controller_->refuseLogin(c.refuse);
    ASSERT_EQ(connect(), 0) << c.name;
    // Set after connect so a refusal could only be slow through the timeout; the 2 s bound catches
    // that.
    transport_->setRequestTimeout(5000);
    const auto start = Clock::now();
    const OrvoException e = failureOf([&] { transport_->login(kUser, c.password); });
    EXPECT_EQ(e.code(), c.code) << c.name << ": " << e.what();
    // A refusal is reported when it arrives, not after the request timeout.
    EXPECT_LT(Clock::now() - start, 2s) << c.name;
    EXPECT_EQ(transport_->hasLogined(), c.code == 0) << c.name;
    if (c.code == 0) {
      EXPECT_NO_THROW(transport_->Send(request(kNamesMethod, "after-login"))) << c.name;
    } else {
      EXPECT_EQ(failureOf([&] { transport_->Send(request(kNamesMethod, "x")); }).code(),
                telm::common_interface::EC_NOT_LOGINED)
          << c.name;
    }
  }
  EXPECT_EQ(recorder_.count(telm::LOGLEVEL_INFO, "RPC Client login"), 1);
  EXPECT_EQ(recorder_.count(telm::LOGLEVEL_WARNING, "login failed"), 2);
}

// The test pins the digest length to 70 characters more than the password, without checking its
// content, and expects frame version 1.
TEST_P(RpcTransportTest, LoginSendsUserDigestAndInterfaceVersion) {
  connectAndLogin();
  const auto logins = controller_->requests("__login__");
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0].params["user"], kUser);
  EXPECT_EQ(logins[0].params["version"], "0.25.0");
  EXPECT_EQ(logins[0].params["digest"].get<std::string>().size(), 70u + std::string(kPassword).size());
  EXPECT_EQ(logins[0].frame_version, 1);
}

// The controller's socket file is removed and TCP targets a port where nothing listens, so both
// transports are refused with the negated ORVO_CONN_REFUSED.
TEST_P(RpcTransportTest, NoServer) {
  controller_->stop();
  std::filesystem::remove(socketPath());
  const int port = unusedTcpPort();
  const int result = tcp() ? transport_->connect("127.0.0.1", port) : transport_->connect("", 0);
  EXPECT_EQ(result, -telm::common_interface::ORVO_CONN_REFUSED);
  const std::string target = tcp() ? "Connect to 127.0.0.1:" + std::to_string(port) : "Connect to " + socketPath();
  EXPECT_EQ(recorder_.count(telm::LOGLEVEL_ERROR, target + " FAILED: "), 1);
  EXPECT_FALSE(transport_->hasConnected());
  EXPECT_EQ(failureOf([&] { transport_->Send(request(kNamesMethod, "1")); }).code(),
            telm::common_interface::EC_DISCONNECTED);
  // No event fires, because a connect that never succeeded loses no connection.
  EXPECT_TRUE(recorder_.events().empty());
}

// Each case checks the connection and login state locally: the controller receives no request at
// all.
TEST_P(RpcTransportTest, RefusalsBeforeTheRequestIsSent) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::function<void()> call;
    int code;
    std::string message;
  };
  const std::string word = clientWord();
  const Case cases[] = {
      {"send before connect", [] {}, [&] { transport_->Send(request(kVersionMethod, "1")); },
       telm::common_interface::EC_DISCONNECTED, word + " has not connected"},
      {"login before connect", [] {}, [&] { transport_->login(kUser, kPassword); },
       telm::common_interface::EC_DISCONNECTED, word + " has not connected"},
      {"send before login", [&] { ASSERT_EQ(connect(), 0); },
       [&] { transport_->Send(request(kVersionMethod, "1")); }, telm::common_interface::EC_NOT_LOGINED,
       word + " has not logined"},
  };
  for (const auto& c : cases) {
    transport_ = makeTransport();
    c.prepare();
    const OrvoException e = failureOf(c.call);
    EXPECT_EQ(e.code(), c.code) << c.name;
    EXPECT_EQ(std::string(e.what()), c.message) << c.name;
    EXPECT_FALSE(transport_->hasLogined()) << c.name;
  }
  EXPECT_TRUE(controller_->requests().empty());
}

// forceSend skips only the login check; once it is turned off, an unlogged send is refused again.
TEST_P(RpcTransportTest, ForcedSendPassesWithoutLogin) {
  ASSERT_EQ(connect(), 0);
  transport_->forceSend(true);
  const json reply = json::parse(transport_->Send(request(kVersionMethod, "v1")));
  EXPECT_EQ(reply["result"], 25000);
  EXPECT_EQ(reply["id"], "v1");
  transport_->forceSend(false);
  EXPECT_EQ(failureOf([&] { transport_->Send(request(kVersionMethod, "v2")); }).code(),
            telm::common_interface::EC_NOT_LOGINED);
}

// A connection dropped mid-request surfaces here as EC_RECV_TIMEOUT, marks the transport
// disconnected and fires Disconnected exactly once, even after an explicit disconnect.
TEST_P(RpcTransportTest, PeerClosesMidRequest) {
  connectAndLogin();
  // With no count, the fault stays until clearScripts, which is why the reconnect below clears it
  // first.
  controller_->setFault(kNamesMethod, ReplyFault::DropConnection);
  transport_->setRequestTimeout(200);
  const OrvoException e = failureOf([&] { transport_->Send(request(kNamesMethod, "gone")); });
  EXPECT_EQ(e.code(), telm::common_interface::EC_RECV_TIMEOUT) << e.what();
  EXPECT_EQ(recorder_.count(telm::LOGLEVEL_DEBUG, "Check connection with server FAILED: "), 1);
  EXPECT_EQ(recorder_.events(), std::vector<int>{telm::orvo_sdk::kEventDisconnected});
  EXPECT_FALSE(transport_->hasConnected());
  EXPECT_FALSE(transport_->hasLogined());
  EXPECT_EQ(failureOf([&] { transport_->Send(request(kNamesMethod, "again")); }).code(),
            telm::common_interface::EC_DISCONNECTED);
  EXPECT_EQ(transport_->disconnect(), 0);
  EXPECT_EQ(recorder_.events().size(), 1u) << "the loss is reported once";

  // The same transport connects again.
  controller_->clearScripts();
  connectAndLogin();
  EXPECT_NO_THROW(transport_->Send(request(kNamesMethod, "back")));
}

// While one request waits, a second caller is refused with EC_REQUEST_BUSY after a short wait
// (between 90 and 350 ms), and its request never reaches the controller.
TEST_P(RpcTransportTest, SecondThreadIsBusyWhileARequestWaits) {
  connectAndLogin();
  controller_->setDelay(kNamesMethod, 400ms, 1);
  transport_->setRequestTimeout(3000);
  auto first = std::async(std::launch::async, [&] { return transport_->Send(request(kNamesMethod, "first-id")); });
  ASSERT_TRUE(controller_->waitForRequests(kNamesMethod, 1, 2s));
  const auto start = Clock::now();
  const OrvoException e = failureOf([&] { transport_->Send(request(kVersionMethod, "second-id")); });
  const auto waited = Clock::now() - start;
  EXPECT_EQ(e.code(), telm::common_interface::EC_REQUEST_BUSY);
  // The busy message names the waiting request by method and id.
  EXPECT_EQ(std::string(e.what()), clientWord() + " is busy(getRobotNames (id \"first-id\"))");
  EXPECT_GE(waited, 90ms);
  EXPECT_LT(waited, 350ms);
  EXPECT_EQ(json::parse(first.get())["id"], "first-id");
  EXPECT_EQ(controller_->requests(kVersionMethod).size(), 0u);
}

// A timeout keeps the connection and fires no event; the late reply is discarded when the next
// request's reply is awaited, logging one id mismatch.
TEST_P(RpcTransportTest, TimeoutThenTheLateReplyIsDropped) {
  connectAndLogin();
  controller_->setDelay(kNamesMethod, 300ms, 1);
  transport_->setRequestTimeout(100);
  const OrvoException e = failureOf([&] { transport_->Send(request(kNamesMethod, "late")); });
  EXPECT_EQ(e.code(), telm::common_interface::EC_RECV_TIMEOUT);
  const std::string expected_start = "RPC request timeout. request: getRobotNames (id \"late\") timer ec:";
  EXPECT_EQ(std::string(e.what()).rfind(expected_start, 0), 0u) << e.what();
  // The TCP message has a space before "time:", which the Unix one need not have.
  EXPECT_NE(std::string(e.what()).find(tcp() ? " time: " : "time: "), std::string::npos) << e.what();
  EXPECT_TRUE(transport_->hasConnected());
  EXPECT_TRUE(recorder_.events().empty());

  transport_->setRequestTimeout(2000);
  const json reply = json::parse(transport_->Send(request(kVersionMethod, "next")));
  EXPECT_EQ(reply["id"], "next");
  EXPECT_EQ(reply["result"], 25000);
  EXPECT_EQ(recorder_.count(telm::LOGLEVEL_DEBUG, "JsonRPC id unmatch request: SystemInfo."), 1);
}

// The late names reply arrives while login waits; login skips it and takes the refusal, then a
// normal login and request still match their own replies.
TEST_P(RpcTransportTest, LoginNeverTakesALateJsonReply) {
  connectAndLogin();
  controller_->setDelay(kNamesMethod, 300ms, 1);
  transport_->setRequestTimeout(100);
  EXPECT_EQ(failureOf([&] { transport_->Send(request(kNamesMethod, "late")); }).code(),
            telm::common_interface::EC_RECV_TIMEOUT);
  // The late reply arrives first; only the login reply (a refusal) answers.
  controller_->refuseLogin(true);
  transport_->setRequestTimeout(2000);
  EXPECT_EQ(failureOf([&] { transport_->login(kUser, kPassword); }).code(), telm::common_interface::EC_NOT_LOGINED);
  EXPECT_FALSE(transport_->hasLogined());
  controller_->refuseLogin(false);
  EXPECT_EQ(transport_->login(kUser, kPassword), 0);
  EXPECT_EQ(json::parse(transport_->Send(request(kVersionMethod, "mine")))["id"], "mine");
}

// A 50000-character result needs more than one read, which logs "Read more ..." at least once.
TEST_P(RpcTransportTest, ReplyLargerThanTheReceiveBufferArrivesWhole) {
  connectAndLogin();
  const std::string big(50000, 'w');
  controller_->setResult(kNamesMethod, json::array({big}));
  const json reply = json::parse(transport_->Send(request(kNamesMethod, "big")));
  EXPECT_EQ(reply["result"][0], big);
  EXPECT_GE(recorder_.count(telm::LOGLEVEL_DEBUG, "Read more ..."), 1);
}

TEST_P(RpcTransportTest, RequestLargerThanTheSocketBufferIsWrittenWhole) {
  // Far beyond the initial send buffers (16 KiB TCP, 208 KiB Unix); the
  // generous timeout only bounds a failure on a slow (sanitized) build.
  connectAndLogin();
  transport_->setRequestTimeout(30000);
  // 2 << 20 is a 2 MiB blob; the controller's raw copy must match the frame's full length.
  const std::string big =
      json{{"id", "huge"}, {"jsonrpc", "2.0"}, {"method", kNamesMethod}, {"params", {{"blob", std::string(2 << 20, 'b')}}}}
          .dump();
  EXPECT_EQ(json::parse(transport_->Send(big))["id"], "huge");
  const auto seen = controller_->requests(kNamesMethod);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].raw.size(), big.size());
}

// Each fault must still yield a reply with a result; unmatched_lines is how many id-mismatch debug
// lines the case adds.
TEST_P(RpcTransportTest, ReplyFaultsTheTransportCopesWith) {
  struct Case {
    const char* name;
    telm::sim::ReplyPlan plan;
    std::string expected_id;  // empty: no "id" in the reply
    int unmatched_lines;
  };
  // The split reply carries a 300-character result so that it spans several small writes.
  telm::sim::ReplyPlan split;
  split.fault = ReplyFault::SplitWrites;
  split.result = json::array({std::string(300, 's')});
  telm::sim::ReplyPlan stale;
  stale.fault = ReplyFault::StaleId;
  telm::sim::ReplyPlan missing_id;
  missing_id.fault = ReplyFault::MissingId;
  telm::sim::ReplyPlan version0;
  version0.frame_version = 0;
  const Case cases[] = {
      {"reply written in small pieces", split, "q", 0},
      {"foreign id first, then the right reply", stale, "q", 1},
      {"reply without id", missing_id, "", 0},
      {"reply framed at version 0", version0, "q", 0},
  };
  connectAndLogin();
  transport_->setRequestTimeout(3000);
  for (const auto& c : cases) {
    telm::sim::ReplyPlan plan = c.plan;
    // times = 1 makes each plan answer just one request, so the cases do not leak into each other.
    plan.times = 1;
    controller_->script(kNamesMethod, plan);
    // The recorder is never cleared, so each case compares its count against the count before it.
    const int unmatched_before = recorder_.count(telm::LOGLEVEL_DEBUG, "JsonRPC id unmatch request: ");
    const json reply = json::parse(transport_->Send(request(kNamesMethod, "q")));
    EXPECT_EQ(reply.contains("id"), !c.expected_id.empty()) << c.name;
    if (!c.expected_id.empty()) {
      EXPECT_EQ(reply["id"], c.expected_id) << c.name;
    }
    EXPECT_TRUE(reply.contains("result")) << c.name;
    EXPECT_EQ(recorder_.count(telm::LOGLEVEL_DEBUG, "JsonRPC id unmatch request: ") - unmatched_before,
              c.unmatched_lines)
        << c.name;
  }
}

TEST_P(RpcTransportTest, NonJsonAndEmptyReplies) {
  connectAndLogin();
  telm::sim::ReplyPlan not_json;
  not_json.fault = ReplyFault::NonJson;
  not_json.times = 1;
  controller_->script(kNamesMethod, not_json);
  // A non-JSON reply is returned verbatim instead of failing the call.
  EXPECT_EQ(transport_->Send(request(kNamesMethod, "n")), not_json.raw_reply);
  // The TCP transport warns that it could not check the id; the Unix one is silent.
  EXPECT_EQ(recorder_.count(telm::LOGLEVEL_WARNING, "JsonRPC reply parse error. request: getRobotNames"),
            tcp() ? 1 : 0);

  // Copies the plan so the empty frame keeps the non-JSON fault and the count of 1.
  telm::sim::ReplyPlan empty = not_json;
  empty.raw_reply.clear();
  controller_->script(kNamesMethod, empty);
  transport_->setRequestTimeout(150);
  EXPECT_EQ(failureOf([&] { transport_->Send(request(kNamesMethod, "e")); }).code(),
            telm::common_interface::EC_RECV_TIMEOUT)
      << "an empty frame answers nothing";
}

// The peer resets the connection, and forceSend is needed because the peer never answers a login;
// the read error gives EC_RECV_ERROR, a prefixed message, one Disconnected event and a
// disconnected transport.
TEST_P(RpcTransportTest, ReadErrorDisconnects) {
  controller_->stop();
  std::filesystem::remove(socketPath());
  ResettingPeer peer(tcp() ? std::string() : socketPath());
  ASSERT_EQ(tcp() ? transport_->connect("127.0.0.1", peer.port()) : transport_->connect("", 0), 0);
  transport_->forceSend(true);
  transport_->setRequestTimeout(3000);
  const OrvoException e = failureOf([&] { transport_->Send(request(kVersionMethod, "r")); });
  EXPECT_EQ(e.code(), telm::common_interface::EC_RECV_ERROR) << e.what();
  const std::string prefix = tcp() ? "RPC client recv package failed: " : "RPC Uds client recv package failed: ";
  EXPECT_EQ(std::string(e.what()).rfind(prefix, 0), 0u) << e.what();
  EXPECT_EQ(recorder_.events(), std::vector<int>{telm::orvo_sdk::kEventDisconnected});
  EXPECT_FALSE(transport_->hasConnected());
}

// A second disconnect still returns 0 but adds neither an event nor a log line.
TEST_P(RpcTransportTest, DisconnectReportsTheEventOnce) {
  connectAndLogin();
  EXPECT_EQ(transport_->disconnect(), 0);
  EXPECT_EQ(transport_->disconnect(), 0);
  EXPECT_EQ(recorder_.events(), std::vector<int>{telm::orvo_sdk::kEventDisconnected});
  EXPECT_EQ(recorder_.count(telm::LOGLEVEL_INFO, "RPC client disconnected."), 1);
  EXPECT_FALSE(transport_->hasConnected());
  EXPECT_FALSE(transport_->hasLogined());
}

// A disconnect from another thread wakes the waiting Send with EC_RECV_ERROR, well before its 5 s
// timeout.
TEST_P(RpcTransportTest, DisconnectFromAnotherThreadEndsAWaitingRequest) {
  connectAndLogin();
  controller_->setFault(kNamesMethod, ReplyFault::NoReply);
  transport_->setRequestTimeout(5000);
  const auto start = Clock::now();
  auto waiting = std::async(std::launch::async, [&] {
    return failureOf([&] { transport_->Send(request(kNamesMethod, "w")); });
  });
  ASSERT_TRUE(controller_->waitForRequests(kNamesMethod, 1, 2s));
  EXPECT_EQ(transport_->disconnect(), 0);
  const OrvoException e = waiting.get();
  EXPECT_EQ(e.code(), telm::common_interface::EC_RECV_ERROR) << e.what();
  EXPECT_LT(Clock::now() - start, 2s);
  EXPECT_EQ(recorder_.events(), std::vector<int>{telm::orvo_sdk::kEventDisconnected});
  EXPECT_FALSE(transport_->hasConnected());
}

// Collects the messages of an unanswered login, a busy refusal during a login and a late shutdown
// command, then checks that none of them, nor any log line, contains the user, password, digest or
// command.
TEST_P(RpcTransportTest, SecretsStayOutOfLogsAndMessages) {
  connectAndLogin();
  std::vector<std::string> messages;
  // A login that is never answered, and one that a second thread finds busy.
  controller_->setFault("__login__", ReplyFault::NoReply, 1);
  transport_->setRequestTimeout(150);
  messages.push_back(failureOf([&] { transport_->login(kUser, kPassword); }).what());
  controller_->setDelay("__login__", 400ms, 1);
  transport_->setRequestTimeout(3000);
  auto login = std::async(std::launch::async, [&] { return transport_->login(kUser, kPassword); });
  // Three logins by then: the fixture's, the unanswered one and the delayed one.
  ASSERT_TRUE(controller_->waitForRequests("__login__", 3, 2s));
  messages.push_back(failureOf([&] { transport_->Send(request(kNamesMethod, "b")); }).what());
  EXPECT_EQ(login.get(), 0);
  // The shutdown command, answered late.
  controller_->setDelay("__tp_shutdown__", 300ms, 1);
  transport_->setRequestTimeout(100);
  messages.push_back(failureOf([&] { transport_->Send("__tp_shutdown__"); }).what());
  // Its late answer answers nothing else; an answer in time is returned unquoted.
  transport_->setRequestTimeout(2000);
  EXPECT_EQ(json::parse(transport_->Send(request(kVersionMethod, "after")))["id"], "after");
  // The raw shutdown command's reply is returned as sent, beginning with the command text.
  EXPECT_EQ(transport_->Send("__tp_shutdown__").rfind("__tp_shutdown__", 0), 0u);

  EXPECT_EQ(messages[1], clientWord() + " is busy(login request)");
  // Reads the digest the controller received so the test can search for it in logs and messages.
  const std::string digest = controller_->requests("__login__")[0].params["digest"];
  for (const std::string& secret : {std::string(kUser), std::string(kPassword), digest, std::string("__tp_shutdown__")}) {
    EXPECT_FALSE(recorder_.anyContains(secret)) << secret;
    for (const auto& m : messages) EXPECT_EQ(m.find(secret), std::string::npos) << m;
  }
}

// Zero and negative timeouts return 0 but are ignored, so the wait stays at the default, measured
// here as at least 95 ms and under 1 s.
TEST_P(RpcTransportTest, TimeoutSettingKeepsTheLastPositiveValue) {
  connectAndLogin();
  controller_->setFault(kNamesMethod, ReplyFault::NoReply);
  for (int ignored : {0, -5}) EXPECT_EQ(transport_->setRequestTimeout(ignored), 0);
  auto start = Clock::now();
  EXPECT_EQ(failureOf([&] { transport_->Send(request(kNamesMethod, "t")); }).code(),
            telm::common_interface::EC_RECV_TIMEOUT);
  const auto default_wait = Clock::now() - start;
  EXPECT_GE(default_wait, 95ms);
  EXPECT_LT(default_wait, 1s);
}

// On TCP, a second connect replaces the link and drops the login; on a Unix socket it returns 1,
// logs a warning and keeps the login.
TEST_P(RpcTransportTest, SecondConnect) {
  connectAndLogin();
  if (tcp()) {
    // A new connection replaces the old one, which no longer counts as logged in.
    EXPECT_EQ(connect(), 0);
    EXPECT_EQ(recorder_.count(telm::LOGLEVEL_DEBUG, "Disconnect before connect to 127.0.0.1:"), 1);
    EXPECT_FALSE(transport_->hasLogined());
  } else {
    EXPECT_EQ(connect(), 1);
    EXPECT_EQ(recorder_.count(telm::LOGLEVEL_WARNING, "RTDE client already connected"), 1);
    EXPECT_TRUE(transport_->hasLogined());
  }
  EXPECT_TRUE(transport_->hasConnected());
}

// An empty log handler is ignored, so the recorder still gets lines; an empty event handler is
// accepted and stops events.
TEST_P(RpcTransportTest, AnEmptyLogHandlerKeepsTheOldOneAnEmptyEventHandlerSilences) {
  transport_->setLogHandler({});
  EXPECT_TRUE(static_cast<bool>(transport_->getLogHandler()));
  EXPECT_EQ(transport_->setEventHandler({}), 0);
  connectAndLogin();
  EXPECT_EQ(transport_->disconnect(), 0);
  EXPECT_EQ(recorder_.count(telm::LOGLEVEL_INFO, "RPC client disconnected."), 1);
  EXPECT_TRUE(recorder_.events().empty());
  // A freshly built Unix connector has no log handler until one is set.
  EXPECT_FALSE(static_cast<bool>(telm::orvo_sdk::ConnectorAsioUds(socketPath()).getLogHandler())) << "none set";
}

// Logout sends nothing to the controller and keeps the connection open.
TEST_P(RpcTransportTest, LogoutIsLocal) {
  connectAndLogin();
  const auto sent = controller_->requests().size();
  EXPECT_EQ(transport_->logout(), 0);
  EXPECT_FALSE(transport_->hasLogined());
  EXPECT_TRUE(transport_->hasConnected());
  EXPECT_EQ(controller_->requests().size(), sent);
  EXPECT_EQ(recorder_.count(telm::LOGLEVEL_INFO, tcp() ? "RPC Client logout" : "RPC Uds Client logout"), 1);
}

// TCP only: address and port checks.
class TcpConnectTest : public RpcTransportTest {};
INSTANTIATE_TEST_SUITE_P(Tcp, TcpConnectTest, testing::Values(Transport::Tcp), transportName);

TEST_P(TcpConnectTest, PortsOutsideTheRangeAreRefused) {
  // 65536 + port_ has the live port in its low 16 bits; refusing it, with no connection opened,
  // shows the range check comes before any narrowing.
  for (const int port : {-1, 65536 + port_, 70000}) {
    EXPECT_EQ(transport_->connect("127.0.0.1", port), -telm::common_interface::ORVO_CONN_REFUSED) << port;
    EXPECT_FALSE(transport_->hasConnected()) << port;
  }
  EXPECT_EQ(controller_->openConnections(), 0);
  EXPECT_EQ(recorder_.count(telm::LOGLEVEL_ERROR, "Connect to 127.0.0.1:70000 FAILED: "), 1);
}

// A host name throws std::system_error instead of returning a code; "::1" returns the refused
// code.
TEST_P(TcpConnectTest, AddressMustBeNumeric) {
  EXPECT_THROW(transport_->connect("localhost", port_), std::system_error);
  EXPECT_EQ(transport_->connect("::1", port_), -telm::common_interface::ORVO_CONN_REFUSED);
}

// Unix socket only: a named socket is the one connected to; without a name,
// the socket the transport was made for.
class UdsConnectTest : public RpcTransportTest {};
// Reuses the fixture with the Unix value only.
INSTANTIATE_TEST_SUITE_P(Uds, UdsConnectTest, testing::Values(Transport::Uds), transportName);

// For a Unix transport the port is ignored: an empty address selects the built-in path, a path
// selects that socket, and a missing file or an IP address is refused.
TEST_P(UdsConnectTest, ANamedSocketIsTheOneConnected) {
  telm::sim::ControllerOptions options;
  options.user = kUser;
  options.password = kPassword;
  telm::sim::SimController other(options);
  const std::string other_path = dir_ + "/other.socket";
  other.startRpcUnix(other_path);
  const struct {
    std::string ip;
    int port;
    telm::sim::SimController* reached;  // null: nothing is connected
  } cases[] = {
      {"", 0, controller_.get()},
      {"", 30004, controller_.get()},
      {other_path, 0, &other},
      {other_path, 30004, &other},
      {dir_ + "/missing.socket", 0, nullptr},
      {"127.0.0.1", 30004, nullptr},
  };
  for (const auto& c : cases) {
    transport_ = makeTransport();
    // Login counts on both controllers show which one each connection reached.
    const std::size_t here = controller_->requests("__login__").size();
    const std::size_t there = other.requests("__login__").size();
    if (c.reached == nullptr) {
      EXPECT_EQ(transport_->connect(c.ip, c.port), -telm::common_interface::ORVO_CONN_REFUSED) << c.ip;
      EXPECT_FALSE(transport_->hasConnected()) << c.ip;
      EXPECT_EQ(recorder_.count(telm::LOGLEVEL_ERROR, "Connect to " + c.ip + " FAILED: "), 1) << c.ip;
      continue;
    }
    ASSERT_EQ(transport_->connect(c.ip, c.port), 0) << c.ip;
    ASSERT_EQ(transport_->login(kUser, kPassword), 0) << c.ip;
    EXPECT_EQ(controller_->requests("__login__").size(), here + (c.reached == controller_.get() ? 1 : 0)) << c.ip;
    EXPECT_EQ(other.requests("__login__").size(), there + (c.reached == &other ? 1 : 0)) << c.ip;
    EXPECT_EQ(transport_->disconnect(), 0);
  }
  // Four cases connect successfully, each logging one info line.
  EXPECT_EQ(recorder_.count(telm::LOGLEVEL_INFO, "Connect to Uds successed"), 4);
  // A connector built without a path uses this default.
  EXPECT_EQ(telm::orvo_sdk::ConnectorAsioUds().socketPath(), "/run/telm/rpc.socket");
}

}  // namespace
