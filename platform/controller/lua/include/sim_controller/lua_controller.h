#pragma once
// LuaController: the controller's script runtime, played by embedded Lua 5.4
// against a SimController. A run executes one script text the way the
// controller runs a robot program: its runtime state is "Running" on the model
// while the script runs and "Stopped" after it; when the script ends (at its
// end, by halt(), by a stop request, by its time limit or by an error) the
// program's handler app:call_after_stop("rob1") runs, if the script defined one.
//
// The runtime functions a script may call:
//   popup(level, title, text, mode)   a popup robot message (code 1) on the robot's "R<n>_message"
//   getInt32(name [, default]), getBool(name [, default]),
//   variableUpdated(name, since), clearNamedVariable(name)
//                                     the model's named variables (those the RPC methods set)
//   getControlSystemTime()            milliseconds; a variable written after the call reads as updated since it
//   getOperationalMode()              0 disabled, 1 automatic, 2 manual (the robot's mode in the model)
//   isLinkModeEnabled(), getTcpPose(), getJointPositions()   the robot in the model
//   textmsg(text), sched.sync_program_point()                recorded
//   sync()                            sleeps a few milliseconds
//   halt()                            ends the run
//   TraceLevel.{FATAL,ERROR,WARNING,INFO,DEBUG}, lang, app
// and the module `welding`, found by require through package.path in the
// module folder (a stub that records its calls):
//   welding.generateAction(json_str, run_mode, motion, lang, has_laser) -> ok, result
//       walks the instruction list of json_str ([instructions, points]) and
//       reports each instruction's action "index" as the realtime "line_number";
//   welding.emergencyStopArcExtinguishing()
//
// No Lua error and no C++ exception leaves a run: every failure of the script
// ends up in LuaRunResult. A script has no os.exit, os.execute, io.popen or
// native modules, and its memory is limited (LuaRunOptions::memory_limit).
//
// Each script runs in a runner process of its own (sim-lua-runner), whose
// runtime calls act on the model in this process. A script ends at its time
// limit (TimedOut) or soon after a stop request (Stopped) whatever it does:
// one that does not end by itself within a second of that (a finaliser that
// loops, one long C call such as a backtracking string.find) is killed, and
// then its after-stop handler cannot run. Destroying the LuaController ends a
// run in progress at once.
//
// Thread safety: run() may be called from any thread, one run at a time per
// LuaController (a second caller waits); requestStop() from any thread.

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace telm::sim {

class SimController;

// The folder the welding module is installed in on the controller.
inline constexpr char kDefaultLuaModuleFolder[] = "/root/telm_ws/extensions/Welding/lua";

// Where a run stops by itself: during generateAction call `call` (1 = the
// first), when it reaches instruction `instruction` of that call's list (1 =
// the first; past the end: the last). That instruction's action index is
// reported as the line number before the run stops.
struct LuaStopAt {
  int call = 0;  // 0: never
  int instruction = 1;
};

struct LuaRunOptions {
  // The folder whose "welding.lua" is the stub module: require "welding" finds
  // it only when package.path leads there first, as on the controller.
  std::string module_folder = kDefaultLuaModuleFolder;
  // package.path when the run starts, as LUA_PATH sets it; none: Lua's default
  // (which reads LUA_PATH_5_4 / LUA_PATH of the process).
  std::optional<std::string> package_path;
  std::string lang = "en";  // the value of the global `lang`
  std::string chunk_name = "script";  // the name errors and tracebacks show
  // The run ends with LuaOutcome::TimedOut when it takes longer.
  std::chrono::milliseconds time_limit{10000};
  // app:call_after_stop gets this long of its own.
  std::chrono::milliseconds after_stop_time_limit{2000};
  // The script's memory; beyond it an allocation fails with Lua's "not enough memory".
  std::size_t memory_limit = std::size_t{512} << 20;
  // How long sync() sleeps.
  std::chrono::milliseconds sync_sleep{2};
  // How long each instruction of a generateAction call takes (a test that
  // stops a run from outside lets the seams take time).
  std::chrono::milliseconds instruction_time{0};
  LuaStopAt stop_at;
};

enum class LuaOutcome {
  Finished,  // the script ran to its end
  Halted,    // halt()
  Stopped,   // requestStop() or the stop-at instruction
  TimedOut,  // the time limit
  Error,     // the script did not load or raised an error
};
const char* luaOutcomeName(LuaOutcome outcome);

// One call of a runtime or module function, in the order they happened:
// `name` is the function ("popup", "textmsg", "sched.sync_program_point",
// "welding.generateAction", "welding.emergencyStopArcExtinguishing", "halt",
// "clearNamedVariable", ...) and `args` its arguments as text.
struct LuaCall {
  std::string name;
  std::vector<std::string> args;
};

struct LuaPopup {
  std::string level;  // TraceLevel name
  std::string title;
  std::string text;
  int mode = 0;
};

struct LuaGenerateAction {
  std::string json_str;  // the bytes the script passed
  std::string run_mode;
  std::map<std::string, double> motion;  // the motion table's number fields
  std::string lang;      // tostring of the argument
  bool has_laser = false;
  bool json_valid = false;              // json_str is [instructions, points]
  std::vector<int> action_indexes;      // action "index" of each instruction
  bool stopped = false;                 // the run stopped during this call
};

struct LuaRunResult {
  LuaOutcome outcome = LuaOutcome::Error;
  std::string error;  // Error: the message and traceback; else empty
  // app:call_after_stop("rob1") ran (the script defined it), and its error if it raised one.
  bool after_stop_ran = false;
  std::string after_stop_error;
  std::vector<LuaCall> calls;
  std::vector<std::string> texts;  // textmsg
  std::vector<LuaPopup> popups;
  std::vector<LuaGenerateAction> actions;
  int emergency_stops = 0;
  int sync_program_points = 0;
  std::vector<std::string> loaded_files;  // modules require loaded from files, by path
  int line_number = -1;  // the last line number reported, -1 none
};

class LuaController {
 public:
  // `robot`: the model's robot the script runs on (0 = "R1", called "rob1" by the handlers).
  explicit LuaController(SimController& controller, int robot = 0);
  ~LuaController();  // stops a run in progress and the endpoint worker, and waits for them
  LuaController(const LuaController&) = delete;
  LuaController& operator=(const LuaController&) = delete;

  // Runs `script` on the calling thread until it ends.
  LuaRunResult run(const std::string& script, const LuaRunOptions& options = {});
  // Asks the run in progress, or the next one if none runs, to stop, as the
  // pendant's stop button does. Any thread.
  void requestStop();
  bool running() const;
  // Waits until a run is in progress (or the time passes).
  bool waitUntilRunning(std::chrono::milliseconds timeout) const;

  // Runs every script the controller's script endpoint receives from now on,
  // one at a time in order of arrival, on a thread of its own. Replaces the
  // endpoint's responder (scripts get no answer). `finished` (optional) gets
  // each run's result on that thread.
  void serveScriptEndpoint(LuaRunOptions options = {},
                           std::function<void(const LuaRunResult&)> finished = {});
  // The results of the endpoint's runs, in order (the newest kEndpointRunsKept).
  std::vector<LuaRunResult> endpointRuns() const;
  static constexpr std::size_t kEndpointRunsKept = 256;
  // Waits until `count` runs of the endpoint have ended in all.
  bool waitForEndpointRuns(std::size_t count, std::chrono::milliseconds timeout) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace telm::sim
