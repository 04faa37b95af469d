// Power-on of a simulated arm that settles: "RobotManage.poweron" reports
// "PowerOn" for as many mode reads as the robot's PowerSequence asks before
// "Idle"; "startup" goes on to "Running". Registered over the plain power
// sequence of methods_manage.cpp; every change queues its robot message.

#include "method_table.h"
#include "sim_controller/robot_messages.h"

namespace telm::sim {
namespace {

using nlohmann::json;

int robotIndex(const CallContext& c) { return static_cast<int>(c.robot - c.state.robots.data()); }

}  // namespace

void addPowerSequenceMethods(MethodTable& table) {
  table.add(MethodScope::Robot, "RobotManage.poweron", [](CallContext& c, const json&) {
    PowerSequence& sequence = c.robot->power_sequence;
    if (sequence.idle_after_reads <= 0) {
      powerOnRobot(c.state, robotIndex(c));
    } else {
      c.robot->power_on = true;
      changeRobotMode(c.state, robotIndex(c), "PowerOn");
      sequence.reads_until_idle = sequence.idle_after_reads;
    }
    return json(kResultOk);
  });
  table.add(MethodScope::Robot, "RobotManage.startup", [](CallContext& c, const json&) {
    c.robot->power_sequence.reads_until_idle = 0;
    startUpRobot(c.state, robotIndex(c));
    return json(kResultOk);
  });
  table.add(MethodScope::Robot, "RobotState.getRobotModeType", [](CallContext& c, const json&) {
    const json mode = c.robot->robot_mode;
    PowerSequence& sequence = c.robot->power_sequence;
    if (sequence.reads_until_idle > 0 && --sequence.reads_until_idle == 0) {
      changeRobotMode(c.state, robotIndex(c), "Idle");
    }
    return mode;
  });
}

}  // namespace telm::sim
