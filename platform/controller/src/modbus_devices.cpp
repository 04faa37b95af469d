/*
 * Simulates Modbus devices as nested maps of holding registers, keyed by device name, then slave,
 * then address. Device names are normalised by turning commas into colons, so "a,b" and "a:b"
 * reach the same device. addSensor seeds a sensor's registers with zeros, and
 * updateSensorRegisters locates a configured seam point against the sensor pose derived from a TCP
 * pose. It then writes validity and the x, y and z values in hundredths of a millimetre, each
 * clamped to 16 bits and stored as its two's-complement bit pattern.
 */
#include "sim_controller/modbus_devices.h"

#include <algorithm>
#include <cmath>

#include "sim_controller/pose_math.h"

namespace telm::sim {

// A layout field of -1 marks a register the device does not have; addSensor and
// updateSensorRegisters both skip negative addresses.
SensorRegisterLayout fullVSensorLayout() { return {256, 258, 2, -1, 3, 4}; }

SensorRegisterLayout orvoSensorLayout() { return {200, 202, 201, 300, 301, 302}; }

std::string modbusDeviceName(std::string device) {
  std::replace(device.begin(), device.end(), ',', ':');
  return device;
}

ModbusDevice& ModbusDevices::addDevice(const std::string& device) {
  // An existing device of the same name is replaced by an empty one, losing its registers and
  // geometry.
  return devices[modbusDeviceName(device)] = ModbusDevice{};
}

ModbusDevice& ModbusDevices::addSensor(const std::string& device, int slave, const SensorRegisterLayout& layout) {
  ModbusDevice& d = addDevice(device);
  // Only the listed addresses are seeded; the sensor geometry is left unset.
  for (const int address : {layout.operate, layout.job, layout.validity, layout.x, layout.y, layout.z}) {
    if (address >= 0) {
      d.holding[slave][address] = 0;
    }
  }
  return d;
}

ModbusDevice* ModbusDevices::find(const std::string& device) {
  const auto it = devices.find(modbusDeviceName(device));
  return it == devices.end() ? nullptr : &it->second;
}

void ModbusDevices::setRegister(const std::string& device, int slave, int address, std::uint16_t value) {
  // Writing creates the device and slave on demand and overwrites any earlier value.
  devices[modbusDeviceName(device)].holding[slave][address] = value;
}

void ModbusDevices::setSignedRegister(const std::string& device, int slave, int address, std::int16_t value) {
  // Negative values keep their bit pattern: -1 is stored as 65535.
  setRegister(device, slave, address, static_cast<std::uint16_t>(value));
}

// Reading creates nothing and answers nullopt when the device, the slave or the address is absent.
std::optional<std::uint16_t> ModbusDevices::reg(const std::string& device, int slave, int address) const {
  const auto d = devices.find(modbusDeviceName(device));
  if (d == devices.end()) {
    return std::nullopt;
  }
  const auto s = d->second.holding.find(slave);
  if (s == d->second.holding.end()) {
    return std::nullopt;
  }
  const auto r = s->second.find(address);
  return r == s->second.end() ? std::nullopt : std::optional<std::uint16_t>(r->second);
}

std::optional<std::int16_t> ModbusDevices::signedReg(const std::string& device, int slave, int address) const {
  const auto value = reg(device, slave, address);
  // Reinterprets the stored bits as signed, so 65535 reads back as -1.
  return value ? std::optional<std::int16_t>(static_cast<std::int16_t>(*value)) : std::nullopt;
}

namespace {

std::uint16_t hundredthsOfMillimetre(double metres) {
  // Metres times 100000 gives hundredths of a millimetre: 0.00123 m becomes 123, and 1 m clamps to
  // 32767 while -0.5 m clamps to -32768 before the bits are stored unsigned.
  const long raw = std::lround(metres * 100000.0);
  return static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(raw, -32768L, 32767L)));
}

}  // namespace

void updateSensorRegisters(ModbusDevice& device, const std::vector<double>& tcp_pose) {
  // A device without sensor geometry keeps its registers unchanged.
  if (!device.geometry) {
    return;
  }
  const SensorGeometry& g = *device.geometry;
  // The sensor pose is the TCP pose composed with sensor_in_tool, and the seam point becomes a
  // pose with zero rotation so pose::transInv can place it against the sensor.
  const pose::Pose sensor = pose::trans(tcp_pose, g.sensor_in_tool);
  const pose::Pose seam = {g.seam_point_base.at(0), g.seam_point_base.at(1), g.seam_point_base.at(2), 0, 0, 0};
  const pose::Pose p = pose::transInv(sensor, seam);
  // A point is valid only with x inside the plane tolerance, y inside the half width and z between
  // the near and far limits, all inclusive.
  const bool valid = std::abs(p[0]) <= g.plane_tolerance && std::abs(p[1]) <= g.field_half_width &&
                     p[2] >= g.field_near && p[2] <= g.field_far;
  auto& regs = device.holding[g.slave];
  const auto put = [&regs](int address, std::uint16_t value) {
    if (address >= 0) {
      regs[address] = value;
    }
  };
  // An invalid point writes 0 to validity and to every coordinate. The operate and job registers
  // are never written here.
  put(g.layout.validity, valid ? 1 : 0);
  put(g.layout.x, valid ? hundredthsOfMillimetre(p[0]) : 0);
  put(g.layout.y, valid ? hundredthsOfMillimetre(p[1]) : 0);
  put(g.layout.z, valid ? hundredthsOfMillimetre(p[2]) : 0);
}

}  // namespace telm::sim
