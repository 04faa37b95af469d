#pragma once
// What one run of the Lua stand-in shares between its phases and the runtime
// functions the script calls, and the bridge that keeps Lua errors and C++
// exceptions on their own sides of every call into C.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include <lua.hpp>

#include "sim_controller/lua_controller.h"

namespace telm::sim {

class SimController;

namespace lua_stand_in {

using Clock = std::chrono::steady_clock;

// Why a run ends before its script does.
enum class Ending { None, Halt, Stop, TimeLimit };

struct RunContext {
  RunContext(SimController& c, int r, const LuaRunOptions& o, std::atomic<bool>& stop)
      : controller(c), robot(r), options(o), stop_requested(stop) {}

  SimController& controller;
  const int robot;
  const LuaRunOptions& options;
  std::atomic<bool>& stop_requested;
  LuaRunResult result;
  Clock::time_point deadline = Clock::time_point::max();
  Ending ending = Ending::None;
  int generate_action_calls = 0;
  // The Lua state's memory. Inside a runtime function the limit does not
  // apply, so that no allocation fails while C++ objects are alive there.
  std::size_t memory_used = 0;
  bool in_native = false;
};

RunContext& context(lua_State* L);
void setContext(lua_State* L, RunContext* run);

// True once the run has to end (halt, stop request, time limit); records why.
// Plain data only: callable from a hook.
bool mustEnd(RunContext& run);

// The error value that ends a run; the runner tells it from script errors.
void pushEndToken(lua_State* L);
bool isEndToken(lua_State* L, int index);

// Registers the runtime functions and the module stub; leaves the stub module
// table on the stack.
void openRuntime(lua_State* L);

// A runtime function's body returns the number of its results, or kEndRun to
// end the run. Bad arguments and failures are thrown as C++ exceptions.
constexpr int kEndRun = -1;
using Body = int (*)(lua_State*, RunContext&);

// Calls a body so that no exception reaches Lua and no Lua error jumps over a
// C++ object: the body's objects are gone before lua_error raises.
template <Body F>
int bridge(lua_State* L) {
  char message[512] = "";
  int results = kEndRun;
  bool failed = false;
  RunContext& run = context(L);
  run.in_native = true;
  try {
    results = F(L, run);
  } catch (const std::exception& e) {
    std::snprintf(message, sizeof message, "%s", e.what());
    failed = true;
  } catch (...) {
    std::snprintf(message, sizeof message, "unknown failure");
    failed = true;
  }
  run.in_native = false;
  if (failed) {
    luaL_where(L, 1);
    lua_pushstring(L, message);
    lua_concat(L, 2);
    return lua_error(L);
  }
  if (results == kEndRun) {
    pushEndToken(L);
    return lua_error(L);
  }
  return results;
}

}  // namespace lua_stand_in
}  // namespace telm::sim
