#pragma once
// The runner's side of one run: what its phases and the runtime functions the
// script calls share, the relay of those calls to the controller, and the
// bridge that keeps Lua errors and C++ exceptions on their own sides of every
// call into C.

#include <csignal>
#include <cstddef>
#include <cstdio>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

#include <lua.hpp>
#include <nlohmann/json.hpp>

#include "lua_link.h"

namespace telm::sim::lua_stand_in {

// Set by the stop signal; read by the count hook.
extern volatile std::sig_atomic_t stop_signalled;

struct RunContext {
  explicit RunContext(int link_fd) : fd(link_fd) {}

  const int fd;  // the link to the controller
  std::string module_folder;
  std::optional<std::string> package_path;
  std::string lang;
  std::string chunk_name;
  std::size_t memory_limit = 0;
  Clock::time_point deadline = Clock::time_point::max();
  Ending ending = Ending::None;
  // The Lua state's memory. Inside a runtime function the limit does not
  // apply, so that no allocation fails while C++ objects are alive there.
  std::size_t memory_used = 0;
  bool in_native = false;
};

RunContext& context(lua_State* L);
void setContext(lua_State* L, RunContext* run);

// True once the run has to end (stop signal, time limit, or the controller
// said so); records why. Plain data only: callable from a hook.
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

// Sends the runtime call `name` to the controller and pushes its results; the
// number of results, or kEndRun. A failure the controller reports is thrown.
int relay(lua_State* L, RunContext& run, const char* name, nlohmann::json args);

// One message to the controller and its answer; the runner ends when the
// controller is gone.
nlohmann::json ask(RunContext& run, const nlohmann::json& message);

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

}  // namespace telm::sim::lua_stand_in
