// The runtime functions a controller script calls, and the stub of the
// controller-side `welding` module, on the simulated controller's model.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "lua_context.h"
#include "sim_controller/kinematics.h"
#include "sim_controller/robot_messages.h"
#include "sim_controller/sim_controller.h"

namespace telm::sim::lua_stand_in {
namespace {

std::uint64_t nowMs() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

std::string badArgument(lua_State* L, int index, const char* expected) {
  return "bad argument #" + std::to_string(index) + " (" + expected + " expected, got " +
         luaL_typename(L, index) + ")";
}

std::string stringArg(lua_State* L, int index) {
  const int type = lua_type(L, index);
  if (type != LUA_TSTRING && type != LUA_TNUMBER) throw std::invalid_argument(badArgument(L, index, "string"));
  std::size_t size = 0;
  const char* text = lua_tolstring(L, index, &size);
  return std::string(text, size);
}

long long integerArg(lua_State* L, int index) {
  int is_number = 0;
  const lua_Integer value = lua_tointegerx(L, index, &is_number);
  if (is_number) return value;
  int is_float = 0;
  const lua_Number number = lua_tonumberx(L, index, &is_float);
  if (is_float) return static_cast<long long>(number);  // a time or mode written as a float
  throw std::invalid_argument(badArgument(L, index, "number"));
}

// Any value as text, without calling metamethods (the bytes of a string as they are).
std::string textOf(lua_State* L, int index) {
  switch (lua_type(L, index)) {
    case LUA_TNONE:
    case LUA_TNIL:
      return "nil";
    case LUA_TBOOLEAN:
      return lua_toboolean(L, index) ? "true" : "false";
    case LUA_TNUMBER:
    case LUA_TSTRING:
      return stringArg(L, index);
    default:
      return luaL_typename(L, index);
  }
}

void record(RunContext& run, std::string name, std::vector<std::string> args = {}) {
  run.result.calls.push_back({std::move(name), std::move(args)});
}

// Sleeps `time` in short slices; false once the run has to end.
bool pause(RunContext& run, std::chrono::milliseconds time) {
  const Clock::time_point until = Clock::now() + time;
  while (!mustEnd(run)) {
    const Clock::time_point now = Clock::now();
    if (now >= until) return true;
    std::this_thread::sleep_for(std::min<Clock::duration>(until - now, std::chrono::milliseconds(5)));
  }
  return false;
}

template <class F>
decltype(auto) withRobot(RunContext& run, F&& f) {
  return run.controller.model().with([&](ModelState& state) -> decltype(auto) {
    if (run.robot < 0 || run.robot >= static_cast<int>(state.robots.size())) {
      throw std::runtime_error("the controller has no robot " + std::to_string(run.robot + 1));
    }
    return f(state, state.robots[static_cast<std::size_t>(run.robot)]);
  });
}

void pushNumbers(lua_State* L, const std::vector<double>& values) {
  lua_createtable(L, static_cast<int>(values.size()), 0);
  for (std::size_t i = 0; i < values.size(); ++i) {
    lua_pushnumber(L, values[i]);
    lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
  }
}

// A named variable of the model when it has the type asked for.
const NamedVariable* variableOf(const ModelState& state, const std::string& name, const char* type) {
  const auto it = state.variables.find(name);
  return it != state.variables.end() && it->second.type == type ? &it->second : nullptr;
}

int popup(lua_State* L, RunContext& run) {
  LuaPopup shown{textOf(L, 1), stringArg(L, 2), stringArg(L, 3), static_cast<int>(integerArg(L, 4))};
  record(run, "popup", {shown.level, shown.title, shown.text, std::to_string(shown.mode)});
  withRobot(run, [&](ModelState& state, RobotData&) {
    queueRobotMessages(state, run.robot, {popupMessage(shown.title, shown.text, shown.mode, shown.level)});
  });
  run.result.popups.push_back(std::move(shown));
  return 0;
}

int getInt32(lua_State* L, RunContext& run) {
  const std::string name = stringArg(L, 1);
  const long long fallback = lua_isnoneornil(L, 2) ? 0 : integerArg(L, 2);
  const long long value = run.controller.model().with([&](ModelState& state) {
    const NamedVariable* variable = variableOf(state, name, "int32");
    return variable && variable->value.is_number_integer() ? variable->value.get<long long>() : fallback;
  });
  lua_pushinteger(L, value);
  return 1;
}

int getBool(lua_State* L, RunContext& run) {
  const std::string name = stringArg(L, 1);
  const bool fallback = lua_toboolean(L, 2) != 0;
  const bool value = run.controller.model().with([&](ModelState& state) {
    const NamedVariable* variable = variableOf(state, name, "bool");
    return variable && variable->value.is_boolean() ? variable->value.get<bool>() : fallback;
  });
  lua_pushboolean(L, value);
  return 1;
}

int variableUpdated(lua_State* L, RunContext& run) {
  const std::string name = stringArg(L, 1);
  const long long since = integerArg(L, 2);
  const bool updated = run.controller.model().with([&](ModelState& state) {
    const auto it = state.variables.find(name);
    return it != state.variables.end() && static_cast<long long>(it->second.updated_ms) > since;
  });
  lua_pushboolean(L, updated);
  return 1;
}

int clearNamedVariable(lua_State* L, RunContext& run) {
  const std::string name = stringArg(L, 1);
  record(run, "clearNamedVariable", {name});
  const bool erased = run.controller.model().with([&](ModelState& state) { return state.variables.erase(name) > 0; });
  lua_pushboolean(L, erased);
  return 1;
}

// The time in milliseconds. It returns once the clock has moved on, so that a
// variable written after the call is always updated since the returned time.
int getControlSystemTime(lua_State* L, RunContext&) {
  const std::uint64_t now = nowMs();
  while (nowMs() <= now) std::this_thread::sleep_for(std::chrono::microseconds(200));
  lua_pushinteger(L, static_cast<lua_Integer>(now));
  return 1;
}

int getOperationalMode(lua_State* L, RunContext& run) {
  const std::string mode = withRobot(run, [](ModelState&, RobotData& robot) { return robot.operational_mode; });
  lua_pushinteger(L, mode == "Automatic" ? 1 : mode == "Manual" ? 2 : 0);
  return 1;
}

int isLinkModeEnabled(lua_State* L, RunContext& run) {
  lua_pushboolean(L, withRobot(run, [](ModelState&, RobotData& robot) { return robot.link_mode; }));
  return 1;
}

int getTcpPose(lua_State* L, RunContext& run) {
  pushNumbers(L, withRobot(run, [](ModelState&, RobotData& r) { return arm::forward(r.joints, r.tcp_offset); }));
  return 1;
}

int getJointPositions(lua_State* L, RunContext& run) {
  pushNumbers(L, withRobot(run, [](ModelState&, RobotData& r) { return r.joints; }));
  return 1;
}

int recordText(lua_State* L, RunContext& run) {
  std::string text = stringArg(L, 1);
  record(run, "textmsg", {text});
  run.result.texts.push_back(std::move(text));
  return 0;
}

int recordLoad(lua_State* L, RunContext& run) {
  run.result.loaded_files.push_back(stringArg(L, 1));
  return 0;
}

int syncProgramPoint(lua_State*, RunContext& run) {
  record(run, "sched.sync_program_point");
  ++run.result.sync_program_points;
  return mustEnd(run) ? kEndRun : 0;
}

int sync(lua_State*, RunContext& run) { return pause(run, run.options.sync_sleep) ? 0 : kEndRun; }

int halt(lua_State*, RunContext& run) {
  record(run, "halt");
  run.ending = Ending::Halt;
  return kEndRun;
}

// The motion table's number fields; other entries are left out.
std::map<std::string, double> motionOf(lua_State* L, int index) {
  std::map<std::string, double> motion;
  if (!lua_istable(L, index)) return motion;
  lua_pushnil(L);
  while (lua_next(L, index) != 0) {
    if (lua_type(L, -2) == LUA_TSTRING && lua_type(L, -1) == LUA_TNUMBER) {
      motion[lua_tostring(L, -2)] = lua_tonumber(L, -1);
    }
    lua_pop(L, 1);
  }
  return motion;
}

std::string motionText(const std::map<std::string, double>& motion) {
  std::string text = "{";
  for (const auto& [key, value] : motion) {
    char number[32];
    std::snprintf(number, sizeof number, "%g", value);
    text += (text.size() > 1 ? ", " : "") + key + " = " + number;
  }
  return text + "}";
}

// The action index of each instruction of a reply [instructions, points]; false when it is not one.
bool readActionIndexes(const std::string& json_str, std::vector<int>& indexes) {
  const nlohmann::json reply = nlohmann::json::parse(json_str, nullptr, false);
  if (reply.is_discarded() || !reply.is_array() || reply.size() != 2 || !reply[0].is_array()) return false;
  for (const nlohmann::json& instruction : reply[0]) {
    const nlohmann::json* action = instruction.is_object() && instruction.contains("action_")
                                       ? &instruction["action_"] : nullptr;
    const bool has_index = action && action->is_object() && action->contains("index") &&
                           (*action)["index"].is_number_integer();
    indexes.push_back(has_index ? (*action)["index"].get<int>() : -1);
  }
  return true;
}

int generateAction(lua_State* L, RunContext& run) {
  LuaGenerateAction call;
  if (lua_type(L, 1) == LUA_TSTRING) {
    std::size_t size = 0;
    const char* bytes = lua_tolstring(L, 1, &size);
    call.json_str.assign(bytes, size);
  }
  call.run_mode = textOf(L, 2);
  call.motion = motionOf(L, 3);
  call.lang = textOf(L, 4);
  call.has_laser = lua_toboolean(L, 5) != 0;
  call.json_valid = readActionIndexes(call.json_str, call.action_indexes);
  record(run, "welding.generateAction",
         {textOf(L, 1), call.run_mode, motionText(call.motion), call.lang, call.has_laser ? "true" : "false"});
  const int number = ++run.generate_action_calls;
  const std::vector<int> indexes = call.action_indexes;
  const bool valid = call.json_valid;
  run.result.actions.push_back(std::move(call));

  const LuaStopAt& stop_at = run.options.stop_at;
  const bool stops_here = stop_at.call == number;
  const std::size_t stop_instruction =
      indexes.empty() ? 0 : std::min(indexes.size(), static_cast<std::size_t>(std::max(stop_at.instruction, 1))) - 1;
  for (std::size_t i = 0; i < indexes.size(); ++i) {
    run.result.line_number = indexes[i];
    run.controller.realtime().setLineNumber(indexes[i]);
    if (stops_here && i == stop_instruction) break;
    if (!pause(run, run.options.instruction_time)) break;
  }
  if (stops_here) {
    run.ending = Ending::Stop;
  }
  if (mustEnd(run)) {
    run.result.actions.back().stopped = true;
    return kEndRun;
  }
  if (!valid) {
    lua_pushboolean(L, 0);
    lua_pushstring(L, "json_str is not an instruction reply");
    return 2;
  }
  lua_pushboolean(L, 1);
  lua_pushinteger(L, static_cast<lua_Integer>(indexes.size()));
  return 2;
}

int emergencyStopArcExtinguishing(lua_State*, RunContext& run) {
  record(run, "welding.emergencyStopArcExtinguishing");
  ++run.result.emergency_stops;
  return 0;
}

void setFunctions(lua_State* L, const luaL_Reg* functions) { luaL_setfuncs(L, functions, 0); }

}  // namespace

void openRuntime(lua_State* L) {
  static const luaL_Reg globals[] = {
      {"popup", bridge<popup>},
      {"getInt32", bridge<getInt32>},
      {"getBool", bridge<getBool>},
      {"variableUpdated", bridge<variableUpdated>},
      {"clearNamedVariable", bridge<clearNamedVariable>},
      {"getControlSystemTime", bridge<getControlSystemTime>},
      {"getOperationalMode", bridge<getOperationalMode>},
      {"isLinkModeEnabled", bridge<isLinkModeEnabled>},
      {"getTcpPose", bridge<getTcpPose>},
      {"getJointPositions", bridge<getJointPositions>},
      {"sync", bridge<sync>},
      {"halt", bridge<halt>},
      {nullptr, nullptr}};
  static const luaL_Reg sched[] = {{"sync_program_point", bridge<syncProgramPoint>}, {nullptr, nullptr}};
  static const luaL_Reg welding[] = {
      {"generateAction", bridge<generateAction>},
      {"emergencyStopArcExtinguishing", bridge<emergencyStopArcExtinguishing>},
      {nullptr, nullptr}};

  lua_pushglobaltable(L);
  setFunctions(L, globals);
  lua_newtable(L);
  setFunctions(L, sched);
  lua_setfield(L, -2, "sched");
  lua_pop(L, 1);

  lua_newtable(L);
  setFunctions(L, welding);
  lua_pushcfunction(L, bridge<recordText>);
  lua_pushcfunction(L, bridge<recordLoad>);
}

}  // namespace telm::sim::lua_stand_in
