// "<robot>.RobotState." joint readings from the model (set by tests) and
// "<robot>.RobotConfig.getKinematicsCompensate" of the simulated arm.

#include <functional>

#include "method_params.h"
#include "method_table.h"
#include "sim_controller/kinematics.h"

namespace telm::sim {
namespace {

using nlohmann::json;
using Readings = std::vector<double> JointReadings::*;

}  // namespace

void addJointReadingMethods(MethodTable& table) {
  const std::pair<const char*, Readings> readings[] = {
      {"getJointCurrents", &JointReadings::actual_currents},
      {"getJointTargetCurrents", &JointReadings::target_currents},
      {"getJointSpeeds", &JointReadings::actual_speeds},
      {"getJointTargetSpeeds", &JointReadings::target_speeds},
      {"getJointVoltages", &JointReadings::voltages},
      {"getJointTemperatures", &JointReadings::temperatures},
  };
  for (const auto& [name, member] : readings) {
    table.add(MethodScope::Robot, std::string("RobotState.") + name,
              [member = member](CallContext& c, const json&) { return json(c.robot->joint_readings.*member); });
  }
  // The simulated arm is built exactly to its drawing: no temperature drift.
  table.add(MethodScope::Robot, "RobotConfig.getKinematicsCompensate", [](CallContext&, const json& p) {
    numberParam(p, "ref_temperature");
    const arm::DhTable dh = arm::dhTable();
    return json{{"a", dh.a}, {"d", dh.d}, {"alpha", dh.alpha}, {"theta", std::vector<double>(arm::kJointCount, 0.0)}};
  });
}

}  // namespace telm::sim
