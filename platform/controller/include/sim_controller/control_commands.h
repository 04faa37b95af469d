#pragma once
// Commands that drive a running controller from outside, one JSON object per
// line (sim-controller --control-stdin): process tests and the demo push
// robot messages and change modes, inputs and the program line with them.
//
//   {"cmd":"message","robot":0,"code":1,"level":"INFO","source":"popup","args":["t","x","2001"]}
//   {"cmd":"messages","robot":0,"messages":[{...},{...}]}   several messages in one frame
//   {"cmd":"robot_mode","robot":0,"mode":"Running"}          also "safety_mode", "operational_mode"
//   {"cmd":"link_mode","robot":0,"enabled":true}             also "freedrive"
//   {"cmd":"slow_down","robot":0,"level":1,"percent":50}
//   {"cmd":"input","robot":0,"group":"standard","index":3,"value":true}   group: standard, configurable, tool
//   {"cmd":"line","line":12}
//   {"cmd":"runtime_state","state":"Running"}
//
// "robot" defaults to 0, "level" to "INFO", "source" to "".

#include <string>

namespace telm::sim {

class SimController;

// Runs one command line; returns "ok" or "error: " and the reason. Never throws.
std::string runControlCommand(SimController& controller, const std::string& line);

}  // namespace telm::sim
