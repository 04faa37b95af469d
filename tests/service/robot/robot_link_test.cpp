// The robot link over a recording controller stand-in: login outcomes, the
// realtime input cache, inverse kinematics, IO and Modbus signals.

#include <gtest/gtest.h>

#include <chrono>

#include <array>
#include <functional>

#include "recording_backend.h"
#include "robot/robot.h"

namespace {

// Every test reaches the same process-wide Robot::instance(), so a setting a test changes, such as
// the relogin interval, has to be put back before the test ends or it leaks into later tests.
Robot& robot() { return Robot::instance(); }

// One login scenario: setup makes the recording backend fail at one step, expected is the
// ErrorCode that login must return, and realtime_attempted says whether an "rtdeConnect" entry
// must appear in the backend's call log.
struct LoginCase {
    // Turned into the gtest case suffix by the naming lambda of the instantiation, so it may hold
    // only letters, digits and underscores.
    const char* name;
    std::function<void(RecordingBackend&)> setup;
    Robot::ErrorCode expected;
    bool realtime_attempted;
};

class RobotLogin : public ::testing::TestWithParam<LoginCase> {};

TEST_P(RobotLogin, ReportsEachStepsFailureAndStartsRealtimeOnlyAfterSelection) {
    // With false the test performs the login it checks itself; tests below that use the default
    // argument issue calls without logging in first.
    RobotLinkScope scope(false);
    GetParam().setup(scope.backend());
    EXPECT_EQ(robot().login("127.0.0.1", 30004, "orvo", "739048"), GetParam().expected);
    const auto calls = scope.backend().calls();
    // The realtime channel counts as attempted when any "rtdeConnect" entry is in the log,
    // wherever it falls in the call order.
    const bool realtime = std::find(calls.begin(), calls.end(), "rtdeConnect") != calls.end();
    EXPECT_EQ(realtime, GetParam().realtime_attempted);
    // Without a selected robot no request reaches the controller's robot.
    std::vector<double> q{9};
    // Only failed logins check the guards: each request must be refused locally, and writes()
    // staying empty shows that none reached the controller.
    if (GetParam().expected != Robot::Success) {
        EXPECT_EQ(robot().ik({0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, q), -1);
        EXPECT_FALSE(robot().setStandardDigitalOutput(1, true));
        // interpolatePose returns the pose itself, so it reports the missing robot by throwing
        // RobotLinkError rather than with a code.
        EXPECT_THROW(robot().interpolatePose({0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1}, 0.5), RobotLinkError);
        EXPECT_TRUE(scope.backend().writes().empty());
    }
}

// Each step of login has a failing case: connect fails with ConnectionFailed, a refused or
// throwing login with LoginFailed, and a failing name query, an empty robot list or a refused
// selection with SelectionFailed; none of these reach the realtime channel. The last case shows
// that a refused realtime topic (channel -1) still ends in Success after the attempt.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, RobotLogin,
    ::testing::Values(
        LoginCase{"success", [](RecordingBackend&) {}, Robot::Success, true},
        LoginCase{"no_controller", [](RecordingBackend& b) { b.connect_result = -8; }, Robot::ConnectionFailed,
                  false},
        LoginCase{"refused_result", [](RecordingBackend& b) { b.login_result = 1; }, Robot::LoginFailed, false},
        LoginCase{"refused_exception", [](RecordingBackend& b) { b.login_throws = true; }, Robot::LoginFailed,
                  false},
        LoginCase{"names_query_fails", [](RecordingBackend& b) { b.names_throw = true; },
                  Robot::SelectionFailed, false},
        LoginCase{"empty_robot_list", [](RecordingBackend& b) { b.robot_names.clear(); },
                  Robot::SelectionFailed, false},
        LoginCase{"no_interface", [](RecordingBackend& b) { b.select_result = false; }, Robot::SelectionFailed,
                  false},
        LoginCase{"no_realtime_topic", [](RecordingBackend& b) { b.topic_channel = -1; }, Robot::Success, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The first listed name, R2, is the one selected even though R1 also exists. Connect is the very
// first call and carries "host:port".
TEST(RobotLink, LoginSelectsTheFirstRobotAndSubscribesTheInputBitsAt10Hz) {
    RobotLinkScope scope(false);
    auto& b = scope.backend();
    b.robot_names = {"R2", "R1"};
    ASSERT_EQ(robot().login("127.0.0.1", 30004, "welder", "secret"), Robot::Success);
    const auto calls = b.calls();
    EXPECT_EQ(calls.front(), "connect 127.0.0.1:30004");
    EXPECT_NE(std::find(calls.begin(), calls.end(), "selectRobot R2"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "rtdeSetTopic out R1_standard_digital_input_bits 10.000000 5"),
              calls.end());
    // The realtime link uses Robot::kRealtimePort, not the RPC port 30004 passed to login.
    EXPECT_EQ(b.rtde_port, Robot::kRealtimePort);
    EXPECT_EQ(b.last_user, "welder");
    EXPECT_EQ(b.last_password, "secret");
}

// No RobotLinkScope here: the test plugs in its own backend and unplugs it again with nullptr,
// leaving the singleton unlinked.
TEST(RobotLink, RequestTimeoutIsSetWhenTheCallsArePluggedIn) {
    auto backend = std::make_shared<RecordingBackend>();
    robot().useBackend(backend);
    // Plugging in a backend sets a 2000 request timeout at once, before any connect or login.
    EXPECT_EQ(backend->calls().front(), "setRequestTimeout 2000");
    robot().useBackend(nullptr);
    EXPECT_FALSE(robot().linked());
    // With no backend, login fails with ConnectionFailed instead of dereferencing a missing
    // backend.
    EXPECT_EQ(robot().login("127.0.0.1", 30004, "orvo", "739048"), Robot::ConnectionFailed);
}

// Before any record arrives the cached bits read 0; each pushed record then replaces the cache
// with no RPC call.
TEST(RobotLink, InputBitsFollowTheRealtimeRecordsOnTheGrantedChannel) {
    RobotLinkScope scope(false);
    scope.backend().topic_channel = 7;
    ASSERT_EQ(robot().login("127.0.0.1", 30004, "orvo", "739048"), Robot::Success);
    // The backend granted channel 7 when the topic was set, and the records are pushed on that
    // channel.
    EXPECT_EQ(scope.backend().lastTopic()->first, 7);
    EXPECT_EQ(robot().getStandardDigitalInputBits(), 0u);
    scope.backend().pushInputBits(0x5);
    EXPECT_EQ(robot().getStandardDigitalInputBits(), 0x5u);
    // -1 as a signed 64-bit value has every bit set, so reading it as unsigned gives ~0ull, which
    // shows that no sign or width is lost.
    scope.backend().pushInputBits(-1);  // all 64 bits travel as a signed value
    EXPECT_EQ(robot().getStandardDigitalInputBits(), ~0ull);
}

// Each case pairs the controller's joints and result code with what ik must return and whether the
// output is overwritten.
TEST(RobotLink, InverseKinematicsWritesTheTargetOnlyForAFullSolution) {
    RobotLinkScope scope;
    auto& b = scope.backend();
    const std::vector<double> near(6, 0.0);
    struct Case {
        std::pair<std::vector<double>, int> answer;
        int expected;
        bool written;
    };
    // Code 27 is passed through unchanged; a code of 0 with five or zero joints gives -1, because
    // only exactly six values count as a solution.
    const Case cases[] = {
        {{{1, 2, 3, 4, 5, 6}, 0}, 0, true},
        {{{1, 2, 3, 4, 5, 6}, 27}, 27, false},  // controller could not solve
        {{{1, 2, 3, 4, 5}, 0}, -1, false},      // five values are not six joints
        {{{}, 0}, -1, false},
    };
    for (const auto& c : cases) {
        b.ik_answer = c.answer;
        // Filled with 9.0 so that any partial write by a rejected answer would show up.
        std::vector<double> q(6, 9.0);
        EXPECT_EQ(robot().ik(near, near, q), c.expected);
        EXPECT_EQ(q, c.written ? c.answer.first : std::vector<double>(6, 9.0));

        // The std::array overload must follow the same rules; qa[4] becomes 5.0 only when the full
        // answer {1..6} is copied.
        std::array<double, 6> qa;
        qa.fill(9.0);
        EXPECT_EQ(robot().ik(std::array<double, 6>{}, std::array<double, 6>{}, qa), c.expected);
        EXPECT_EQ(qa[4], c.written ? 5.0 : 9.0);
    }
}

// A relogin interval of zero lets every failed call try to log in again at once, so the recovery
// at the end needs no waiting.
TEST(RobotLink, ALostLinkIsAnErrorNotACrash) {
    RobotLinkScope scope;
    robot().setReloginInterval(std::chrono::milliseconds(0));
    scope.backend().loseLink();
    std::vector<double> q(6, 9.0);
    EXPECT_THROW(robot().ik(q, q, q), RobotLinkError);
    EXPECT_THROW(robot().interpolatePose(q, q, 0.5), RobotLinkError);
    // Preset values that the failed getters must leave untouched, checked after the calls.
    bool level = true;
    double value = 3.0;
    EXPECT_FALSE(robot().setStandardDigitalOutput(1, true));
    EXPECT_FALSE(robot().getStandardDigitalInput(1, level));
    EXPECT_FALSE(robot().setStandardAnalogOutput(0, 1.0));
    EXPECT_FALSE(robot().getStandardAnalogInput(0, value));
    EXPECT_FALSE(robot().setModbusSignal("10.0.0.2,502", "gas_control", 1));
    EXPECT_FALSE(robot().getSignalNames());
    EXPECT_EQ(robot().getModbusSignalStatus("gas_control"), -1);
    EXPECT_FALSE(robot().hasLogined());
    EXPECT_TRUE(level);
    EXPECT_EQ(value, 3.0);
    // The controller comes back: the next call logs in again and works.
    scope.backend().loseLink(false);
    // The first call after the controller returns logs in again by itself and then succeeds.
    EXPECT_TRUE(robot().setStandardDigitalOutput(1, true));
    // Restores the default so later tests on the singleton see the normal relogin spacing.
    robot().setReloginInterval(Robot::kReloginInterval);
}

// The backend presets digital input 3 and analog input 1; output 1 reading high and analog output
// 2 reading 3.0 are values the recording backend answers by itself.
TEST(RobotLink, IoOperationsReachTheSelectedRobot) {
    RobotLinkScope scope;
    auto& b = scope.backend();
    b.digital_inputs[3] = true;
    b.analog_inputs[1] = 4.25;
    EXPECT_TRUE(robot().setStandardDigitalOutput(3, true));
    EXPECT_TRUE(robot().setToolDigitalOutput(1, false));
    EXPECT_TRUE(robot().setStandardAnalogOutput(0, 2.5));
    bool level = false;
    double value = 0.0;
    EXPECT_TRUE(robot().getStandardDigitalInput(3, level));
    EXPECT_TRUE(level);
    EXPECT_TRUE(robot().getStandardDigitalOutput(1, level));
    EXPECT_TRUE(level);
    EXPECT_TRUE(robot().getStandardAnalogInput(1, value));
    EXPECT_EQ(value, 4.25);
    EXPECT_TRUE(robot().getStandardAnalogOutput(2, value));
    EXPECT_EQ(value, 3.0);
    // Only setters are recorded as writes, in call order; analog values appear with six decimals,
    // so 2.5 becomes "2.500000".
    EXPECT_EQ(b.writeTexts(), (std::vector<std::string>{"DO 3 1", "TO 1 0", "AO 0 2.500000"}));

    // Any nonzero IO result from the controller turns the setter into false.
    b.io_result = 5;  // the controller refuses
    EXPECT_FALSE(robot().setStandardDigitalOutput(3, false));

    // The one-element vector is replaced with the three tool IO flags, not appended to.
    std::vector<bool> config{false};
    EXPECT_TRUE(robot().getToolIoConfig(config));
    EXPECT_EQ(config, (std::vector<bool>{false, true, false}));
}

// Negative IO numbers are rejected before the backend is touched, so its call log stays completely
// empty, not merely free of writes.
TEST(RobotLink, NegativeIoNumbersAreNeverSent) {
    RobotLinkScope scope;
    bool level = false;
    double value = 0.0;
    EXPECT_FALSE(robot().setStandardDigitalOutput(-1, true));
    EXPECT_FALSE(robot().setToolDigitalOutput(-1, true));
    EXPECT_FALSE(robot().setStandardAnalogOutput(-2, 1.0));
    EXPECT_FALSE(robot().getStandardDigitalInput(-1, level));
    EXPECT_FALSE(robot().getStandardAnalogOutput(-1, value));
    EXPECT_TRUE(scope.backend().calls().empty());
}

// The recording backend answers with a linear blend; at alpha 0.5 between 0 and {1..6}, each
// component is halved, and Robot returns that answer unchanged.
TEST(RobotLink, InterpolatePoseIsTheControllersAnswer) {
    RobotLinkScope scope;
    EXPECT_EQ(robot().interpolatePose({0, 0, 0, 0, 0, 0}, {1, 2, 3, 4, 5, 6}, 0.5),
              (std::vector<double>{0.5, 1, 1.5, 2, 2.5, 3}));
}

// Device text uses "host,port", while the status query sent first uses "host:port". An
// unregistered name is refused without a write. 70000 is cut to 16 bits: 70000 - 65536 = 4464.
// Once the device status is nonzero, writes are refused.
TEST(RobotLinkModbus, WritesOnlyRegisteredSignalsOfAConnectedDeviceCutTo16Bits) {
    RobotLinkScope scope;
    auto& b = scope.backend();
    b.signal_names = {"gas_control"};
    EXPECT_FALSE(robot().setModbusSignal("192.168.1.20,502", "unknown", 1));
    EXPECT_TRUE(robot().setModbusSignal("192.168.1.20,502", "gas_control", 70000));
    b.device_status["192.168.1.20:502"] = 1;
    EXPECT_FALSE(robot().setModbusSignal("192.168.1.20,502", "gas_control", 1));
    EXPECT_EQ(b.writeTexts(), std::vector<std::string>{"MB gas_control 4464"});
    const auto calls = b.calls();
    EXPECT_EQ(calls.front(), "getModbusDeviceStatus 192.168.1.20:502");
}

// The status query again comes first; the write then carries the device text in its comma form,
// and modbusIsConnected takes the colon form.
TEST(RobotLinkModbus, CustomCommandAsksTheDeviceNameAndSendsTheDeviceText) {
    RobotLinkScope scope;
    EXPECT_TRUE(robot().modbusSendCommand("192.168.1.20,502", 1, 6, {1, 2}));
    EXPECT_EQ(scope.backend().calls().front(), "getModbusDeviceStatus 192.168.1.20:502");
    EXPECT_EQ(scope.backend().writeTexts(), std::vector<std::string>{"CMD 192.168.1.20,502 1 6 2"});
    EXPECT_TRUE(robot().modbusIsConnected("192.168.1.20:502"));
}

// Adding a name that is already listed deletes it first, so exactly three calls appear, with the
// delete right before the add.
TEST(RobotLinkModbus, AddingAnExistingSignalReplacesIt) {
    RobotLinkScope scope;
    auto& b = scope.backend();
    b.signal_names = {"gas_control"};
    EXPECT_TRUE(robot().addModbusSignal("10.0.0.2,502", 3, "gas_control", 2001, Robot::ModbusSignalType_Holding));
    const auto calls = b.calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1], "modbusDeleteSignal gas_control");
    EXPECT_EQ(calls[2], "modbusAddSignal 10.0.0.2,502 3 gas_control 2001 3 0");
    // A nonzero add result from the controller makes addModbusSignal return false.
    b.modbus_add_result = 4;
    EXPECT_FALSE(robot().addModbusSignal("10.0.0.2,502", 3, "ready", 1, Robot::ModbusSignalType_Coil));
}

// Before any names are cached, getSignalIndex fails and resets index to -1.
TEST(RobotLinkModbus, SignalStatusAndIndexComeFromTheListedNames) {
    RobotLinkScope scope;
    auto& b = scope.backend();
    int index = 5;
    EXPECT_FALSE(robot().getSignalIndex("b", index));
    EXPECT_EQ(index, -1);
    b.signal_names = {"a", "b", "b"};
    // A name missing from the controller's list gets -1 without a status request being sent for
    // it.
    EXPECT_EQ(robot().getModbusSignalStatus("zz"), -1);
    const auto calls = b.calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "modbusGetSignalStatus zz"), 0);
    EXPECT_EQ(robot().getModbusSignalStatus("a"), 7);
    EXPECT_TRUE(robot().getSignalNames());
    // With the duplicate "b" entries, the index is that of the first one, 1.
    EXPECT_TRUE(robot().getSignalIndex("b", index));
    EXPECT_EQ(index, 1);
    b.loseLink();
    EXPECT_FALSE(robot().getSignalNames());
    // A failed getSignalNames leaves the cached names in place, so index lookups still work.
    EXPECT_TRUE(robot().getSignalIndex("b", index));  // the cache stays as it was
}

}  // namespace
