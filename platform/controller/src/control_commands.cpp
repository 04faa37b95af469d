/*
 * Runs one control command given as a line of JSON. The line must be an object whose string "cmd"
 * names an entry in a fixed table. The handler either pushes robot messages to the realtime side
 * or changes the model under its lock through modelChange. Every outcome comes back as text: "ok",
 * or "error: " followed by the reason. Any std::exception thrown inside a handler becomes such an
 * error, including a missing field, a wrong JSON type, an unknown input group or an out-of-range
 * index.
 */
#include "sim_controller/control_commands.h"

#include <functional>
#include <map>
#include <stdexcept>

#include "sim_controller/robot_messages.h"
#include "sim_controller/sim_controller.h"

namespace telm::sim {
namespace {

using nlohmann::json;
using ControlCommand = std::function<void(SimController&, const json&)>;

// A command without "robot" acts on robot 0.
int robotOf(const json& c) { return c.value("robot", 0); }

// "code" is required (at() throws without it). "args", "level" and "source" default to empty,
// "INFO" and empty.
json messageOf(const json& m) {
  return robotMessage(m.at("code").get<int>(), m.value("args", std::vector<std::string>{}), m.value("level", "INFO"),
                      m.value("source", ""));
}

// A change of the model made under its lock.
ControlCommand modelChange(std::function<void(ModelState&, const json&)> change) {
  // The lambda keeps its own copy of `change`, and the edit runs inside the model's with(), under
  // its lock.
  return [change](SimController& controller, const json& c) {
    controller.model().with([&](ModelState& state) { change(state, c); });
  };
}

// Returns a reference into the robot's own bit vector, so the caller's write lands in the model.
// Any group name other than the three throws invalid_argument.
std::vector<bool>& inputGroup(RobotData& robot, const std::string& group) {
  if (group == "standard") return robot.io.standard_inputs;
  if (group == "configurable") return robot.io.configurable_inputs;
  if (group == "tool") return robot.io.tool_inputs;
  throw std::invalid_argument("unknown input group " + group);
}

const std::map<std::string, ControlCommand>& commands() {
  // The table is built once, on the first call, and the language makes that first initialisation
  // thread-safe.
  static const std::map<std::string, ControlCommand> table = {
      {"message",
       [](SimController& s, const json& c) { s.realtime().pushMessage(robotOf(c), messageOf(c)); }},
      {"messages",
       [](SimController& s, const json& c) {
         std::vector<json> messages;
         // Every entry is converted before anything is pushed, so one malformed message means none
         // of the batch is sent.
         for (const json& m : c.at("messages")) messages.push_back(messageOf(m));
         s.realtime().pushMessages(robotOf(c), messages);
       }},
      {"robot_mode", modelChange([](ModelState& s, const json& c) {
         changeRobotMode(s, robotOf(c), c.at("mode").get<std::string>());
       })},
      {"safety_mode", modelChange([](ModelState& s, const json& c) {
         changeSafetyMode(s, robotOf(c), c.at("mode").get<std::string>());
       })},
      {"operational_mode", modelChange([](ModelState& s, const json& c) {
         changeOperationalMode(s, robotOf(c), c.at("mode").get<std::string>());
       })},
      {"link_mode",
       modelChange([](ModelState& s, const json& c) { changeLinkMode(s, robotOf(c), c.at("enabled").get<bool>()); })},
      {"freedrive",
       modelChange([](ModelState& s, const json& c) { changeFreedrive(s, robotOf(c), c.at("enabled").get<bool>()); })},
      {"slow_down", modelChange([](ModelState& s, const json& c) {
         changeSlowDown(s, robotOf(c), c.at("level").get<int>(), c.value("percent", 100));
       })},
      {"input", modelChange([](ModelState& s, const json& c) {
         const int robot = robotOf(c);
         // The robot index is checked here because s.robots is indexed directly. The bit index
         // goes through at(), which throws out_of_range.
         if (robot < 0 || robot >= static_cast<int>(s.robots.size())) throw std::out_of_range("no such robot");
         auto& bits = inputGroup(s.robots[static_cast<std::size_t>(robot)], c.value("group", "standard"));
         // For example, {"cmd":"input","index":2,"value":true} sets standard_inputs[2] of robot 0.
         bits.at(c.at("index").get<std::size_t>()) = c.at("value").get<bool>();
       })},
      {"line", [](SimController& s, const json& c) { s.realtime().setLineNumber(c.at("line").get<int>()); }},
      {"runtime_state", modelChange([](ModelState& s, const json& c) {
         s.runtime_state = c.at("state").get<std::string>();
       })},
  };
  return table;
}

}  // namespace

std::string runControlCommand(SimController& controller, const std::string& line) {
  // Parsing with exceptions off yields a discarded value instead of throwing on bad JSON.
  const json command = json::parse(line, nullptr, false);
  if (command.is_discarded() || !command.is_object() || !command.contains("cmd") || !command["cmd"].is_string()) {
    return "error: not a command object";
  }
  const auto found = commands().find(command["cmd"].get<std::string>());
  if (found == commands().end()) return "error: unknown command " + command["cmd"].get<std::string>();
  // Only handler exceptions need catching here, because "cmd" was already checked to be a string.
  try {
    found->second(controller, command);
  } catch (const std::exception& e) {
    return std::string("error: ") + e.what();
  }
  return "ok";
}

}  // namespace telm::sim
