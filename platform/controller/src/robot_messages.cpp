/*
 * Builds robot message JSON objects stamped with wall-clock milliseconds and queues them in
 * ModelState.robot_messages, each batch tagged with a robot index. The change and power helpers
 * first update the indexed RobotData, which throws std::out_of_range on a bad index before
 * anything is queued, and then queue one INFO message whose source is the robot's name. The power
 * helpers chain mode changes, so one call can queue several messages in a fixed order.
 */
#include "sim_controller/robot_messages.h"

#include <chrono>
#include <stdexcept>

namespace telm::sim {
namespace {

using nlohmann::json;

// Milliseconds since the system clock's epoch; this clock is not monotonic, so timestamps can go
// backwards if the clock is set.
std::uint64_t wallClockMs() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count());
}

RobotData& robotAt(ModelState& state, int robot) {
  // Negative and too-large indices both throw; with robots R1 and R2, index 2 throws "no robot of
  // index 2".
  if (robot < 0 || robot >= static_cast<int>(state.robots.size())) {
    throw std::out_of_range("no robot of index " + std::to_string(robot));
  }
  return state.robots[static_cast<std::size_t>(robot)];
}

const char* boolText(bool value) { return value ? "true" : "false"; }

// A mode message from the robot itself: its name is the source.
void queueModeMessage(ModelState& state, int robot, int code, std::vector<std::string> args) {
  // Each call queues its own one-message batch for the robot.
  queueRobotMessages(state, robot, {robotMessage(code, std::move(args), "INFO", robotAt(state, robot).name)});
}

}  // namespace

json robotMessage(int code, std::vector<std::string> args, const std::string& level, const std::string& source) {
  return {{"timestamp", wallClockMs()}, {"level", level}, {"code", code}, {"source", source}, {"args", std::move(args)}};
}

json popupMessage(const std::string& title, const std::string& text, int mode, const std::string& level) {
  // The args are title, text and then the mode as decimal text.
  return robotMessage(kPopupCode, {title, text, std::to_string(mode)}, level, "popup");
}

json popupDismissMessage(const std::string& source) { return robotMessage(kPopupDismissCode, {source}, "INFO", source); }

json systemHaltMessage(const std::string& source) { return robotMessage(kSystemHaltCode, {source}, "ERROR", source); }

json contextMessage(int code, int tid, int line, int index, const std::string& comment) {
  // The args are tid, line, index and comment, in that order, all as strings.
  return robotMessage(code, {std::to_string(tid), std::to_string(line), std::to_string(index), comment}, "DEBUG",
                      "runtime");
}

json pnValueMessage(int slot, int subslot, int index, int value) {
  return robotMessage(kPnValueCode,
                      {std::to_string(slot), std::to_string(subslot), std::to_string(index), std::to_string(value)},
                      "INFO", "profinet");
}

json icmStatusMessage(const std::string& status) { return robotMessage(kIcmStatusCode, {status}, "INFO", "icm"); }

json scriptErrorMessage(const std::string& script, int line, int code, std::vector<std::string> args,
                        const std::string& level) {
  return robotMessage(code, std::move(args), level, script + ":" + std::to_string(line));
}

// The mode Idle gives "RobotModeType.Idle".
std::string robotModeText(const std::string& mode) { return "RobotModeType." + mode; }
std::string safetyModeText(const std::string& mode) { return "SafetyModeType." + mode; }
std::string operationalModeText(const std::string& mode) { return "OperationalModeType." + mode; }

void queueRobotMessages(ModelState& state, int robot, const std::vector<json>& messages) {
  // The whole batch becomes one entry, and the message order is kept.
  state.robot_messages.push_back({robot, messages});
}

void changeRobotMode(ModelState& state, int robot, const std::string& mode) {
  robotAt(state, robot).robot_mode = mode;
  queueModeMessage(state, robot, kRobotModeCode, {robotModeText(mode)});
}

void changeSafetyMode(ModelState& state, int robot, const std::string& mode) {
  robotAt(state, robot).safety_mode = mode;
  queueModeMessage(state, robot, kSafetyModeCode, {safetyModeText(mode)});
}

void changeOperationalMode(ModelState& state, int robot, const std::string& mode) {
  robotAt(state, robot).operational_mode = mode;
  queueModeMessage(state, robot, kOperationalModeCode, {operationalModeText(mode)});
}

void changeLinkMode(ModelState& state, int robot, bool enabled) {
  robotAt(state, robot).link_mode = enabled;
  queueModeMessage(state, robot, kLinkModeCode, {boolText(enabled)});
}

void changeFreedrive(ModelState& state, int robot, bool enabled) {
  robotAt(state, robot).freedrive = enabled;
  queueModeMessage(state, robot, kFreedriveCode, {boolText(enabled)});
}

void changeSlowDown(ModelState& state, int robot, int level, int percent) {
  robotAt(state, robot).slow_down_level = level;
  queueModeMessage(state, robot, kSlowDownCode, {std::to_string(level), std::to_string(percent)});
}

void changeRobotType(ModelState& state, int robot, const std::string& type, const std::string& subtype) {
  // Called only for its index check; the type is announced but not stored.
  robotAt(state, robot);
  queueModeMessage(state, robot, kRobotTypeCode, {type, subtype});
}

void powerOnRobot(ModelState& state, int robot) {
  // Sets power_on first, then queues two robot-mode messages, PowerOn and then Idle.
  robotAt(state, robot).power_on = true;
  changeRobotMode(state, robot, "PowerOn");
  changeRobotMode(state, robot, "Idle");
}

void startUpRobot(ModelState& state, int robot) {
  // Powers on only when off, so a cold start queues PowerOn, Idle and Running, while a powered
  // robot queues only Running.
  if (!robotAt(state, robot).power_on) powerOnRobot(state, robot);
  changeRobotMode(state, robot, "Running");
}

void powerOffRobot(ModelState& state, int robot) {
  robotAt(state, robot).power_on = false;
  changeRobotMode(state, robot, "PowerOff");
}

}  // namespace telm::sim
