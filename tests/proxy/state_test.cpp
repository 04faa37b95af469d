// The state cache: defaults, values streamed from the model, frames decoded
// by the handlers, the track recorder, and getters that never wait for a refresh.

#include "proxy_fixture.h"
#include "rtde/rtde_payload.h"

namespace telm::orvo_sdk::test {
namespace {

using nlohmann::json;

// A registered Modbus signal with its value and error.
sim::ModbusSignal modbusSignal(const char* name, int value, int error) {
    sim::ModbusSignal signal;
    signal.name = name;
    signal.device = "127.0.0.1,502";
    signal.value = value;
    signal.error = error;
    return signal;
}

// Puts a JSON payload behind an InputParser as if it had arrived in a frame, so the handlers can
// be fed without any connection.
std::unique_ptr<InputParser> parserOf(json payload) {
    auto parser = std::make_unique<InputParser>();
    parser->impl->setPayload(std::move(payload));
    return parser;
}

// A state object over clients that are not connected, with robot R1 named and selected.
class DetachedState : public ::testing::Test {
protected:
    // Both clients are built with 0 and never connected, so the state changes only when a test
    // calls a handler directly.
    RealtimeRobotState state_{std::make_shared<RpcClient>(0), std::make_shared<RtdeClient>(0)};
};

TEST_F(DetachedState, DefaultsWithNoRobotSelected) {
    EXPECT_EQ(state_.getDof(), 6);
    EXPECT_EQ(state_.getRobotType(), "unkown");
    EXPECT_EQ(state_.getGravity(), (std::vector<double>{0.0, 0.0, -9.81}));
    EXPECT_EQ(state_.getRuntimeState(), RuntimeState::Stopped);
    EXPECT_EQ(state_.getLineNumber(), -1);
    EXPECT_EQ(state_.getThreadID(), -1);
    EXPECT_TRUE(state_.getJointPositions().empty());
    EXPECT_EQ(state_.getRobotModeType(), RobotModeType::Disconnected);
    EXPECT_EQ(state_.getRealDHParam().at("beta"), std::vector<double>(6, 0.0));
    EXPECT_FALSE(state_.getStandardDigitalInput(0));
    EXPECT_EQ(state_.selectRobot(0), -1);  // no names before login
}

TEST_F(DetachedState, IoFrameFillsBitVectorsFromWords) {
    // Sets bit 0 and bit 63; the cast makes the JSON value a negative signed word, so the handler
    // must read the top bit correctly.
    const std::int64_t bits_0_and_63 = static_cast<std::int64_t>((1ULL << 63) | 1ULL);
    // After the first element come the Modbus values and the Modbus errors, which the two getters
    // below read back.
    json frame = json::array({2, {5, 9}, {0, 1}});
    // Four robots' worth: the handler reads only what the topic holds.
    frame.push_back(3);                                        // collision level
    frame.push_back(35.0);                                     // temperature
    frame.push_back(40.0);                                     // humidity
    frame.push_back(bits_0_and_63);                            // standard inputs
    frame.push_back(2);                                        // tool inputs
    frame.push_back(0);                                        // configurable inputs
    frame.push_back(static_cast<std::int64_t>(0xFFFFFFFFLL));  // link inputs: 32 bits
    for (int i = 0; i < 4; ++i) frame.push_back(0);
    frame.push_back({1.5, 2.5});
    frame.push_back(json::array());
    frame.push_back({0.25});
    frame.push_back(json::array());
    auto parser = parserOf(frame);
    state_.handleIoFrame(*parser, 1);
    EXPECT_EQ(state_.getModbusSignalValues(), (std::vector<int>{5, 9}));
    EXPECT_EQ(state_.getModbusSignalErrors(), (std::vector<int>{0, 1}));
    EXPECT_FALSE(state_.getStandardDigitalInput(0));  // no robot selected yet
}

// Ten frames with the 0.1 setting give two samples, one per five frames; the second setting, 0.01,
// gives none.
TEST_F(DetachedState, TrackRecorderSamplesEveryNthUpdate) {
    // The frame holds the runtime state "Running", a context whose second value, 42, becomes the
    // line number, and joint vectors of 0.1 that the callback receives as q.
    json frame = json::array({0,
                              "Running",
                              {1, 42, 0},
                              false,
                              1.0,
                              {0.0, {0, 0, 0}, {0, 0, 0}, std::vector<double>(6, 0.0)},
                              std::vector<double>(6, 0.1),
                              std::vector<double>(6, 0.0),
                              "Running",
                              "Normal",
                              std::vector<double>(6, 0.2),
                              std::vector<double>(6, 0.0),
                              std::vector<double>(6, 0.0)});
    int samples = 0;
    std::vector<double> last_q;
    state_.startTrackRecord(
        [&](const std::vector<double>& q, const std::vector<double>&) {
            ++samples;
            last_q = q;
        },
        0.1);
    for (int i = 0; i < 10; ++i) state_.handleStateFrame(*parserOf(frame), 1);
    EXPECT_EQ(samples, 2);
    EXPECT_EQ(last_q, std::vector<double>(6, 0.1));
    EXPECT_EQ(state_.getLineNumber(), 42);
    EXPECT_EQ(state_.getRuntimeState(), RuntimeState::Running);
    // Starting again replaces the earlier callback and setting, so any sample from here on would
    // raise samples above 2.
    state_.startTrackRecord(
        [&](const std::vector<double>&, const std::vector<double>&) { ++samples; }, 0.01);
    for (int i = 0; i < 10; ++i) state_.handleStateFrame(*parserOf(frame), 1);
    EXPECT_EQ(samples, 2);  // a count of 0 leaves the recorder off
}

TEST_F(ProxyTest, ModelValuesReachTheGetters) {
    startLoggedIn();
    // Model changes reach the proxy only through the stream, so each check below polls with
    // waitFor rather than reading once.
    controller_->model().with([](sim::ModelState& s) {
        s.robots[0].joints = {0.1, -1.2, 1.3, -1.4, -1.5, 0.6};
        s.robots[0].io.standard_inputs[3] = true;
        s.robots[0].io.standard_analog_outputs = {1.5, 2.5};
        s.modbus.signals.push_back(modbusSignal("sensor", 7, 0));
        s.modbus.signals.push_back(modbusSignal("valve", 1, 3));
    });
    auto state = proxy_->getRealTimeState();
    EXPECT_TRUE(waitFor([&] {
        return state->getJointPositions() == std::vector<double>{0.1, -1.2, 1.3, -1.4, -1.5, 0.6};
    }));
    EXPECT_TRUE(waitFor([&] { return state->getStandardDigitalInput(3); }));
    EXPECT_FALSE(state->getStandardDigitalInput(2));
    // Indices out of range (64 and -1 for standard inputs, 32 for link inputs) read as false
    // instead of failing.
    EXPECT_FALSE(state->getStandardDigitalInput(64));
    EXPECT_FALSE(state->getStaticLinkInput(32));
    EXPECT_FALSE(state->getStandardDigitalInput(-1));
    EXPECT_TRUE(waitFor([&] { return state->getStandardAnalogOutput(1) == 2.5; }));
    // Index 2 lies past the two analog outputs set above and reads 0.0.
    EXPECT_EQ(state->getStandardAnalogOutput(2), 0.0);
    EXPECT_TRUE(waitFor([&] { return state->getModbusSignalValues() == std::vector<int>{7, 1}; }));
    EXPECT_EQ(state->getModbusSignalErrors(), (std::vector<int>{0, 3}));
    EXPECT_EQ(state->getTcpPose().size(), 6U);
    EXPECT_TRUE(waitFor([&] { return state->getJointVoltages() == std::vector<double>(6, 48.0); }));
    EXPECT_EQ(state->getMainCurrent(), state->getRobotCurrent());
    EXPECT_EQ(state->getRobotType(), "sim6");
    EXPECT_EQ(state->getStandardDigitalInputNum(), 16);
    EXPECT_EQ(state->getJointMaxSpeeds(),
              std::vector<double>(6, 3.14));  // power-on values at login
}

// While a gravity request is held back by the controller, the getters must still answer from the
// cache in well under its 500 ms delay.
TEST_F(ProxyTest, GettersDoNotWaitForARefresh) {
    startLoggedIn();
    auto state = proxy_->getRealTimeState();
    controller_->model().with([](sim::ModelState& s) { s.robots[0].robot_mode = "Idle"; });
    ASSERT_TRUE(waitFor([&] { return state->getRobotModeType() == RobotModeType::Idle; }));
    // Cleared so that waitForRequests counts only the request that the mode change triggers.
    controller_->clearRequests();
    controller_->setDelay("R1.RobotConfig.getGravity", std::chrono::milliseconds(500), 1);
    controller_->model().with([](sim::ModelState& s) {
        s.robots[0].robot_mode = "Running";
    });  // the handler reads gravity
    // Waiting until the request has arrived ensures the slow call is in flight when timing starts.
    ASSERT_TRUE(controller_->waitForRequests("R1.RobotConfig.getGravity", 1, 5s));
    const auto start = std::chrono::steady_clock::now();
    state->getJointPositions();
    state->getRobotModeType();
    // A fresh getRealTimeState call is timed too, so fetching the state object must not wait
    // either.
    proxy_->getRealTimeState()->getTcpPose();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
}

// Only the controller is started, with no connection, so these calls answer with placeholder
// values.
TEST_F(ProxyTest, UnimplementedOperationsWarn) {
    startController();
    // Created after startController, so only the warnings from the four calls below take part in
    // the exact comparison.
    LogCapture log;
    auto state = proxy_->getRealTimeState();
    EXPECT_EQ(state->getTcpForce(), std::vector<double>(6, 0.0));
    EXPECT_EQ(state->setToolAnalogInputDomain(0, 1), -1);
    EXPECT_EQ(state->getToolAnalogInputDomain(0), -1);
    EXPECT_EQ(state->getJointServoMode(), std::vector<common_interface::JointServoModeType>(
                                              6, common_interface::JointServoModeType::Unknown));
    // Compared as an exact list in call order; each text must match character for character,
    // trailing space included.
    EXPECT_EQ(log.lines(QtWarningMsg),
              (std::vector<std::string>{
                  "RealtimeRobotState::getTcpForce is not yet completed. ",
                  "RealtimeRobotState::setToolAnalogInputDomainis not yet completed. ",
                  "RealtimeRobotState::getToolAnalogInputDomain not yet completed. ",
                  "RealtimeRobotState::getJointServoMode is not yet completed. "}));
}

}  // namespace
}  // namespace telm::orvo_sdk::test
