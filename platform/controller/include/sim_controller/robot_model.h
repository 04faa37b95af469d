#pragma once
// The state of the simulated controller: its robots (joints, modes, IO), the
// global registers and named variables, and the Modbus signals and devices.
// The RPC methods read and change it; tests read and change it through
// RobotModel::with. Every endpoint of the controller shares one model.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim_controller/joint_readings.h"
#include "sim_controller/modbus_devices.h"
#include "sim_controller/motion_model.h"

namespace telm::sim {

// Digital and analog IO of one robot. Index i of a vector is IO i of its group.
struct RobotIo {
  std::vector<bool> standard_inputs = std::vector<bool>(16, false);
  std::vector<bool> standard_outputs = std::vector<bool>(16, false);
  std::vector<bool> configurable_inputs = std::vector<bool>(16, false);
  std::vector<bool> configurable_outputs = std::vector<bool>(16, false);
  // Tool IOs: each can be switched between input and output.
  std::vector<bool> tool_inputs = std::vector<bool>(4, false);
  std::vector<bool> tool_outputs = std::vector<bool>(4, false);
  std::vector<bool> tool_is_input = std::vector<bool>(4, true);
  std::vector<bool> static_link_inputs = std::vector<bool>(4, false);
  std::vector<bool> static_link_outputs = std::vector<bool>(4, false);
  std::vector<double> standard_analog_inputs = std::vector<double>(2, 0.0);
  std::vector<double> standard_analog_outputs = std::vector<double>(2, 0.0);
  std::vector<double> tool_analog_inputs = std::vector<double>(2, 0.0);
  std::vector<double> tool_analog_outputs;  // the simulated tool has no analog output
  std::vector<int> standard_analog_input_domains = std::vector<int>(2, 0);
  std::vector<int> standard_analog_output_domains = std::vector<int>(2, 0);
  std::vector<int> tool_analog_input_domains = std::vector<int>(2, 0);
  std::vector<int> tool_analog_output_domains;
  int tool_voltage_domain = 0;  // supply voltage of the tool in volts: 0, 12 or 24
  // Actions and run states as the names they travel under ("Default", "None", ...).
  std::vector<std::string> standard_input_actions = std::vector<std::string>(16, "Default");
  std::vector<std::string> configurable_input_actions = std::vector<std::string>(16, "Default");
  std::vector<std::string> tool_input_actions = std::vector<std::string>(4, "Default");
  std::vector<std::string> standard_output_runstates = std::vector<std::string>(16, "None");
  std::vector<std::string> configurable_output_runstates = std::vector<std::string>(16, "None");
  std::vector<std::string> tool_output_runstates = std::vector<std::string>(4, "None");
  std::vector<std::string> standard_analog_output_runstates = std::vector<std::string>(2, "None");
  std::vector<std::string> tool_analog_output_runstates;
  int encoder_decoder_type = 0;
  int encoder_range_id = 0;
  int encoder_tick_count = 0;
};

// Settings of one robot that the model only keeps (for the getters and for
// tests to inspect).
struct RobotSettings {
  bool brake_released = true;
  bool simulation = false;
  int collision_level = 6;
  double speed_fraction = 1.0;
};

// One simulated robot arm with six joints.
struct RobotData {
  std::string name;                                   // "R1", "R2", ...
  std::vector<double> joints = {0.0, -1.5707963267948966, 1.5707963267948966,
                                -1.5707963267948966, -1.5707963267948966, 0.0};  // rad
  std::vector<double> tcp_offset = std::vector<double>(6, 0.0);  // flange to TCP, pose
  std::string robot_mode = "Running";   // RobotModeType name
  std::string safety_mode = "Normal";   // SafetyModeType name
  bool power_on = true;
  int slow_down_level = 0;
  std::string operational_mode = "Manual";  // OperationalModeType name
  bool link_mode = false;
  bool freedrive = false;
  std::vector<double> gravity = {0.0, 0.0, -9.81};  // m/s^2 in the base frame
  // Mass (kg), centre of gravity (3), axes of mass (3), inertia (6), as it travels.
  nlohmann::json payload = nlohmann::json::array({0.0, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0},
                                                  {0.0, 0.0, 0.0, 0.0, 0.0, 0.0}});
  RobotIo io;
  JointReadings joint_readings;
  PowerSequence power_sequence;
  RobotMotion motion;
  RobotSettings settings;
};

// Input and output registers shared by all robots, addressed from 0.
struct Registers {
  static constexpr std::size_t kCount = 128;
  std::vector<bool> bool_inputs = std::vector<bool>(kCount, false);
  std::vector<bool> bool_outputs = std::vector<bool>(kCount, false);
  std::vector<int> int32_inputs = std::vector<int>(kCount, 0);
  std::vector<int> int32_outputs = std::vector<int>(kCount, 0);
  std::vector<float> float_inputs = std::vector<float>(kCount, 0.0F);
  std::vector<float> float_outputs = std::vector<float>(kCount, 0.0F);
  std::vector<double> double_inputs = std::vector<double>(kCount, 0.0);
  std::vector<double> double_outputs = std::vector<double>(kCount, 0.0);
  std::vector<std::int16_t> int16_registers = std::vector<std::int16_t>(kCount, 0);
};

// A named variable: its type name ("bool", "int32", "vecdouble", ...), value
// and the time of its last change in milliseconds since the epoch.
struct NamedVariable {
  std::string type;
  nlohmann::json value;
  std::uint64_t updated_ms = 0;
};

struct WatchDog {
  double timeout = 0.0;
  int action = 0;
};

// A Modbus signal registered in the controller. `device` is the device text as
// given ("address,port"); the device name used for status queries is the same
// text with the comma replaced by a colon.
struct ModbusSignal {
  std::string name;
  std::string device;
  int slave_number = 0;
  int address = 0;
  int type = 0;  // 0 discrete input, 1 coil, 2 input register, 3 holding register
  bool sequential_mode = false;
  int value = 0;
  int error = 0;
  int update_frequency = 10;
  std::string input_action;     // StandardInputAction name bound by the robot, if any
  std::string output_runstate;  // StandardOutputRunState name bound by the robot, if any
};

struct ModbusCommand {
  std::string device;
  int slave_number = 0;
  int function_code = 0;
  std::vector<int> data;
};

struct ModbusData {
  std::vector<ModbusSignal> signals;  // in order of registration
  // Explicit device status by device name ("address:port"); a device without an
  // entry is connected (0) when a signal uses it and unknown (-1) otherwise.
  std::map<std::string, int> device_status;
  std::vector<ModbusCommand> commands;  // custom commands sent, in order
  ModbusDevices devices;  // devices with holding registers (see modbus_devices.h)
};

// Robot messages queued together for one robot's "R<n>_message" topic; they
// travel in one frame (see sim_controller/robot_messages.h).
struct QueuedRobotMessages {
  int robot = 0;  // robot index, 0 for "R1"
  std::vector<nlohmann::json> messages;
};

struct ModelState {
  std::vector<RobotData> robots;
  std::string runtime_state = "Stopped";  // RuntimeState name of the script runtime
  // The command the runtime last carried out and its state
  // ("RuntimeMachine.getExecutionStatus"); a tool offset sets it.
  std::vector<std::string> execution_status = {"", ""};
  std::vector<std::string> axis_names;  // external axes (none by default)
  Registers registers;
  std::map<std::string, NamedVariable> variables;
  std::map<std::string, WatchDog> watchdogs;
  ModbusData modbus;
  std::vector<QueuedRobotMessages> robot_messages;  // the message log, oldest first
};

// Ends the motions whose time is up (see motion_model.h); every request runs it first.
void advanceMotions(ModelState& state, SimClock::time_point now);

// The model behind the controller's methods. Thread-safe: every access goes
// through `with`, which holds the model's lock while the function runs.
class RobotModel {
 public:
  explicit RobotModel(int robot_count = 1);

  template <class F>
  decltype(auto) with(F&& f) {
    std::lock_guard<std::mutex> lock(mutex_);
    return f(state_);
  }

  std::vector<std::string> robotNames();
  // Index of the robot of that name, or -1.
  int robotIndex(const std::string& name);

 private:
  std::mutex mutex_;
  ModelState state_;
};

}  // namespace telm::sim
