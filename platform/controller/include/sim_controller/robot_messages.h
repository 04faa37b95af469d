#pragma once
// Robot messages as the controller sends them on the "R<n>_message" topics
// (one RobotMsg object each: timestamp, level, code, source, args), and the
// mode changes that queue them. A change of a robot's mode, made through the
// model by a test or through a "RobotManage." method, always queues the
// message a real controller sends for it, in the text forms messages carry
// ("RobotModeType.Running", "true", ...).
//
// The functions taking a ModelState run under the model's lock
// (RobotModel::with); `robot` is the robot's index (0 for "R1").

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim_controller/robot_model.h"

namespace telm::sim {

// Message codes with a meaning of their own to the pendant.
enum RobotMessageCode : int {
  kPopupCode = 1,
  kPopupDismissCode = 2,
  kSystemHaltCode = 3,
  kRuntimeContextCode = 13,
  kInterpContextCode = 14,
  kPnValueCode = 30,
  kIcmStatusCode = 40,
  kOperationalModeCode = 30027,
  kSafetyModeCode = 30039,
  kRobotModeCode = 30045,
  kFreedriveCode = 30083,
  kRobotTypeCode = 30200,
  kLinkModeCode = 30201,
  kSlowDownCode = 30307,
};

// One message; `level` is a TraceLevel name ("FATAL", "ERROR", "WARNING", "INFO", "DEBUG").
nlohmann::json robotMessage(int code, std::vector<std::string> args = {}, const std::string& level = "INFO",
                            const std::string& source = "");
nlohmann::json popupMessage(const std::string& title, const std::string& text, int mode,
                            const std::string& level = "INFO");
nlohmann::json popupDismissMessage(const std::string& source);
nlohmann::json systemHaltMessage(const std::string& source);
// Code 13 (runtime) or 14 (interpreter) context: thread id, line, index, comment.
nlohmann::json contextMessage(int code, int tid, int line, int index, const std::string& comment);
nlohmann::json pnValueMessage(int slot, int subslot, int index, int value);
nlohmann::json icmStatusMessage(const std::string& status);
// An error of the running script at a line: source "<script>:<line>".
nlohmann::json scriptErrorMessage(const std::string& script, int line, int code, std::vector<std::string> args,
                                  const std::string& level = "ERROR");

// Text forms of the modes: the enum's name, a dot and the enumerator's name.
std::string robotModeText(const std::string& mode);
std::string safetyModeText(const std::string& mode);
std::string operationalModeText(const std::string& mode);

// Queues messages for the topic of robot index `robot` (a robot the controller
// lacks simply has no topic to read them); messages queued together travel in one frame.
void queueRobotMessages(ModelState& state, int robot, const std::vector<nlohmann::json>& messages);

// Mode changes of robot `robot`: each sets the model and queues its message.
void changeRobotMode(ModelState& state, int robot, const std::string& mode);              // 30045
void changeSafetyMode(ModelState& state, int robot, const std::string& mode);             // 30039
void changeOperationalMode(ModelState& state, int robot, const std::string& mode);        // 30027
void changeLinkMode(ModelState& state, int robot, bool enabled);                          // 30201
void changeFreedrive(ModelState& state, int robot, bool enabled);                         // 30083
void changeSlowDown(ModelState& state, int robot, int level, int percent);                // 30307
void changeRobotType(ModelState& state, int robot, const std::string& type, const std::string& subtype);  // 30200

// Power sequences as "RobotManage.poweron", "startup" and "poweroff" run them:
// PowerOn then Idle; (power-on first when off) Running; PowerOff.
void powerOnRobot(ModelState& state, int robot);
void startUpRobot(ModelState& state, int robot);
void powerOffRobot(ModelState& state, int robot);

}  // namespace telm::sim
