#pragma once
// The realtime vocabulary of the simulated controller: the handshake maps and
// the value of each output segment, read from the robot model.

#include <cstdint>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "sim_controller/robot_model.h"

namespace telm::sim {

// Segment name -> id, for robots R1..R<robots> (at most 4 have ids).
std::map<std::string, int> realtimeInputMap(int robots);
std::map<std::string, int> realtimeOutputMap(int robots);

// Values that live outside the robot model.
struct RealtimeExtras {
  int line_number = 0;
};

// The current value of an output segment ("R1_actual_q", "line_number", ...).
// Segments the simulation does not model read as 0. Robot messages are not
// handled here (each topic keeps its own position in the message log).
nlohmann::json realtimeSegmentValue(const std::string& name, const ModelState& state, const RealtimeExtras& extras);

// The robot index of an "R<n>_message" segment, or -1 when it is none.
int realtimeMessageRobot(const std::string& name);

}  // namespace telm::sim
