// The runtime functions a controller script calls and the stub of the
// controller-side `welding` module, in the runner: each decodes its Lua
// arguments and relays the call to the controller, which acts on its model.

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>

#include "lua_context.h"

namespace telm::sim::lua_stand_in {
namespace {

using nlohmann::json;

std::uint64_t nowMs() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

std::string badArgument(int index, const std::string& problem) {
  return "bad argument #" + std::to_string(index) + " (" + problem + ")";
}

std::string expected(lua_State* L, int index, const char* type) {
  return badArgument(index, std::string(type) + " expected, got " + luaL_typename(L, index));
}

std::string stringArg(lua_State* L, int index) {
  const int type = lua_type(L, index);
  if (type != LUA_TSTRING && type != LUA_TNUMBER) throw std::invalid_argument(expected(L, index, "string"));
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
  if (!is_float) throw std::invalid_argument(expected(L, index, "number"));
  // A time or mode written as a float counts by its whole part; NaN, the
  // infinities and numbers beyond the integers have none.
  if (!(number >= -0x1p63 && number < 0x1p63)) {
    throw std::invalid_argument(badArgument(index, "number has no integer representation"));
  }
  return static_cast<long long>(number);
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

// The motion table's number fields; other entries are left out.
json motionOf(lua_State* L, int index) {
  json motion = json::object();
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

void push(lua_State* L, const json& value) {
  if (value.is_boolean()) {
    lua_pushboolean(L, value.get<bool>() ? 1 : 0);
  } else if (value.is_number_integer()) {
    lua_pushinteger(L, value.get<lua_Integer>());
  } else if (value.is_number()) {
    lua_pushnumber(L, value.get<lua_Number>());
  } else if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    lua_pushlstring(L, text.data(), text.size());
  } else if (value.is_array()) {
    lua_createtable(L, static_cast<int>(value.size()), 0);
    for (std::size_t i = 0; i < value.size(); ++i) {
      push(L, value[i]);
      lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
    }
  } else {
    lua_pushnil(L);
  }
}

int popup(lua_State* L, RunContext& run) {
  return relay(L, run, "popup", {textOf(L, 1), stringArg(L, 2), stringArg(L, 3), integerArg(L, 4)});
}

int getInt32(lua_State* L, RunContext& run) {
  return relay(L, run, "getInt32", {stringArg(L, 1), lua_isnoneornil(L, 2) ? 0 : integerArg(L, 2)});
}

int getBool(lua_State* L, RunContext& run) {
  return relay(L, run, "getBool", {stringArg(L, 1), lua_toboolean(L, 2) != 0});
}

int variableUpdated(lua_State* L, RunContext& run) {
  return relay(L, run, "variableUpdated", {stringArg(L, 1), integerArg(L, 2)});
}

// The functions whose one argument is a text.
int withText(lua_State* L, RunContext& run) {
  return relay(L, run, lua_tostring(L, lua_upvalueindex(1)), json::array({stringArg(L, 1)}));
}

// The functions without arguments.
int withoutArguments(lua_State* L, RunContext& run) {
  return relay(L, run, lua_tostring(L, lua_upvalueindex(1)), json::array());
}

// The time in milliseconds. It returns once the clock has moved on, so that a
// variable written after the call is always updated since the returned time.
int getControlSystemTime(lua_State* L, RunContext&) {
  const std::uint64_t now = nowMs();
  while (nowMs() <= now) std::this_thread::sleep_for(std::chrono::microseconds(200));
  lua_pushinteger(L, static_cast<lua_Integer>(now));
  return 1;
}

int generateAction(lua_State* L, RunContext& run) {
  std::string json_str;
  if (lua_type(L, 1) == LUA_TSTRING) {
    std::size_t size = 0;
    const char* bytes = lua_tolstring(L, 1, &size);
    json_str.assign(bytes, size);
  }
  return relay(L, run, "welding.generateAction",
               {json_str, textOf(L, 2), motionOf(L, 3), textOf(L, 4), lua_toboolean(L, 5) != 0, textOf(L, 1)});
}

// Registers `name` as a closure of `body` with the name as its upvalue.
void setNamed(lua_State* L, const char* field, const char* name, lua_CFunction body) {
  lua_pushstring(L, name);
  lua_pushcclosure(L, body, 1);
  lua_setfield(L, -2, field);
}

}  // namespace

volatile std::sig_atomic_t stop_signalled = 0;

int relay(lua_State* L, RunContext& run, const char* name, json args) {
  if (run.ending != Ending::None) return kEndRun;
  const json reply = ask(run, json::array({"call", name, std::move(args)}));
  if (reply.contains("end") && reply["end"].is_number_integer()) {
    const Ending why = endingOf(reply["end"].get<long long>());
    run.ending = why == Ending::None ? Ending::Stop : why;
    return kEndRun;
  }
  if (reply.contains("error") && reply["error"].is_string()) throw std::runtime_error(reply["error"].get<std::string>());
  const json& results = reply.contains("results") && reply["results"].is_array() ? reply["results"] : json::array();
  luaL_checkstack(L, static_cast<int>(results.size()) + 1, "too many results");
  for (const json& value : results) push(L, value);
  return static_cast<int>(results.size());
}

json ask(RunContext& run, const json& message) {
  json reply;
  if (!writeMessage(run.fd, message) || readMessage(run.fd, reply, Clock::time_point::max()) != ReadStatus::Message ||
      !reply.is_object()) {
    ::_exit(3);  // the controller is gone: nobody waits for this run
  }
  return reply;
}

void openRuntime(lua_State* L) {
  static const luaL_Reg globals[] = {
      {"popup", bridge<popup>},
      {"getInt32", bridge<getInt32>},
      {"getBool", bridge<getBool>},
      {"variableUpdated", bridge<variableUpdated>},
      {"getControlSystemTime", bridge<getControlSystemTime>},
      {nullptr, nullptr}};
  static const char* const plain_globals[] = {"getOperationalMode", "isLinkModeEnabled", "getTcpPose",
                                              "getJointPositions", "sync", "halt"};

  lua_pushglobaltable(L);
  luaL_setfuncs(L, globals, 0);
  for (const char* name : plain_globals) setNamed(L, name, name, bridge<withoutArguments>);
  setNamed(L, "clearNamedVariable", "clearNamedVariable", bridge<withText>);
  lua_newtable(L);
  setNamed(L, "sync_program_point", "sched.sync_program_point", bridge<withoutArguments>);
  lua_setfield(L, -2, "sched");
  lua_pop(L, 1);

  lua_newtable(L);
  lua_pushcfunction(L, bridge<generateAction>);
  lua_setfield(L, -2, "generateAction");
  setNamed(L, "emergencyStopArcExtinguishing", "welding.emergencyStopArcExtinguishing", bridge<withoutArguments>);
  // The prelude's recorders of texts and loaded files.
  lua_pushstring(L, "textmsg");
  lua_pushcclosure(L, bridge<withText>, 1);
  lua_pushstring(L, "loaded");
  lua_pushcclosure(L, bridge<withText>, 1);
}

}  // namespace telm::sim::lua_stand_in
