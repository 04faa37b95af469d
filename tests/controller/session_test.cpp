// The RPC session of the simulated controller over TCP and a Unix socket:
// version query, login, names, JSON-RPC errors, framing and shutdown.

#include <gtest/gtest.h>

#include <thread>

#include "controller_fixture.h"

namespace telm::sim::test {
namespace {

using nlohmann::json;

// Each test of this fixture runs once per transport, because SetUp starts the controller on the
// transport its instance was made with, so the same checks cover TCP and the Unix socket.
class SessionTest : public ControllerTest, public ::testing::WithParamInterface<Transport> {
 protected:
  void SetUp() override { start(GetParam()); }
};

// The interface version query is answered on a fresh connection, and its reply must echo the
// client's request id and carry the JSON-RPC 2.0 marker.
TEST_P(SessionTest, VersionQueryIsAnsweredBeforeLogin) {
  const auto reply = client_.call("SystemInfo.getInterfaceVersionCode");
  ASSERT_TRUE(reply);
  EXPECT_EQ((*reply)["result"], 25000);
  EXPECT_EQ((*reply)["id"], client_.lastId());
  EXPECT_EQ((*reply)["jsonrpc"], "2.0");
}

// Without a login, even robot-addressed methods get -32600 (invalid request) rather than -32601,
// so the login check comes before method lookup.
TEST_P(SessionTest, OtherMethodsNeedALogin) {
  EXPECT_EQ(errorCode("getRobotNames"), -32600);
  EXPECT_EQ(errorCode("R1.RobotState.getTcpPose"), -32600);
}

struct LoginCase {
  const char* user;
  const char* password;
  bool accepted;
};

// The user name is compared case-sensitively and the password exactly, so a changed digit, an
// extra trailing digit or an empty field is refused. Each case gets its own connection so that one
// login cannot carry over to the next.
TEST_P(SessionTest, LoginChecksUserAndDigest) {
  const LoginCase cases[] = {
      {"orvo", "739048", true},  {"orvo", "739049", false}, {"orvo", "", false},
      {"Orvo", "739048", false}, {"", "739048", false},     {"orvo", "7390481", false},
  };
  for (const LoginCase& c : cases) {
    RawRpcClient client;
    ASSERT_TRUE(connect(client));
    EXPECT_EQ(client.login(c.user, c.password), c.accepted ? "__login__\nSUCCEED" : "__login__\nFAILED")
        << c.user << "/" << c.password;
    // Calling a login-only method after the attempt shows that a refused login leaves the
    // connection logged out, not merely answered with FAILED.
    const auto reply = client.call("getRobotNames");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->contains("result"), c.accepted) << reply->dump();
  }
}

TEST_P(SessionTest, LoginTextWithMissingLinesIsRefused) {
  // Login text with too few lines, or with a surplus line, is refused alike, and the reply still
  // starts with the login header.
  for (const std::string text : {"__login__", "__login__\norvo\n", "__login__\norvo\n123\n0.25.0\nextra\n"}) {
    RawRpcClient client;
    ASSERT_TRUE(connect(client));
    ASSERT_TRUE(client.sendFrame(text));
    const auto frame = client.readFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->payload, "__login__\nFAILED");
  }
}

TEST_P(SessionTest, NamesAfterLogin) {
  loginDefault();
  // A default controller has the single robot R1 and no extra axes, so the axis list is an empty
  // array.
  EXPECT_EQ(result("getRobotNames"), json({"R1"}));
  EXPECT_EQ(result("getAxisNames"), json::array());
}

// Before login the shutdown frame still gets some reply but is not counted. After login the reply
// starts with the shutdown header and the counter reaches one.
TEST_P(SessionTest, ShutdownIsAnsweredAndCountedOnlyWhenLoggedIn) {
  ASSERT_TRUE(client_.sendFrame("__tp_shutdown__"));
  ASSERT_TRUE(client_.readFrame());
  EXPECT_EQ(controller_->shutdownRequests(), 0);
  loginDefault();
  ASSERT_TRUE(client_.sendFrame("__tp_shutdown__"));
  const auto frame = client_.readFrame();
  ASSERT_TRUE(frame);
  // rfind from position 0 can only match at the start, so this is a prefix test.
  EXPECT_EQ(frame->payload.rfind("__tp_shutdown__", 0), 0U);
  EXPECT_EQ(controller_->shutdownRequests(), 1);
}

// The name generator gives each instance a readable suffix, Tcp or Unix.
INSTANTIATE_TEST_SUITE_P(Transports, SessionTest, ::testing::Values(Transport::Tcp, Transport::Unix),
                         [](const auto& info) { return info.param == Transport::Tcp ? "Tcp" : "Unix"; });

TEST_F(LoggedInTest, SeveralRobotsAreListedAndAddressedByName) {
  start(Transport::Tcp, 3);
  loginDefault();
  EXPECT_EQ(result("getRobotNames"), json({"R1", "R2", "R3"}));
  // robots[2] is the third robot, R3, so its changed first joint must show through R3's method
  // only, while R1 keeps 0.0.
  controller_->model().with([](ModelState& s) { s.robots[2].joints[0] = 0.5; });
  EXPECT_EQ(result("R3.RobotState.getJointPositions")[0], 0.5);
  EXPECT_EQ(result("R1.RobotState.getJointPositions")[0], 0.0);
}

struct ErrorCase {
  const char* name;
  std::string payload;
  int code;
};

TEST_F(LoggedInTest, BadRequestsGetJsonRpcErrors) {
  // Codes follow JSON-RPC 2.0: -32700 for text that does not parse, -32600 for a non-object, a
  // missing or non-string method or another protocol version, -32601 for an unknown method, robot
  // or class, and -32602 for positional, missing, mistyped, short or out-of-range params.
  const ErrorCase cases[] = {
      {"not json", "{\"id\":\"1\",", -32700},
      {"not an object", "[1,2,3]", -32600},
      {"no method", R"({"id":"1","jsonrpc":"2.0"})", -32600},
      {"method not a string", R"({"id":"1","jsonrpc":"2.0","method":5})", -32600},
      {"wrong protocol", R"({"id":"1","jsonrpc":"1.0","method":"getRobotNames"})", -32600},
      {"unknown method", R"({"id":"1","jsonrpc":"2.0","method":"Math.noSuchThing"})", -32601},
      {"unknown robot", R"({"id":"1","jsonrpc":"2.0","method":"R9.RobotState.getTcpPose"})", -32601},
      {"unknown class", R"({"id":"1","jsonrpc":"2.0","method":"R1.Nothing.getTcpPose"})", -32601},
      {"positional params", R"({"id":"1","jsonrpc":"2.0","method":"Math.poseAdd","params":[1,2]})", -32602},
      {"missing param", R"({"id":"1","jsonrpc":"2.0","method":"Math.poseAdd","params":{"p1":[0,0,0,0,0,0]}})",
       -32602},
      {"wrong param type",
       R"({"id":"1","jsonrpc":"2.0","method":"Math.poseAdd","params":{"p1":"x","p2":[0,0,0,0,0,0]}})", -32602},
      {"short pose",
       R"({"id":"1","jsonrpc":"2.0","method":"Math.poseAdd","params":{"p1":[0,0,0],"p2":[0,0,0,0,0,0]}})", -32602},
      {"index out of range",
       R"({"id":"1","jsonrpc":"2.0","method":"R1.IoControl.getStandardDigitalInput","params":{"index":99}})", -32602},
      {"negative index",
       R"({"id":"1","jsonrpc":"2.0","method":"R1.IoControl.getStandardDigitalInput","params":{"index":-1}})", -32602},
  };
  for (const ErrorCase& c : cases) {
    ASSERT_TRUE(client_.sendFrame(c.payload)) << c.name;
    const auto frame = client_.readFrame();
    ASSERT_TRUE(frame) << c.name;
    const json reply = json::parse(frame->payload);
    ASSERT_TRUE(reply.contains("error")) << c.name << ": " << frame->payload;
    EXPECT_EQ(reply["error"]["code"], c.code) << c.name << ": " << frame->payload;
    EXPECT_TRUE(reply["error"]["message"].is_string()) << c.name;
  }
  // The session survives all of them.
  EXPECT_EQ(result("getRobotNames"), json({"R1"}));
}

TEST_F(LoggedInTest, ErrorRepliesCarryTheRequestId) {
  ASSERT_TRUE(client_.call("Math.noSuchThing"));
  // The earlier call makes this reply a later one, so its id must come from the request being
  // answered.
  const auto reply = client_.call("Math.noSuchThing");
  ASSERT_TRUE(reply);
  EXPECT_EQ((*reply)["id"], client_.lastId());
}

TEST_F(LoggedInTest, NotificationsGetNoReply) {
  // A request without an id is a JSON-RPC notification. The test waits 200 ms for any frame, then
  // checks that the connection still answers a normal call.
  ASSERT_TRUE(client_.sendFrame(R"({"jsonrpc":"2.0","method":"getRobotNames"})"));
  EXPECT_FALSE(client_.readFrame(std::chrono::milliseconds(200)));
  EXPECT_EQ(result("getRobotNames"), json({"R1"}));
}

TEST_F(LoggedInTest, ReplyUsesTheFrameVersionOfTheRequest) {
  // The reply's frame header mirrors the request's version byte, whether 0 or 1.
  for (int version : {0, 1}) {
    ASSERT_TRUE(client_.sendFrame(RawRpcClient::request("getRobotNames", nullptr, "v"), version));
    const auto frame = client_.readFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->version, version);
    EXPECT_EQ(json::parse(frame->payload)["result"], json({"R1"}));
  }
}

TEST_F(LoggedInTest, RequestsSplitAndPackedAreAllAnswered) {
  const std::string a = RawRpcClient::request("getRobotNames", nullptr, "a");
  const std::string b = RawRpcClient::request("getAxisNames", nullptr, "b");
  // Builds a frame by hand: the bytes SOF, version byte 1, the payload length as four bytes with
  // the most significant first, then the payload. A 300-byte payload gets the length bytes 00 00
  // 01 2C.
  const auto frame = [](const std::string& payload) {
    std::string f = std::string("SOF") + '\x01';
    for (int i = 3; i >= 0; --i) {
      f.push_back(static_cast<char>((payload.size() >> (8 * i)) & 0xFF));
    }
    return f + payload;
  };
  const std::string both = frame(a) + frame(b);
  // Byte by byte, then both at once.
  for (char c : both) {
    ASSERT_TRUE(client_.sendBytes(std::string(1, c)));
  }
  ASSERT_TRUE(client_.sendBytes(both));
  for (const char* id : {"a", "b", "a", "b"}) {
    const auto reply = client_.readFrame();
    ASSERT_TRUE(reply);
    EXPECT_EQ(json::parse(reply->payload)["id"], id);
  }
}

struct MalformedCase {
  const char* name;
  std::string bytes;
};

TEST_F(LoggedInTest, MalformedFramesCloseTheConnectionWithALogLine) {
  // The cases are text that is no header, a wrong second byte, version byte 2 with a one-byte
  // payload, and a declared length of 0x7F000000 (2130706432) bytes with no payload, which must be
  // refused from the header alone.
  const MalformedCase cases[] = {
      {"garbage", "hello"},
      {"bad second byte", "SXF"},
      {"unknown version", std::string("SOF\x02\x00\x00\x00\x01x", 9)},
      {"oversize", std::string("SOF\x01\x7f\x00\x00\x00", 8)},
  };
  for (const MalformedCase& c : cases) {
    RawRpcClient client;
    ASSERT_TRUE(connect(client));
    // Only log lines added after this point are searched, so a line left by an earlier case cannot
    // satisfy this one.
    const std::size_t lines_before = logLines().size();
    ASSERT_TRUE(client.sendBytes(c.bytes)) << c.name;
    EXPECT_TRUE(client.waitClosed()) << c.name;
    bool logged = false;
    for (std::size_t i = lines_before; i < logLines().size(); ++i) {
      logged = logged || logLines()[i].find("malformed frame") != std::string::npos;
    }
    EXPECT_TRUE(logged) << c.name;
  }
  // Other connections are not affected.
  EXPECT_EQ(result("getRobotNames"), json({"R1"}));
}

TEST_F(ControllerTest, LoginIsNeverQuotedInTheLog) {
  loginDefault();
  // No log line may hold the user name or the 20-character slice of the login text from offset 15.
  // The final check makes sure the log is not empty, so the loop really inspected lines.
  for (const std::string& line : logLines()) {
    EXPECT_EQ(line.find("orvo"), std::string::npos) << line;
    EXPECT_EQ(line.find(RawRpcClient::loginText("orvo", "739048").substr(15, 20)), std::string::npos) << line;
  }
  EXPECT_FALSE(logLines().empty());
}

TEST_F(ControllerTest, StopClosesConnectionsAndIsIdempotent) {
  loginDefault();
  // stop must close live connections, do nothing harmful when called again, report port 0
  // afterwards and refuse new connections on the old port.
  controller_->stop();
  EXPECT_TRUE(client_.waitClosed());
  controller_->stop();
  EXPECT_EQ(controller_->rpcPort(), 0);
  RawRpcClient late;
  EXPECT_FALSE(late.connectTcp(port_));
}

TEST_F(ControllerTest, RestartsOnTheSamePortLikeARebootedController) {
  loginDefault();
  controller_->stop();
  EXPECT_TRUE(client_.waitClosed());
  // startRpcTcp returns the port it bound, which must equal the one used before the stop.
  EXPECT_EQ(controller_->startRpcTcp(port_), port_);
  RawRpcClient again;
  ASSERT_TRUE(again.connectTcp(port_));
  EXPECT_EQ(again.login("orvo", "739048"), "__login__\nSUCCEED");
  // A new connection starts logged out, whatever the old one was.
  RawRpcClient fresh;
  // A fresh connection does not share the other connection's login, so it is refused a login-only
  // method.
  ASSERT_TRUE(fresh.connectTcp(port_));
  const auto reply = fresh.call("getRobotNames");
  ASSERT_TRUE(reply);
  EXPECT_TRUE(reply->contains("error"));
}

TEST_F(ControllerTest, ConnectionsAreCountedWhileOpen) {
  RawRpcClient second;
  ASSERT_TRUE(connect(second));
  // The call makes sure the server has accepted and registered the second connection before the
  // count is read; the fixture's own client is the other of the two.
  ASSERT_TRUE(second.call("SystemInfo.getInterfaceVersionCode"));
  EXPECT_EQ(controller_->openConnections(), 2);
  second.close();
  // The server notices the close asynchronously, so the count is polled for up to 100 × 10 ms = 1
  // s.
  for (int i = 0; i < 100 && controller_->openConnections() != 1; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(controller_->openConnections(), 1);
}

}  // namespace
}  // namespace telm::sim::test
