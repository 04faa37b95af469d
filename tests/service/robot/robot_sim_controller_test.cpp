// The robot link and a power-source driver against the simulated controller,
// through the robot SDK.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "robot/controller_backend.h"
#include "robot/robot.h"
#include "sim_controller/kinematics.h"
#include "sim_controller/sim_controller.h"
#include "welder/aotai_welder.h"

namespace {

using telm::sim::ModelState;

// Runs the SDK backend against a simulated controller whose RPC server starts on port 0;
// startRpcTcp returns the port it actually bound. TearDown unplugs the backend so the shared Robot
// keeps no link to a controller that is about to be destroyed.
class RobotOnSimController : public ::testing::Test {
protected:
    void SetUp() override {
        port_ = controller_.startRpcTcp(0);
        robot().useBackend(makeSdkControllerBackend());
    }
    void TearDown() override { robot().useBackend(nullptr); }
    Robot& robot() { return Robot::instance(); }
    // The default password is one the simulated controller accepts; LoginOutcomes shows that
    // "wrong" is refused.
    Robot::ErrorCode login(const std::string& password = "739048") {
        return robot().login("127.0.0.1", port_, "orvo", password);
    }

    telm::sim::SimController controller_;
    int port_ = 0;
};

// Each attempt after the first plugs in a fresh backend. The scripted empty robot list gives
// SelectionFailed, clearScripts restores the normal answers, and after stop the saved port gives
// ConnectionFailed.
TEST_F(RobotOnSimController, LoginOutcomes) {
    EXPECT_EQ(login("wrong"), Robot::LoginFailed);
    controller_.setResult("getRobotNames", nlohmann::json::array());
    robot().useBackend(makeSdkControllerBackend());
    EXPECT_EQ(login(), Robot::SelectionFailed);
    controller_.clearScripts();
    robot().useBackend(makeSdkControllerBackend());
    EXPECT_EQ(login(), Robot::Success);
    EXPECT_TRUE(robot().hasLogined());

    // Saved before stop so the login below targets the port that was just closed.
    const int closed = port_;
    controller_.stop();
    robot().useBackend(makeSdkControllerBackend());
    EXPECT_EQ(robot().login("127.0.0.1", closed, "orvo", "739048"), Robot::ConnectionFailed);
}

// When the controller goes away and comes back on the same ports, the link
// logs in again by itself on the next call; while it is away, calls fail
// with false or an error naming the lost link (never a crash).
TEST_F(RobotOnSimController, ControllerDropsAndComesBack) {
    // A zero interval lets the call after the restart log in again at once.
    robot().setReloginInterval(std::chrono::milliseconds(0));
    ASSERT_EQ(login(), Robot::Success);
    controller_.stop();
    std::vector<double> q(6, 0.0);
    EXPECT_FALSE(robot().setStandardDigitalOutput(2, true));
    try {
        robot().ik(q, q, q);
        // Reached only when ik returns normally with the controller stopped.
        ADD_FAILURE() << "no error without a controller";
    } catch (const RobotLinkError& e) {
        EXPECT_NE(std::string(e.what()).find("lost the controller link"), std::string::npos) << e.what();
    }
    // The restart must bind the same port, because the backend reconnects to the address it logged
    // in with.
    ASSERT_EQ(controller_.startRpcTcp(port_), port_);
    EXPECT_TRUE(robot().setStandardDigitalOutput(2, true));
    robot().setReloginInterval(Robot::kReloginInterval);
}

// A failed call logs in again at most once per interval.
TEST_F(RobotOnSimController, LoginsAgainAreSpacedOut) {
    // The fixture keeps the default relogin interval, so the second drop below falls inside the
    // interval that started with the first relogin.
    ASSERT_EQ(login(), Robot::Success);
    controller_.stop();
    ASSERT_EQ(controller_.startRpcTcp(port_), port_);
    // Counts the "__login__" requests seen since clearRequests; each bool comparison adds 0 or 1.
    const auto logins = [this] {
        std::size_t n = 0;
        for (const auto& request : controller_.requests()) n += request.method == "__login__";
        return n;
    };
    controller_.clearRequests();
    EXPECT_TRUE(robot().setStandardDigitalOutput(1, true));  // logs in again
    controller_.stop();
    ASSERT_EQ(controller_.startRpcTcp(port_), port_);
    EXPECT_FALSE(robot().setStandardDigitalOutput(1, true));  // too soon for another login
    EXPECT_EQ(logins(), 1u);
}

// Counts every entry in a directory; on Linux, /proc/self/task holds one entry per thread and
// /proc/self/fd one per open descriptor.
std::size_t entriesOf(const char* dir) {
    std::size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) n += !entry.path().empty();
    return n;
}

// 50 drops and returns leave no thread or descriptor behind, and the input
// subscription comes back with the link each time.
TEST_F(RobotOnSimController, FiftyDropsLeakNothingAndTheInputsComeBack) {
    // Short request time-outs: a call over a connection whose controller has
    // gone waits for one before the link logs in again.
    const auto backend = makeSdkControllerBackend();
    // The timeout is set after useBackend because plugging in a backend sets its own request
    // timeout, which would overwrite an earlier 300.
    robot().useBackend(backend);
    backend->setRequestTimeout(300);
    // A separate realtime server on an ephemeral port; Robot has to learn that port before login
    // opens the subscription.
    const int realtime_port = controller_.realtime().startTcp(0);
    robot().setRealtimePort(realtime_port);
    robot().setReloginInterval(std::chrono::milliseconds(0));
    ASSERT_EQ(login(), Robot::Success);
    std::vector<double> q(6, 0.0);
    // The pose comes from forward kinematics of known joints, so interpolatePose is always given a
    // reachable pose.
    const std::vector<double> pose = telm::sim::arm::forward({0.1, -1.4, 1.5, -1.6, -1.5, 0.2});
    std::size_t threads = 0, descriptors = 0;
    // Each cycle stops the controller, checks on every tenth cycle that a call throws while it is
    // down, restarts both servers on their old ports, flips input 5 and lets interpolatePose
    // trigger the relogin. It then waits up to 150 × 20 ms = 3 s for the realtime bit to follow.
    for (int cycle = 0; cycle < 50; ++cycle) {
        SCOPED_TRACE(cycle);
        controller_.stop();
        if (cycle % 10 == 0) EXPECT_THROW(robot().interpolatePose(pose, pose, 0.5), RobotLinkError);
        ASSERT_EQ(controller_.startRpcTcp(port_), port_);
        ASSERT_EQ(controller_.realtime().startTcp(realtime_port), realtime_port);
        const bool bit = cycle % 2 == 0;
        controller_.model().with([bit](ModelState& s) { s.robots[0].io.standard_inputs[5] = bit; });
        EXPECT_EQ(robot().interpolatePose(pose, pose, 0.5).size(), 6u);
        for (int i = 0; i < 150 && ((robot().getStandardDigitalInputBits() >> 5) & 1u) != bit; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ((robot().getStandardDigitalInputBits() >> 5) & 1u, bit ? 1u : 0u);
        // The baseline is taken at cycle 5, after the first connections exist, so only growth over
        // the later 44 cycles is measured against the small slack below.
        if (cycle == 5) {  // after the first connections are made
            threads = entriesOf("/proc/self/task");
            descriptors = entriesOf("/proc/self/fd");
        }
    }
    EXPECT_LE(entriesOf("/proc/self/task"), threads + 2);
    EXPECT_LE(entriesOf("/proc/self/fd"), descriptors + 4);
    // Restores the singleton's realtime port and relogin interval for later tests.
    robot().setRealtimePort(Robot::kRealtimePort);
    robot().setReloginInterval(Robot::kReloginInterval);
}

// ik is seeded with joints near the true ones. The check compares only the position (the first
// three values) of the forward pose of the solution, so any joint solution that reaches the point
// passes.
TEST_F(RobotOnSimController, KinematicsAndInterpolationRoundTrips) {
    ASSERT_EQ(login(), Robot::Success);
    const std::vector<double> q{0.1, -1.4, 1.5, -1.6, -1.5, 0.2};
    const std::vector<double> pose = telm::sim::arm::forward(q);
    std::vector<double> solved;
    ASSERT_EQ(robot().ik(std::vector<double>{0.12, -1.38, 1.48, -1.62, -1.52, 0.18}, pose, solved), 0);
    const std::vector<double> back = telm::sim::arm::forward(solved);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(back[i], pose[i], 1e-6);

    const std::vector<double> p1{0.3, 0.1, 0.4, 3.1, 0.0, 0.0};
    const std::vector<double> p2{0.5, -0.1, 0.2, 3.1, 0.0, 0.5};
    // Alpha 0 and 1 must give back the end poses' positions to within 1e-9.
    for (const double alpha : {0.0, 1.0}) {
        const auto p = robot().interpolatePose(p1, p2, alpha);
        ASSERT_EQ(p.size(), 6u);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(p[i], (alpha == 0.0 ? p1 : p2)[i], 1e-9);
    }
}

// Setter results are checked in the model's state, and input and analog values written into the
// model are read back through the link.
TEST_F(RobotOnSimController, IoSetAndRead) {
    ASSERT_EQ(login(), Robot::Success);
    EXPECT_TRUE(robot().setStandardDigitalOutput(3, true));
    EXPECT_TRUE(controller_.model().with([](ModelState& s) { return bool(s.robots[0].io.standard_outputs[3]); }));
    controller_.model().with([](ModelState& s) { s.robots[0].io.standard_inputs[5] = true; });
    bool level = false;
    EXPECT_TRUE(robot().getStandardDigitalInput(5, level));
    EXPECT_TRUE(level);
    EXPECT_TRUE(robot().setStandardAnalogOutput(1, 2.5));
    double value = 0;
    EXPECT_TRUE(robot().getStandardAnalogOutput(1, value));
    EXPECT_DOUBLE_EQ(value, 2.5);
    // The controller refuses an IO it does not have.
    EXPECT_FALSE(robot().setStandardDigitalOutput(99, true));
}

// The driver uses Modbus TCP with device text "host,port" and slave 1. Connecting registers 16
// signals in the model, and device() reports the colon form.
TEST_F(RobotOnSimController, ModbusSignalsAndAnAotaiDriver) {
    ASSERT_EQ(login(), Robot::Success);
    AoTaiWelder driver;
    ASSERT_EQ(driver.setCommMode(WelderCommMode_ModbusTcp, "127.0.0.1,502", 1), 0);
    ASSERT_EQ(driver.connect(), 0);
    EXPECT_EQ(controller_.model().with([](ModelState& s) { return s.modbus.signals.size(); }), 16u);
    EXPECT_TRUE(driver.isConnected());
    EXPECT_EQ(driver.device(), "127.0.0.1:502");

    ASSERT_EQ(driver.robotReady(true), 0);
    ASSERT_EQ(driver.startWelding(), 0);
    ASSERT_EQ(driver.FeedbackCurrent(250), 0);
    // Reads a signal's value from the model, or -1 when no signal has that name.
    const auto value = [this](const std::string& name) {
        return controller_.model().with([&](ModelState& s) {
            for (const auto& signal : s.modbus.signals)
                if (signal.name == name) return signal.value;
            return -1;
        });
    };
    EXPECT_EQ(value("welding_control"), 3);
    EXPECT_EQ(value("given_current"), 32767);
    // The same 16-bit cut as the recording tests: 70000 arrives as 4464.
    EXPECT_TRUE(robot().setModbusSignal("127.0.0.1,502", "given_voltage", 70000));
    EXPECT_EQ(value("given_voltage"), 4464);
    EXPECT_FALSE(robot().setModbusSignal("127.0.0.1,502", "not_registered", 1));

    // Status: the controller's values and error flags in its signal order.
    std::vector<int> values, errors;
    // Collects values and error flags in the model's signal order, the order setModbusValue
    // expects, with ready_state forced to 0x22 before it is copied.
    controller_.model().with([&](ModelState& s) {
        for (auto& signal : s.modbus.signals) {
            if (signal.name == "ready_state") signal.value = 0x22;
            values.push_back(signal.value);
            errors.push_back(signal.error);
        }
    });
    driver.setModbusValue(values, errors);
    bool ready = false;
    driver.robotIsReady(ready);
    EXPECT_TRUE(ready);
}

}  // namespace

// The cached input bits follow the controller's inputs through the realtime
// subscription (10 Hz), without any RPC call.
TEST_F(RobotOnSimController, InputBitsFollowTheSimulatedInputs) {
    // The realtime server must be running and its port set before login, since login opens the
    // subscription.
    robot().setRealtimePort(controller_.realtime().startTcp(0));
    ASSERT_EQ(login(), Robot::Success);
    // Polls up to 100 × 20 ms = 2 s and returns the last cached value, so a mismatch shows in the
    // assertion.
    const auto waitForBits = [this](std::uint64_t expected) {
        for (int i = 0; i < 100 && robot().getStandardDigitalInputBits() != expected; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return robot().getStandardDigitalInputBits();
    };
    controller_.model().with([](ModelState& s) { s.robots[0].io.standard_inputs[3] = true; });
    // Input 3 alone gives bits 1 << 3 = 8; after the change below only input 0 is high, giving 1.
    EXPECT_EQ(waitForBits(1u << 3), 1u << 3);
    controller_.model().with([](ModelState& s) {
        s.robots[0].io.standard_inputs[3] = false;
        s.robots[0].io.standard_inputs[0] = true;
    });
    EXPECT_EQ(waitForBits(1u), 1u);
    // Restores the default realtime port on the shared Robot.
    robot().setRealtimePort(Robot::kRealtimePort);
}
