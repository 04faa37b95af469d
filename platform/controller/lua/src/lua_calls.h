#pragma once
// The controller's side of a run: the runtime functions a script calls, on the
// model, and what the run records of them. The runner process decodes each
// call's Lua arguments and sends them here; the answer goes back to it.

#include <atomic>
#include <string>

#include <nlohmann/json.hpp>

#include "lua_link.h"
#include "sim_controller/lua_controller.h"

namespace telm::sim {

class SimController;

namespace lua_stand_in {

struct Run {
  Run(SimController& c, int r, const LuaRunOptions& o, std::atomic<bool>& stop, const std::atomic<bool>& quit)
      : controller(c), robot(r), options(o), stop_requested(stop), closing(quit) {}

  SimController& controller;
  const int robot;
  const LuaRunOptions& options;
  std::atomic<bool>& stop_requested;
  const std::atomic<bool>& closing;  // the controller goes away: end at once
  LuaRunResult result;
  Clock::time_point deadline = Clock::time_point::max();  // of the current phase
  Ending ending = Ending::None;
  int generate_action_calls = 0;
};

// True once the run has to end (halt, stop request, time limit); records why.
bool mustEnd(Run& run);

// Answers the runtime call `name` with its decoded arguments: {"results": [...]},
// {"end": Ending} when the run has to end, or {"error": text}.
nlohmann::json answerCall(Run& run, const std::string& name, const nlohmann::json& args);

}  // namespace lua_stand_in
}  // namespace telm::sim
