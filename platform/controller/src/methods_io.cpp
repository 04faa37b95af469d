// "<robot>.IoControl." methods over the robot's IO in the model.

#include <algorithm>
#include <functional>

#include "method_params.h"
#include "method_table.h"

namespace telm::sim {
namespace {

using nlohmann::json;
using Bits = std::vector<bool>;
using Values = std::vector<double>;
using Names = std::vector<std::string>;
using Domains = std::vector<int>;

void addIo(MethodTable& table, const std::string& name, std::function<json(RobotIo&, const json&)> f) {
  // Registers the name under "IoControl." in Robot scope and passes f only the io block of the
  // context's robot.
  table.add(MethodScope::Robot, "IoControl." + name,
            [f](CallContext& c, const json& p) { return f(c.robot->io, p); });
}

// Packs the bits into one unsigned word, with element i as bit i. Only the first 32 elements
// count. For example, {true, false, true} gives 1 + 4 = 5.
json word(const Bits& bits) {
  unsigned value = 0;
  for (std::size_t i = 0; i < bits.size() && i < 32; ++i) {
    value |= bits[i] ? (1U << i) : 0U;
  }
  return value;
}

// Enumerator names as they travel; the first name of a value is its canonical name.
const Names kInputActions = {"Default", "Handguide", "GoHome", "StartProgram", "StopProgram", "PauseProgram",
                             "PopupDismiss", "PowerOn", "PowerOff", "ResumeProgram", "SlowDown1", "SlowDown2",
                             "SafeStop", "RunningGuard", "MoveToFirstPoint", "xSlowDown1", "xSlowDown2"};
// Run state names accepted by enumParam. Two alias names are mapped onto entries of this list
// before the check.
const Names kRunStates = {"None", "StopLow", "StopHigh", "RunningHigh", "PausedHigh", "AtHome", "Handguiding",
                          "PowerOn", "InternalEmergencyStop", "ExternalEmergencyStop", "SystemError",
                          "NotSystemError", "RobotOperable"};

// Reads a string parameter and checks it against names. The alias rewrite compares addresses, so
// it applies only when the kRunStates object itself is passed, not a copy with the same content.
// "RobotEmergencyStop" becomes "InternalEmergencyStop" for run states, but is rejected as an input
// action.
std::string enumParam(const json& p, const char* key, const Names& names) {
  std::string name = stringParam(p, key);
  if (name == "RobotEmergencyStop" && &names == &kRunStates) {
    name = "InternalEmergencyStop";  // the same value travels under one name
  } else if (name == "SystemEmergencyStop" && &names == &kRunStates) {
    name = "ExternalEmergencyStop";
  }
  // Unknown names throw an invalid-params error rather than returning a result code.
  if (std::find(names.begin(), names.end(), name) == names.end()) {
    throw invalidParams(std::string("parameter \"") + key + "\" is no known name: " + name);
  }
  return name;
}

// Ties one digital group's name to its four RobotIo vectors. Method names are built from the name,
// as in "get" + name + "DigitalInput".
struct DigitalGroup {
  const char* name;
  Bits RobotIo::*inputs;
  Bits RobotIo::*outputs;
  Names RobotIo::*actions;
  Names RobotIo::*runstates;
};

// The digital groups. addIoMethods and both reset-to-default methods iterate this table, so a
// group added here gets every digital method and both resets.
const DigitalGroup kDigitalGroups[] = {
    {"Standard", &RobotIo::standard_inputs, &RobotIo::standard_outputs, &RobotIo::standard_input_actions,
     &RobotIo::standard_output_runstates},
    {"Tool", &RobotIo::tool_inputs, &RobotIo::tool_outputs, &RobotIo::tool_input_actions,
     &RobotIo::tool_output_runstates},
    {"Configurable", &RobotIo::configurable_inputs, &RobotIo::configurable_outputs,
     &RobotIo::configurable_input_actions, &RobotIo::configurable_output_runstates},
};

// The analog counterpart of DigitalGroup, with integer domains and no input actions.
struct AnalogGroup {
  const char* name;
  Values RobotIo::*inputs;
  Values RobotIo::*outputs;
  Domains RobotIo::*input_domains;
  Domains RobotIo::*output_domains;
  Names RobotIo::*runstates;
};

// Only Standard and Tool have analog methods; the Configurable group is digital only.
const AnalogGroup kAnalogGroups[] = {
    {"Standard", &RobotIo::standard_analog_inputs, &RobotIo::standard_analog_outputs,
     &RobotIo::standard_analog_input_domains, &RobotIo::standard_analog_output_domains,
     &RobotIo::standard_analog_output_runstates},
    {"Tool", &RobotIo::tool_analog_inputs, &RobotIo::tool_analog_outputs, &RobotIo::tool_analog_input_domains,
     &RobotIo::tool_analog_output_domains, &RobotIo::tool_analog_output_runstates},
};

// get<X>(index) and set<X>(index, <key>) over one vector member.
template <class Vec, class Read>
void addIndexed(MethodTable& table, const std::string& getter, const std::string& setter, Vec RobotIo::*member,
                const char* key, Read read) {
  // indexParam gets the vector's current size as its bound. The cast turns vector<bool>'s proxy
  // reference into a plain bool, so the reply is a json bool rather than a proxy.
  addIo(table, getter, [member](RobotIo& io, const json& p) {
    const Vec& v = io.*member;
    return json(static_cast<typename Vec::value_type>(v[indexParam(p, "index", v.size())]));
  });
  // An empty setter name registers the getter alone; inputs are read-only this way.
  if (!setter.empty()) {
    addIo(table, setter, [member, key, read](RobotIo& io, const json& p) {
      Vec& v = io.*member;
      const std::size_t index = indexParam(p, "index", v.size());
      // read is evaluated before the element is written, so a parameter that fails to read leaves
      // the vector unchanged.
      v[index] = read(p, key);
      return json(kResultOk);
    });
  }
}

void addDigitalGroup(MethodTable& table, const DigitalGroup& g) {
  const std::string n = g.name;
  const auto readBool = [](const json& p, const char* key) { return boolParam(p, key); };
  addIndexed(table, "get" + n + "DigitalInput", "", g.inputs, "value", readBool);
  addIndexed(table, "get" + n + "DigitalOutput", "set" + n + "DigitalOutput", g.outputs, "value", readBool);
  // The member pointers are copied into locals so that the closures below capture them by value.
  const auto inputs = g.inputs;
  const auto outputs = g.outputs;
  addIo(table, "get" + n + "DigitalInputs", [inputs](RobotIo& io, const json&) { return word(io.*inputs); });
  addIo(table, "get" + n + "DigitalOutputs", [outputs](RobotIo& io, const json&) { return word(io.*outputs); });
  // The simulated output keeps the pulse value; the duration is checked only.
  addIo(table, "set" + n + "DigitalOutputPulse", [outputs](RobotIo& io, const json& p) {
    Bits& v = io.*outputs;
    // The index is checked before the duration. A negative duration throws before the output
    // changes.
    const std::size_t index = indexParam(p, "index", v.size());
    if (numberParam(p, "duration") < 0.0) {
      throw invalidParams("parameter \"duration\" must not be negative");
    }
    v[index] = boolParam(p, "value");
    return json(kResultOk);
  });
  addIndexed(table, "get" + n + "DigitalInputAction", "set" + n + "DigitalInputAction", g.actions, "action",
             [](const json& p, const char* key) { return enumParam(p, key, kInputActions); });
  addIndexed(table, "get" + n + "DigitalOutputRunstate", "set" + n + "DigitalOutputRunstate", g.runstates,
             "runstate", [](const json& p, const char* key) { return enumParam(p, key, kRunStates); });
}

void addAnalogGroup(MethodTable& table, const AnalogGroup& g) {
  const std::string n = g.name;
  const auto readNumber = [](const json& p, const char* key) { return numberParam(p, key); };
  // intParam yields a long long, which is narrowed to int to match the Domains vectors.
  const auto readInt = [](const json& p, const char* key) { return static_cast<int>(intParam(p, key)); };
  addIndexed(table, "get" + n + "AnalogInput", "", g.inputs, "value", readNumber);
  addIndexed(table, "get" + n + "AnalogOutput", "set" + n + "AnalogOutput", g.outputs, "value", readNumber);
  addIndexed(table, "get" + n + "AnalogInputDomain", "set" + n + "AnalogInputDomain", g.input_domains, "domain",
             readInt);
  addIndexed(table, "get" + n + "AnalogOutputDomain", "set" + n + "AnalogOutputDomain", g.output_domains, "domain",
             readInt);
  addIndexed(table, "get" + n + "AnalogOutputRunstate", "set" + n + "AnalogOutputRunstate", g.runstates, "runstate",
             [](const json& p, const char* key) { return enumParam(p, key, kRunStates); });
}

void addCounts(MethodTable& table) {
  // Each count is the current size of its vector, so the answer follows whatever sizes the model
  // gives RobotIo. The size is cast to int for the reply.
  const std::pair<const char*, std::function<std::size_t(const RobotIo&)>> counts[] = {
      {"getStandardDigitalInputNum", [](const RobotIo& io) { return io.standard_inputs.size(); }},
      {"getStandardDigitalOutputNum", [](const RobotIo& io) { return io.standard_outputs.size(); }},
      {"getToolDigitalInputNum", [](const RobotIo& io) { return io.tool_inputs.size(); }},
      {"getToolDigitalOutputNum", [](const RobotIo& io) { return io.tool_outputs.size(); }},
      {"getConfigurableDigitalInputNum", [](const RobotIo& io) { return io.configurable_inputs.size(); }},
      {"getConfigurableDigitalOutputNum", [](const RobotIo& io) { return io.configurable_outputs.size(); }},
      {"getStandardAnalogInputNum", [](const RobotIo& io) { return io.standard_analog_inputs.size(); }},
      {"getStandardAnalogOutputNum", [](const RobotIo& io) { return io.standard_analog_outputs.size(); }},
      {"getToolAnalogInputNum", [](const RobotIo& io) { return io.tool_analog_inputs.size(); }},
      {"getToolAnalogOutputNum", [](const RobotIo& io) { return io.tool_analog_outputs.size(); }},
      {"getStaticLinkInputNum", [](const RobotIo& io) { return io.static_link_inputs.size(); }},
      {"getStaticLinkOutputNum", [](const RobotIo& io) { return io.static_link_outputs.size(); }},
  };
  for (const auto& [name, count] : counts) {
    addIo(table, name, [count = count](RobotIo& io, const json&) { return json(static_cast<int>(count(io))); });
  }
}

void addDefaults(MethodTable& table) {
  // Resets the input actions of every digital group to "Default", the first name in kInputActions.
  // Analog groups have no actions.
  addIo(table, "setDigitalInputActionDefault", [](RobotIo& io, const json&) {
    for (const auto& g : kDigitalGroups) {
      std::fill((io.*g.actions).begin(), (io.*g.actions).end(), "Default");
    }
    return json(kResultOk);
  });
  // Resets only the digital run states, to "None", the first name in kRunStates. The analog output
  // run states are left as they are.
  addIo(table, "setDigitalOutputRunstateDefault", [](RobotIo& io, const json&) {
    for (const auto& g : kDigitalGroups) {
      std::fill((io.*g.runstates).begin(), (io.*g.runstates).end(), "None");
    }
    return json(kResultOk);
  });
}

void addToolAndEncoder(MethodTable& table) {
  addIndexed(table, "isToolIoInput", "setToolIoInput", &RobotIo::tool_is_input, "input",
             [](const json& p, const char* key) { return boolParam(p, key); });
  addIo(table, "setToolVoltageOutputDomain", [](RobotIo& io, const json& p) {
    const long long volts = intParam(p, "domain");
    // Only 0, 12 and 24 are accepted. Any other value answers kResultInvalidArgument and keeps the
    // old domain.
    if (volts != 0 && volts != 12 && volts != 24) {
      return json(kResultInvalidArgument);
    }
    io.tool_voltage_domain = static_cast<int>(volts);
    return json(kResultOk);
  });
  addIo(table, "getToolVoltageOutputDomain", [](RobotIo& io, const json&) { return json(io.tool_voltage_domain); });
  addIo(table, "getStaticLinkInputs", [](RobotIo& io, const json&) { return word(io.static_link_inputs); });
  addIo(table, "getStaticLinkOutputs", [](RobotIo& io, const json&) { return word(io.static_link_outputs); });
  // The values from here on and on the last three lines are fixed answers that do not read the
  // model.
  addIo(table, "hasEncoderSensor", [](RobotIo&, const json&) { return json(true); });
  addIo(table, "setEncDecoderType", [](RobotIo& io, const json& p) {
    io.encoder_decoder_type = static_cast<int>(intParam(p, "type"));
    io.encoder_range_id = static_cast<int>(intParam(p, "range_id"));
    return json(kResultOk);
  });
  addIo(table, "getEncDecoderType", [](RobotIo& io, const json&) { return json(io.encoder_decoder_type); });
  addIo(table, "setEncTickCount", [](RobotIo& io, const json& p) {
    io.encoder_tick_count = static_cast<int>(intParam(p, "tick"));
    return json(kResultOk);
  });
  addIo(table, "getEncTickCount", [](RobotIo& io, const json&) { return json(io.encoder_tick_count); });
  // Subtracts the delta from the tick count. For example, 100 with delta_count 30 becomes 70.
  addIo(table, "unwindEncDeltaTickCount", [](RobotIo& io, const json& p) {
    io.encoder_tick_count -= static_cast<int>(intParam(p, "delta_count"));
    return json(kResultOk);
  });
  addIo(table, "getToolButtonStatus", [](RobotIo&, const json&) { return json(false); });
  addIo(table, "getHandleIoStatus", [](RobotIo&, const json&) { return json(0U); });
  addIo(table, "getHandleType", [](RobotIo&, const json&) { return json(0); });
}

}  // namespace

void addIoMethods(MethodTable& table) {
  // Digital groups first, then analog groups, counts, resets and tool/encoder methods. Each name
  // is registered only once across these calls.
  for (const auto& group : kDigitalGroups) {
    addDigitalGroup(table, group);
  }
  for (const auto& group : kAnalogGroups) {
    addAnalogGroup(table, group);
  }
  addCounts(table);
  addDefaults(table);
  addToolAndEncoder(table);
}

}  // namespace telm::sim
