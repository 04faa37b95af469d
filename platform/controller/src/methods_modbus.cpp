// "RegisterControl." Modbus signal, device and virtual encoder methods.

#include <algorithm>

#include "method_params.h"
#include "method_table.h"
#include "sim_controller/kinematics.h"

namespace telm::sim {
namespace {

using nlohmann::json;

// Result codes of the Modbus methods beyond 0 success.
constexpr int kSignalExists = 13;
// kUnknownDevice and kDeviceDown share the value -1. Callers cannot tell an unknown device from a
// silent one by the code alone.
constexpr int kUnknownDevice = -1;
constexpr int kDeviceDown = -1;  // read status of a signal whose device does not answer

void addModbusMethod(MethodTable& table, const std::string& name, MethodHandler handler) {
  // Every Modbus method is Global scope, prefixed "RegisterControl.".
  table.add(MethodScope::Global, "RegisterControl." + name, std::move(handler));
}

// Devices are named "address,port" when signals are added and "address:port"
// when their status is asked; both forms name the same device.
int deviceStatus(const ModbusData& modbus, const std::string& device) {
  // The lookup order is: an explicit device_status entry, then the device registry's own status,
  // then whether any signal names the device, which counts as ok. Names on both sides go through
  // modbusDeviceName, so "a,p" and "a:p" compare equal.
  const std::string name = modbusDeviceName(device);
  if (const auto it = modbus.device_status.find(name); it != modbus.device_status.end()) {
    return it->second;
  }
  if (const auto d = modbus.devices.devices.find(name); d != modbus.devices.devices.end()) {
    return d->second.status;
  }
  const bool used = std::any_of(modbus.signals.begin(), modbus.signals.end(),
                                [&name](const ModbusSignal& s) { return modbusDeviceName(s.device) == name; });
  return used ? kResultOk : kUnknownDevice;
}

ModbusSignal* findSignal(ModbusData& modbus, const std::string& name) {
  // Returns the first signal with the name. The pointer points into the signals vector, so it is
  // valid only until that vector next grows or shrinks.
  const auto it = std::find_if(modbus.signals.begin(), modbus.signals.end(),
                               [&name](const ModbusSignal& s) { return s.name == name; });
  return it == modbus.signals.end() ? nullptr : &*it;
}

// Types 1 and 3 can be written. Types 0 and 2, which modbusAddSignal also accepts, cannot.
bool writable(const ModbusSignal& signal) { return signal.type == 1 || signal.type == 3; }

// A list answer with one member per signal.
template <class F>
MethodHandler signalList(F member) {
  return [member](CallContext& c, const json&) {
    json out = json::array();
    // The order follows the signals vector, which is the add order. Positions in these lists
    // therefore match modbusGetSignalIndex.
    for (const ModbusSignal& s : c.state.modbus.signals) {
      out.push_back(member(s));
    }
    return out;
  };
}

// An answer about one named signal, or `missing` when there is none.
template <class F>
MethodHandler aboutSignal(int missing, F answer) {
  return [missing, answer](CallContext& c, const json& p) {
    const ModbusSignal* signal = findSignal(c.state.modbus, stringParam(p, "signal_name"));
    // Both branches of the conditional need a common type, so answer must return something that
    // converts with an int.
    return json(signal == nullptr ? missing : answer(*signal));
  };
}

// The holding register behind a signal, when its device keeps registers.
std::uint16_t* holdingRegister(ModbusData& modbus, const ModbusSignal& signal) {
  ModbusDevice* device = modbus.devices.find(signal.device);
  // Only type 3 signals on a registered device have a holding register. The register is addressed
  // by slave number, then by signal address.
  if (device == nullptr || signal.type != 3) {
    return nullptr;
  }
  return &device->holding[signal.slave_number][signal.address];
}

// A signal's current value, or a negative status when the read fails.
int readSignal(CallContext& c, const ModbusSignal& signal) {
  ModbusData& modbus = c.state.modbus;
  // An injected read status for the signal name wins over everything else, even for signals with
  // no device.
  if (const auto fault = modbus.devices.signal_read_status.find(signal.name);
      fault != modbus.devices.signal_read_status.end()) {
    return fault->second;
  }
  ModbusDevice* device = modbus.devices.find(signal.device);
  // Signals without a registered device, and all signals not of type 3, report their stored value.
  if (device == nullptr || signal.type != 3) {
    return signal.value;
  }
  if (deviceStatus(modbus, signal.device) != kResultOk) {
    return kDeviceDown;
  }
  // A geometry device's registers are recomputed from the first robot's forward kinematics, with
  // its tcp offset, before the read. The value therefore follows the current joints.
  if (device->geometry && !c.state.robots.empty()) {
    const RobotData& robot = c.state.robots.front();
    updateSensorRegisters(*device, arm::forward(robot.joints, robot.tcp_offset));
  }
  // Cannot be null here: the device was found and the type is 3, which is exactly what
  // holdingRegister checks.
  return *holdingRegister(modbus, signal);
}

json writeSignal(CallContext& c, const json& p) {
  const long long value = intParam(p, "value");
  // Accepts 0 to 65535 and throws for anything else, before the signal is even looked up.
  if (value < 0 || value > 0xFFFF) {
    throw invalidParams("parameter \"value\" must be an unsigned 16-bit number");
  }
  ModbusSignal* signal = findSignal(c.state.modbus, stringParam(p, "signal_name"));
  // An unknown name, a read-only type, a device that is not ok and a refused write all give the
  // same kResultInvalidArgument. Nothing is written in any of these cases.
  if (signal == nullptr || !writable(*signal) || deviceStatus(c.state.modbus, signal->device) != kResultOk ||
      c.state.modbus.devices.refused_writes.count(signal->name) != 0) {
    return json(kResultInvalidArgument);
  }
  // Type 1 stores 0 or 1, so a value of 5 becomes 1. Type 3 stores the value as it is and also
  // mirrors it into the holding register when there is one.
  signal->value = signal->type == 1 ? (value != 0 ? 1 : 0) : static_cast<int>(value);
  if (std::uint16_t* reg = holdingRegister(c.state.modbus, *signal)) {
    *reg = static_cast<std::uint16_t>(value);
  }
  return json(kResultOk);
}

// Binds a signal to a robot's input action or output run state.
MethodHandler bindSignal(const char* key, std::string ModbusSignal::*field) {
  // The robot name must match an existing robot. The binding string is stored as given and is not
  // checked against the IO name lists.
  return [key, field](CallContext& c, const json& p) {
    const std::string robot = stringParam(p, "robot_name");
    const std::string binding = stringParam(p, key);
    ModbusSignal* signal = findSignal(c.state.modbus, stringParam(p, "signal_name"));
    const bool robot_known = std::any_of(c.state.robots.begin(), c.state.robots.end(),
                                         [&robot](const RobotData& r) { return r.name == robot; });
    if (signal == nullptr || !robot_known) {
      return json(kResultInvalidArgument);
    }
    signal->*field = binding;
    return json(kResultOk);
  };
}

}  // namespace

void addModbusMethods(MethodTable& table) {
  addModbusMethod(table, "modbusAddSignal", [](CallContext& c, const json& p) {
    ModbusSignal signal;
    signal.device = stringParam(p, "device_info");
    signal.slave_number = static_cast<int>(intParam(p, "slave_number"));
    signal.address = static_cast<int>(intParam(p, "signal_address"));
    signal.type = static_cast<int>(intParam(p, "signal_type"));
    signal.name = stringParam(p, "signal_name");
    signal.sequential_mode = boolParam(p, "sequential_mode");
    // A name and a device are required. Type must be 0 to 3, address 0 to 65535 and slave 0 to
    // 255; anything else is rejected without storing.
    if (signal.name.empty() || signal.device.empty() || signal.type < 0 || signal.type > 3 ||
        signal.address < 0 || signal.address > 0xFFFF || signal.slave_number < 0 || signal.slave_number > 255) {
      return json(kResultInvalidArgument);
    }
    const auto& answers = c.state.modbus.devices.add_signal_answer;
    // A configured answer for this name is returned before the duplicate check, and the signal is
    // not stored.
    if (const auto answer = answers.find(signal.name); answer != answers.end()) {
      return json(answer->second);
    }
    if (findSignal(c.state.modbus, signal.name) != nullptr) {
      // A duplicate name answers 13 and keeps the existing signal.
      return json(kSignalExists);
    }
    c.state.modbus.signals.push_back(std::move(signal));
    return json(kResultOk);
  });
  addModbusMethod(table, "modbusDeleteSignal", [](CallContext& c, const json& p) {
    auto& signals = c.state.modbus.signals;
    const std::string name = stringParam(p, "signal_name");
    // Only the first signal with the name is erased.
    const auto it = std::find_if(signals.begin(), signals.end(), [&name](const ModbusSignal& s) { return s.name == name; });
    if (it == signals.end()) {
      return json(kResultInvalidArgument);
    }
    signals.erase(it);
    return json(kResultOk);
  });
  addModbusMethod(table, "modbusDeleteAllSignals", [](CallContext& c, const json&) {
    c.state.modbus.signals.clear();
    return json(kResultOk);
  });
  addModbusMethod(table, "modbusGetSignalNames", signalList([](const ModbusSignal& s) { return json(s.name); }));
  addModbusMethod(table, "modbusGetSignalTypes", signalList([](const ModbusSignal& s) { return json(s.type); }));
  addModbusMethod(table, "modbusGetSignalValues", signalList([](const ModbusSignal& s) { return json(s.value); }));
  addModbusMethod(table, "modbusGetSignalErrors", signalList([](const ModbusSignal& s) { return json(s.error); }));
  addModbusMethod(table, "modbusGetSignalStatus", [](CallContext& c, const json& p) {
    const ModbusSignal* signal = findSignal(c.state.modbus, stringParam(p, "signal_name"));
    // An unknown name gives -1, and readSignal can also return a negative status, so negative
    // values mean no reading.
    return json(signal == nullptr ? -1 : readSignal(c, *signal));
  });
  addModbusMethod(table, "modbusGetSignalError", aboutSignal(-1, [](const ModbusSignal& s) { return s.error; }));
  addModbusMethod(table, "modbusGetSignalIndex", [](CallContext& c, const json& p) {
    const std::string name = stringParam(p, "signal_name");
    const auto& signals = c.state.modbus.signals;
    const auto it = std::find_if(signals.begin(), signals.end(), [&name](const ModbusSignal& s) { return s.name == name; });
    return json(it == signals.end() ? -1 : static_cast<int>(it - signals.begin()));
  });
  addModbusMethod(table, "modbusSetSignalUpdateFrequency", [](CallContext& c, const json& p) {
    ModbusSignal* signal = findSignal(c.state.modbus, stringParam(p, "signal_name"));
    const long long frequency = intParam(p, "update_frequency");
    // The signal must exist and the frequency must be positive. Otherwise nothing is changed.
    if (signal == nullptr || frequency <= 0) {
      return json(kResultInvalidArgument);
    }
    signal->update_frequency = static_cast<int>(frequency);
    return json(kResultOk);
  });
  addModbusMethod(table, "modbusSetOutputSignal", writeSignal);
  addModbusMethod(table, "modbusSetOutputSignalPulse", [](CallContext& c, const json& p) {
    // The duration is only read, so that a missing one is rejected; the write itself is the same
    // as modbusSetOutputSignal.
    numberParam(p, "duration");  // the simulated signal keeps the pulse value
    return writeSignal(c, p);
  });
  addModbusMethod(table, "modbusSetDigitalInputAction", bindSignal("action", &ModbusSignal::input_action));
  addModbusMethod(table, "modbusSetOutputRunstate", bindSignal("runstate", &ModbusSignal::output_runstate));
  addModbusMethod(table, "getModbusDeviceStatus", [](CallContext& c, const json& p) {
    return json(deviceStatus(c.state.modbus, stringParam(p, "device_name")));
  });
  addModbusMethod(table, "modbusSendCustomCommand", [](CallContext& c, const json& p) {
    ModbusCommand command;
    // The device is taken from the "IP" key, and its status is checked through deviceStatus like
    // any device name.
    command.device = stringParam(p, "IP");
    command.slave_number = static_cast<int>(intParam(p, "slave_number"));
    command.function_code = static_cast<int>(intParam(p, "function_code"));
    const json& data = paramValue(p, "data");
    if (!data.is_array()) {
      throw invalidParams("parameter \"data\" must be an array of bytes");
    }
    for (const json& byte : data) {
      // Every element must be an integer from 0 to 255. The first bad element throws, and nothing
      // is queued.
      if (!byte.is_number_integer() || byte.get<long long>() < 0 || byte.get<long long>() > 255) {
        throw invalidParams("parameter \"data\" must be an array of bytes");
      }
      command.data.push_back(byte.get<int>());
    }
    const int status = deviceStatus(c.state.modbus, command.device);
    // The command is queued only for an ok device; otherwise that device status is the answer.
    if (status != kResultOk) {
      return json(status);
    }
    c.state.modbus.commands.push_back(std::move(command));
    return json(kResultOk);
  });
  for (const char* name : {"addModbusEncoder", "addInt32RegEncoder", "deleteVirtualEncoder"}) {
    // These encoder methods only check encoder_id and answer ok. They keep no state.
    addModbusMethod(table, name, [](CallContext&, const json& p) {
      intParam(p, "encoder_id");
      return json(kResultOk);
    });
  }
}

}  // namespace telm::sim
