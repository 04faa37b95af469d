// Power-on of a simulated arm that settles: "RobotManage.poweron" reports
// "PowerOn" for as many mode reads as the robot's PowerSequence asks before
// "Idle"; "startup" goes on to "Running" (powering on first when off).

#include "method_table.h"

namespace telm::sim {
namespace {

using nlohmann::json;

void setMode(CallContext& c, const char* mode) { c.robot->robot_mode = mode; }

void powerOn(CallContext& c) {
  PowerSequence& sequence = c.robot->power_sequence;
  c.robot->power_on = true;
  setMode(c, "PowerOn");
  sequence.reads_until_idle = sequence.idle_after_reads;
  if (sequence.reads_until_idle <= 0) setMode(c, "Idle");
}

}  // namespace

void addPowerSequenceMethods(MethodTable& table) {
  table.add(MethodScope::Robot, "RobotManage.poweron", [](CallContext& c, const json&) {
    powerOn(c);
    return json(kResultOk);
  });
  table.add(MethodScope::Robot, "RobotManage.startup", [](CallContext& c, const json&) {
    if (!c.robot->power_on) powerOn(c);
    c.robot->power_sequence.reads_until_idle = 0;
    setMode(c, "Running");
    return json(kResultOk);
  });
  table.add(MethodScope::Robot, "RobotState.getRobotModeType", [](CallContext& c, const json&) {
    const json mode = c.robot->robot_mode;
    PowerSequence& sequence = c.robot->power_sequence;
    if (sequence.reads_until_idle > 0 && --sequence.reads_until_idle == 0) setMode(c, "Idle");
    return mode;
  });
}

}  // namespace telm::sim
