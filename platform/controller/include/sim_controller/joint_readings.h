#pragma once
// Per-joint readings of a simulated arm and how its power-on settles. Tests
// set them through RobotModel::with; the "RobotState." getters answer them and
// the realtime segments stream them.

#include <vector>

namespace telm::sim {

// SI units: A, rad/s, V, degrees Celsius; one value per joint.
struct JointReadings {
  std::vector<double> actual_currents = std::vector<double>(6, 0.0);
  std::vector<double> target_currents = std::vector<double>(6, 0.0);
  std::vector<double> actual_speeds = std::vector<double>(6, 0.0);
  std::vector<double> target_speeds = std::vector<double>(6, 0.0);
  std::vector<double> voltages = std::vector<double>(6, 48.0);
  std::vector<double> temperatures = std::vector<double>(6, 30.0);
};

// "RobotManage.poweron" takes the arm to "PowerOn" and then to "Idle";
// "startup" from "Idle" to "Running". Refusals and reply delays are scripted
// per method (SimController::setResult / setDelay).
struct PowerSequence {
  // Mode reads ("RobotState.getRobotModeType") that still answer "PowerOn"
  // after a power-on before the arm reports "Idle"; 0: Idle at once.
  int idle_after_reads = 0;
  int reads_until_idle = 0;  // left of the current power-on
};

}  // namespace telm::sim
