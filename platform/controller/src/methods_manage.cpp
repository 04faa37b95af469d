// "<robot>.RobotManage." commands that change a robot's modes. Each change
// queues the robot message a real controller sends for it.

#include <algorithm>
#include <functional>

#include "method_params.h"
#include "method_table.h"
#include "sim_controller/robot_messages.h"

namespace telm::sim {
namespace {

using nlohmann::json;
using Change = std::function<void(ModelState&, int robot, const json& params)>;

void addChange(MethodTable& table, const std::string& name, Change change) {
  table.add(MethodScope::Robot, "RobotManage." + name, [change](CallContext& c, const json& p) {
    // The robot index is the offset of c.robot from the start of state.robots, so c.robot must
    // point into that vector. The third robot gives 2.
    const int robot = static_cast<int>(c.robot - c.state.robots.data());
    change(c.state, robot, p);
    // Every change answers kResultOk. A failure reaches the caller only as an exception thrown by
    // the change, such as an unknown mode.
    return json(kResultOk);
  });
}

// The accepted mode names. Any other name throws before changeOperationalMode runs, so no message
// is queued for it.
const std::vector<std::string> kOperationalModes = {"Disabled", "Automatic", "Manual"};

}  // namespace

void addManageMethods(MethodTable& table) {
  addChange(table, "poweron", [](ModelState& s, int robot, const json&) { powerOnRobot(s, robot); });
  addChange(table, "startup", [](ModelState& s, int robot, const json&) { startUpRobot(s, robot); });
  addChange(table, "poweroff", [](ModelState& s, int robot, const json&) { powerOffRobot(s, robot); });
  addChange(table, "freedrive",
            [](ModelState& s, int robot, const json& p) { changeFreedrive(s, robot, boolParam(p, "enable")); });
  addChange(table, "setLinkModeEnable",
            [](ModelState& s, int robot, const json& p) { changeLinkMode(s, robot, boolParam(p, "enable")); });
  addChange(table, "setOperationalMode", [](ModelState& s, int robot, const json& p) {
    const std::string mode = stringParam(p, "mode");
    if (std::find(kOperationalModes.begin(), kOperationalModes.end(), mode) == kOperationalModes.end()) {
      throw invalidParams("unknown operational mode " + mode);
    }
    changeOperationalMode(s, robot, mode);
  });
}

}  // namespace telm::sim
