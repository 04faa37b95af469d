#pragma once
// Modbus devices that the simulated controller polls: holding registers per
// slave, reachability, per-signal faults, and a seam-sensor geometry that
// keeps a line laser's target registers in step with R1's TCP pose.
//
// Devices are named "address:port" (the form of status queries); a signal
// registered with "address,port" belongs to the device of the same name.
// Registers hold unsigned 16-bit values; negative numbers travel as their
// two's complement. A signal whose device has no entry here keeps the plain
// value of the signal itself.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace telm::sim {

// Where a line-laser sensor keeps its quantities; -1 where it has no register.
struct SensorRegisterLayout {
  int operate = -1;
  int job = -1;
  int validity = -1;
  int x = -1;
  int y = -1;
  int z = -1;
};

// Full-V: operate 256, job 258, validity 2, Y 3, Z 4 (no X).
SensorRegisterLayout fullVSensorLayout();
// The maker's sensor: operate 200, job 202, validity 201, X 300, Y 301, Z 302.
SensorRegisterLayout orvoSensorLayout();

// A seam point seen by a sensor fixed on R1's tool. The sensor's laser plane
// is its own Y-Z plane; it sees the point when the point lies within
// `plane_tolerance` of that plane and inside the field of view.
struct SensorGeometry {
  int slave = 2;
  SensorRegisterLayout layout;
  std::vector<double> seam_point_base = {0.0, 0.0, 0.0};  // metres, robot base frame
  std::vector<double> sensor_in_tool = std::vector<double>(6, 0.0);  // sensor frame in the TCP frame
  double plane_tolerance = 0.0005;    // metres
  double field_half_width = 0.05;     // |Y| at most, metres
  double field_near = 0.0;            // Z range, metres
  double field_far = 0.5;
};

struct ModbusDevice {
  int status = 0;  // 0 reachable; anything else: down (reads fail, writes are refused)
  std::map<int, std::map<int, std::uint16_t>> holding;  // slave -> address -> value
  std::optional<SensorGeometry> geometry;
};

// Reads and writes of registered signals, as the Modbus methods see them.
struct ModbusDevices {
  std::map<std::string, ModbusDevice> devices;      // by "address:port"
  std::map<std::string, int> signal_read_status;    // signal -> negative status its reads answer
  std::set<std::string> refused_writes;             // signals whose writes are refused
  std::map<std::string, int> add_signal_answer;     // signal name -> answer of "modbusAddSignal"

  // Adds (or resets) a reachable device without registers.
  ModbusDevice& addDevice(const std::string& device);
  // Adds a device whose registers of `layout` exist and read 0.
  ModbusDevice& addSensor(const std::string& device, int slave, const SensorRegisterLayout& layout);
  ModbusDevice* find(const std::string& device);  // "address:port" or "address,port"

  // Test calls. Setting a register of an unknown device adds the device.
  void setRegister(const std::string& device, int slave, int address, std::uint16_t value);
  void setSignedRegister(const std::string& device, int slave, int address, std::int16_t value);
  std::optional<std::uint16_t> reg(const std::string& device, int slave, int address) const;
  std::optional<std::int16_t> signedReg(const std::string& device, int slave, int address) const;
};

// The device name of a device text: "address,port" -> "address:port".
std::string modbusDeviceName(std::string device);

// Recomputes the validity and target registers of a sensor with a geometry
// from the TCP pose of the robot it sits on (hundredths of a millimetre, rounded).
void updateSensorRegisters(ModbusDevice& device, const std::vector<double>& tcp_pose);

}  // namespace telm::sim
