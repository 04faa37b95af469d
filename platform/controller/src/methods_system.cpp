// System information and the robot and axis names.

#include <chrono>

#include "method_table.h"

namespace telm::sim {

void addSystemMethods(MethodTable& table) {
  using nlohmann::json;
  table.add(MethodScope::Global, "SystemInfo.getInterfaceVersionCode",
            [](CallContext& c, const json&) { return json(c.interface_version_code); });
  // The control software version code answers the same code as the interface version.
  table.add(MethodScope::Global, "SystemInfo.getControlSoftwareVersionCode",
            [](CallContext& c, const json&) { return json(c.interface_version_code); });
  table.add(MethodScope::Global, "SystemInfo.getControlSoftwareFullVersion",
            [](CallContext&, const json&) { return json("sim-controller 0.25.0"); });
  table.add(MethodScope::Global, "SystemInfo.getControlSoftwareBuildDate",
            [](CallContext&, const json&) { return json(__DATE__); });
  table.add(MethodScope::Global, "SystemInfo.getControlSoftwareVersionHash",
            [](CallContext&, const json&) { return json("simulated"); });
  // Wall-clock milliseconds since the epoch, as an unsigned integer.
  table.add(MethodScope::Global, "SystemInfo.getControlSystemTime", [](CallContext&, const json&) {
    using namespace std::chrono;
    return json(static_cast<std::uint64_t>(
        duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count()));
  });
  table.add(MethodScope::Global, "getRobotNames", [](CallContext& c, const json&) {
    json names = json::array();
    // Names come in the order of state.robots.
    for (const RobotData& robot : c.state.robots) {
      names.push_back(robot.name);
    }
    return names;
  });
  table.add(MethodScope::Global, "getAxisNames",
            [](CallContext& c, const json&) { return json(c.state.axis_names); });
}

}  // namespace telm::sim
