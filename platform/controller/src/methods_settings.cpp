// Robot settings the model only keeps: brake, simulation flag, collision
// level and speed fraction, and the runtime's execution status, which a tool
// offset sets to ("setTcpOffset", "FINISHED"). Registered over the defaults
// and over the plain tool-offset setter.

#include "method_params.h"
#include "method_table.h"

namespace telm::sim {
namespace {

using nlohmann::json;

template <typename F>
void addRobot(MethodTable& table, const std::string& name, F f) {
  table.add(MethodScope::Robot, name, [f](CallContext& c, const json& p) { return f(c, *c.robot, p); });
}

}  // namespace

void addSettingMethods(MethodTable& table) {
  addRobot(table, "RobotManage.releaseRobotBrake", [](CallContext&, RobotData& r, const json&) {
    r.settings.brake_released = true;
    return json(kResultOk);
  });
  addRobot(table, "RobotManage.lockRobotBrake", [](CallContext&, RobotData& r, const json&) {
    r.settings.brake_released = false;
    return json(kResultOk);
  });
  addRobot(table, "RobotManage.setSim", [](CallContext&, RobotData& r, const json& p) {
    r.settings.simulation = boolParam(p, "enable");
    return json(kResultOk);
  });
  addRobot(table, "RobotManage.isSimulationEnabled",
           [](CallContext&, RobotData& r, const json&) { return json(r.settings.simulation); });
  addRobot(table, "RobotConfig.setCollisionLevel", [](CallContext&, RobotData& r, const json& p) {
    r.settings.collision_level = static_cast<int>(intParam(p, "level"));
    return json(kResultOk);
  });
  addRobot(table, "RobotConfig.getCollisionLevel",
           [](CallContext&, RobotData& r, const json&) { return json(r.settings.collision_level); });
  addRobot(table, "MotionControl.setSpeedFraction", [](CallContext&, RobotData& r, const json& p) {
    r.settings.speed_fraction = numberParam(p, "fraction");
    return json(kResultOk);
  });
  addRobot(table, "RobotConfig.setTcpOffset", [](CallContext& c, RobotData& r, const json& p) {
    const std::vector<double> offset = numbersParam(p, "offset");
    if (offset.size() != 6) throw invalidParams("parameter \"offset\" must hold 6 numbers");
    r.tcp_offset = offset;
    c.state.execution_status = {"setTcpOffset", "FINISHED"};
    return json(kResultOk);
  });
  table.add(MethodScope::Global, "RuntimeMachine.getExecutionStatus",
            [](CallContext& c, const json&) { return json(c.state.execution_status); });
}

}  // namespace telm::sim
