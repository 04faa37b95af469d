#pragma once
// One case per generated flat C function: calls it with arguments tagged by
// their position and gives the named parameters the request must carry.
// (Built in a unit of its own: the C names `alarm` and the C library's meet
// nowhere else.)

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace telm::testing {

struct SweepHandles {
  void* math;
  void* serial;
  void* socket;
  void* system_info;
  void* register_control;
  void* sync_move;
  void* trace;
};

struct SweepCase {
  std::string wire_name;  // without the robot prefix for per-robot families
  bool per_robot;
  // Calls the function; fills the expected parameters (sets compared unordered).
  std::function<void(const SweepHandles&, nlohmann::json& expected)> call;
};

std::vector<SweepCase> sweepCases();

}  // namespace telm::testing
