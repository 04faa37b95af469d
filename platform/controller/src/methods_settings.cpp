// Robot settings the model only keeps: brake, simulation flag, collision
// level and speed fraction. Registered over the defaults.

#include "method_params.h"
#include "method_table.h"

namespace telm::sim {
namespace {

using nlohmann::json;

// Wraps a robot-level function as a handler that acts on the robot the call is scoped to.
template <typename F>
void addRobot(MethodTable& table, const std::string& name, F f) {
  table.add(MethodScope::Robot, name, [f](CallContext& c, const json& p) { return f(*c.robot, p); });
}

}  // namespace

// Each setting is only stored and answered back. Brake commands apply whatever the power state,
// and the speed fraction is kept as given.
void addSettingMethods(MethodTable& table) {
  addRobot(table, "RobotManage.releaseRobotBrake", [](RobotData& r, const json&) {
    r.settings.brake_released = true;
    return json(kResultOk);
  });
  addRobot(table, "RobotManage.lockRobotBrake", [](RobotData& r, const json&) {
    r.settings.brake_released = false;
    return json(kResultOk);
  });
  addRobot(table, "RobotManage.setSim", [](RobotData& r, const json& p) {
    r.settings.simulation = boolParam(p, "enable");
    return json(kResultOk);
  });
  addRobot(table, "RobotManage.isSimulationEnabled",
           [](RobotData& r, const json&) { return json(r.settings.simulation); });
  addRobot(table, "RobotConfig.setCollisionLevel", [](RobotData& r, const json& p) {
    // The level is narrowed to int without a range check.
    r.settings.collision_level = static_cast<int>(intParam(p, "level"));
    return json(kResultOk);
  });
  addRobot(table, "RobotConfig.getCollisionLevel",
           [](RobotData& r, const json&) { return json(r.settings.collision_level); });
  addRobot(table, "MotionControl.setSpeedFraction", [](RobotData& r, const json& p) {
    r.settings.speed_fraction = numberParam(p, "fraction");
    return json(kResultOk);
  });
}

}  // namespace telm::sim
