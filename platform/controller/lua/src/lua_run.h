#pragma once
// One run of a script under the Lua stand-in (see sim_controller/lua_controller.h).

#include <atomic>
#include <string>

#include "sim_controller/lua_controller.h"

namespace telm::sim::lua_stand_in {

// Runs `script` on the calling thread; `stop_requested` is read while it runs
// and cleared when the script has ended. Never throws for anything the script does.
LuaRunResult runScript(SimController& controller, int robot, const std::string& script,
                       const LuaRunOptions& options, std::atomic<bool>& stop_requested);

}  // namespace telm::sim::lua_stand_in
