/*
 * Builds the robot list at construction, with at least one robot, named R1 upward, and answers
 * name queries through the model's with accessor.
 */
#include "sim_controller/robot_model.h"

#include <algorithm>

namespace telm::sim {

RobotModel::RobotModel(int robot_count) {
  // A count of zero or less still yields one robot, R1.
  const int count = std::max(robot_count, 1);
  for (int i = 1; i <= count; ++i) {
    RobotData robot;
    robot.name = "R" + std::to_string(i);
    state_.robots.push_back(std::move(robot));
  }
}

std::vector<std::string> RobotModel::robotNames() {
  return with([](ModelState& s) {
    std::vector<std::string> names;
    for (const RobotData& robot : s.robots) {
      names.push_back(robot.name);
    }
    return names;
  });
}

int RobotModel::robotIndex(const std::string& name) {
  return with([&name](ModelState& s) {
    for (std::size_t i = 0; i < s.robots.size(); ++i) {
      if (s.robots[i].name == name) {
        return static_cast<int>(i);
      }
    }
    // The result is -1 when no robot has that name; the first match wins.
    return -1;
  });
}

}  // namespace telm::sim
