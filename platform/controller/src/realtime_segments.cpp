/*
 * Defines which realtime segment names exist with which ids, and how each output segment's current
 * value is read from the model state. forEachSegment expands one definitions file into global
 * names and per-robot names, and the two public map builders collect them into name-to-id maps.
 * Reading a value splits the name into an optional robot index and a base name, then looks the
 * base name up in one of two tables of functions built on first use: one over a single RobotData,
 * one over the whole ModelState plus extras. Names neither table covers read as 0.
 */
#include "realtime_segments.h"

#include <chrono>
#include <functional>
#include <unordered_map>

#include "sim_controller/kinematics.h"

namespace telm::sim {
namespace {

using nlohmann::json;
using RobotValue = std::function<json(const RobotData&)>;
using GlobalValue = std::function<json(const ModelState&, const RealtimeExtras&)>;

// Only R1 to R4 get ids; further robots in the model get no segment names.
constexpr int kRobotsWithIds = 4;

template <typename Add>
void forEachSegment(int robots, bool input, Add add) {
  // Each per-robot entry becomes one name per numbered robot with id n * 1000 + offset; e.g.
  // offset 12 with three robots gives R1_<name> 1012, R2_<name> 2012, R3_<name> 3012. A robot
  // count of zero or less yields no per-robot names.
  const auto robot = [&](const char* name, int offset) {
    for (int n = 1; n <= std::min(robots, kRobotsWithIds); ++n) {
      add("R" + std::to_string(n) + "_" + name, n * 1000 + offset);
    }
  };
  // The same definitions file is included in both branches; the macros defined just before each
  // inclusion decide which of its entries turn into add calls.
  if (input) {
#define RTDE_INPUT_GLOBAL(name, id) add(#name, id);
#define RTDE_INPUT_ROBOT(name, off) robot(#name, off);
#include "orvo/rtde_segments.def"
  } else {
#define RTDE_OUTPUT_GLOBAL(name, id) add(#name, id);
#define RTDE_OUTPUT_ROBOT(name, off) robot(#name, off);
#include "orvo/rtde_segments.def"
  }
}

std::map<std::string, int> segmentMap(int robots, bool input) {
  std::map<std::string, int> map;
  // A name produced twice keeps the id of its last occurrence.
  forEachSegment(robots, input, [&map](const std::string& name, int id) { map[name] = id; });
  return map;
}

std::int64_t bitMask(const std::vector<bool>& bits) {
  std::int64_t mask = 0;
  // Bit i is set when bits[i] is true, e.g. {true, false, true} gives 5; entries past the 64th are
  // ignored.
  for (std::size_t i = 0; i < bits.size() && i < 64; ++i) {
    if (bits[i]) mask |= std::int64_t{1} << i;
  }
  return mask;
}

// A JSON array of n zeros, used for the motion and force values the simulation holds at rest.
json zeros(std::size_t n) { return json(std::vector<double>(n, 0.0)); }

// Fixed cabinet readings used by the table below; of these, only the robot current depends on
// state, reading zero while the arm is powered off.
constexpr double kBusVoltage = 48.0;         // V
constexpr double kRobotCurrent = 1.5;        // A, powered arm holding still
constexpr double kCabinetTemperature = 35.0; // degrees Celsius
constexpr double kCabinetHumidity = 40.0;    // percent
constexpr int kCollisionLevel = 3;

// One value of every Modbus signal, in order of registration.
json modbusColumn(const ModelState& state, int ModbusSignal::*member) {
  // member selects the field, value or error, so both modbus segments list the signals in the same
  // order through one loop.
  std::vector<int> column;
  for (const ModbusSignal& signal : state.modbus.signals) column.push_back(signal.*member);
  return json(column);
}

const std::unordered_map<std::string, RobotValue>& robotValues() {
  // Built once on first use and only read afterwards; keys are segment names without the R<n>_
  // prefix. Actual and target entries read the same source, so each target equals its actual
  // value, and joint velocities, accelerations, joint currents and TCP speed and force are zero.
  // TCP poses come from forward kinematics with the robot's tcp_offset, the tool pose from the
  // same joints without it.
  static const std::unordered_map<std::string, RobotValue> table = {
      {"actual_q", [](const RobotData& r) { return json(r.joints); }},
      {"target_q", [](const RobotData& r) { return json(r.joints); }},
      {"actual_qd", [](const RobotData&) { return zeros(6); }},
      {"target_qd", [](const RobotData&) { return zeros(6); }},
      {"actual_qdd", [](const RobotData&) { return zeros(6); }},
      {"target_qdd", [](const RobotData&) { return zeros(6); }},
      {"actual_current", [](const RobotData&) { return zeros(6); }},
      {"target_current", [](const RobotData&) { return zeros(6); }},
      {"target_moment", [](const RobotData&) { return zeros(6); }},
      {"joint_torque_sensor", [](const RobotData&) { return zeros(6); }},
      {"joint_temperatures", [](const RobotData&) { return json(std::vector<double>(6, 25.0)); }},
      {"actual_TCP_pose", [](const RobotData& r) { return json(arm::forward(r.joints, r.tcp_offset)); }},
      {"target_TCP_pose", [](const RobotData& r) { return json(arm::forward(r.joints, r.tcp_offset)); }},
      {"actual_tool_pose", [](const RobotData& r) { return json(arm::forward(r.joints)); }},
      {"actual_TCP_speed", [](const RobotData&) { return zeros(6); }},
      {"target_TCP_speed", [](const RobotData&) { return zeros(6); }},
      {"actual_TCP_force", [](const RobotData&) { return zeros(6); }},
      {"elbow_position", [](const RobotData&) { return zeros(3); }},
      {"elbow_velocity", [](const RobotData&) { return zeros(3); }},
      {"joint_mode",
       [](const RobotData& r) { return json(std::vector<std::string>(6, r.power_on ? "Running" : "Poweroff")); }},
      {"robot_mode", [](const RobotData& r) { return json(r.robot_mode); }},
      {"safety_mode", [](const RobotData& r) { return json(r.safety_mode); }},
      {"speed_scaling", [](const RobotData&) { return json(1.0); }},
      {"target_speed_fraction", [](const RobotData&) { return json(1.0); }},
      {"standard_digital_input_bits", [](const RobotData& r) { return json(bitMask(r.io.standard_inputs)); }},
      {"configurable_digital_input_bits", [](const RobotData& r) { return json(bitMask(r.io.configurable_inputs)); }},
      {"tool_digital_input_bits", [](const RobotData& r) { return json(bitMask(r.io.tool_inputs)); }},
      {"link_digital_input_bits", [](const RobotData& r) { return json(bitMask(r.io.static_link_inputs)); }},
      {"standard_digital_output_bits", [](const RobotData& r) { return json(bitMask(r.io.standard_outputs)); }},
      {"configurable_digital_output_bits",
       [](const RobotData& r) { return json(bitMask(r.io.configurable_outputs)); }},
      {"tool_digital_output_bits", [](const RobotData& r) { return json(bitMask(r.io.tool_outputs)); }},
      {"link_digital_output_bits", [](const RobotData& r) { return json(bitMask(r.io.static_link_outputs)); }},
      {"standard_analog_input_values", [](const RobotData& r) { return json(r.io.standard_analog_inputs); }},
      {"standard_analog_output_values", [](const RobotData& r) { return json(r.io.standard_analog_outputs); }},
      {"tool_analog_input_values", [](const RobotData& r) { return json(r.io.tool_analog_inputs); }},
      {"tool_analog_output_values", [](const RobotData& r) { return json(r.io.tool_analog_outputs); }},
      {"is_simulation_enabled", [](const RobotData&) { return json(true); }},
      {"actual_payload", [](const RobotData& r) { return r.payload; }},
      // The cabinet of a healthy arm at rest.
      {"actual_joint_voltage", [](const RobotData&) { return json(std::vector<double>(6, kBusVoltage)); }},
      {"actual_main_voltage", [](const RobotData&) { return json(kBusVoltage); }},
      {"actual_robot_voltage", [](const RobotData&) { return json(kBusVoltage); }},
      {"actual_robot_current", [](const RobotData& r) { return json(r.power_on ? kRobotCurrent : 0.0); }},
      {"masterboard_temperature", [](const RobotData&) { return json(kCabinetTemperature); }},
      {"controlbox_humidity", [](const RobotData&) { return json(kCabinetHumidity); }},
      {"collision_level", [](const RobotData&) { return json(kCollisionLevel); }},
  };
  return table;
}

const std::unordered_map<std::string, GlobalValue>& globalValues() {
  // Values that belong to no single robot. timestamp is wall-clock time in seconds since the
  // system clock's epoch, taken at each read; runtime_context places extras.line_number in its
  // middle slot.
  static const std::unordered_map<std::string, GlobalValue> table = {
      {"timestamp",
       [](const ModelState&, const RealtimeExtras&) {
         return json(std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count());
       }},
      {"line_number", [](const ModelState&, const RealtimeExtras& e) { return json(e.line_number); }},
      {"runtime_state", [](const ModelState& s, const RealtimeExtras&) { return json(s.runtime_state); }},
      // Thread id, line and index of the running program (the main thread, 0).
      {"runtime_context", [](const ModelState&, const RealtimeExtras& e) { return json::array({0, e.line_number, 0}); }},
      {"modbus_signals", [](const ModelState& s, const RealtimeExtras&) { return modbusColumn(s, &ModbusSignal::value); }},
      {"modbus_signals_errors",
       [](const ModelState& s, const RealtimeExtras&) { return modbusColumn(s, &ModbusSignal::error); }},
  };
  return table;
}

// "R<n>_<rest>" -> (n - 1, rest); (-1, name) for a global segment.
std::pair<int, std::string> splitRobot(const std::string& name) {
  // Only one digit after R is recognized, so R10_x falls through as a global name, and the size
  // check keeps a bare "R1_" global too. E.g. "R2_actual_q" gives (1, "actual_q").
  if (name.size() > 3 && name[0] == 'R' && name[1] >= '1' && name[1] <= '9' && name[2] == '_') {
    return {name[1] - '1', name.substr(3)};
  }
  return {-1, name};
}

}  // namespace

std::map<std::string, int> realtimeInputMap(int robots) { return segmentMap(robots, true); }
std::map<std::string, int> realtimeOutputMap(int robots) { return segmentMap(robots, false); }

json realtimeSegmentValue(const std::string& name, const ModelState& state, const RealtimeExtras& extras) {
  const auto [robot, rest] = splitRobot(name);
  // A global name missing from the table reads as 0.
  if (robot < 0) {
    const auto found = globalValues().find(rest);
    return found == globalValues().end() ? json(0) : found->second(state, extras);
  }
  const auto found = robotValues().find(rest);
  // A known robot segment whose index lies past the robots in the state also reads as 0, e.g.
  // R3_actual_q with two robots. R<n>_message is absent from the table and reads as 0 here as
  // well.
  if (found == robotValues().end() || robot >= static_cast<int>(state.robots.size())) return json(0);
  return found->second(state.robots[static_cast<std::size_t>(robot)]);
}

int realtimeMessageRobot(const std::string& name) {
  const auto [robot, rest] = splitRobot(name);
  // A bare global "message" yields robot -1 from splitRobot, so only robot-prefixed message
  // segments return an index, e.g. "R2_message" gives 1.
  return rest == "message" ? robot : -1;
}

}  // namespace telm::sim
