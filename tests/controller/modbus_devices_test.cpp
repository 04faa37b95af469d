// Modbus devices with holding registers, their faults, and the seam sensor's geometry.
#include <gtest/gtest.h>

#include <cmath>

#include "controller_fixture.h"
#include "sim_controller/kinematics.h"
#include "sim_controller/pose_math.h"

namespace telm::sim::test {
namespace {

using nlohmann::json;
using Vec = std::vector<double>;

// Device key in host:port form; addSignal sends the same endpoint as "host,port" in device_info,
// and a register written through a signal is later found with reg() under the comma form, so both
// spellings must reach one device.
constexpr const char* kDevice = "10.0.0.7:1502";

// Helpers that send RegisterControl requests through the logged-in client, or reach the model's
// device table directly.
class ModbusDevicesTest : public LoggedInTest {
 protected:
  // Registers a signal on slave 2 of the shared device, holding register type 3 by default; the
  // tests expect 0 for a new name, 13 for a name already registered, or any code scripted in
  // add_signal_answer.
  json addSignal(const std::string& name, int address, int type = 3) {
    return result("RegisterControl.modbusAddSignal",
                  {{"device_info", "10.0.0.7,1502"}, {"slave_number", 2}, {"signal_address", address},
                   {"signal_type", type}, {"signal_name", name}, {"sequential_mode", false}});
  }
  // Answers the register value read as unsigned, or a negative status when the signal or its
  // device is faulted.
  json read(const std::string& name) {
    return result("RegisterControl.modbusGetSignalStatus", {{"signal_name", name}});
  }
  json write(const std::string& name, int value) {
    return result("RegisterControl.modbusSetOutputSignal", {{"signal_name", name}, {"value", value}});
  }
  // Runs f on the device table inside the model's with() access and passes f's return value back,
  // so a test can read or change devices as the controller sees them.
  template <class F>
  decltype(auto) devices(F f) {
    return controller_->model().with([&](ModelState& s) { return f(s.modbus.devices); });
  }
};

TEST_F(ModbusDevicesTest, HoldingSignalsReadAndWriteTheirDevicesRegisters) {
  // Sensor on slave 2 whose layout puts y at 301 and operate at 200, the addresses registered
  // next.
  devices([](ModbusDevices& d) { return &d.addSensor(kDevice, 2, orvoSensorLayout()); });
  ASSERT_EQ(addSignal("Y", 301), 0);
  ASSERT_EQ(addSignal("OP", 200), 0);
  ASSERT_EQ(addSignal("COIL", 5, 1), 0);  // not a holding register: keeps its own value
  const struct {
    int16_t stored;
    int read;
  } values[] = {{1234, 1234}, {-500, 65036}, {-1, 65535}, {0, 0}};
  for (const auto& v : values) {
    devices([&](ModbusDevices& d) { d.setSignedRegister(kDevice, 2, 301, v.stored); return 0; });
    EXPECT_EQ(read("Y"), v.read) << v.stored;
  }
  EXPECT_EQ(write("OP", 1), 0);
  // The holding signal's write lands in register 200 of the device, looked up here with the comma
  // spelling.
  EXPECT_EQ(devices([](ModbusDevices& d) { return d.reg("10.0.0.7,1502", 2, 200); }), std::optional<uint16_t>(1));
  EXPECT_EQ(write("COIL", 1), 0);
  // The type 1 write creates no device register at address 5, so reg() finds none.
  EXPECT_EQ(devices([](ModbusDevices& d) { return d.reg(kDevice, 2, 5); }), std::nullopt);
  // A device with no fault reports status 0.
  EXPECT_EQ(result("RegisterControl.getModbusDeviceStatus", {{"device_name", kDevice}}), 0);
}

TEST_F(ModbusDevicesTest, PresetLayoutsOfBothSensors) {
  const auto addresses = [](const SensorRegisterLayout& l) {
    // -1 marks an address the layout lacks, as for x in the first preset.
    return std::vector<int>{l.operate, l.job, l.validity, l.x, l.y, l.z};
  };
  EXPECT_EQ(addresses(fullVSensorLayout()), (std::vector<int>{256, 258, 2, -1, 3, 4}));
  EXPECT_EQ(addresses(orvoSensorLayout()), (std::vector<int>{200, 202, 201, 300, 301, 302}));
}

TEST_F(ModbusDevicesTest, FaultsOfDevicesAndSignals) {
  devices([](ModbusDevices& d) { return &d.addSensor(kDevice, 2, fullVSensorLayout()); });
  ASSERT_EQ(addSignal("Z", 4), 0);
  ASSERT_EQ(addSignal("OP", 256), 0);
  // A chosen status on one signal, a refused write on another.
  devices([](ModbusDevices& d) {
    // A scripted read status is answered instead of the register value.
    d.signal_read_status["Z"] = -7;
    // Names in refused_writes make the set request answer -5.
    d.refused_writes.insert("OP");
    return 0;
  });
  EXPECT_EQ(read("Z"), -7);
  EXPECT_EQ(write("OP", 1), -5);
  devices([](ModbusDevices& d) {
    d.signal_read_status.clear();
    d.refused_writes.clear();
    // With the per-signal faults cleared, device status 4 alone makes reads negative and writes
    // answer -5.
    d.find(kDevice)->status = 4;  // unreachable
    return 0;
  });
  EXPECT_EQ(result("RegisterControl.getModbusDeviceStatus", {{"device_name", kDevice}}), 4);
  EXPECT_LT(read("Z").get<int>(), 0);
  EXPECT_EQ(write("OP", 1), -5);
  // Registration answers: 13 for a known name as always, or a chosen code.
  EXPECT_EQ(addSignal("Z", 4), 13);
  // The scripted answer replaces registration, so NEW is absent from the names below, and the
  // duplicate Z is not listed twice.
  devices([](ModbusDevices& d) { return d.add_signal_answer["NEW"] = 9; });
  EXPECT_EQ(addSignal("NEW", 9), 9);
  EXPECT_EQ(result("RegisterControl.modbusGetSignalNames"), json({"Z", "OP"}));
}

TEST_F(ModbusDevicesTest, GeometryFollowsTheTcpPose) {
  const Vec q = {0.2, -1.0, 1.2, -1.5, -1.4, 0.4};
  const Vec sensor_in_tool = {0.01, -0.02, 0.05, 0.1, -0.2, 0.3};
  const Vec seen = {0.0, 0.0123, 0.15};  // where the sensor shall see the seam
  const Vec tcp = arm::forward(q);
  // The seam position is built by composing the TCP pose, the sensor mount and the wanted reading,
  // so the sensor must undo this chain from the current joints to report `seen` back.
  const Vec seam = pose::trans(pose::trans(tcp, sensor_in_tool), {seen[0], seen[1], seen[2], 0, 0, 0});
  devices([&](ModbusDevices& d) {
    ModbusDevice& sensor = d.addSensor(kDevice, 2, orvoSensorLayout());
    SensorGeometry g;
    g.layout = orvoSensorLayout();
    // Only the seam's base-frame position is stored; each read works the sensor's view out from
    // the robot's joints at that moment.
    g.seam_point_base = {seam[0], seam[1], seam[2]};
    g.sensor_in_tool = sensor_in_tool;
    sensor.geometry = g;
    return 0;
  });
  // The joints are set after the geometry, so the reads below see pose q.
  controller_->model().with([&](ModelState& s) { s.robots[0].joints = q; });
  for (const auto& [name, address] : {std::pair<const char*, int>{"V", 201}, {"X", 300}, {"Y", 301}, {"Z", 302}}) {
    ASSERT_EQ(addSignal(name, address), 0);
  }
  // Valid target 1; the coordinates read 1230 for 0.0123 and 15000 for 0.15, i.e. 100000 counts
  // per unit, and 0 for x.
  EXPECT_EQ(read("V"), 1);
  EXPECT_EQ(read("X"), 0);
  EXPECT_EQ(read("Y"), 1230);
  EXPECT_EQ(read("Z"), 15000);
  // Off the laser plane by a millimetre: no valid target.
  const Vec moved = pose::trans(tcp, {0.001, 0, 0, 0, 0, 0});
  controller_->model().with([&](ModelState& s) {
    // Solved with q as the seed, the arm reaches the shifted pose and the validity register drops
    // to 0.
    s.robots[0].joints = arm::inverse(q, moved).joints;
  });
  EXPECT_EQ(read("V"), 0);
}

}  // namespace
}  // namespace telm::sim::test
