// The scripting API of the simulated controller: scripted results, errors,
// delays and reply faults, login refusal, version choice, and the record of
// requests.

#include <gtest/gtest.h>

#include <functional>

#include "controller_fixture.h"

namespace telm::sim::test {
namespace {

using nlohmann::json;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// Its normal reply, as the tests check, is ["R1"].
constexpr char kNames[] = "getRobotNames";

class ScriptedTest : public LoggedInTest {
 protected:
  // Sends a request for `method` and collects every frame that arrives within `window`.
  std::vector<RawFrame> framesFor(const std::string& method, milliseconds window = milliseconds(300)) {
    // Ids "req-N" cannot collide with call()'s "test-N", so stale-id checks can tell the two
    // requests apart.
    sent_id_ = "req-" + std::to_string(++counter_);
    EXPECT_TRUE(client_.sendFrame(RawRpcClient::request(method, nullptr, sent_id_)));
    std::vector<RawFrame> frames;
    const auto deadline = Clock::now() + window;
    // Each readFrame gets only the time left in the window. The loop stops at the first empty
    // read, so a case with no reply waits out the whole window.
    while (Clock::now() < deadline) {
      const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
      auto frame = client_.readFrame(left);
      if (!frame) {
        break;
      }
      frames.push_back(*frame);
    }
    return frames;
  }

  std::string sent_id_;
  int counter_ = 0;
};

// check receives the frames collected by framesFor, the id just sent, and the id of the call made
// before it.
struct FaultCase {
  const char* name;
  ReplyFault fault;
  std::function<void(const std::vector<RawFrame>&, const std::string& id, const std::string& previous_id)> check;
};

// Every case first makes a normal call so that a previous id exists, arms a single-use fault, and
// inspects what came back. It then confirms that the following call is answered normally.
TEST_F(ScriptedTest, ReplyFaultsShapeWhatIsSent) {
  const auto parsed = [](const RawFrame& f) { return json::parse(f.payload); };
  const FaultCase cases[] = {
      {"stale id then reply", ReplyFault::StaleId,
       [&](const auto& frames, const std::string& id, const std::string& previous) {
         ASSERT_EQ(frames.size(), 2U);
         // A stale id reuses the previous request's id, followed here by the real reply.
         EXPECT_EQ(parsed(frames[0])["id"], previous);
         EXPECT_EQ(parsed(frames[1])["id"], id);
         EXPECT_EQ(parsed(frames[1])["result"], json({"R1"}));
       }},
      {"stale id only", ReplyFault::StaleIdOnly,
       [&](const auto& frames, const std::string&, const std::string& previous) {
         ASSERT_EQ(frames.size(), 1U);
         EXPECT_EQ(parsed(frames[0])["id"], previous);
       }},
      {"missing id", ReplyFault::MissingId,
       [&](const auto& frames, const std::string&, const std::string&) {
         ASSERT_EQ(frames.size(), 1U);
         EXPECT_FALSE(parsed(frames[0]).contains("id"));
         EXPECT_EQ(parsed(frames[0])["result"], json({"R1"}));
       }},
      {"non json", ReplyFault::NonJson,
       [&](const auto& frames, const std::string&, const std::string&) {
         ASSERT_EQ(frames.size(), 1U);
         EXPECT_TRUE(json::parse(frames[0].payload, nullptr, false).is_discarded());
       }},
      {"no reply", ReplyFault::NoReply,
       [&](const auto& frames, const std::string&, const std::string&) { EXPECT_TRUE(frames.empty()); }},
      {"split writes", ReplyFault::SplitWrites,
       [&](const auto& frames, const std::string& id, const std::string&) {
         ASSERT_EQ(frames.size(), 1U);
         EXPECT_EQ(parsed(frames[0])["id"], id);
       }},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(client_.call("getAxisNames"));  // a previous request on this connection
    const std::string previous = client_.lastId();
    // The count of 1 makes the fault apply only to the next getRobotNames request.
    controller_->setFault(kNames, c.fault, 1);
    c.check(framesFor(kNames), sent_id_, previous);
    // The plan served once; the next request is answered normally.
    const auto reply = client_.call(kNames);
    ASSERT_TRUE(reply);
    EXPECT_EQ((*reply)["id"], client_.lastId());
  }
}

// The scripted reply is written in pieces, so readFrame needs more than two recvs to assemble one
// frame.
TEST_F(ScriptedTest, SplitWritesArriveInManyReads) {
  controller_->setFault(kNames, ReplyFault::SplitWrites, 1);
  ASSERT_TRUE(client_.sendFrame(RawRpcClient::request(kNames, nullptr, "split")));
  const auto frame = client_.readFrame();
  ASSERT_TRUE(frame);
  EXPECT_GT(client_.lastReadCount(), 2);
  EXPECT_EQ(json::parse(frame->payload)["result"], json({"R1"}));
}

// The held reply is not sent until the next reply goes out. Both then arrive in one write, so a
// single recv yields the first frame and leaves the second in the buffer.
TEST_F(ScriptedTest, PackedReplyGoesOutWithTheNextOne) {
  controller_->setFault(kNames, ReplyFault::PackWithNext, 1);
  EXPECT_TRUE(framesFor(kNames, milliseconds(200)).empty());
  // sent_id_ is saved because the next request is sent without framesFor.
  const std::string held_id = sent_id_;
  ASSERT_TRUE(client_.sendFrame(RawRpcClient::request("getAxisNames", nullptr, "next")));
  const auto first = client_.readFrame();
  ASSERT_TRUE(first);
  EXPECT_EQ(client_.lastReadCount(), 1);
  EXPECT_GT(client_.bufferedBytes(), 0U);  // the second frame came in the same read
  EXPECT_EQ(json::parse(first->payload)["id"], held_id);
  const auto second = client_.readFrame();
  ASSERT_TRUE(second);
  EXPECT_EQ(json::parse(second->payload)["id"], "next");
}

// A plan can fix the stale id and append extra payloads after the reply. The four frames must come
// in this order: stale id, real reply, then each trailing payload.
TEST_F(ScriptedTest, ChosenStaleIdAndTrailingFramesGoOutInOneWrite) {
  ReplyPlan plan;
  plan.fault = ReplyFault::StaleId;
  plan.stale_id = "000000000000000000";
  plan.trailing_payloads = {"", "late"};
  plan.times = 1;
  controller_->script(kNames, plan);
  const auto frames = framesFor(kNames);
  ASSERT_EQ(frames.size(), 4U);
  EXPECT_EQ(json::parse(frames[0].payload)["id"], "000000000000000000");
  EXPECT_EQ(json::parse(frames[1].payload)["id"], sent_id_);
  EXPECT_EQ(frames[2].payload, "");
  EXPECT_EQ(frames[3].payload, "late");
}

// raw_reply replaces the login reply text, and login returns it unchanged.
TEST_F(ScriptedTest, LoginReplyCanBeReplacedByAnyText) {
  ReplyPlan plan;
  plan.fault = ReplyFault::NonJson;
  plan.raw_reply = "__login__ neither";
  plan.times = 1;
  controller_->script("__login__", plan);
  RawRpcClient client;
  ASSERT_TRUE(connect(client));
  EXPECT_EQ(client.login("orvo", "739048"), "__login__ neither");
}

// Dropping the connection is limited to the connection that made the request. A second client is
// still answered.
TEST_F(ScriptedTest, DroppedConnectionLeavesOthersServed) {
  RawRpcClient other;
  ASSERT_TRUE(connect(other));
  controller_->setFault(kNames, ReplyFault::DropConnection, 1);
  ASSERT_TRUE(client_.sendFrame(RawRpcClient::request(kNames, nullptr, "x")));
  EXPECT_TRUE(client_.waitClosed());
  ASSERT_TRUE(other.call("SystemInfo.getInterfaceVersionCode"));
}

// A count of 2 serves the fixed result twice, after which the model answers again.
TEST_F(ScriptedTest, FixedResultReplacesTheModelForItsTimes) {
  controller_->setResult("R1.RobotState.getTcpPose", json({1, 2, 3, 4, 5, 6}), 2);
  EXPECT_EQ(result("R1.RobotState.getTcpPose"), json({1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(result("R1.RobotState.getTcpPose"), json({1, 2, 3, 4, 5, 6}));
  EXPECT_NE(result("R1.RobotState.getTcpPose"), json({1, 2, 3, 4, 5, 6}));
  // A scripted setter result leaves the model alone.
  controller_->setResult("R1.IoControl.setStandardDigitalOutput", -7);
  EXPECT_EQ(result("R1.IoControl.setStandardDigitalOutput", {{"index", 0}, {"value", true}}), -7);
  EXPECT_EQ(controller_->model().with([](ModelState& s) { return bool(s.robots[0].io.standard_outputs[0]); }),
            false);
  controller_->clearScript("R1.IoControl.setStandardDigitalOutput");
  EXPECT_EQ(result("R1.IoControl.setStandardDigitalOutput", {{"index", 0}, {"value", true}}), 0);
}

// Plans queued for one method are used in the order they were added, and the model answers once
// they run out.
TEST_F(ScriptedTest, PlansOfOneMethodRunInOrder) {
  controller_->setError(kNames, -32000, "busy", std::nullopt, 1);
  controller_->setResult(kNames, json({"X"}), 1);
  EXPECT_EQ(errorCode(kNames), -32000);
  EXPECT_EQ(result(kNames), json({"X"}));
  EXPECT_EQ(result(kNames), json({"R1"}));
}

TEST_F(ScriptedTest, ErrorObjectCarriesCodeMessageAndData) {
  controller_->setError("Math.poseAdd", -32050, "controller says no", json({{"reason", 42}}));
  const auto reply = client_.call("Math.poseAdd", {{"p1", {0, 0, 0, 0, 0, 0}}, {"p2", {0, 0, 0, 0, 0, 0}}});
  ASSERT_TRUE(reply);
  // The error object keeps code, message and data exactly as scripted, and the reply carries no
  // "result".
  EXPECT_EQ((*reply)["error"], json({{"code", -32050}, {"message", "controller says no"}, {"data", {{"reason", 42}}}}));
  EXPECT_EQ((*reply)["id"], client_.lastId());
  EXPECT_FALSE(reply->contains("result"));
}

TEST_F(ScriptedTest, DelayHoldsTheReply) {
  controller_->setDelay(kNames, milliseconds(250), 1);
  const auto start = Clock::now();
  ASSERT_TRUE(client_.sendFrame(RawRpcClient::request(kNames, nullptr, "slow")));
  // The first short read must fail, proving the reply is held. The second read picks it up once
  // the 250 ms delay has passed.
  EXPECT_FALSE(client_.readFrame(milliseconds(100)));
  const auto frame = client_.readFrame(milliseconds(2000));
  ASSERT_TRUE(frame);
  EXPECT_GE(Clock::now() - start, milliseconds(250));
  EXPECT_EQ(json::parse(frame->payload)["id"], "slow");
}

TEST_F(ScriptedTest, StopDoesNotWaitForADelayedReply) {
  controller_->setDelay(kNames, milliseconds(20000));
  ASSERT_TRUE(client_.sendFrame(RawRpcClient::request(kNames, nullptr, "slow")));
  // Waiting until the request is recorded ensures that the delayed reply is pending when stop is
  // called.
  ASSERT_TRUE(controller_->waitForRequests(kNames, 1, milliseconds(2000)));
  const auto start = Clock::now();
  controller_->stop();
  EXPECT_LT(Clock::now() - start, milliseconds(2000));
  EXPECT_TRUE(client_.waitClosed());
}

TEST_F(ScriptedTest, ReplyFrameVersionCanBeChosen) {
  ReplyPlan plan;
  plan.frame_version = 0;
  plan.times = 1;
  controller_->script(kNames, plan);
  // The request uses version 1 while the plan asks for version 0, so the reply's version byte
  // comes from the plan, not from the request.
  ASSERT_TRUE(client_.sendFrame(RawRpcClient::request(kNames, nullptr, "v0"), 1));
  const auto frame = client_.readFrame();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->version, 0);
}

TEST_F(ScriptedTest, RefusedLoginAndChosenVersion) {
  controller_->refuseLogin(true);
  RawRpcClient client;
  ASSERT_TRUE(connect(client));
  // After a refused login the connection stays open and can log in again on the same client.
  EXPECT_EQ(client.login("orvo", "739048"), "__login__\nFAILED");
  controller_->refuseLogin(false);
  EXPECT_EQ(client.login("orvo", "739048"), "__login__\nSUCCEED");
  controller_->setInterfaceVersionCode(1000000);
  EXPECT_EQ(result("SystemInfo.getInterfaceVersionCode"), 1000000);
}

TEST_F(ScriptedTest, VersionQueryCanBeScriptedUnknown) {
  controller_->setError("SystemInfo.getInterfaceVersionCode", -32601, "Method not found");
  RawRpcClient fresh;
  ASSERT_TRUE(connect(fresh));
  const auto reply = fresh.call("SystemInfo.getInterfaceVersionCode");
  ASSERT_TRUE(reply);
  EXPECT_EQ((*reply)["error"]["code"], -32601);
}

TEST_F(ScriptedTest, LoginCanBeDelayedOrDropped) {
  // The two login plans run in order: the first login is delayed but succeeds, and the next login,
  // on another connection, is dropped.
  controller_->setDelay("__login__", milliseconds(200), 1);
  controller_->setFault("__login__", ReplyFault::DropConnection, 1);
  RawRpcClient client;
  ASSERT_TRUE(connect(client));
  const auto start = Clock::now();
  EXPECT_EQ(client.login("orvo", "739048"), "__login__\nSUCCEED");
  EXPECT_GE(Clock::now() - start, milliseconds(200));
  RawRpcClient dropped;
  ASSERT_TRUE(connect(dropped));
  ASSERT_TRUE(dropped.sendFrame(RawRpcClient::loginText("orvo", "739048")));
  EXPECT_TRUE(dropped.waitClosed());
}

TEST_F(ScriptedTest, EveryRequestIsRecorded) {
  // Clearing first leaves only the three requests below in the record.
  controller_->clearRequests();
  const json params = {{"alpha", 0.5}, {"p1", {0, 0, 0, 0, 0, 0}}, {"p2", {1, 1, 1, 0, 0, 0}}};
  const std::string text = RawRpcClient::request("Math.interpolatePose", params, "rec-1");
  ASSERT_TRUE(client_.sendFrame(text, 0));
  ASSERT_TRUE(client_.readFrame());
  // Unparsable text is still answered and recorded, with an empty method and its raw text.
  ASSERT_TRUE(client_.sendFrame("{broken"));
  ASSERT_TRUE(client_.readFrame());
  RawRpcClient second;
  ASSERT_TRUE(connect(second));
  EXPECT_EQ(second.login("orvo", "wrong"), "__login__\nFAILED");

  const auto all = controller_->requests();
  ASSERT_EQ(all.size(), 3U);
  EXPECT_EQ(all[0].method, "Math.interpolatePose");
  EXPECT_EQ(all[0].params, params);
  EXPECT_EQ(all[0].raw, text);
  EXPECT_EQ(all[0].id, "rec-1");
  EXPECT_EQ(all[0].frame_version, 0);
  EXPECT_EQ(all[1].method, "");
  EXPECT_EQ(all[1].raw, "{broken");
  EXPECT_EQ(all[2].method, "__login__");
  EXPECT_EQ(all[2].params["user"], "orvo");
  EXPECT_EQ(all[2].params["version"], "0.25.0");
  // loginText writes one digit per byte of the salted text, so the added 5 is the length of the
  // password "wrong".
  EXPECT_EQ(all[2].params["digest"].get<std::string>().size(), 70U + 5U);
  // Each request records its connection, and the two clients must differ.
  EXPECT_NE(all[2].connection, all[0].connection);
  EXPECT_EQ(controller_->requests("__login__").size(), 1U);
}

// With capacity 2, three calls keep only the last two, and the newest record carries the last
// call's id.
TEST(RequestRecord, KeepsOnlyTheNewestUpToItsCapacity) {
  ControllerOptions options;
  options.max_recorded_requests = 2;
  SimController controller(options);
  RawRpcClient client;
  ASSERT_TRUE(client.connectTcp(controller.startRpcTcp(0)));
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(client.call("SystemInfo.getInterfaceVersionCode"));
  }
  const auto kept = controller.requests();
  ASSERT_EQ(kept.size(), 2U);
  EXPECT_EQ(kept.back().id, client.lastId());
}

}  // namespace
}  // namespace telm::sim::test
