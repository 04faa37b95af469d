// The realtime client against the simulated controller's realtime endpoint,
// over each transport.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

#include <gtest/gtest.h>

#include "rtde/rtde_link.h"
#include "rtde_test_support.h"

namespace telm::rtde_test {
namespace {

using orvo_sdk::InputParser;
using orvo_sdk::OutputBuilder;
using orvo_sdk::RtdeClient;
using sim::RealtimeServer;
using sim::StreamShape;

enum class Transport { Tcp, Uds, Udp };

std::string transportName(const testing::TestParamInfo<Transport>& info) {
  switch (info.param) {
    case Transport::Tcp: return "Tcp";
    case Transport::Uds: return "Uds";
    case Transport::Udp: return "Udp";
  }
  return "?";
}

std::string uniqueSocketPath() {
  static std::atomic<int> counter{0};
  return "/tmp/telm-rtde-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".sock";
}

// A frame holding bytes that are neither CBOR nor JSON.
std::string malformedFrame() { return std::string("SOF\0\0\x03[1,", 9); }

class RtdeLinkTest : public testing::TestWithParam<Transport> {
 protected:
  void SetUp() override {
    socket_path_ = uniqueSocketPath();
    startEndpoint();
    client_ = makeClient();
  }

  void TearDown() override {
    client_.reset();
    // Reset the client before anything else so its threads stop while the controller, log capture
    // and kept objects it may touch still exist. Then restore the default timings so the shortened
    // tick set by the TCP-only fixture cannot reach later tests.
    orvo_sdk::rtdeTimings() = orvo_sdk::RtdeTimings{};
    ::unlink(socket_path_.c_str());
  }

  // Port 0 lets the system pick a free port, and the chosen port is kept for connect. The Unix
  // socket listens on socket_path_ instead, so port_ stays 0 there.
  void startEndpoint() {
    switch (GetParam()) {
      case Transport::Tcp: port_ = server().startTcp(0); break;
      case Transport::Udp: port_ = server().startUdp(0); break;
      case Transport::Uds: server().startUnix(socket_path_); break;
    }
  }

  std::unique_ptr<RtdeClient> makeClient() {
    // The client's mode integer follows the enum order: Tcp 0, Uds 1, Udp 2. The socket path is
    // passed in every mode, but only the Unix socket mode is shown using it.
    const int mode = GetParam() == Transport::Tcp ? 0 : GetParam() == Transport::Uds ? 1 : 2;
    auto client = std::make_unique<RtdeClient>(mode, socket_path_);
    client->setLogHandler(log_.handler());
    return client;
  }

  // True for the byte-stream transports. Tests use it where the expected connection state or log
  // text differs for datagrams.
  bool stream() const { return GetParam() != Transport::Udp; }
  RealtimeServer& server() { return controller_.realtime(); }

  // A fatal assertion here returns only from this helper, so a test that calls it may go on after
  // a failed connect or login.
  void connectAndLogin() {
    ASSERT_EQ(client_->connect("127.0.0.1", port_), 0);
    ASSERT_EQ(client_->login("user", "secret"), 0);
  }

  // Sets the standard digital input bits topic and collects what arrives.
  int subscribeInputBits(Received<int64_t>& received, double rate = 100.0) {
    // Asks for an output topic (false means controller to client) on channel 5. The caller gets
    // back the channel actually granted, which may differ if 5 is taken.
    const int channel = client_->setTopic(false, {"R1_standard_digital_input_bits"}, rate, 5);
    // The callback holds `received` by reference, so callers pass objects made with keep() to
    // outlive the client's receive thread.
    client_->subscribe(channel, [&received](InputParser& p) { received.add(p.popInt64()); });
    return channel;
  }

  // Whatever a callback captures lives as long as the fixture, which ends the client first.
  template <typename T, typename... Args>
  T& keep(Args&&... args) {
    // A shared_ptr<void> keeps the typed deleter, so objects of any type are destroyed properly
    // when kept_ is cleared.
    auto object = std::make_shared<T>(std::forward<Args>(args)...);
    kept_.push_back(object);
    return *object;
  }

  // Members are destroyed in reverse order. client_ goes first, then the log capture and
  // controller, and kept_ goes last, after anything that could still call back into it.
  std::vector<std::shared_ptr<void>> kept_;
  sim::SimController controller_;
  std::string socket_path_;
  int port_ = 0;
  LogCapture log_;
  std::unique_ptr<RtdeClient> client_;
};

TEST_P(RtdeLinkTest, HandshakeFillsTheMapsAndTheVersion) {
  connectAndLogin();
  EXPECT_EQ(client_->getProtocolVersion(), RealtimeServer::kProtocolVersion);
  EXPECT_EQ(client_->getOutputMaps().at("R1_standard_digital_input_bits"), 1043);
  EXPECT_EQ(client_->getOutputMaps().at("line_number"), 101);
  EXPECT_EQ(client_->getInputMaps().at("R1_standard_digital_output"), 1004);
  // UDP has no connection state, so hasConnected is true only for TCP and the Unix socket.
  EXPECT_EQ(client_->hasConnected(), stream());
  EXPECT_TRUE(client_->hasLogined());
}

TEST_P(RtdeLinkTest, GrantsTheWantedChannelWhenFreeAndAnotherWhenTaken) {
  connectAndLogin();
  // Channel 4 is free and so is granted as asked. The repeated request must get some other channel
  // in the 0..99 range.
  EXPECT_EQ(client_->setTopic(false, {"line_number"}, 10, 4), 4);
  const int second = client_->setTopic(false, {"line_number"}, 10, 4);
  EXPECT_NE(second, 4);
  EXPECT_GE(second, 0);
  EXPECT_LT(second, 100);
  // Directions are counted apart.
  EXPECT_EQ(client_->setTopic(true, {"R1_standard_digital_output"}, 10, 4), 4);
  EXPECT_EQ(client_->getRegisteredOutputRecipe().size(), 2u);
  EXPECT_EQ(client_->getRegisteredInputRecipe().at(4).segments, std::vector<std::string>{"R1_standard_digital_output"});

  // Announcements reach the server asynchronously, so the count is polled rather than read at
  // once. "chanel" is the key spelling the wire format uses.
  ASSERT_TRUE(RealtimeServer::waitUntil([&] { return server().announcements().size() == 3; }, 3s));
  const auto first = server().announcements().front();
  EXPECT_EQ(first.at("chanel"), 4);
  EXPECT_EQ(first.at("to_server"), false);
  EXPECT_EQ(first.at("segments"), nlohmann::json::array({"line_number"}));
}

TEST_P(RtdeLinkTest, TheHundredAndFirstTopicOfADirectionIsRefused) {
  connectAndLogin();
  // Each direction holds 100 channels. Requests for channel 0 succeed a hundred times because the
  // client picks another free channel whenever the asked one is taken.
  for (int i = 0; i < 100; ++i) ASSERT_GE(client_->setTopic(false, {"timestamp"}, 1, 0), 0) << i;
  EXPECT_EQ(client_->setTopic(false, {"timestamp"}, 1, 0), -2);
  // The refusal text spells "channels" differently per transport, so the expected string is chosen
  // by transport.
  const char* run_out = GetParam() == Transport::Tcp ? "setTopic: Run out of Output chanels."
                                                     : "setTopic: Run out of Output channels.";
  EXPECT_TRUE(log_.has(run_out));
  EXPECT_GE(client_->setTopic(true, {"R1_standard_digital_output"}, 1, 0), 0);
}

TEST_P(RtdeLinkTest, RemovingAChannelNeverGrantedFreesNothing) {
  connectAndLogin();
  // Channel 150 lies outside 0..99, and 4 was never granted. Both removals return 0 yet free
  // nothing.
  EXPECT_EQ(client_->removeTopic(false, 150), 0);
  EXPECT_EQ(client_->removeTopic(false, 4), 0);
  EXPECT_EQ(client_->setTopic(false, {"line_number"}, 10, 4), 4);
  // Channel 4 plus these 99 fill all 100 slots. The 101st request fails with -2, which shows the
  // earlier removal of 150 added no capacity.
  for (int i = 0; i < 99; ++i) ASSERT_GE(client_->setTopic(false, {"timestamp"}, 1, 150), 0) << i;
  EXPECT_EQ(client_->setTopic(false, {"timestamp"}, 1, 150), -2);  // 150 never became free
  EXPECT_EQ(client_->removeTopic(false, 4), 0);
  // After 4 is really freed, a request for the taken channel 0 falls back to 4, the only free
  // slot.
  EXPECT_EQ(client_->setTopic(false, {"timestamp"}, 1, 0), 4);
}

TEST_P(RtdeLinkTest, AFailedRegistrationGivesItsChannelBack) {
  connectAndLogin();
  // A recipe too long for one frame cannot be announced.
  const std::vector<std::string> too_many(6000, "R1_actual_q");
  // 6000 segment names make a recipe too long for one frame. The call returns -1, nothing is
  // registered, and channel 7 is granted on the next request.
  EXPECT_EQ(client_->setTopic(false, too_many, 10, 7), -1);
  EXPECT_TRUE(client_->getRegisteredOutputRecipe().empty());
  EXPECT_EQ(client_->setTopic(false, {"line_number"}, 10, 7), 7);
}

TEST_P(RtdeLinkTest, UnknownNamesAreRefused) {
  connectAndLogin();
  EXPECT_EQ(client_->setTopic(false, {"line_number", "no_such_segment"}, 10, 1), -1);
  EXPECT_TRUE(log_.has("Cannot find no_such_segment in input/output map"));
  EXPECT_TRUE(log_.has("Check recipe FAILED"));
  // An output name is no input name.
  EXPECT_EQ(client_->setTopic(true, {"line_number"}, 10, 1), -1);
}

TEST_P(RtdeLinkTest, DigitalInputSetInTheModelShowsInTheStreamedBits) {
  connectAndLogin();
  auto& bits = keep<Received<int64_t>>();
  ASSERT_EQ(subscribeInputBits(bits), 5);
  // Wait for one frame first so the subscription is live before the model changes.
  ASSERT_TRUE(bits.waitForCount(1));
  controller_.model().with([](sim::ModelState& s) {
    s.robots[0].io.standard_inputs[3] = true;
    s.robots[0].io.standard_inputs[0] = true;
  });
  // Inputs 3 and 0 set give bit value 8 + 1 = 9, that is 0b1001.
  ASSERT_TRUE(RealtimeServer::waitUntil([&] { return bits.values().back() == 0b1001; }, 3s));
}

TEST_P(RtdeLinkTest, RobotMessagesArriveOnceEach) {
  connectAndLogin();
  auto& messages = keep<Received<orvo_sdk::RobotMsg>>();
  const int channel = client_->setTopic(false, {"R1_message"}, 200, 0);
  client_->subscribe(channel, [&messages](InputParser& p) {
    for (auto& m : p.popRobotMsgVector()) messages.add(m);
  });
  // Wait until the announcement has reached the server before pushing messages, so the first
  // message is not pushed before the topic exists.
  ASSERT_TRUE(RealtimeServer::waitUntil([&] { return server().framesSent() == 0 && !server().announcements().empty(); }, 3s));
  server().pushMessage(0, {{"timestamp", 5}, {"level", "WARNING"}, {"code", 42}, {"source", "R1"}, {"args", {"x"}}});
  server().pushMessage(1, {{"timestamp", 6}, {"level", "INFO"}, {"code", 7}, {"source", "R2"}, {"args", {}}});
  ASSERT_TRUE(messages.waitForCount(1));
  // The pause gives robot index 1's message time to arrive if it were wrongly routed to
  // R1_message.
  std::this_thread::sleep_for(50ms);
  ASSERT_EQ(messages.size(), 1u);  // robot 2's message is not robot 1's
  EXPECT_EQ(messages.values()[0].code, 42);
  EXPECT_EQ(messages.values()[0].level, common_interface::WARNING);
  EXPECT_EQ(messages.values()[0].args, std::vector<std::string>{"x"});
}

TEST_P(RtdeLinkTest, PublishedInputFramesReachTheController) {
  connectAndLogin();
  // The mask 0xFF and value 0x0F are pushed in recipe order. They reach the controller as
  // [channel, values...], which is [2, 255, 15].
  const int channel = client_->setTopic(true, {"R1_standard_digital_output_mask", "R1_standard_digital_output"}, 10, 2);
  ASSERT_EQ(channel, 2);
  EXPECT_EQ(client_->publish(channel, [](OutputBuilder& b) { b.push(0xFF).push(0x0F); }), 0);
  ASSERT_TRUE(RealtimeServer::waitUntil([&] { return !server().inputFrames().empty(); }, 3s));
  EXPECT_EQ(server().inputFrames().front(), nlohmann::json::array({2, 0xFF, 0x0F}));
  EXPECT_TRUE(log_.has("publish [2,255,15]"));
}

// Publishes from inside a subscribe callback, which runs on the receive thread. The call must
// return 0 without waiting for that same thread, so no send timeout is logged.
TEST_P(RtdeLinkTest, APublishFromTheReceiveThreadIsWrittenAtOnce) {
  connectAndLogin();
  const int input = client_->setTopic(true, {"R1_standard_digital_output"}, 10, 3);
  auto& results = keep<Received<int>>();
  const int output = client_->setTopic(false, {"R1_standard_digital_input_bits"}, 50, 5);
  client_->subscribe(output, [&](InputParser&) {
    // The size check lets only the first callback publish, so the results hold exactly one return
    // code.
    if (results.size() == 0) results.add(client_->publish(input, [](OutputBuilder& b) { b.push(1); }));
  });
  ASSERT_TRUE(results.waitForCount(1));
  EXPECT_EQ(results.values().front(), 0);
  EXPECT_TRUE(RealtimeServer::waitUntil([&] { return !server().inputFrames().empty(); }, 3s));
  EXPECT_FALSE(log_.has("RTDE send TIMEOUT"));
}


TEST_P(RtdeLinkTest, FramesReachTheSubscriberInOrderHoweverTheyAreCut) {
  connectAndLogin();
  // For each way the server cuts the stream, frames must come whole and in order. Whole, split and
  // packed frames are checked in turn.
  for (const StreamShape shape : {StreamShape::Whole, StreamShape::Split, StreamShape::Packed}) {
    server().setStreamShape(shape);
    auto& stamps = keep<Received<double>>();
    // Channel 8 is asked for on every pass. This works only because removeTopic at the end of each
    // pass frees it again.
    const int channel = client_->setTopic(false, {"timestamp", "R1_actual_q"}, 200, 8);
    ASSERT_EQ(channel, 8);
    client_->subscribe(channel, [&stamps](InputParser& p) {
      const double stamp = p.popDouble();
      // Only frames whose joint vector has all six values are counted. A strictly rising timestamp
      // then shows no frame was reordered or merged.
      if (p.popVectorDouble().size() == 6) stamps.add(stamp);
    });
    ASSERT_TRUE(stamps.waitForCount(20)) << static_cast<int>(shape);
    client_->removeTopic(false, channel);
    const auto values = stamps.values();
    for (std::size_t i = 1; i < values.size(); ++i) ASSERT_LT(values[i - 1], values[i]) << i;
  }
  EXPECT_FALSE(log_.has("RTDE parse_error"));
}

TEST_P(RtdeLinkTest, BadFramesAreLoggedAndTheStreamGoesOn) {
  connectAndLogin();
  auto& bits = keep<Received<int64_t>>();
  subscribeInputBits(bits);
  ASSERT_TRUE(bits.waitForCount(1));
  // Three faults are sent: a frame for unknown channel 42, bytes that decode as neither CBOR nor
  // JSON, and a JSON object where an array is expected.
  server().sendRaw(RealtimeServer::frame({42, 1}));
  server().sendRaw(malformedFrame());
  server().sendRaw(RealtimeServer::frame({{"not", "an array"}}));
  EXPECT_TRUE(log_.waitFor("Cannot find chanel 42"));
  EXPECT_TRUE(log_.waitFor(stream() ? "RTDE parse_error: " : "RTDE UDP parse_error: "));
  EXPECT_TRUE(log_.waitFor("Json str is not array: \"{\"not\":\"an array\"}\""));
  const auto before = bits.size();
  // Five more good frames after the faults show the receive loop survived all three.
  EXPECT_TRUE(bits.waitForCount(before + 5));
}

TEST_P(RtdeLinkTest, AThrowingSubscriberIsLoggedPerFrameAndKeepsReceiving) {
  connectAndLogin();
  auto& calls = keep<std::atomic<int>>(0);
  const int channel = client_->setTopic(false, {"line_number"}, 100, 1);
  client_->subscribe(channel, [&calls](InputParser& p) {
    ++calls;
    // popBool on line_number's integer throws inside the callback. The client logs the error for
    // that frame and calls the callback again for the next one.
    p.popBool();  // an integer: the type error
  });
  ASSERT_TRUE(RealtimeServer::waitUntil([&] { return calls >= 3; }, 3s));
  EXPECT_GE(log_.count(stream() ? "RTDE type_error: " : "RTDE UDP type_error: "), 2);
}

INSTANTIATE_TEST_SUITE_P(Transports, RtdeLinkTest, testing::Values(Transport::Tcp, Transport::Uds, Transport::Udp),
                         transportName);

// ---- stream links (TCP and Unix socket) ----

class RtdeStreamTest : public RtdeLinkTest {};

// The event handler is set before connecting so the disconnect caused by the endpoint closing is
// seen.
TEST_P(RtdeStreamTest, TheEndpointClosingGivesExactlyOneDisconnectEvent) {
  auto& events = keep<std::atomic<int>>(0);
  auto& last = keep<std::atomic<int>>(-1);
  client_->setEventHandler([&](int event) {
    ++events;
    last = event;
  });
  connectAndLogin();
  auto& bits = keep<Received<int64_t>>();
  subscribeInputBits(bits);
  ASSERT_TRUE(bits.waitForCount(1));
  server().closeLinks();
  ASSERT_TRUE(RealtimeServer::waitUntil([&] { return events == 1; }, 3s));
  // The pause would expose a second event raised late by another thread noticing the close.
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(last, RtdeClient::Disconnected);
  EXPECT_FALSE(client_->hasConnected());
  EXPECT_FALSE(client_->hasLogined());
  EXPECT_EQ(client_->publish(1, [](OutputBuilder& b) { b.push(1); }), -1);
  EXPECT_TRUE(log_.has(GetParam() == Transport::Tcp ? "publish: RTDE client has not connected"
                                                     : "publish: RTDE Uds client has not connected"));
  // An explicit disconnect after the remote close returns 0 and must not raise another event.
  EXPECT_EQ(client_->disconnect(), 0);
  EXPECT_EQ(events, 1);
}

TEST_P(RtdeStreamTest, ReconnectingStartsFromAnEmptyRegistry) {
  connectAndLogin();
  ASSERT_EQ(client_->setTopic(false, {"line_number"}, 10, 4), 4);
  // A second connect while linked returns 1 and changes nothing. Disconnect then clears the
  // version to -1 and empties the maps.
  EXPECT_EQ(client_->connect("127.0.0.1", port_), 1);
  EXPECT_TRUE(log_.has("RTDE client already connected"));
  EXPECT_EQ(client_->disconnect(), 0);
  EXPECT_EQ(client_->getProtocolVersion(), -1);
  EXPECT_TRUE(client_->getOutputMaps().empty());
  connectAndLogin();
  // After reconnecting, earlier recipes are gone, so channel 4 is granted again.
  EXPECT_TRUE(client_->getRegisteredOutputRecipe().empty());
  EXPECT_EQ(client_->getProtocolVersion(), RealtimeServer::kProtocolVersion);
  EXPECT_EQ(client_->setTopic(false, {"line_number"}, 10, 4), 4);
}

TEST_P(RtdeStreamTest, TopicCallsNeedALink) {
  const bool tcp = GetParam() == Transport::Tcp;
  EXPECT_EQ(client_->setTopic(false, {"line_number"}, 10, 4), -1);
  EXPECT_TRUE(log_.has(tcp ? "setTopic: RTDE client has not connected" : "setTopic: RTDEUds  client has not connected"));
  // Before any link, setTopic fails with -1, removeTopic returns 1, and login fails.
  EXPECT_EQ(client_->removeTopic(false, 4), 1);
  EXPECT_EQ(client_->login("a", "b"), -1);
  ASSERT_EQ(client_->connect("127.0.0.1", port_), 0);
  // With a link but no login, setTopic still fails, now with the "not logined" text.
  EXPECT_EQ(client_->setTopic(false, {"line_number"}, 10, 4), -1);
  EXPECT_TRUE(log_.has(tcp ? "setTopic: RTDE client has not logined" : "setTopic: RTDE Uds client has not logined"));
}

TEST_P(RtdeStreamTest, DestroyingAPollingClientDisconnectsOnce) {
  auto& events = keep<std::atomic<int>>(0);
  client_->setEventHandler([&](int) { ++events; });
  connectAndLogin();
  client_.reset();
  // The destructor disconnects and raises its one event before returning, so the count is checked
  // right away.
  EXPECT_EQ(events, 1);
}

TEST_P(RtdeStreamTest, AHandshakeThatIsNotTheExpectedObjectRaises) {
  // The three texts are missing "version", an array where "input" should be an object, and text
  // that is not JSON. Each must throw from connect and leave the client unlinked.
  const std::vector<std::string> bad = {"{\"protocol\":\"rtde\",\"input\":{},\"output\":{}}\n\n",
                                        "{\"protocol\":\"rtde\",\"version\":1,\"input\":[],\"output\":{}}\n\n",
                                        "{nonsense}\n\n"};
  for (const auto& text : bad) {
    server().setHandshakeText(text);
    EXPECT_THROW(client_->connect("127.0.0.1", port_), nlohmann::json::exception) << text;
    EXPECT_FALSE(client_->hasConnected());
  }
}

INSTANTIATE_TEST_SUITE_P(Transports, RtdeStreamTest, testing::Values(Transport::Tcp, Transport::Uds), transportName);

// ---- TCP only: keep-alive, rate check, addresses ----

class RtdeTcpTest : public RtdeLinkTest {
 protected:
  void SetUp() override {
    // Timings are shortened before the base SetUp creates and links the client. TearDown restores
    // the defaults.
    orvo_sdk::rtdeTimings().tick = 40ms;
    orvo_sdk::rtdeTimings().rate_period = 500ms;
    RtdeLinkTest::SetUp();
  }
};

TEST_P(RtdeTcpTest, AnIdleLinkIsPingedFromTheThirdTickOn) {
  connectAndLogin();
  // With a 40 ms tick, three pings arrive well within the 3 s limit if an idle link is pinged.
  EXPECT_TRUE(RealtimeServer::waitUntil([&] { return server().pings() >= 3; }, 3s));
  EXPECT_TRUE(client_->hasConnected());
}

TEST_P(RtdeTcpTest, ALinkWithTrafficIsNotPinged) {
  connectAndLogin();
  auto& bits = keep<Received<int64_t>>();
  subscribeInputBits(bits, 200);
  // At 200 Hz, 60 frames take about 300 ms, roughly seven ticks of traffic without a single ping.
  ASSERT_TRUE(bits.waitForCount(60));
  EXPECT_EQ(server().pings(), 0);
}

TEST_P(RtdeTcpTest, ASilentTopicDrawsTheRateWarning) {
  connectAndLogin();
  server().setStreamShape(StreamShape::Silent);
  auto& bits = keep<Received<int64_t>>();
  subscribeInputBits(bits, 10);
  // At 10 Hz, a 0.5 s period expects 10 × 0.5 = 5 frames. The silent stream delivers 0, which
  // draws the warning.
  EXPECT_TRUE(log_.waitFor("The chanel 5 of RTDE received 0 packages less than 5 in 0.5 seconds"));
}

TEST_P(RtdeTcpTest, AStreamingTopicDrawsNoRateWarning) {
  connectAndLogin();
  auto& bits = keep<Received<int64_t>>();
  subscribeInputBits(bits, 100);
  // At 100 Hz, 150 frames span about 1.5 s, three rate periods, each far above the threshold.
  ASSERT_TRUE(bits.waitForCount(150));
  EXPECT_FALSE(log_.has("The chanel"));
}

TEST_P(RtdeTcpTest, ALoginThatTimesOutLeavesTheClientLoggedOut) {
  connectAndLogin();
  auto& slow = keep<std::atomic<bool>>(true);
  auto& entered = keep<Received<int>>();
  const int channel = client_->setTopic(false, {"line_number"}, 50, 1);
  client_->subscribe(channel, [&](InputParser&) {
    // exchange lets only the first frame's callback sleep, so later frames run at normal speed.
    if (slow.exchange(false)) {
      entered.add(1);
      // The 1300 ms stall is longer than the client's login wait, as the expected TIMEOUT log
      // below shows.
      std::this_thread::sleep_for(1300ms);  // the receive thread cannot take up a new login meanwhile
    }
  });
  ASSERT_TRUE(entered.waitForCount(1));
  client_->logout();
  EXPECT_EQ(client_->login("a", "b"), -1);
  EXPECT_TRUE(log_.has("RTDE client login TIMEOUT: "));
  EXPECT_FALSE(client_->hasLogined());
  // A later login works again.
  EXPECT_EQ(client_->login("a", "b"), 0);
  EXPECT_TRUE(client_->hasLogined());
}

TEST_P(RtdeTcpTest, AddressesAndRefusedConnections) {
  // A host name is not a numeric address, so "localhost" throws. An IPv6 literal gets -1 instead.
  EXPECT_THROW(client_->connect("localhost", port_), std::system_error);
  EXPECT_EQ(client_->connect("::1", port_), -1);
  server().stop();
  // Once the endpoint is stopped, the connection is refused, connect returns -1, and a log line is
  // written.
  EXPECT_EQ(client_->connect("127.0.0.1", port_), -1);
  EXPECT_TRUE(log_.has("RTDE client connect info FAILED: "));
}

INSTANTIATE_TEST_SUITE_P(Transports, RtdeTcpTest, testing::Values(Transport::Tcp), transportName);

// ---- Unix socket and UDP specifics ----

class RtdeUdsTest : public RtdeLinkTest {};

TEST_P(RtdeUdsTest, TheAddressIsIgnoredAndAMissingSocketFails) {
  // The Unix socket mode ignores host and port and connects to the fixture's path.
  EXPECT_EQ(client_->connect("", 0), 0);
  client_->disconnect();
  server().stop();
  ::unlink(socket_path_.c_str());
  EXPECT_EQ(client_->connect("not an address", -5), -1);
  EXPECT_TRUE(log_.has("Connect to " + socket_path_ + " FAILED: "));
  // A further attempt fails with its own log line naming the same path.
  EXPECT_EQ(client_->connect("", 0), -1);
  EXPECT_TRUE(log_.has("Disconnect before connect to " + socket_path_));
}

INSTANTIATE_TEST_SUITE_P(Transports, RtdeUdsTest, testing::Values(Transport::Uds), transportName);

class RtdeUdpTest : public RtdeLinkTest {};

TEST_P(RtdeUdpTest, NoConnectionStateAndNoLoginBeforeStart) {
  // A UDP login needs a prior connect, which starts the client's socket.
  EXPECT_EQ(client_->login("a", "b"), -1);
  EXPECT_TRUE(log_.has("login: RTDE UDP client has not started"));
  connectAndLogin();
  EXPECT_FALSE(client_->hasConnected());
  // UDP keeps no connection, so hasConnected stays false and disconnect returns -1 even after a
  // working login.
  EXPECT_EQ(client_->disconnect(), -1);
  EXPECT_TRUE(client_->hasLogined());
}

TEST_P(RtdeUdpTest, DatagramsFromAnyoneButTheControllerAreDropped) {
  connectAndLogin();
  auto& values = keep<Received<int>>();
  // Channel 77 was never announced, yet frames for it still reach this subscriber. That lets the
  // test use it without a recipe.
  client_->subscribe(77, [&values](InputParser& p) { values.add(p.popInt32()); });
  // The server records the one port the client sends from. The stranger aims there.
  ASSERT_EQ(server().udpPeerPorts().size(), 1u);
  const int stranger = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<std::uint16_t>(server().udpPeerPorts().front()));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const std::string forged = RealtimeServer::frame({77, 1});
  ::sendto(stranger, forged.data(), forged.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  ::close(stranger);
  // The pause lets the forged datagram arrive before the genuine one. Dropping it must come from
  // its sender address, not from timing.
  std::this_thread::sleep_for(50ms);
  server().sendRaw(RealtimeServer::frame({77, 2}));
  ASSERT_TRUE(values.waitForCount(1));
  std::this_thread::sleep_for(50ms);
  // Only the controller's value 2 is recorded. The stranger's 1 was discarded.
  EXPECT_EQ(values.values(), std::vector<int>{2});
}

TEST_P(RtdeUdpTest, AMapReplyThatIsNotCompactJsonRaises) {
  // The space after the first colon breaks the client's single-word read of the reply, so parsing
  // throws.
  server().setHandshakeText("{\"protocol\": \"rtde\",\"version\":1,\"input\":{},\"output\":{}}\n\n");
  EXPECT_THROW(client_->connect("127.0.0.1", port_), nlohmann::json::parse_error);
  // A host that is not a numeric IP throws instead of returning an error code.
  EXPECT_THROW(client_->connect("not-an-ip", port_), std::system_error);
}

INSTANTIATE_TEST_SUITE_P(Transports, RtdeUdpTest, testing::Values(Transport::Udp), transportName);

TEST(RtdeClientC, CreatesEveryModeAndDestroysNullQuietly) {
  // Modes 0 and 1 are stream clients whose disconnect returns 0 when unlinked. The UDP mode and
  // the out-of-range -1 still yield a client, but disconnect returns -1.
  for (const int mode : {0, 1, 2, -1}) {
    RtdeClient* client = createRtdeClient(mode);
    ASSERT_NE(client, nullptr);
    EXPECT_FALSE(client->hasConnected());
    EXPECT_EQ(client->getProtocolVersion(), -1);
    EXPECT_EQ(client->disconnect(), mode == 0 || mode == 1 ? 0 : -1);
    destroyRtdeClient(client);
  }
  // Destroying a null client must do nothing.
  destroyRtdeClient(nullptr);
}

}  // namespace
}  // namespace telm::rtde_test
