#pragma once
// One run of a script under the Lua stand-in (see sim_controller/lua_controller.h):
// the script runs in a runner process of its own, so that its time limit holds
// whatever it does; its runtime calls come back here and act on the model.

#include <atomic>
#include <string>

#include "sim_controller/lua_controller.h"

namespace telm::sim::lua_stand_in {

// Runs `script` from the calling thread until it ends. `stop_requested` is
// read while it runs and cleared when it has ended; `closing` ends it at once.
// Never throws for anything the script does.
LuaRunResult runScript(SimController& controller, int robot, const std::string& script,
                       const LuaRunOptions& options, std::atomic<bool>& stop_requested,
                       const std::atomic<bool>& closing);

}  // namespace telm::sim::lua_stand_in
