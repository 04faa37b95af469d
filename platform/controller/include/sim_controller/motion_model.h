#pragma once
// The motion model of one simulated arm: the motions the motion commands
// start, the path offset and the path buffers. Tests read and script it
// through RobotModel::with (RobotData::motion).
//
// A motion carries an id, which "getExecId" reports for `duration`; then the
// joints are at the motion's target (unless `stop_short` is set) and
// "getExecId" answers -1. A stop or an abort ends a motion early where the
// joints are.

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace telm::sim {

using SimClock = std::chrono::steady_clock;

struct ActiveMotion {
  int id = -1;
  std::string kind;             // the command that started it: "moveJoint", "moveLine", ...
  std::vector<double> target;   // joint positions at the end
  SimClock::time_point ends;
};

struct PathBuffer {
  int type = 0;
  int size = 0;
  std::vector<std::vector<double>> waypoints;
  bool evaluated = false;
};

struct RobotMotion {
  // Scripting.
  std::chrono::milliseconds duration{100};  // how long each motion runs
  bool stop_short = false;                  // motions end without reaching their target
  int ik_failures = 0;                      // the next n inverse kinematics requests fail
  std::set<std::string> never_valid;        // path buffers that never become valid

  // State.
  int next_id = 1;
  std::optional<ActiveMotion> active;
  std::string last_speed_kind;       // "speedJoint" or "speedLine"
  std::vector<double> last_speed;    // its qd or xd
  bool path_offset_enabled = false;
  std::vector<double> path_offset = std::vector<double>(6, 0.0);
  int path_offset_type = 0;
  std::map<std::string, PathBuffer> path_buffers;
};

}  // namespace telm::sim
