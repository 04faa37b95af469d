// The host's IO model on a simulated controller through the robot proxy.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "pendio/host/host_io_model.h"
#include "pendio/host/rigport_io_backend.h"
#include "sim_robot.h"

using namespace telm::pendio;
using namespace telm::pendio::host;
using telm::sim::RobotIo;

namespace {

// Each test gets a fresh simulated robot and a host IO model whose backend is set to the robot's
// before any test body runs. robotIo forwards a callable to robot_.io; the tests pass lambdas that
// read or write RobotIo fields and use the value they return.
class RobotLinkTest : public ::testing::Test {
 protected:
  void SetUp() override { model_.setBackend(robot_.backend()); }
  template <class F>
  auto robotIo(F&& f) {
    return robot_.io(std::forward<F>(f));
  }

  telm::test::SimRobot robot_;
  HostIoModel model_;
};

struct DigitalCase {
  // group is a pointer to the RobotIo member vector that holds this channel; index selects the
  // entry in it.
  const char* name;                 // default name in the host's model
  std::vector<bool> RobotIo::*group;  // where the controller keeps it
  int index;
};

// Tool pin 1 is set to output on the robot before the cases run. For each case, setValue(true)
// must land in the robot's vector. The robot then clears that entry directly, and getValue must
// report false, which shows reads go to the robot and are not cached.
TEST_F(RobotLinkTest, DigitalOutputsAreWrittenToAndReadFromTheRobot) {
  robotIo([](RobotIo& io) { return io.tool_is_input[1] = false; });
  const DigitalCase cases[] = {{"standard_output_3", &RobotIo::standard_outputs, 3},
                               {"configurable_output_15", &RobotIo::configurable_outputs, 15},
                               {"tool_output_1", &RobotIo::tool_outputs, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto io = std::dynamic_pointer_cast<DigitalIo>(model_.getIo(c.name));
    ASSERT_TRUE(io);
    ASSERT_TRUE(io->setValue(true));
    EXPECT_TRUE(robotIo([&](RobotIo& r) { return bool((r.*c.group)[c.index]); }));
    robotIo([&](RobotIo& r) { return (r.*c.group)[c.index] = false; });
    EXPECT_FALSE(io->getValue());  // read from the robot, not remembered
  }
}

// Inputs report what the robot sets. setValue on an input returns false and leaves the robot's
// value at true.
TEST_F(RobotLinkTest, InputsAreTheRobotsAndCannotBeWritten) {
  const DigitalCase cases[] = {{"standard_input_0", &RobotIo::standard_inputs, 0},
                               {"configurable_input_7", &RobotIo::configurable_inputs, 7},
                               {"tool_input_2", &RobotIo::tool_inputs, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto io = std::dynamic_pointer_cast<DigitalIo>(model_.getIo(c.name));
    ASSERT_TRUE(io);
    robotIo([&](RobotIo& r) { return (r.*c.group)[c.index] = true; });
    EXPECT_TRUE(io->getValue());
    EXPECT_FALSE(io->setValue(false));
    EXPECT_TRUE(robotIo([&](RobotIo& r) { return bool((r.*c.group)[c.index]); }));
  }
}

// Analog values pass through unchanged as volts. 3.25 written to output 1 appears in
// standard_analog_outputs[1] and reads back. Input values 1.5 and 0.75 set on the robot read back
// exactly.
TEST_F(RobotLinkTest, AnalogChannelsCarryVolts) {
  auto out = std::dynamic_pointer_cast<AnalogIo>(model_.getIo("standard_analog_output_1"));
  ASSERT_TRUE(out);
  ASSERT_TRUE(out->setValue(3.25));
  EXPECT_DOUBLE_EQ(robotIo([](RobotIo& r) { return r.standard_analog_outputs[1]; }), 3.25);
  EXPECT_DOUBLE_EQ(out->getValue(), 3.25);

  robotIo([](RobotIo& r) { return r.standard_analog_inputs[0] = 1.5; });
  robotIo([](RobotIo& r) { return r.tool_analog_inputs[1] = 0.75; });
  EXPECT_DOUBLE_EQ(std::dynamic_pointer_cast<AnalogIo>(model_.getIo("standard_analog_input_0"))->getValue(), 1.5);
  EXPECT_DOUBLE_EQ(std::dynamic_pointer_cast<AnalogIo>(model_.getIo("tool_analog_input_1"))->getValue(), 0.75);
}

// The controller is scripted to answer -1 to the set call, so setValue returns false. After that
// script is cleared, getValue reads false from the robot, so the refused write was not remembered.
TEST_F(RobotLinkTest, AWriteTheRobotRefusesIsReportedAndNotRemembered) {
  robot_.controller.setResult("R1.IoControl.setStandardDigitalOutput", -1);
  auto io = std::dynamic_pointer_cast<DigitalIo>(model_.getIo("standard_output_0"));
  EXPECT_FALSE(io->setValue(true));
  robot_.controller.clearScript("R1.IoControl.setStandardDigitalOutput");
  EXPECT_FALSE(io->getValue());
}

// Once the controller is stopped, both reads and writes throw instead of returning a value.
TEST_F(RobotLinkTest, ALostLinkThrowsToTheCaller) {
  auto io = std::dynamic_pointer_cast<DigitalIo>(model_.getIo("standard_output_0"));
  robot_.controller.stop();
  EXPECT_ANY_THROW(io->getValue());
  EXPECT_ANY_THROW(io->setValue(true));
}

// The endpoint may record the script after sendRobotScript returns, so the test polls every 10 ms
// for up to 5 s. It then expects exactly this one program, unchanged.
TEST_F(RobotLinkTest, AProgramReachesTheRobotsScriptChannel) {
  const std::string program = "function main()\n  set_standard_digital_out(1, true)\nend\nmain()";
  ASSERT_TRUE(sendRobotScript(*robot_.proxy, program));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (robot_.controller.scriptEndpoint().scripts().empty() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(robot_.controller.scriptEndpoint().scripts(), std::vector<std::string>{program});
}

// An address without a port, or with a port that is not all digits, is refused with a reason
// mentioning HOST:BASE. A reachable controller given the wrong password answers "login refused".
// In every case the password must not appear in the error text.
TEST(RobotLinkConnect, BadAddressesAndRefusedLoginsAreToldWithoutThePassword) {
  telm::sim::SimController controller;
  // startOnFreeBase returns the base port the controller listens on, so good points at this
  // controller.
  const int base = controller.startOnFreeBase();
  const std::string good = "127.0.0.1:" + std::to_string(base);
  struct Case {
    std::string address, password, reason;
  } cases[] = {{"127.0.0.1", "739048", "HOST:BASE"},
               {"127.0.0.1:abc", "739048", "HOST:BASE"},
               {"127.0.0.1:30000x", "739048", "HOST:BASE"},
               {good, "secret-word", "login refused"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    std::string error;
    EXPECT_FALSE(connectRobot(c.address, "orvo", c.password, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(error.find(c.password), std::string::npos) << error;
  }
}

}  // namespace
