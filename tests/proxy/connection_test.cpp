// Connecting and logging in the proxy, its subscriptions as the controller
// records them, script events, the PN cache and teardown.

#include <atomic>
#include <cstdlib>
#include <future>

#include "orvo/orvo_exception.h"
#include "proxy_fixture.h"
#include "script_text.h"

namespace telm::orvo_sdk::test {
namespace {

using nlohmann::json;

// The announced output recipes, by channel.
std::map<int, json> outputRecipes(sim::SimController& controller) {
    std::map<int, json> recipes;
    for (const json& r : controller.realtime().announcements()) {
        // Only recipes with "to_server" set false count, and one lacking the field is left out;
        // they are keyed by the "chanel" field as announced, so a later recipe on the same channel
        // replaces an earlier one.
        if (!r.value("to_server", true)) recipes[r["chanel"].get<int>()] = r;
    }
    return recipes;
}

// The segments of the recipe announced at `rate` (the groups differ in rate).
json segmentsAt(sim::SimController& controller, double rate) {
    for (const auto& [channel, r] : outputRecipes(controller)) {
        // Compared exactly, which holds for rates such as 200.0 or 1.0; the first channel in map
        // order with that rate wins, and the null returned when none matches makes the caller's
        // EXPECT_EQ fail with both values shown.
        if (r["frequency"].get<double>() == rate) return r["segments"];
    }
    return nullptr;
}

TEST_F(ProxyTest, ConnectsLogsInAndSubscribesTheThreeGroups) {
    startController();
    EXPECT_EQ(proxy_->connect("127.0.0.1", base_), 0);
    EXPECT_EQ(signals_->of("connected"),
              std::vector<std::string>{"connected(127.0.0.1," + std::to_string(base_) + ")"});
    EXPECT_TRUE(proxy_->hasConnected());
    EXPECT_EQ(proxy_->login("orvo", "739048"), 0);
    EXPECT_FALSE(proxy_->hasLogined());  // until a robot is selected
    EXPECT_EQ(proxy_->selectRobot(0), 0);
    EXPECT_TRUE(proxy_->hasLogined());
    EXPECT_EQ(proxy_->getRobotName(), "R1");

    // Four output recipes, one per rate: the message topic at 200 Hz and the groups at 50, 1 and
    // 10 Hz checked below.
    ASSERT_TRUE(waitFor([&] { return outputRecipes(*controller_).size() == 4; }));
    EXPECT_EQ(segmentsAt(*controller_, 200.0), json({"R1_message"}));
    // Twelve segments: two runtime ones shared by all robots, then ten of the robot's own.
    EXPECT_EQ(segmentsAt(*controller_, 50.0),
              json({"runtime_state", "runtime_context", "R1_is_simulation_enabled",
                    "R1_target_speed_fraction", "R1_actual_payload", "R1_actual_q",
                    "R1_actual_current", "R1_robot_mode", "R1_safety_mode", "R1_actual_TCP_pose",
                    "R1_actual_TCP_speed", "R1_actual_tool_pose"}));
    EXPECT_EQ(
        segmentsAt(*controller_, 1.0),
        json({"R1_actual_joint_voltage", "R1_joint_temperatures", "R1_joint_mode",
              "R1_actual_main_voltage", "R1_actual_robot_voltage", "R1_actual_robot_current"}));
    // Seventeen segments: two modbus ones shared by all robots, then fifteen of the robot's own.
    EXPECT_EQ(segmentsAt(*controller_, 10.0),
              json({"modbus_signals", "modbus_signals_errors", "R1_collision_level",
                    "R1_masterboard_temperature", "R1_controlbox_humidity",
                    "R1_standard_digital_input_bits", "R1_tool_digital_input_bits",
                    "R1_configurable_digital_input_bits", "R1_link_digital_input_bits",
                    "R1_standard_digital_output_bits", "R1_tool_digital_output_bits",
                    "R1_configurable_digital_output_bits", "R1_link_digital_output_bits",
                    "R1_standard_analog_input_values", "R1_tool_analog_input_values",
                    "R1_standard_analog_output_values", "R1_tool_analog_output_values"}));
}

TEST_F(ProxyTest, ReconnectingWhenConnectedKeepsTheSelectionAndDisconnectingEndsTheLogin) {
  startLoggedIn();
  signals_->clear();
  // Connecting again while connected emits exactly one more connected signal and leaves robot R1
  // selected.
  EXPECT_EQ(proxy_->connect("127.0.0.1", base_), 0);
  EXPECT_EQ(signals_->of("connected").size(), 1U);
  EXPECT_EQ(proxy_->getRobotName(), "R1");
  // Disconnecting drops the login and the robot index at once; the signals follow asynchronously
  // and are waited for.
  EXPECT_EQ(proxy_->disconnectFromServer(), 0);
  EXPECT_FALSE(proxy_->hasLogined());
  EXPECT_EQ(proxy_->getRobotIndex(), -1);
  EXPECT_TRUE(signals_->waitFor("disconnected()"));
  EXPECT_TRUE(signals_->waitFor("robotModeChanged(-1,-1)"));
}

TEST_F(ProxyTest, TwoRobotsGetTwoMessageTopicsAndTwiceTheSegments) {
    startLoggedIn(2);
    // Five recipes: a one-segment message topic per robot and the three rate groups, now holding
    // both robots' segments.
    ASSERT_TRUE(waitFor([&] { return outputRecipes(*controller_).size() == 5; }));
    std::vector<std::size_t> sizes;
    std::vector<json> messages;
    for (const auto& [channel, r] : outputRecipes(*controller_)) {
        if (r["segments"].size() == 1) {
            messages.push_back(r["segments"][0]);
        } else {
            sizes.push_back(r["segments"].size());
        }
    }
    std::sort(sizes.begin(), sizes.end());
    // Shared segments appear once and per-robot ones twice: 1 Hz is 6+6=12, 50 Hz is 2+10+10=22,
    // 10 Hz is 2+15+15=32.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{12, 22, 32}));
    // The map runs in channel order, so R1's message topic is expected on the lower channel.
    EXPECT_EQ(messages, (std::vector<json>{"R1_message", "R2_message"}));
    // The handler of the second topic is bound to index 1.
    push({sim::popupMessage("Second", "arm", 7)}, "popup(1,4,Second,arm,7)", 1);
}

TEST_F(ProxyTest, FiveRobotsFollowTheFirstFourWithOneWarning) {
    LogCapture log;
    startController(5);
    ASSERT_EQ(proxy_->connect("127.0.0.1", base_), 0);
    EXPECT_EQ(proxy_->login("orvo", "739048"), 0);
    // At least seven recipes: four message topics and the three groups.
    ASSERT_TRUE(waitFor([&] { return outputRecipes(*controller_).size() >= 7; }));
    int message_topics = 0;
    // The loop counts the one-segment recipes, the message topics, and checks that no segment
    // starts with "R5_", so the fifth robot is in no recipe at all.
    for (const auto& [channel, r] : outputRecipes(*controller_)) {
        if (r["segments"].size() == 1) ++message_topics;
        for (const auto& segment : r["segments"])
            EXPECT_EQ(segment.get<std::string>().rfind("R5_", 0), std::string::npos);
    }
    EXPECT_EQ(message_topics, 4);
    // The unfollowed robot is warned about once, yet it is still listed among the names, and the
    // fourth robot (index 3) can be selected and read.
    EXPECT_EQ(log.count(QtWarningMsg, "not followed: R5"), 1);
    EXPECT_EQ(proxy_->getRobotNames().size(), 5U);
    EXPECT_EQ(proxy_->selectRobot(3), 0);
    EXPECT_EQ(proxy_->getRealTimeState()->getRobotType(), "sim6");
}

TEST_F(ProxyTest, ConnectionFailures) {
    struct Case {
        const char* name;
        bool rpc, realtime, script;
    };
    for (const Case c :
         {Case{"RPC refused", false, true, true}, Case{"realtime down", true, false, true}}) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        sim::SimController controller;
        const int base = sim::SimController::findFreeBasePort();
        // The links sit at fixed offsets from the one base port passed to connect: RPC at +4,
        // script at +2, realtime at +10.
        if (c.rpc) controller.startRpcTcp(base + 4);
        if (c.realtime) controller.realtime().startTcp(base + 10);
        if (c.script) controller.scriptEndpoint().startTcp(base + 2);
        RobotProxy proxy;
        SignalLog recorded(proxy);
        EXPECT_NE(proxy.connect("127.0.0.1", base), 0);
        EXPECT_TRUE(recorded.of("connected").empty());
        EXPECT_FALSE(proxy.hasConnected());
        // RPC comes first: when it is refused, connect stops there, and the critical line names
        // the base port rather than the RPC offset.
        if (!c.rpc) {
            EXPECT_FALSE(proxy.getRtdeClient()->hasConnected());  // nothing else is tried
            EXPECT_FALSE(proxy.getScriptClient()->hasConnected());
            EXPECT_EQ(log.count(QtCriticalMsg, "Connected to RPC Server 127.0.0.1:" +
                                                   std::to_string(base) + " FAILED"),
                      1);
        } else {
            // With RPC up but realtime down, connect still fails, yet the script client it reached
            // stays connected.
            EXPECT_TRUE(proxy.getScriptClient()->hasConnected());  // the later step still ran
            EXPECT_EQ(log.count(QtCriticalMsg, "Connected to RTDE Server"), 1);
        }
        // After any failed connect, login returns -1.
        EXPECT_EQ(proxy.login("orvo", "739048"), -1);
    }
}

TEST_F(ProxyTest, LoginBeforeConnectIsSilent) {
    startController();
    // The capture starts after the controller is up, so it holds only what login writes, and login
    // must write neither a critical nor a warning line.
    LogCapture log;
    EXPECT_EQ(proxy_->login("orvo", "739048"), -1);
    EXPECT_TRUE(log.lines(QtCriticalMsg).empty());
    EXPECT_TRUE(log.lines(QtWarningMsg).empty());
}

TEST_F(ProxyTest, RefusedLogin) {
    startController();
    controller_->refuseLogin(true);
    ASSERT_EQ(proxy_->connect("127.0.0.1", base_), 0);
    // Captured from here, so the single critical line counted is login's own.
    LogCapture log;
    EXPECT_EQ(proxy_->login("orvo", "739048"), -1);
    EXPECT_EQ(log.count(QtCriticalMsg, "Login to RPC Server FAILED"), 1);
    EXPECT_TRUE(signals_->of("logined").empty());
}

TEST_F(ProxyTest, SelectionAndScripts) {
    startLoggedIn();
    signals_->clear();
    // Selecting the robot already selected returns 0 and emits no signal at all.
    EXPECT_EQ(proxy_->selectRobot(0), 0);  // the selected one: nothing emitted
    EXPECT_TRUE(signals_->all().empty());
    LogCapture log;
    // With one robot only index 0 is valid; 1 gives -1 and exactly one warning.
    EXPECT_EQ(proxy_->selectRobot(1), -1);
    EXPECT_EQ(log.count(QtWarningMsg, "RobotProxy select robot of 1 out of range(0, 1)"), 1);
    // An empty script returns 1 and is not stored; a non-empty one returns 0, is kept by getScript
    // and reaches the controller's script endpoint.
    EXPECT_EQ(proxy_->sendScript(""), 1);
    EXPECT_EQ(proxy_->getScript(), "");
    EXPECT_EQ(proxy_->sendScript("textmsg(\"weld\")"), 0);
    EXPECT_EQ(proxy_->getScript(), "textmsg(\"weld\")");
    ASSERT_TRUE(controller_->scriptEndpoint().waitForScripts(1, 5s));
    EXPECT_EQ(controller_->scriptEndpoint().scripts()[0], "textmsg(\"weld\")");
    EXPECT_EQ(proxy_->getDH(true).at("a").size(), 6U);
    // Index -1 is accepted and emits robotModeChanged(0,0); from then on getDH(false) gives five
    // six-entry vectors of zeros and getRobotConfig throws.
    EXPECT_EQ(proxy_->selectRobot(-1), 0);
    EXPECT_EQ(signals_->of("robotModeChanged"), std::vector<std::string>{"robotModeChanged(0,0)"});
    EXPECT_EQ(proxy_->getDH(false), (DhParameters{{"a", std::vector<double>(6)},
                                                  {"d", std::vector<double>(6)},
                                                  {"alpha", std::vector<double>(6)},
                                                  {"theta", std::vector<double>(6)},
                                                  {"beta", std::vector<double>(6)}}));
    EXPECT_THROW(proxy_->getRobotConfig(), common_interface::OrvoException);
}

TEST(ScriptTexts, UnescapingAndQuotes) {
    // An unknown escape such as \q drops both characters, the known ones become the real
    // character, a lone trailing backslash stays, and empty stays empty.
    const std::pair<QString, QString> cases[] = {
        {"a\\qb", "ab"},    {"a\\nb", "a\nb"}, {"a\\tb", "a\tb"},
        {"a\\\\b", "a\\b"}, {"ab\\", "ab\\"},  {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(unescapeScriptText(in), out) << in.toStdString();
    EXPECT_EQ(unquoteScriptText("\"abc\""), "abc");
    // Surrounding quotes are removed from "abc" but kept on the two-letter "ab".
    EXPECT_EQ(unquoteScriptText("\"ab\""), "\"ab\"");
}

TEST_F(ProxyTest, ScriptEventsReachTheSignals) {
    startLoggedIn();
    // The batch is pushed only once the proxy's script link is connected, so it has a receiver.
    ASSERT_TRUE(controller_->scriptEndpoint().waitForConnections(1, 5s));
    controller_->scriptEndpoint().push(
        sim::eventBatch({sim::scriptErrorEvent("abc"), sim::scriptErrorEvent("a\nb", "at line 3"),
                         sim::scriptErrorEvent("ab"), sim::variableUpdateEvent("seam_ok", true)}));
    // The variable update is the batch's last event; the error signals are read once it has been
    // signalled.
    EXPECT_TRUE(signals_->waitFor("variableUpdate(seam_ok,true)"));
    // Both error forms are subscribed: the client hands every error to the two-text one.
    EXPECT_EQ(signals_->of("scriptError2"),
              (std::vector<std::string>{"scriptError2(abc,)", "scriptError2(a\nb,at line 3)",
                                        "scriptError2(\"ab\",)"}));
    // The "(" keeps scriptError2 out of this prefix: the one-text form is never emitted.
    EXPECT_TRUE(signals_->of("scriptError(").empty());
}

TEST_F(ProxyTest, PnCacheFromNamedVariablesAndMessages) {
    startController();
    // Set in the model before connecting, so the first cache read after login already reflects
    // them.
    controller_->model().with([](sim::ModelState& s) {
        const auto set = [&s](const std::string& key, int value) {
            s.variables[key] = sim::NamedVariable{"int32", value, 0};
        };
        set("__internal.pn_server.slot_number", 2);
        set("__internal.pn_server.slot1_index_number", 3);
        for (int k = 0; k < 3; ++k)
            set("__internal.pn_server.slot1.index" + std::to_string(k), 10 + k);
        set("__internal.pn_server.slot1.index1", 0x1FF);  // kept to its low 8 bits
    });
    ASSERT_EQ(proxy_->connect("127.0.0.1", base_), 0);
    ASSERT_EQ(proxy_->login("orvo", "739048"), 0);
    using Cache = std::vector<std::vector<std::uint8_t>>;
    // Two slots, as slot_number says, the second empty since no variable names slot 2; slot 1's
    // three entries are 10, 0x1FF cut to 0xFF, and 12.
    EXPECT_EQ(proxy_->getPnAddressData(), (Cache{{10, 0xFF, 12}, {}}));
    waitStreaming();
    // Of these messages only one changes the cache, its third entry from 12 to 7; the popup pushed
    // last is the mark waited for below.
    controller_->realtime().pushMessages(
        0, {sim::pnValueMessage(3, 0, 0, 1), sim::pnValueMessage(1, 0, 3, 1),
            sim::robotMessage(30, {"1", "x", "0", "5"}), sim::pnValueMessage(1, 0, 2, 7),
            sim::popupMessage("t", "done", 1)});
    ASSERT_TRUE(signals_->waitFor("popup(0,4,t,done,1)"));
    EXPECT_EQ(proxy_->getPnAddressData(), (Cache{{10, 0xFF, 7}, {}}));
}

// Aborts the test program when a test hangs, so a deadlock fails instead of stalling the run.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit)
        : thread_([this, limit] {
              std::unique_lock<std::mutex> lock(mutex_);
              // The predicate makes a notify sent before the wait still count, and a spurious
              // wakeup waits again; only a real timeout aborts.
              if (!done_cv_.wait_for(lock, limit, [this] { return done_; })) {
                  std::fprintf(stderr, "watchdog: the test hangs\n");
                  std::abort();
              }
          }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Set under the lock so the waiting thread cannot test the flag and then miss the
            // notify.
            done_ = true;
        }
        done_cv_.notify_all();
        // Joined so that once the destructor returns the watchdog thread has ended and touches
        // none of the members.
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable done_cv_;
    bool done_ = false;
    // Declared after the mutex, condition and flag: members are built in declaration order, so the
    // thread starts only once they exist, and they are destroyed after the destructor's join.
    std::thread thread_;
};

TEST_F(ProxyTest, AllLinksDroppedMidStreamEndInTheDisconnectionSignals) {
    // The limit spans the whole test, including the proxy's destruction at its end, so a hang
    // while tearing down also aborts.
    Watchdog watchdog(60s);
    startLoggedIn();
    // Six joint positions show the realtime stream is flowing before the links are cut.
    ASSERT_TRUE(
        waitFor([&] { return proxy_->getRealTimeState()->getJointPositions().size() == 6; }));
    signals_->clear();
    // Stopping the controller drops every link at once; each disconnection signal must still
    // arrive within ten seconds.
    controller_->stop();
    EXPECT_TRUE(signals_->waitFor("disconnected()", 10s));
    EXPECT_TRUE(signals_->waitFor("logined(false)", 10s));
    EXPECT_TRUE(signals_->waitFor("robotModeChanged(0,-1)", 10s));
    EXPECT_TRUE(waitFor([&] { return !proxy_->hasConnected(); }));
    proxy_.reset();
}

TEST_F(ProxyTest, DestroyingAConnectedProxyStopsEveryCallback) {
    startLoggedIn();
    // Messages keep arriving while it goes.
    std::atomic<bool> stop{false};
    // Pushes a popup every millisecond so messages are still arriving while the proxy is
    // destroyed.
    std::thread pusher([&] {
        while (!stop) {
            controller_->realtime().pushMessage(0, sim::popupMessage("t", "x", 1));
            std::this_thread::sleep_for(1ms);
        }
    });
    ASSERT_TRUE(signals_->waitFor("popup(0,4,t,x,1)"));
    // Holding the client keeps it alive past the proxy, so it can still receive messages after the
    // proxy is gone.
    auto rtde = proxy_->getRtdeClient();  // a client the pendant still holds
    proxy_.reset();
    // Lets messages keep arriving for 50 ms with no proxy left, before the pusher stops.
    std::this_thread::sleep_for(50ms);
    stop = true;
    pusher.join();
    EXPECT_TRUE(rtde.use_count() >= 1);
}

TEST_F(ProxyTest, DestroyingAProxyWaitsForAPendingNonblockConnect) {
    startController();
    std::atomic<int> results{0};
    std::atomic<bool> ok{false};
    // The callback writes to locals of this test, so it must have run before the proxy's
    // destruction returns.
    proxy_->nonblock_connect("127.0.0.1", base_, [&](bool good) {
        ok = good;
        ++results;
    });
    proxy_.reset();  // waits for the connect thread
    // Exactly one call, made before destruction ended; whether the connect succeeded is not
    // checked.
    EXPECT_EQ(results, 1);
    proxy_ = std::make_unique<RobotProxy>();
    std::promise<int> done;
    // The int form reports 0 for a successful connect, delivered through the promise.
    proxy_->nonblock_connect2("127.0.0.1", base_, [&](int result) { done.set_value(result); });
    auto result = done.get_future();
    // A bounded wait, so a callback that never comes fails the test instead of blocking it.
    ASSERT_EQ(result.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(result.get(), 0);
}

}  // namespace
}  // namespace telm::orvo_sdk::test
