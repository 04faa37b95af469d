// The runtime functions of a controller script and the stub of the
// controller-side `welding` module, on the simulated controller's model. The
// runner has decoded the Lua arguments; these check their shape again, since
// a call table is an interface of its own.

#include "lua_calls.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <thread>
#include <vector>

#include "sim_controller/kinematics.h"
#include "sim_controller/robot_messages.h"
#include "sim_controller/sim_controller.h"

namespace telm::sim::lua_stand_in {
namespace {

using nlohmann::json;

// Thrown by a call that ends the run.
struct EndRun {};

// The arguments of one call, read by position.
class Args {
 public:
  // Args keeps a reference to the caller's json, so an Args must not outlive the arguments it
  // reads; answerCall builds one as a temporary for each call. Each accessor throws
  // invalid_argument naming the 1-based position when the value there is missing or of another
  // type, e.g. text(1) on ["a"] reports "argument 2".
  explicit Args(const json& args) : args_(args) {}
  std::string text(std::size_t i) const { return checked(i, at(i).is_string()).get<std::string>(); }
  long long integer(std::size_t i) const { return checked(i, at(i).is_number_integer()).get<long long>(); }
  bool flag(std::size_t i) const { return checked(i, at(i).is_boolean()).get<bool>(); }
  const json& object(std::size_t i) const { return checked(i, at(i).is_object()); }

 private:
  const json& at(std::size_t i) const {
    // A missing position, or arguments that are not an array, read as this static null, which
    // fails every type check, so a short call reports its first absent argument.
    static const json none;
    return args_.is_array() && i < args_.size() ? args_[i] : none;
  }
  const json& checked(std::size_t i, bool fits) const {
    if (!fits) throw std::invalid_argument("malformed runtime call: argument " + std::to_string(i + 1));
    return at(i);
  }
  const json& args_;
};

// Appends the call's name and its arguments as text to the run's call log, in the order the calls
// arrive.
void record(Run& run, std::string name, std::vector<std::string> args = {}) {
  run.result.calls.push_back({std::move(name), std::move(args)});
}

// Sleeps `time` in short slices; ends the run once it has to.
void pause(Run& run, std::chrono::milliseconds time) {
  // mustEnd is checked before every slice of at most 5 ms, so a stop request or deadline ends the
  // pause within about 5 ms; e.g. 12 ms sleeps 5, 5 and 2. EndRun unwinds to answerCall, which
  // reports the ending.
  const Clock::time_point until = Clock::now() + time;
  while (!mustEnd(run)) {
    const Clock::time_point now = Clock::now();
    if (now >= until) return;
    std::this_thread::sleep_for(std::min<Clock::duration>(until - now, std::chrono::milliseconds(5)));
  }
  throw EndRun{};
}

// Runs f on the model and this run's robot inside the model's with(), returning f's result. A
// robot index out of range throws runtime_error, which answerCall turns into an error reply; the
// message counts from 1, so robot 0 is named "robot 1".
template <class F>
decltype(auto) withRobot(Run& run, F&& f) {
  return run.controller.model().with([&](ModelState& state) -> decltype(auto) {
    if (run.robot < 0 || run.robot >= static_cast<int>(state.robots.size())) {
      throw std::runtime_error("the controller has no robot " + std::to_string(run.robot + 1));
    }
    return f(state, state.robots[static_cast<std::size_t>(run.robot)]);
  });
}

// A named variable of the model when it has the type asked for.
const NamedVariable* variableOf(const ModelState& state, const std::string& name, const char* type) {
  // A variable counts only when the name exists and its type text matches exactly; otherwise
  // nullptr, and the callers fall back to their default.
  const auto it = state.variables.find(name);
  return it != state.variables.end() && it->second.type == type ? &it->second : nullptr;
}

json popup(Run& run, const Args& a) {
  // The arguments are level, title, text and mode, and mode is narrowed to int. The popup is
  // recorded, queued on the model as a robot message, and then kept in the result.
  LuaPopup shown{a.text(0), a.text(1), a.text(2), static_cast<int>(a.integer(3))};
  record(run, "popup", {shown.level, shown.title, shown.text, std::to_string(shown.mode)});
  withRobot(run, [&](ModelState& state, RobotData&) {
    queueRobotMessages(state, run.robot, {popupMessage(shown.title, shown.text, shown.mode, shown.level)});
  });
  run.result.popups.push_back(std::move(shown));
  return json::array();
}

// The variable's value is returned only when it is an int32 variable holding an integer; an absent
// variable, another type or a non-integer value gives argument 2, which the runner sends as 0 when
// the script passed none.
json getInt32(Run& run, const Args& a) {
  const std::string name = a.text(0);
  const long long fallback = a.integer(1);
  return json::array({run.controller.model().with([&](ModelState& state) {
    const NamedVariable* variable = variableOf(state, name, "int32");
    return variable && variable->value.is_number_integer() ? variable->value.get<long long>() : fallback;
  })});
}

json getBool(Run& run, const Args& a) {
  const std::string name = a.text(0);
  const bool fallback = a.flag(1);
  return json::array({run.controller.model().with([&](ModelState& state) {
    const NamedVariable* variable = variableOf(state, name, "bool");
    return variable && variable->value.is_boolean() ? variable->value.get<bool>() : fallback;
  })});
}

// True only when the variable exists and its updated_ms is strictly greater than `since`; equal
// times count as not updated. An absent variable is never updated.
json variableUpdated(Run& run, const Args& a) {
  const std::string name = a.text(0);
  const long long since = a.integer(1);
  return json::array({run.controller.model().with([&](ModelState& state) {
    const auto it = state.variables.find(name);
    return it != state.variables.end() && static_cast<long long>(it->second.updated_ms) > since;
  })});
}

// The clear is recorded even when no such variable exists; the result is true only when erase
// removed an entry.
json clearNamedVariable(Run& run, const Args& a) {
  const std::string name = a.text(0);
  record(run, "clearNamedVariable", {name});
  return json::array({run.controller.model().with([&](ModelState& state) { return state.variables.erase(name) > 0; })});
}

// The robot's mode text maps to 1 for "Automatic", 2 for "Manual" and 0 for any other text.
json getOperationalMode(Run& run, const Args&) {
  const std::string mode = withRobot(run, [](ModelState&, RobotData& robot) { return robot.operational_mode; });
  return json::array({mode == "Automatic" ? 1 : mode == "Manual" ? 2 : 0});
}

json isLinkModeEnabled(Run& run, const Args&) {
  return json::array({withRobot(run, [](ModelState&, RobotData& robot) { return robot.link_mode; })});
}

json getTcpPose(Run& run, const Args&) {
  return json::array({withRobot(run, [](ModelState&, RobotData& r) { return arm::forward(r.joints, r.tcp_offset); })});
}

json getJointPositions(Run& run, const Args&) {
  return json::array({withRobot(run, [](ModelState&, RobotData& r) { return r.joints; })});
}

json textmsg(Run& run, const Args& a) {
  std::string text = a.text(0);
  record(run, "textmsg", {text});
  run.result.texts.push_back(std::move(text));
  return json::array();
}

json loaded(Run& run, const Args& a) {
  run.result.loaded_files.push_back(a.text(0));
  return json::array();
}

// Counts the sync point, then ends the run here when it must, so a stop is seen at every sync
// point without any sleep.
json syncProgramPoint(Run& run, const Args&) {
  record(run, "sched.sync_program_point");
  ++run.result.sync_program_points;
  if (mustEnd(run)) throw EndRun{};
  return json::array();
}

// Sleeps options.sync_sleep through pause, so a sync can also end the run.
json sync(Run& run, const Args&) {
  pause(run, run.options.sync_sleep);
  return json::array();
}

// Halt sets the ending before throwing, so the mustEnd in answerCall keeps Halt rather than
// recording Stop or TimeLimit.
json halt(Run& run, const Args&) {
  record(run, "halt");
  run.ending = Ending::Halt;
  throw EndRun{};
}

// Writes the fields in the map's key order with %g numbers, e.g. {speed: 10, accel: 0.5} gives
// "{accel = 0.5, speed = 10}". Only the first entry finds text of size 1 and so gets no comma.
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
  // Parsing does not throw; anything but a two-element array whose first element is an array gives
  // false and adds no index. Otherwise each instruction adds one entry, its action_.index when
  // that is an integer and -1 otherwise, e.g. [[{"action_":{"index":3}},{}],[]] gives 3, -1.
  const json reply = json::parse(json_str, nullptr, false);
  if (reply.is_discarded() || !reply.is_array() || reply.size() != 2 || !reply[0].is_array()) return false;
  for (const json& instruction : reply[0]) {
    const json* action = instruction.is_object() && instruction.contains("action_") ? &instruction["action_"] : nullptr;
    const bool has_index = action && action->is_object() && action->contains("index") &&
                           (*action)["index"].is_number_integer();
    indexes.push_back(has_index ? (*action)["index"].get<int>() : -1);
  }
  return true;
}

// Arguments: the json_str bytes (empty when not a string), run mode, the
// motion table's number fields, lang, has_laser, and the first argument as text.
json generateAction(Run& run, const Args& a) {
  // Motion fields that are not numbers are dropped. A reply that is not valid still runs through
  // the instruction loop below, with no indexes.
  LuaGenerateAction call;
  call.json_str = a.text(0);
  call.run_mode = a.text(1);
  for (const auto& [key, value] : a.object(2).items()) {
    if (value.is_number()) call.motion[key] = value.get<double>();
  }
  call.lang = a.text(3);
  call.has_laser = a.flag(4);
  call.json_valid = readActionIndexes(call.json_str, call.action_indexes);
  record(run, "welding.generateAction",
         {a.text(5), call.run_mode, motionText(call.motion), call.lang, call.has_laser ? "true" : "false"});
  // The 1-based count of generateAction calls in this run, compared with stop_at.call.
  const int number = ++run.generate_action_calls;
  const std::vector<int> indexes = call.action_indexes;
  const bool valid = call.json_valid;
  run.result.actions.push_back(std::move(call));

  const LuaStopAt& stop_at = run.options.stop_at;
  const bool stops_here = stop_at.call == number;
  // The 0-based instruction to stop at: stop_at.instruction clamped to 1..count, minus one. With 5
  // indexes, instruction 0 gives 0, 3 gives 2 and 9 gives 4; with no indexes it is 0 and the loop
  // does not run.
  const std::size_t stop_instruction =
      indexes.empty() ? 0 : std::min(indexes.size(), static_cast<std::size_t>(std::max(stop_at.instruction, 1))) - 1;
  try {
    // Each instruction publishes its action index as the line number in the result and on the
    // realtime interface, then waits instruction_time. At the stop instruction the loop breaks
    // before the pause, so that line number stays set.
    for (std::size_t i = 0; i < indexes.size(); ++i) {
      run.result.line_number = indexes[i];
      run.controller.realtime().setLineNumber(indexes[i]);
      if (stops_here && i == stop_instruction) break;
      pause(run, run.options.instruction_time);
    }
    // Reaching the stop call sets Stop even when there are no indexes; mustEnd then sees it and
    // the throw ends the run.
    if (stops_here) run.ending = Ending::Stop;
    if (mustEnd(run)) throw EndRun{};
  } catch (const EndRun&) {
    run.result.actions.back().stopped = true;
    throw;
  }
  // Results are [false, message] for a reply that is not valid, otherwise [true, instruction
  // count].
  if (!valid) return json::array({false, "json_str is not an instruction reply"});
  return json::array({true, indexes.size()});
}

json emergencyStopArcExtinguishing(Run& run, const Args&) {
  record(run, "welding.emergencyStopArcExtinguishing");
  ++run.result.emergency_stops;
  return json::array();
}

json afterStopRuns(Run& run, const Args&) {
  run.result.after_stop_ran = true;
  return json::array();
}

using Call = json (*)(Run&, const Args&);

// Looked up by exact name, dotted module names included; the table is built once, on first use.
const std::map<std::string, Call>& calls() {
  static const std::map<std::string, Call> table = {
      {"popup", popup},
      {"getInt32", getInt32},
      {"getBool", getBool},
      {"variableUpdated", variableUpdated},
      {"clearNamedVariable", clearNamedVariable},
      {"getOperationalMode", getOperationalMode},
      {"isLinkModeEnabled", isLinkModeEnabled},
      {"getTcpPose", getTcpPose},
      {"getJointPositions", getJointPositions},
      {"sync", sync},
      {"halt", halt},
      {"textmsg", textmsg},
      {"loaded", loaded},
      {"sched.sync_program_point", syncProgramPoint},
      {"welding.generateAction", generateAction},
      {"welding.emergencyStopArcExtinguishing", emergencyStopArcExtinguishing},
      {"app:call_after_stop", afterStopRuns},
  };
  return table;
}

}  // namespace

// Only the first reason is kept: once ending is set, later checks leave it alone. A stop request
// or closing wins over an expired deadline found in the same check.
bool mustEnd(Run& run) {
  if (run.ending == Ending::None) {
    if (run.stop_requested.load() || run.closing.load()) {
      run.ending = Ending::Stop;
    } else if (Clock::now() >= run.deadline) {
      run.ending = Ending::TimeLimit;
    }
  }
  return run.ending != Ending::None;
}

// An unknown name gives an error reply. EndRun gives {"end": ending as a number}, and any other
// exception gives {"error": its text}.
json answerCall(Run& run, const std::string& name, const json& args) {
  const auto call = calls().find(name);
  try {
    if (call == calls().end()) throw std::invalid_argument("no runtime function " + name);
    return json{{"results", call->second(run, Args(args))}};
  } catch (const EndRun&) {
    mustEnd(run);  // names why, when the call did not
    return json{{"end", static_cast<int>(run.ending)}};
  } catch (const std::exception& e) {
    return json{{"error", e.what()}};
  }
}

}  // namespace telm::sim::lua_stand_in
