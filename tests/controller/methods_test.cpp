// The robot model behind the RPC methods, driven over the wire by a raw client.

#include <gtest/gtest.h>

#include <cmath>

#include "controller_fixture.h"
#include "sim_controller/kinematics.h"
#include "sim_controller/pose_math.h"

namespace telm::sim::test {
namespace {

using nlohmann::json;
using Vec = std::vector<double>;

// The fixture adds nothing to LoggedInTest; each test talks to the logged-in controller through
// the result and errorCode helpers.
class MethodsTest : public LoggedInTest {};

TEST_F(MethodsTest, InverseKinematicsRoundTripReproducesTheTarget) {
  const Vec targets[] = {
      {-0.45, -0.20, 0.35, M_PI, 0.0, 0.3},
      {-0.30, 0.25, 0.50, 2.5, 0.4, -1.0},
      {0.40, -0.30, 0.20, -3.0, -0.2, 2.0},
  };
  for (const Vec& target : targets) {
    // The current joints serve as the seed, so the solver starts near the robot's present
    // configuration.
    const Vec seed = result("R1.RobotState.getJointPositions").get<Vec>();
    const json ik = result("R1.RobotAlgorithm.inverseKinematics", {{"qnear", seed}, {"pose", target}});
    ASSERT_EQ(ik.size(), 2U);
    // A status of 0 in the second element means the solve succeeded; any other value fails the
    // test and prints the target.
    ASSERT_EQ(ik[1], 0) << "target " << json(target).dump();
    const json fk = result("R1.RobotAlgorithm.forwardKinematics", {{"q", ik[0]}});
    ASSERT_EQ(fk[1], 0);
    const Vec reached = fk[0].get<Vec>();
    EXPECT_LE(pose::distance(reached, target), 1e-9);
    EXPECT_LE(pose::angleDistance(reached, target), 1e-9);
    // The controller's forward kinematics and the library's agree.
    EXPECT_EQ(reached, arm::forward(ik[0].get<Vec>()));
  }
}

TEST_F(MethodsTest, KinematicsStatusForBadInput) {
  const Vec seed(6, 0.1);
  // A pose 3 m along x gives non-convergence, not a dimension error, since both vectors have the
  // right length.
  EXPECT_EQ(result("R1.RobotAlgorithm.inverseKinematics", {{"qnear", seed}, {"pose", {3.0, 0, 0, 0, 0, 0}}})[1],
            arm::kIkNoConverge);
  // A qnear with two values fails the dimension check before any solving begins.
  EXPECT_EQ(result("R1.RobotAlgorithm.inverseKinematics", {{"qnear", {0, 0}}, {"pose", Vec(6, 0.0)}})[1],
            arm::kDimensionError);
  EXPECT_EQ(result("R1.RobotAlgorithm.forwardKinematics", {{"q", {0, 0, 0, 0, 0}}})[1], arm::kDimensionError);
  // A pose given as a string is rejected with the JSON-RPC invalid-params error instead of a
  // kinematics status.
  EXPECT_EQ(errorCode("R1.RobotAlgorithm.inverseKinematics", {{"qnear", seed}, {"pose", "x"}}), -32602);
}

TEST_F(MethodsTest, TcpPoseFollowsJointsAndTcpOffset) {
  const Vec q = {0.2, -1.0, 1.2, -1.5, -1.4, 0.4};
  const Vec offset = {0, 0, 0.15, 0, 0, 0};
  controller_->model().with([&](ModelState& s) {
    s.robots[0].joints = q;
    s.robots[0].tcp_offset = offset;
  });
  EXPECT_EQ(result("R1.RobotState.getJointPositions").get<Vec>(), q);
  // The TCP pose applies the model's 0.15 m offset, while the tool pose is the bare flange
  // computed with no offset.
  EXPECT_EQ(result("R1.RobotState.getTcpPose").get<Vec>(), arm::forward(q, offset));
  EXPECT_EQ(result("R1.RobotState.getToolPose").get<Vec>(), arm::forward(q));
  EXPECT_EQ(result("R1.RobotAlgorithm.forwardKinematics", {{"q", q}})[0].get<Vec>(), arm::forward(q, offset));
  EXPECT_EQ(result("R1.RobotAlgorithm.forwardToolKinematics", {{"q", q}})[0].get<Vec>(), arm::forward(q));
  const Vec other = {0, 0, 0.3, 0, 0, 0};
  // forwardKinematics1 uses the offset it is given and ignores the model's offset.
  EXPECT_EQ(result("R1.RobotAlgorithm.forwardKinematics1", {{"q", q}, {"tcp_offset", other}})[0].get<Vec>(),
            arm::forward(q, other));
}

TEST_F(MethodsTest, ModesFollowTheModel) {
  EXPECT_EQ(result("R1.RobotState.getRobotModeType"), "Running");
  EXPECT_EQ(result("R1.RobotState.getSafetyModeType"), "Normal");
  EXPECT_EQ(result("R1.RobotState.isPowerOn"), true);
  controller_->model().with([](ModelState& s) {
    s.robots[0].robot_mode = "PowerOff";
    s.robots[0].safety_mode = "ProtectiveStop";
    s.robots[0].power_on = false;
  });
  EXPECT_EQ(result("R1.RobotState.getRobotModeType"), "PowerOff");
  EXPECT_EQ(result("R1.RobotState.getSafetyModeType"), "ProtectiveStop");
  EXPECT_EQ(result("R1.RobotState.isPowerOn"), false);
  // With power off, each of the six joints reports "Poweroff".
  EXPECT_EQ(result("R1.RobotState.getJointState"), json(std::vector<std::string>(6, "Poweroff")));
  EXPECT_EQ(result("R1.RobotState.getMasterBoardUniqueId"), "SIM-MASTER");
}

TEST_F(MethodsTest, ReadsTheProxyMakesAtLogin) {
  EXPECT_EQ(result("RuntimeMachine.getStatus"), "Stopped");
  EXPECT_EQ(result("R1.RobotConfig.getDof"), 6);
  // The real parameter table's a column must equal the kinematics library's table.
  const json dh = result("R1.RobotConfig.getKinematicsParam", {{"real", true}});
  EXPECT_EQ(dh["a"], json(arm::dhTable().a));
  EXPECT_EQ(dh["d"][0], 0.1625);
  // The other columns are checked only for length, one entry per joint.
  for (const char* key : {"alpha", "theta", "beta"}) {
    EXPECT_EQ(dh[key].size(), 6U) << key;
  }
  EXPECT_EQ(result("R1.RobotManage.getOperationalMode"), "Manual");
  EXPECT_EQ(result("R1.RobotManage.isLinkModeEnabled"), false);
  EXPECT_EQ(result("R1.RobotConfig.getGravity"), json({0.0, 0.0, -9.81}));
}

TEST_F(MethodsTest, TcpOffsetSetThroughConfigMovesTheTcpPose) {
  const Vec offset = {0, 0, 0.2, 0, 0, 0};
  // An offset set over RPC is stored in the model, where both getTcpOffset and getTcpPose see it.
  EXPECT_EQ(result("R1.RobotConfig.setTcpOffset", {{"offset", offset}}), 0);
  EXPECT_EQ(result("R1.RobotConfig.getTcpOffset").get<Vec>(), offset);
  const Vec q = result("R1.RobotState.getJointPositions").get<Vec>();
  EXPECT_EQ(result("R1.RobotState.getTcpPose").get<Vec>(), arm::forward(q, offset));
  // An offset with three values instead of six is refused as invalid params.
  EXPECT_EQ(errorCode("R1.RobotConfig.setTcpOffset", {{"offset", {0, 0, 1}}}), -32602);
}

TEST_F(MethodsTest, InterpolatePoseOverTheWire) {
  const Vec p1 = {0, 0, 0, 0, 0, 0};
  const Vec p2 = {1, 1, 1, 0, 0, 1};
  const Vec mid = result("Math.interpolatePose", {{"alpha", 0.5}, {"p1", p1}, {"p2", p2}}).get<Vec>();
  EXPECT_EQ(mid, pose::interpolate(p1, p2, 0.5));
  // The last angle runs from 0 to 1, so halfway is 0.5.
  EXPECT_NEAR(mid[5], 0.5, 1e-12);
  const Vec composed = result("Math.poseTrans", {{"pose_from", p2}, {"pose_from_to", p1}}).get<Vec>();
  // p1 is the zero pose, so composing p2 with it gives back p2.
  EXPECT_EQ(composed, pose::trans(p2, p1));
  EXPECT_EQ(result("Math.poseEqual", {{"p1", p1}, {"p2", p1}, {"eps", 1e-9}}), true);
  // The quaternion {1, 0, 0, 0} answers zero roll, pitch and yaw.
  EXPECT_EQ(result("Math.quaternionToRpy", {{"quant", {1, 0, 0, 0}}}), json({0.0, 0.0, 0.0}));
}

TEST_F(MethodsTest, TcpOffsetIsIdentifiedFromPosesAroundOnePoint) {
  const Vec tcp = {0.01, -0.02, 0.18, 0, 0, 0};
  const Vec point = {-0.4, 0.1, 0.2, 0, 0, 0};
  std::vector<Vec> flanges;
  for (const Vec& rpy : {Vec{M_PI, 0, 0}, Vec{2.8, 0.3, 0.2}, Vec{-2.9, -0.2, 1.0}, Vec{3.0, 0.1, -0.8}}) {
    // Put the TCP on the point with this orientation: flange = T(point, rpy) * T(tcp)^-1.
    const Vec tool = {point[0], point[1], point[2], rpy[0], rpy[1], rpy[2]};
    // Each flange pose puts the unknown TCP on the same point with a different orientation; the
    // identification recovers the offset from that.
    flanges.push_back(pose::trans(tool, pose::inverse(tcp)));
  }
  const json answer = result("Math.tcpOffsetIdentify", {{"poses", flanges}});
  ASSERT_EQ(answer[1], 0);
  // Only the position part of the identified offset is compared.
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(answer[0][i].get<double>(), tcp[i], 1e-9);
  }
  // All poses alike: the offset cannot be told.
  EXPECT_EQ(result("Math.tcpOffsetIdentify", {{"poses", {flanges[0], flanges[0], flanges[0]}}})[1], -17);
  // An empty list gets the same status as identical poses.
  EXPECT_EQ(result("Math.tcpOffsetIdentify", {{"poses", json::array()}})[1], -17);
}

TEST_F(MethodsTest, DigitalAndAnalogIoRoundTrip) {
  EXPECT_EQ(result("R1.IoControl.setStandardDigitalOutput", {{"index", 3}, {"value", true}}), 0);
  EXPECT_EQ(result("R1.IoControl.getStandardDigitalOutput", {{"index", 3}}), true);
  // The outputs come back as a bit mask, and output 3 alone gives 8.
  EXPECT_EQ(result("R1.IoControl.getStandardDigitalOutputs"), 8U);
  EXPECT_EQ(result("R1.IoControl.setStandardAnalogOutput", {{"index", 1}, {"value", 4.5}}), 0);
  EXPECT_EQ(result("R1.IoControl.getStandardAnalogOutput", {{"index", 1}}), 4.5);
  EXPECT_EQ(result("R1.IoControl.setToolDigitalOutputPulse", {{"duration", 0.5}, {"index", 1}, {"value", true}}), 0);
  // The pulse on tool output 1 sets bit 1, giving 2.
  EXPECT_EQ(result("R1.IoControl.getToolDigitalOutputs"), 2U);
  controller_->model().with([](ModelState& s) {
    s.robots[0].io.standard_inputs[0] = true;
    s.robots[0].io.standard_inputs[15] = true;
    s.robots[0].io.standard_analog_inputs[0] = 2.25;
  });
  EXPECT_EQ(result("R1.IoControl.getStandardDigitalInput", {{"index", 15}}), true);
  // Inputs 0 and 15 set bits 0 and 15: 1 + 32768 = 0x8001.
  EXPECT_EQ(result("R1.IoControl.getStandardDigitalInputs"), 0x8001U);
  EXPECT_EQ(result("R1.IoControl.getStandardAnalogInput", {{"index", 0}}), 2.25);
  // The RPC write reached the model's output array.
  EXPECT_EQ(controller_->model().with([](ModelState& s) { return bool(s.robots[0].io.standard_outputs[3]); }), true);
  // Index checks and value types.
  EXPECT_EQ(errorCode("R1.IoControl.setStandardDigitalOutput", {{"index", 16}, {"value", true}}), -32602);
  // An integer 1 is refused where a boolean value is required.
  EXPECT_EQ(errorCode("R1.IoControl.setStandardDigitalOutput", {{"index", 1}, {"value", 1}}), -32602);
  // The controller has no tool analog outputs (count 0 below), so even index 0 is refused.
  EXPECT_EQ(errorCode("R1.IoControl.getToolAnalogOutput", {{"index", 0}}), -32602);
}

TEST_F(MethodsTest, IoCountsActionsAndRunStates) {
  const std::pair<const char*, int> counts[] = {
      {"getStandardDigitalInputNum", 16}, {"getToolDigitalOutputNum", 4}, {"getConfigurableDigitalOutputNum", 16},
      {"getStandardAnalogInputNum", 2},   {"getToolAnalogOutputNum", 0},  {"getStaticLinkInputNum", 4},
  };
  for (const auto& [method, count] : counts) {
    EXPECT_EQ(result(std::string("R1.IoControl.") + method), count) << method;
  }
  // The action stays in place until the default call below resets it.
  EXPECT_EQ(result("R1.IoControl.setConfigurableDigitalInputAction", {{"action", "StartProgram"}, {"index", 2}}), 0);
  EXPECT_EQ(result("R1.IoControl.getConfigurableDigitalInputAction", {{"index", 2}}), "StartProgram");
  // Both names of value 8 read back as the one that travels.
  EXPECT_EQ(result("R1.IoControl.setStandardDigitalOutputRunstate", {{"index", 0}, {"runstate", "RobotEmergencyStop"}}),
            0);
  EXPECT_EQ(result("R1.IoControl.getStandardDigitalOutputRunstate", {{"index", 0}}), "InternalEmergencyStop");
  // An unknown action name is refused as invalid params.
  EXPECT_EQ(errorCode("R1.IoControl.setStandardDigitalInputAction", {{"action", "Dance"}, {"index", 0}}), -32602);
  EXPECT_EQ(result("R1.IoControl.setDigitalInputActionDefault"), 0);
  EXPECT_EQ(result("R1.IoControl.getConfigurableDigitalInputAction", {{"index", 2}}), "Default");
  EXPECT_EQ(result("R1.IoControl.setToolIoInput", {{"index", 2}, {"input", false}}), 0);
  EXPECT_EQ(result("R1.IoControl.isToolIoInput", {{"index", 2}}), false);
  EXPECT_EQ(result("R1.IoControl.setToolVoltageOutputDomain", {{"domain", 24}}), 0);
  // A domain of 5 is refused with -5, and the stored domain stays 24.
  EXPECT_EQ(result("R1.IoControl.setToolVoltageOutputDomain", {{"domain", 5}}), -5);
  EXPECT_EQ(result("R1.IoControl.getToolVoltageOutputDomain"), 24);
}

TEST_F(MethodsTest, RegistersRoundTripWithinTheirTypes) {
  struct Case {
    const char* setter;
    const char* getter;
    json value;
  };
  const Case cases[] = {
      {"setBoolInput", "getBoolInput", true},
      {"setInt32Output", "getInt32Output", -123456},
      {"setFloatInput", "getFloatInput", 0.5},
      {"setDoubleOutput", "getDoubleOutput", 1.0 / 3.0},
      {"setInt16Register", "getInt16Register", -32768},
  };
  for (const Case& c : cases) {
    // Address 127 is accepted for every register type, while 128 is refused.
    EXPECT_EQ(result(std::string("RegisterControl.") + c.setter, {{"address", 127}, {"value", c.value}}), 0)
        << c.setter;
    EXPECT_EQ(result(std::string("RegisterControl.") + c.getter, {{"address", 127}}), c.value) << c.getter;
    EXPECT_EQ(errorCode(std::string("RegisterControl.") + c.getter, {{"address", 128}}), -32602) << c.getter;
  }
  // 40000 lies beyond an int16's largest value, 32767.
  EXPECT_EQ(errorCode("RegisterControl.setInt16Register", {{"address", 0}, {"value", 40000}}), -32602);
  // A string is refused where a boolean is required.
  EXPECT_EQ(errorCode("RegisterControl.setBoolInput", {{"address", 0}, {"value", "yes"}}), -32602);
}

TEST_F(MethodsTest, NamedVariablesKeepTypeAndValue) {
  EXPECT_EQ(result("RegisterControl.hasNamedVariable", {{"key", "_weld_user_input_value"}}), false);
  // The key is absent, so the getter answers the default it was given.
  EXPECT_EQ(result("RegisterControl.getInt32", {{"default_value", 7}, {"key", "_weld_user_input_value"}}), 7);
  EXPECT_EQ(result("RegisterControl.setInt32", {{"key", "_weld_user_input_value"}, {"value", 2}}), 0);
  EXPECT_EQ(result("RegisterControl.getInt32", {{"default_value", 7}, {"key", "_weld_user_input_value"}}), 2);
  EXPECT_EQ(result("RegisterControl.getNamedVariableType", {{"key", "_weld_user_input_value"}}), "int32");
  // A getter of another type answers its default, not the stored value.
  EXPECT_EQ(result("RegisterControl.getString", {{"default_value", "d"}, {"key", "_weld_user_input_value"}}), "d");
  // Values from -1 to 127 fit a signed char and are accepted.
  EXPECT_EQ(result("RegisterControl.setVecChar", {{"key", "bytes"}, {"value", {-1, 65, 127}}}), 0);
  EXPECT_EQ(result("RegisterControl.getVecChar", {{"default_value", json::array()}, {"key", "bytes"}}),
            json({-1, 65, 127}));
  // 200 is out of the signed char range, so the write is refused.
  EXPECT_EQ(errorCode("RegisterControl.setVecChar", {{"key", "bytes"}, {"value", {200}}}), -32602);
  // A variable written in this test counts as updated since time 0.
  EXPECT_EQ(result("RegisterControl.variableUpdated", {{"key", "bytes"}, {"since", 0}}), true);
  EXPECT_EQ(result("RegisterControl.clearNamedVariable", {{"key", "bytes"}}), 0);
  EXPECT_EQ(result("RegisterControl.hasNamedVariable", {{"key", "bytes"}}), false);
  // The model holds the int32 value 2 stored earlier, unchanged by the mistyped getter.
  EXPECT_EQ(controller_->model().with([](ModelState& s) { return s.variables.at("_weld_user_input_value").value; }),
            2);
}

TEST_F(MethodsTest, ModbusSignalsAndDevices) {
  // device_info separates host and port with a comma, while the status lookups below name the
  // device with a colon.
  const json add = {{"device_info", "192.168.1.20,502"}, {"sequential_mode", false}, {"signal_address", 10},
                    {"signal_name", "LINE_LASER_OPERATE"}, {"signal_type", 3}, {"slave_number", 2}};
  // Before any signal is added, the device is unknown and answers -1.
  EXPECT_EQ(result("RegisterControl.getModbusDeviceStatus", {{"device_name", "192.168.1.20:502"}}), -1);
  EXPECT_EQ(result("RegisterControl.modbusAddSignal", add), 0);
  // Adding the same signal a second time is refused with 13.
  EXPECT_EQ(result("RegisterControl.modbusAddSignal", add), 13);
  EXPECT_EQ(result("RegisterControl.modbusGetSignalNames"), json({"LINE_LASER_OPERATE"}));
  // Adding the signal registers its device with status 0.
  EXPECT_EQ(result("RegisterControl.getModbusDeviceStatus", {{"device_name", "192.168.1.20:502"}}), 0);
  EXPECT_EQ(result("RegisterControl.modbusSetOutputSignal", {{"signal_name", "LINE_LASER_OPERATE"}, {"value", 4464}}),
            0);
  EXPECT_EQ(result("RegisterControl.modbusGetSignalStatus", {{"signal_name", "LINE_LASER_OPERATE"}}), 4464);
  // An unknown signal reads as -1.
  EXPECT_EQ(result("RegisterControl.modbusGetSignalStatus", {{"signal_name", "NOPE"}}), -1);
  // 70000 is beyond a 16-bit register's largest value, 65535, so it is invalid params.
  EXPECT_EQ(errorCode("RegisterControl.modbusSetOutputSignal", {{"signal_name", "LINE_LASER_OPERATE"}, {"value", 70000}}),
            -32602);
  // Writing to an unknown signal answers -5, not an RPC error.
  EXPECT_EQ(result("RegisterControl.modbusSetOutputSignal", {{"signal_name", "NOPE"}, {"value", 1}}), -5);
  // A disconnected device refuses writes and commands.
  controller_->model().with([](ModelState& s) { s.modbus.device_status["192.168.1.20:502"] = 3; });
  EXPECT_EQ(result("RegisterControl.modbusSetOutputSignal", {{"signal_name", "LINE_LASER_OPERATE"}, {"value", 1}}), -5);
  // The custom command returns the device's stored status, 3, instead of running.
  EXPECT_EQ(result("RegisterControl.modbusSendCustomCommand",
                   {{"IP", "192.168.1.20,502"}, {"data", {1, 2}}, {"function_code", 6}, {"slave_number", 2}}),
            3);
  controller_->model().with([](ModelState& s) { s.modbus.device_status.clear(); });
  // With the status cleared the command succeeds and is recorded in the model.
  EXPECT_EQ(result("RegisterControl.modbusSendCustomCommand",
                   {{"IP", "192.168.1.20,502"}, {"data", {1, 255}}, {"function_code", 6}, {"slave_number", 2}}),
            0);
  EXPECT_EQ(controller_->model().with([](ModelState& s) { return s.modbus.commands.back().data; }),
            std::vector<int>({1, 255}));
  // Deleting the only signal leaves an empty name list.
  EXPECT_EQ(result("RegisterControl.modbusDeleteSignal", {{"signal_name", "LINE_LASER_OPERATE"}}), 0);
  EXPECT_EQ(result("RegisterControl.modbusGetSignalNames"), json::array());
}

}  // namespace
}  // namespace telm::sim::test
