// "RegisterControl." register, named-variable and watchdog methods.

#include <chrono>
#include <limits>

#include "method_params.h"
#include "method_table.h"

namespace telm::sim {
namespace {

using nlohmann::json;

// All register, variable and watchdog methods are global and share the "RegisterControl." prefix.
void addGlobal(MethodTable& table, const std::string& name, MethodHandler handler) {
  table.add(MethodScope::Global, "RegisterControl." + name, std::move(handler));
}

// Both bounds are inclusive: with the int16 bounds, 32767 passes and 32768 throws.
long long checkedInt(const json& p, const char* key, long long low, long long high) {
  const long long v = intParam(p, key);
  if (v < low || v > high) {
    throw invalidParams(std::string("parameter \"") + key + "\" out of range");
  }
  return v;
}

json readBool(const json& p, const char* key) { return boolParam(p, key); }
json readInt32(const json& p, const char* key) {
  return checkedInt(p, key, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}
json readInt16(const json& p, const char* key) { return checkedInt(p, key, -32768, 32767); }
// The value is rounded through single precision, so 0.1 is stored and answered as
// 0.10000000149011612.
json readFloat(const json& p, const char* key) { return static_cast<double>(static_cast<float>(numberParam(p, key))); }
json readDouble(const json& p, const char* key) { return numberParam(p, key); }
json readString(const json& p, const char* key) { return stringParam(p, key); }

// An array parameter whose every element passes `element`.
template <json (*Element)(const json&, const char*)>
json readArray(const json& p, const char* key) {
  // A missing or non-array parameter is refused, and an empty array yields an empty result.
  const json& value = paramValue(p, key);
  if (!value.is_array()) {
    throw invalidParams(std::string("parameter \"") + key + "\" must be an array");
  }
  json out = json::array();
  for (const json& item : value) {
    // Each element is wrapped as {key: item} so the scalar reader can read it under the same key.
    // One out-of-range element refuses the whole array.
    out.push_back(Element(json{{key, item}}, key));
  }
  return out;
}
json readChar(const json& p, const char* key) { return checkedInt(p, key, -128, 127); }

using ValueReader = json (*)(const json&, const char*);

// A getter and a setter of one register bank, addressed from 0.
template <class Bank>
void addRegisterBank(MethodTable& table, const std::string& getter, const std::string& setter,
                     Bank Registers::*bank, ValueReader read) {
  using Value = typename Bank::value_type;
  // The address is bounded by the bank's size through indexParam, from 0 to size minus 1.
  addGlobal(table, getter, [bank](CallContext& c, const json& p) {
    const Bank& values = c.state.registers.*bank;
    return json(static_cast<Value>(values[indexParam(p, "address", values.size())]));
  });
  addGlobal(table, setter, [bank, read](CallContext& c, const json& p) {
    Bank& values = c.state.registers.*bank;
    const std::size_t address = indexParam(p, "address", values.size());
    // The reader range-checks before the conversion to the bank's element type, so an int16
    // register never receives a truncated value.
    values[address] = read(p, "value").template get<Value>();
    return json(kResultOk);
  });
}

// One named-variable type: the suffix of its get and set methods, the stored type name and the
// reader that parses its values.
struct VariableType {
  const char* method_suffix;  // getBool / setBool ...
  const char* type_name;      // answered by getNamedVariableType
  ValueReader read;
};

// Each entry yields one getter and one setter, so nine types give eighteen methods.
const VariableType kVariableTypes[] = {
    {"Bool", "bool", readBool},
    {"VecChar", "vecchar", readArray<readChar>},
    {"Int32", "int32", readInt32},
    {"VecInt32", "vecint32", readArray<readInt32>},
    {"Float", "float", readFloat},
    {"VecFloat", "vecfloat", readArray<readFloat>},
    {"Double", "double", readDouble},
    {"VecDouble", "vecdouble", readArray<readDouble>},
    {"String", "string", readString},
};

// Wall-clock milliseconds since the epoch, stored as a variable's update time and compared with
// variableUpdated's since.
std::uint64_t nowMs() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

void addNamedVariables(MethodTable& table) {
  for (const VariableType& type : kVariableTypes) {
    // A getter answers the stored value when it has the getter's type, else the caller's default.
    addGlobal(table, std::string("get") + type.method_suffix, [type](CallContext& c, const json& p) {
      const std::string key = stringParam(p, "key");
      // The default is read, and so must be present and well formed, even when a stored value will
      // be answered.
      const json fallback = type.read(p, "default_value");
      const auto it = c.state.variables.find(key);
      // A variable stored with another type answers the default: a key set through setInt32 and
      // read through getDouble gives default_value.
      return it != c.state.variables.end() && it->second.type == type.type_name ? it->second.value : fallback;
    });
    addGlobal(table, std::string("set") + type.method_suffix, [type](CallContext& c, const json& p) {
      const std::string key = stringParam(p, "key");
      // Only setters refuse an empty key; getters simply find nothing under it.
      if (key.empty()) {
        throw invalidParams("parameter \"key\" must not be empty");
      }
      // Setting an existing key replaces its type as well as its value and stamps the current
      // time.
      c.state.variables[key] = NamedVariable{type.type_name, type.read(p, "value"), nowMs()};
      return json(kResultOk);
    });
  }
  addGlobal(table, "hasNamedVariable", [](CallContext& c, const json& p) {
    return json(c.state.variables.count(stringParam(p, "key")) > 0);
  });
  addGlobal(table, "getNamedVariableType", [](CallContext& c, const json& p) {
    const auto it = c.state.variables.find(stringParam(p, "key"));
    // An unknown key answers an empty type name rather than an error.
    return json(it == c.state.variables.end() ? std::string() : it->second.type);
  });
  addGlobal(table, "variableUpdated", [](CallContext& c, const json& p) {
    const auto it = c.state.variables.find(stringParam(p, "key"));
    const long long since = intParam(p, "since");
    // The comparison is strict and unknown keys answer false: a variable updated at 1000 answers
    // true for since 999 and false for since 1000.
    return json(it != c.state.variables.end() && static_cast<long long>(it->second.updated_ms) > since);
  });
  addGlobal(table, "clearNamedVariable", [](CallContext& c, const json& p) {
    // Clearing an unknown key answers kResultInvalidArgument.
    return json(c.state.variables.erase(stringParam(p, "key")) > 0 ? kResultOk : kResultInvalidArgument);
  });
}

void addWatchDogs(MethodTable& table) {
  addGlobal(table, "setWatchDog", [](CallContext& c, const json& p) {
    // The action is range-checked as a 32-bit integer while the timeout is taken as any number.
    // Setting an existing key replaces its watchdog.
    c.state.watchdogs[stringParam(p, "key")] =
        WatchDog{numberParam(p, "timeout"), static_cast<int>(readInt32(p, "action").get<int>())};
    return json(kResultOk);
  });
  addGlobal(table, "getWatchDogAction", [](CallContext& c, const json& p) {
    const auto it = c.state.watchdogs.find(stringParam(p, "key"));
    // Unknown keys answer 0 for both action and timeout.
    return json(it == c.state.watchdogs.end() ? 0 : it->second.action);
  });
  addGlobal(table, "getWatchDogTimeout", [](CallContext& c, const json& p) {
    const auto it = c.state.watchdogs.find(stringParam(p, "key"));
    // The timeout is truncated for the answer: a stored 2.7 answers 2.
    return json(it == c.state.watchdogs.end() ? 0 : static_cast<int>(it->second.timeout));
  });
}

}  // namespace

// Each bank pairs a getter and a setter with the reader that checks values written into it.
void addRegisterMethods(MethodTable& table) {
  addRegisterBank(table, "getBoolInput", "setBoolInput", &Registers::bool_inputs, readBool);
  addRegisterBank(table, "getBoolOutput", "setBoolOutput", &Registers::bool_outputs, readBool);
  addRegisterBank(table, "getInt32Input", "setInt32Input", &Registers::int32_inputs, readInt32);
  addRegisterBank(table, "getInt32Output", "setInt32Output", &Registers::int32_outputs, readInt32);
  addRegisterBank(table, "getFloatInput", "setFloatInput", &Registers::float_inputs, readFloat);
  addRegisterBank(table, "getFloatOutput", "setFloatOutput", &Registers::float_outputs, readFloat);
  addRegisterBank(table, "getDoubleInput", "setDoubleInput", &Registers::double_inputs, readDouble);
  addRegisterBank(table, "getDoubleOutput", "setDoubleOutput", &Registers::double_outputs, readDouble);
  addRegisterBank(table, "getInt16Register", "setInt16Register", &Registers::int16_registers, readInt16);
  addNamedVariables(table);
  addWatchDogs(table);
}

}  // namespace telm::sim
