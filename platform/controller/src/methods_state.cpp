// "<robot>.RobotState." methods: modes, poses and joints from the model; the
// rest of the robot's state is that of an arm standing still at room temperature
// (joint currents, speeds, voltages and temperatures: methods_joints.cpp).

#include <functional>

#include "method_params.h"
#include "method_table.h"
#include "sim_controller/kinematics.h"

namespace telm::sim {
namespace {

using nlohmann::json;

// Prefixes "RobotState." and hands each function the robot the call is scoped to.
void addState(MethodTable& table, const std::string& name, std::function<json(RobotData&, const json&)> f) {
  table.add(MethodScope::Robot, "RobotState." + name,
            [f](CallContext& c, const json& p) { return f(*c.robot, p); });
}

// A six-element array filled with one value.
json six(double value) { return json(std::vector<double>(6, value)); }

}  // namespace

void addStateMethods(MethodTable& table) {
  addState(table, "getRobotModeType", [](RobotData& r, const json&) { return json(r.robot_mode); });
  addState(table, "getSafetyModeType", [](RobotData& r, const json&) { return json(r.safety_mode); });
  addState(table, "isPowerOn", [](RobotData& r, const json&) { return json(r.power_on); });
  addState(table, "getSlowDownLevel", [](RobotData& r, const json&) { return json(r.slow_down_level); });
  addState(table, "getJointState", [](RobotData& r, const json&) {
    // Every joint follows the robot's power flag alone.
    return json(std::vector<std::string>(6, r.power_on ? "Running" : "Poweroff"));
  });
  addState(table, "getJointServoMode",
           [](RobotData&, const json&) { return json(std::vector<std::string>(6, "Position")); });

  // Actual and target TCP poses are both computed from the current joints, so a running motion's
  // target is never reported.
  const auto tcp_pose = [](RobotData& r, const json&) { return json(arm::forward(r.joints, r.tcp_offset)); };
  for (const char* name : {"getTcpPose", "getTargetTcpPose", "getTcpTargetPose"}) {
    addState(table, name, tcp_pose);
  }
  // Forward kinematics without the TCP offset answers the flange pose.
  addState(table, "getToolPose", [](RobotData& r, const json&) { return json(arm::forward(r.joints)); });
  addState(table, "getActualTcpOffset", [](RobotData& r, const json&) { return json(r.tcp_offset); });
  // The elbow is the origin of the frame after the second joint.
  addState(table, "getElbowPosistion", [](RobotData& r, const json&) { return json(arm::framePose(r.joints, 2)); });
  const auto joints = [](RobotData& r, const json&) { return json(r.joints); };
  // The target positions are the current joints, not the active motion's target.
  for (const char* name : {"getJointPositions", "getJointTargetPositions"}) {
    addState(table, name, joints);
  }
  addState(table, "getJointPositionsHistory", [](RobotData& r, const json& p) {
    // A negative step count is refused; any other count answers one joint vector.
    if (intParam(p, "steps") < 0) {
      throw invalidParams("parameter \"steps\" must not be negative");
    }
    return json(r.joints);  // standing still: every past step is where it is now
  });

  // A robot standing still: no speeds, accelerations, forces or torques.
  for (const char* name :
       {"getTcpSpeed", "getTcpForce", "getElbowVelocity", "getBaseForce", "getTcpTargetSpeed", "getTcpTargetForce",
        "getJointAccelerations", "getJointTorqueSensors", "getJointContactTorques",
        "getBaseForceSensor", "getTcpForceSensors", "getJointTargetAccelerations", "getJointTargetTorques"}) {
    // Every listed quantity answers six zeros.
    addState(table, name, [](RobotData&, const json&) { return six(0.0); });
  }

  // Identity, version and electrical readings answer these fixed values on every call.
  const std::pair<const char*, json> constants[] = {
      {"isSteady", true},
      {"isCollisionOccurred", false},
      {"isWithinSafetyLimits", true},
      {"getJointUniqueIds", json({"SIM-J1", "SIM-J2", "SIM-J3", "SIM-J4", "SIM-J5", "SIM-J6"})},
      {"getJointFirmwareVersions", json(std::vector<int>(6, 25000))},
      {"getJointHardwareVersions", json(std::vector<int>(6, 1000))},
      {"getMasterBoardUniqueId", "SIM-MASTER"},
      {"getMasterBoardFirmwareVersion", 25000},
      {"getMasterBoardHardwareVersion", 1000},
      {"getSlaveBoardUniqueId", "SIM-SLAVE"},
      {"getSlaveBoardFirmwareVersion", 25000},
      {"getSlaveBoardHardwareVersion", 1000},
      {"getToolUniqueId", "SIM-TOOL"},
      {"getToolFirmwareVersion", 25000},
      {"getToolHardwareVersion", 1000},
      {"getToolCommMode", 0},
      {"getPedestalUniqueId", "SIM-PEDESTAL"},
      {"getPedestalFirmwareVersion", 25000},
      {"getPedestalHardwareVersion", 1000},
      {"getControlBoxTemperature", 35.0},
      {"getControlBoxHumidity", 40.0},
      {"getMainVoltage", 230.0},
      {"getMainCurrent", 0.5},
      {"getRobotVoltage", 48.0},
      {"getRobotCurrent", 0.8},
  };
  for (const auto& [name, value] : constants) {
    // Each handler keeps its own copy of the value.
    addState(table, name, [value = value](RobotData&, const json&) { return value; });
  }
}

}  // namespace telm::sim
