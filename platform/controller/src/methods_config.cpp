// "<robot>.RobotConfig." and "<robot>.RobotManage." reads the robot proxy makes
// at login, and the runtime state ("RuntimeMachine."), from the model.

#include <functional>

#include "method_params.h"
#include "method_table.h"
#include "sim_controller/kinematics.h"

namespace telm::sim {
namespace {

using nlohmann::json;
using Vec = std::vector<double>;

using RobotHandler = std::function<json(RobotData&, const json&)>;

void addRobotMethod(MethodTable& table, const std::string& name, RobotHandler f) {
  // Adapts a handler that needs only the robot to the table's Robot-scope form. It dereferences
  // c.robot without a check, so every call registered this way must arrive with a robot in its
  // context.
  table.add(MethodScope::Robot, name, [f](CallContext& c, const json& p) { return f(*c.robot, p); });
}

json kinematicsParameters(const json& p) {
  // The flag is read only so that its parameter is checked like any other. Its value is then
  // dropped, because the answer is the same table either way.
  boolParam(p, "real");  // the simulated arm is built exactly to its drawing
  const arm::DhTable dh = arm::dhTable();
  // One zero per joint, used for both the theta and the beta offsets of the answer.
  const Vec zeros(arm::kJointCount, 0.0);
  return {{"a", dh.a}, {"alpha", dh.alpha}, {"d", dh.d}, {"theta", zeros}, {"beta", zeros}};
}

// A setter of a vector member that must hold `size` numbers.
RobotHandler setVector(Vec RobotData::*member, const char* key, std::size_t size) {
  // The closure holds the member pointer, the key and the size by value, so one setter can be
  // registered under any name. The length is checked before anything is written. For example, an
  // "offset" of five numbers throws "must hold 6 numbers" and leaves tcp_offset unchanged.
  return [member, key, size](RobotData& r, const json& p) {
    const Vec value = numbersParam(p, key);
    if (value.size() != size) {
      throw invalidParams(std::string("parameter \"") + key + "\" must hold " + std::to_string(size) + " numbers");
    }
    // Replaces the whole vector and does not merge it with the old one.
    r.*member = value;
    return json(kResultOk);
  };
}

}  // namespace

void addConfigMethods(MethodTable& table) {
  // These answers are the same for every robot and ignore the params. Each json value is built
  // once, here, when the method is registered.
  const std::pair<const char*, json> constants[] = {
      {"RobotConfig.getDof", arm::kJointCount},
      {"RobotConfig.getRobotType", "sim6"},
      {"RobotConfig.getRobotSubType", "standard"},
      {"RobotConfig.getControlBoxType", "sim-cb"},
      {"RobotConfig.getJointMaxPositions", Vec(arm::kJointCount, arm::kJointLimit)},
      {"RobotConfig.getJointMinPositions", Vec(arm::kJointCount, -arm::kJointLimit)},
      {"RobotConfig.getJointMaxSpeeds", Vec(arm::kJointCount, 3.14)},          // rad/s
      {"RobotConfig.getJointMaxAccelerations", Vec(arm::kJointCount, 10.0)},  // rad/s^2
      {"RobotConfig.getTcpMaxSpeeds", Vec{2.0, 3.14}},                         // m/s, rad/s
      {"RobotConfig.getTcpMaxAccelerations", Vec{5.0, 10.0}},                  // m/s^2, rad/s^2
  };
  for (const auto& [name, value] : constants) {
    // The init-capture copies each value into its own closure. The array is local and ends when
    // this function returns, and a structured binding could not be captured by name before C++20.
    addRobotMethod(table, name, [value = value](RobotData&, const json&) { return value; });
  }
  addRobotMethod(table, "RobotConfig.getName", [](RobotData& r, const json&) { return json(r.name); });
  addRobotMethod(table, "RobotConfig.getKinematicsParam", [](RobotData&, const json& p) { return kinematicsParameters(p); });
  addRobotMethod(table, "RobotConfig.getTcpOffset", [](RobotData& r, const json&) { return json(r.tcp_offset); });
  // The runtime reports a tool offset as the last command it carried out.
  table.add(MethodScope::Robot, "RobotConfig.setTcpOffset",
            [set = setVector(&RobotData::tcp_offset, "offset", 6)](CallContext& c, const json& p) {
              // setVector runs first. If it throws, execution_status keeps its old value, so
              // "FINISHED" is recorded only after a tcp offset has actually been stored.
              json reply = set(*c.robot, p);
              c.state.execution_status = {"setTcpOffset", "FINISHED"};
              return reply;
            });
  addRobotMethod(table, "RobotConfig.getGravity", [](RobotData& r, const json&) { return json(r.gravity); });
  addRobotMethod(table, "RobotConfig.setGravity", setVector(&RobotData::gravity, "gravity", 3));
  // Returns the stored json unchanged: the four-element array that setPayload last wrote, or
  // whatever the model started with.
  addRobotMethod(table, "RobotConfig.getPayload", [](RobotData& r, const json&) { return r.payload; });
  addRobotMethod(table, "RobotConfig.setPayload", [](RobotData& r, const json& p) {
    const double mass = numberParam(p, "m");
    // A negative mass is answered with a result code rather than an exception, and the old payload
    // stays as it was.
    if (mass < 0.0) {
      return json(kResultInvalidArgument);
    }
    // The order is mass, cog, aom, inertia. The three lists are stored at whatever length the
    // caller sends.
    r.payload = json::array({mass, numbersParam(p, "cog"), numbersParam(p, "aom"), numbersParam(p, "inertia")});
    return json(kResultOk);
  });
  addRobotMethod(table, "RobotManage.getOperationalMode", [](RobotData& r, const json&) { return json(r.operational_mode); });
  addRobotMethod(table, "RobotManage.isLinkModeEnabled", [](RobotData& r, const json&) { return json(r.link_mode); });
  addRobotMethod(table, "RobotManage.isFreedriveEnabled", [](RobotData& r, const json&) { return json(r.freedrive); });
  // Both names share one handler and answer the same runtime_state. They are in Global scope, so
  // they have no robot prefix and do not use c.robot.
  for (const char* name : {"RuntimeMachine.getStatus", "RuntimeMachine.getRuntimeState"}) {
    table.add(MethodScope::Global, name, [](CallContext& c, const json&) { return json(c.state.runtime_state); });
  }
  // Reports the value last written into execution_status; in this file only setTcpOffset writes
  // it.
  table.add(MethodScope::Global, "RuntimeMachine.getExecutionStatus",
            [](CallContext& c, const json&) { return json(c.state.execution_status); });
}

}  // namespace telm::sim
