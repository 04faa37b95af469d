#include "lua_run.h"

#include <cstdlib>
#include <new>

#include "lua_context.h"
#include "sim_controller/sim_controller.h"

namespace telm::sim::lua_stand_in {
namespace {

constexpr int kHookInstructions = 1000;
const char kEndToken = 0;

// Set up before every script: the trace levels, `app`, `lang`, textmsg, and a
// module searcher that walks package.path as Lua's does, except that the
// module folder's "welding.lua" is the stub. Native modules are not loaded,
// and nothing a script does reaches a shell or ends the process.
constexpr char kPrelude[] = R"lua(
local stub_path, stub, record_text, record_load, lang_value = ...
TraceLevel = {FATAL = "FATAL", ERROR = "ERROR", WARNING = "WARNING", INFO = "INFO", DEBUG = "DEBUG"}
app = {}
lang = lang_value
function textmsg(...)
  local parts = {}
  for i = 1, select("#", ...) do parts[i] = tostring((select(i, ...))) end
  record_text(table.concat(parts, " "))
end
os.exit, os.execute, io.popen, package.loadlib = nil, nil, nil, nil
package.cpath = ""
local open, load_file = io.open, loadfile
package.searchers[3], package.searchers[4] = nil, nil
package.searchers[2] = function(name)
  local file = name:gsub("%.", "/")
  local tried = {}
  for template in package.path:gmatch("[^;]+") do
    local candidate = template:gsub("%?", function() return file end)
    if name == "welding" and candidate == stub_path then
      return function() return stub end, candidate
    end
    local handle = open(candidate, "r")
    if handle then
      handle:close()
      local chunk, message = load_file(candidate, "t")
      if not chunk then error(message, 0) end
      record_load(candidate)
      return chunk, candidate
    end
    tried[#tried + 1] = "\n\tno file '" .. candidate .. "'"
  end
  return table.concat(tried)
end
)lua";

void* allocate(void* data, void* block, std::size_t old_size, std::size_t new_size) {
  auto* run = static_cast<RunContext*>(data);
  const std::size_t old_bytes = block ? old_size : 0;
  if (new_size == 0) {
    std::free(block);
    run->memory_used -= old_bytes;
    return nullptr;
  }
  if (!run->in_native && new_size > old_bytes && run->memory_used - old_bytes + new_size > run->options.memory_limit) {
    return nullptr;
  }
  void* grown = std::realloc(block, new_size);
  if (grown) run->memory_used = run->memory_used - old_bytes + new_size;
  return grown;
}

// Once the run has to end, the hook fires at every instruction, so that a
// script catching the end with pcall meets it again in its own code at once.
void endOnHook(lua_State* L, lua_Debug*) {
  if (mustEnd(context(L))) {
    lua_sethook(L, endOnHook, LUA_MASKCOUNT, 1);
    pushEndToken(L);
    lua_error(L);
  }
}

// The message handler: a traceback for script errors, the end token as it is.
int traceback(lua_State* L) {
  if (isEndToken(L, 1)) return 1;
  const char* message = lua_tostring(L, 1);
  if (!message) message = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
  luaL_traceback(L, L, message, 1);
  return 1;
}

// Calls the function below its `args` arguments on the stack with the message
// handler; true when it returned, else the error stays on the stack.
bool protectedCall(lua_State* L, int args) {
  const int function = lua_gettop(L) - args;
  lua_pushcfunction(L, traceback);
  lua_insert(L, function);
  const int status = lua_pcall(L, args, 0, function);
  lua_remove(L, function);
  return status == LUA_OK;
}

std::string errorText(lua_State* L) {
  std::size_t size = 0;
  const char* text = lua_tolstring(L, -1, &size);
  std::string message = text ? std::string(text, size) : std::string("error without a message");
  lua_pop(L, 1);
  return message;
}

LuaOutcome outcomeOf(Ending ending) {
  switch (ending) {
    case Ending::Halt:
      return LuaOutcome::Halted;
    case Ending::Stop:
      return LuaOutcome::Stopped;
    case Ending::TimeLimit:
      return LuaOutcome::TimedOut;
    case Ending::None:
      break;
  }
  return LuaOutcome::Error;
}

std::string stubPath(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder + "/welding.lua";
}

// Loads the libraries, the runtime and the prelude; false with the error on the stack.
bool prepare(lua_State* L, RunContext& run) {
  luaL_openlibs(L);
  if (run.options.package_path) {
    lua_getglobal(L, "package");
    lua_pushlstring(L, run.options.package_path->data(), run.options.package_path->size());
    lua_setfield(L, -2, "path");
    lua_pop(L, 1);
  }
  if (luaL_loadbufferx(L, kPrelude, sizeof kPrelude - 1, "=prelude", "t") != LUA_OK) return false;
  const std::string stub = stubPath(run.options.module_folder);
  lua_pushlstring(L, stub.data(), stub.size());
  openRuntime(L);  // the stub module and the two recorders
  lua_pushlstring(L, run.options.lang.data(), run.options.lang.size());
  return protectedCall(L, 5);
}

// The script itself; its outcome goes into the result.
void runMain(lua_State* L, RunContext& run, const std::string& script) {
  const std::string name = "=" + run.options.chunk_name;
  if (luaL_loadbufferx(L, script.data(), script.size(), name.c_str(), "t") != LUA_OK) {
    run.result.outcome = LuaOutcome::Error;
    run.result.error = errorText(L);
    return;
  }
  if (protectedCall(L, 0)) {
    run.result.outcome = LuaOutcome::Finished;
    return;
  }
  if (isEndToken(L, -1)) {
    lua_pop(L, 1);
    run.result.outcome = outcomeOf(run.ending);
    return;
  }
  run.result.outcome = LuaOutcome::Error;
  run.result.error = errorText(L);
}

// app:call_after_stop("rob1"), when the script defined it. Runs protected:
// the script may have given the globals a metatable of its own.
int callAfterStop(lua_State* L) {
  lua_getglobal(L, "app");
  if (!lua_istable(L, -1) || lua_getfield(L, -1, "call_after_stop") != LUA_TFUNCTION) return 0;
  lua_insert(L, -2);  // function, app
  lua_pushliteral(L, "rob1");
  context(L).result.after_stop_ran = true;
  lua_call(L, 2, 0);
  return 0;
}

void runAfterStop(lua_State* L, RunContext& run) {
  lua_pushcfunction(L, callAfterStop);
  if (!protectedCall(L, 0)) {
    run.result.after_stop_error = isEndToken(L, -1) ? luaOutcomeName(outcomeOf(run.ending)) : errorText(L);
  }
  lua_settop(L, 0);
}

void setRuntimeState(SimController& controller, const char* state) {
  controller.model().with([state](ModelState& s) { s.runtime_state = state; });
}

}  // namespace

RunContext& context(lua_State* L) { return **static_cast<RunContext**>(lua_getextraspace(L)); }

void setContext(lua_State* L, RunContext* run) { *static_cast<RunContext**>(lua_getextraspace(L)) = run; }

bool mustEnd(RunContext& run) {
  if (run.ending == Ending::None) {
    if (run.stop_requested.load()) {
      run.ending = Ending::Stop;
    } else if (Clock::now() >= run.deadline) {
      run.ending = Ending::TimeLimit;
    }
  }
  return run.ending != Ending::None;
}

void pushEndToken(lua_State* L) { lua_pushlightuserdata(L, const_cast<char*>(&kEndToken)); }

bool isEndToken(lua_State* L, int index) {
  return lua_islightuserdata(L, index) && lua_touserdata(L, index) == &kEndToken;
}

LuaRunResult runScript(SimController& controller, int robot, const std::string& script,
                       const LuaRunOptions& options, std::atomic<bool>& stop_requested) {
  RunContext run(controller, robot, options, stop_requested);
  lua_State* L = lua_newstate(allocate, &run);
  if (!L) {
    run.result.error = "cannot create a Lua state";
    return run.result;
  }
  setContext(L, &run);
  lua_sethook(L, endOnHook, LUA_MASKCOUNT, kHookInstructions);
  setRuntimeState(controller, "Running");
  run.deadline = Clock::now() + options.time_limit;
  if (prepare(L, run)) {
    runMain(L, run, script);
    lua_settop(L, 0);
    // The handler runs after every end of the program, with a time of its own.
    stop_requested = false;
    run.ending = Ending::None;
    run.deadline = Clock::now() + options.after_stop_time_limit;
    lua_sethook(L, endOnHook, LUA_MASKCOUNT, kHookInstructions);
    runAfterStop(L, run);
  } else {
    run.result.error = errorText(L);
  }
  stop_requested = false;
  run.ending = Ending::None;
  run.deadline = Clock::now() + std::chrono::milliseconds(100);  // for finalizers the script left
  lua_close(L);
  setRuntimeState(controller, "Stopped");
  return std::move(run.result);
}

}  // namespace telm::sim::lua_stand_in
