// sim-lua-runner: runs one controller script in embedded Lua 5.4 for the Lua
// stand-in (lua_run.cpp starts it). The script's runtime calls go to the
// controller over the socket on descriptor 3; the controller kills this
// process when the script outlives its limit, so nothing a script does (a
// finaliser that loops, one long C call) keeps the run going.
//
//   sim-lua-runner <controller pid>

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdlib>
#include <new>
#include <string>

#include "lua_context.h"

namespace telm::sim::lua_stand_in {
namespace {

using nlohmann::json;

constexpr int kLinkFd = 3;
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
  if (!run->in_native && new_size > old_bytes && run->memory_used - old_bytes + new_size > run->memory_limit) {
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

std::string stubPath(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder + "/welding.lua";
}

// Loads the libraries, the runtime and the prelude; false with the error on the stack.
bool prepare(lua_State* L, RunContext& run) {
  luaL_openlibs(L);
  if (run.package_path) {
    lua_getglobal(L, "package");
    lua_pushlstring(L, run.package_path->data(), run.package_path->size());
    lua_setfield(L, -2, "path");
    lua_pop(L, 1);
  }
  if (luaL_loadbufferx(L, kPrelude, sizeof kPrelude - 1, "=prelude", "t") != LUA_OK) return false;
  const std::string stub = stubPath(run.module_folder);
  lua_pushlstring(L, stub.data(), stub.size());
  openRuntime(L);  // the stub module and the two recorders
  lua_pushlstring(L, run.lang.data(), run.lang.size());
  return protectedCall(L, 5);
}

// The script itself: true when it ran to its end; false with run.ending
// saying why it ended, or with the error text.
std::pair<bool, std::string> runMain(lua_State* L, RunContext& run, const std::string& script) {
  const std::string name = "=" + run.chunk_name;
  if (luaL_loadbufferx(L, script.data(), script.size(), name.c_str(), "t") != LUA_OK) return {false, errorText(L)};
  if (protectedCall(L, 0)) return {true, {}};
  if (isEndToken(L, -1)) {
    lua_pop(L, 1);
    return {false, {}};
  }
  return {false, errorText(L)};
}

// Tells the controller that the handler runs.
int markAfterStop(lua_State* L, RunContext& run) { return relay(L, run, "app:call_after_stop", json::array()); }

// app:call_after_stop("rob1"), when the script defined it. Runs protected:
// the script may have given the globals a metatable of its own.
int callAfterStop(lua_State* L) {
  lua_getglobal(L, "app");
  if (!lua_istable(L, -1) || lua_getfield(L, -1, "call_after_stop") != LUA_TFUNCTION) return 0;
  lua_insert(L, -2);  // function, app
  lua_pushliteral(L, "rob1");
  lua_pushcfunction(L, bridge<markAfterStop>);
  lua_call(L, 0, 0);
  lua_call(L, 2, 0);
  return 0;
}

// The handler's error, or "" when it returned, ended (the run's ending says
// why) or is not defined.
std::string runAfterStop(lua_State* L) {
  lua_pushcfunction(L, callAfterStop);
  std::string error;
  if (!protectedCall(L, 0) && !isEndToken(L, -1)) error = errorText(L);
  lua_settop(L, 0);
  return error;
}

// The main script, then the handler with the time the controller gives it.
// The state is not closed: finalisers the script left would run without a
// time limit, and the process ends anyway.
void runOne(RunContext& run, const json& start) {
  std::pair<bool, std::string> main{false, "cannot create a Lua state"};
  lua_State* L = lua_newstate(allocate, &run);
  bool prepared = false;
  if (L) {
    setContext(L, &run);
    lua_sethook(L, endOnHook, LUA_MASKCOUNT, kHookInstructions);
    prepared = prepare(L, run);
    main = prepared ? runMain(L, run, start.value("script", std::string())) : std::pair{false, errorText(L)};
    lua_settop(L, 0);
  }
  const json go = ask(run, json::array({"main_done", main.first, static_cast<int>(run.ending), main.second}));
  std::string after_stop_error;
  stop_signalled = 0;
  run.ending = Ending::None;
  if (prepared) {
    run.deadline = fromWire(go.value("deadline", 0LL));
    lua_sethook(L, endOnHook, LUA_MASKCOUNT, kHookInstructions);
    after_stop_error = runAfterStop(L);
  }
  writeMessage(run.fd, json::array({"finished", after_stop_error, static_cast<int>(run.ending)}));
}

void onStopSignal(int) { stop_signalled = 1; }

}  // namespace

RunContext& context(lua_State* L) { return **static_cast<RunContext**>(lua_getextraspace(L)); }

void setContext(lua_State* L, RunContext* run) { *static_cast<RunContext**>(lua_getextraspace(L)) = run; }

bool mustEnd(RunContext& run) {
  if (run.ending == Ending::None) {
    if (stop_signalled) {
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

// Reads the run's settings from the controller's first message and runs it.
int runnerMain(int argc, char** argv) {
  // Dies with the controller; one that is already gone wants nothing run.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (argc != 2 || ::getppid() != std::atoi(argv[1])) return 2;
  struct sigaction stop {};
  stop.sa_handler = onStopSignal;
  stop.sa_flags = SA_RESTART;
  ::sigaction(SIGUSR1, &stop, nullptr);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, SIGUSR1);
  ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);

  json start;
  if (readMessage(kLinkFd, start, Clock::time_point::max()) != ReadStatus::Message || !start.is_object()) return 3;
  RunContext run(kLinkFd);
  try {
    run.module_folder = start.value("module_folder", std::string());
    if (start.contains("package_path") && start["package_path"].is_string()) {
      run.package_path = start["package_path"].get<std::string>();
    }
    run.lang = start.value("lang", std::string());
    run.chunk_name = start.value("chunk_name", std::string("script"));
    run.memory_limit = start.value("memory_limit", std::size_t{0});
    run.deadline = fromWire(start.value("deadline", 0LL));
  } catch (const std::exception&) {
    return 3;  // settings of the wrong types
  }
  runOne(run, start);
  ::_exit(0);
}

}  // namespace telm::sim::lua_stand_in

int main(int argc, char** argv) { return telm::sim::lua_stand_in::runnerMain(argc, argv); }
