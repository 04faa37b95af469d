// Every remote method of the robot API that the model does not model answers
// a well-formed default result of its type, so that any client call gets a
// reply of the kind it expects. The method list is the SDK's method table.

#include <string>
#include <vector>

#include "bindings/jsonrpc/api_json.h"
#include "method_table.h"
#include "orvo/detail/method_macros.h"
#include "orvo/return_value.h"

namespace telm::sim {
namespace {

using nlohmann::json;
using namespace common_interface;  // the method table names the API types unqualified

template <typename R>
json defaultResult() {
  // The general case: a default-constructed ReturnValue<R> is called to produce the value, and
  // nlohmann's conversion for R turns it into json.
  return json(ReturnValue<R>()());
}

// Message lists are built by hand, field by field. Each RobotMsg becomes an object with the keys
// args, code, level, source and timestamp.
template <>
json defaultResult<std::vector<RobotMsg>>() {
  json messages = json::array();
  for (const RobotMsg& m : ReturnValue<std::vector<RobotMsg>>()()) {
    messages.push_back(
        {{"args", m.args}, {"code", m.code}, {"level", json(m.level)}, {"source", m.source}, {"timestamp", m.timestamp}});
  }
  return messages;
}

void addDefault(MethodTable& table, MethodScope scope, const std::string& name, json result) {
  // Only names not yet in the table get a default, so any handler registered earlier wins.
  // Registration order therefore decides which handler a name ends up with.
  if (!table.contains(scope, name)) {
    // The result is moved into the closure once, and every call returns a copy of that same value.
    table.add(scope, name, [result = std::move(result)](CallContext&, const json&) { return result; });
  }
}

// Two levels are needed so that ORVO_PP_NAME(...) expands to the method name before # turns it
// into text. With one level the text would be the macro call itself.
#define SIM_STR(x) SIM_STR_I(x)
#define SIM_STR_I(x) #x
// Turns each entry of an included .def file into an addDefault call. It relies on locals named
// table, scope and prefix being in scope where the file is included.
#define SIM_DEFAULT_METHOD(...)                                                                  \
  addDefault(table, scope, prefix + SIM_STR(ORVO_PP_NAME(__VA_ARGS__)),                          \
             defaultResult<ORVO_PP_RESULT(__VA_ARGS__)>());

}  // namespace

// True when prefix is a listed axis and the part after "prefix." starts with one of the three
// classes. For example, prefix "axis1" and wire name "axis1.Trace.x" give rest "Trace.x", which
// matches. wire_name must be longer than prefix, or substr throws std::out_of_range.
bool isAxisMethod(const ModelState& state, const std::string& prefix, const std::string& wire_name) {
  bool axis = false;
  for (const std::string& name : state.axis_names) axis = axis || name == prefix;
  const std::string rest = wire_name.substr(prefix.size() + 1);
  // rfind(cls, 0) == 0 is a starts-with test. The axis check is folded into every pass, so a
  // non-axis prefix never matches.
  for (const char* cls : {"AxisInterface.", "SyncMove.", "Trace."}) {
    if (axis && rest.rfind(cls, 0) == 0) return true;
  }
  return false;
}

void addDefaultMethods(MethodTable& table) {
// While the .def files are included, each ORVO_METHOD entry expands to a default registration. The
// #undef at the end keeps the macro from reaching past this function.
#define ORVO_METHOD SIM_DEFAULT_METHOD
  {
    // Each brace block gives its own scope and prefix variables to the includes inside it.
    const MethodScope scope = MethodScope::Global;
    std::string prefix = "Math.";
#include "bindings/jsonrpc/api/math.def"
    // prefix is reassigned before each include because every generated addDefault call reads its
    // current value at run time.
    prefix = "SystemInfo.";
#include "bindings/jsonrpc/api/system_info.def"
    prefix = "Serial.";
#include "bindings/jsonrpc/api/serial.def"
    prefix = "Socket.";
#include "bindings/jsonrpc/api/socket.def"
    prefix = "RuntimeMachine.";
#include "bindings/jsonrpc/api/runtime_machine.def"
    prefix = "RegisterControl.";
#include "bindings/jsonrpc/api/register_control.def"
  }
  {
    const MethodScope scope = MethodScope::Robot;  // "<robot or axis>.<Class>.<method>"
    std::string prefix = "AxisInterface.";
#include "bindings/jsonrpc/api/axis_interface.def"
    prefix = "ForceControl.";
#include "bindings/jsonrpc/api/force_control.def"
    prefix = "IoControl.";
#include "bindings/jsonrpc/api/io_control.def"
    prefix = "MotionControl.";
#include "bindings/jsonrpc/api/motion_control.def"
    prefix = "RobotAlgorithm.";
#include "bindings/jsonrpc/api/robot_algorithm.def"
    prefix = "RobotConfig.";
#include "bindings/jsonrpc/api/robot_config.def"
    prefix = "RobotManage.";
#include "bindings/jsonrpc/api/robot_manage.def"
    prefix = "RobotState.";
#include "bindings/jsonrpc/api/robot_state.def"
    prefix = "SyncMove.";
#include "bindings/jsonrpc/api/sync_move.def"
    prefix = "Trace.";
#include "bindings/jsonrpc/api/trace.def"
  }
#undef ORVO_METHOD
}

}  // namespace telm::sim
