#pragma once
// One case per generated flat C function: calls it with arguments tagged by
// their position and gives the named parameters the request must carry.
// (Built in a unit of its own: the C names `alarm` and the C library's meet
// nowhere else.)

#include <functional>
#include <optional>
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
  void* io_control;
  void* robot_manage;
  void* robot_state;
  void* force_control;
  void* robot_algorithm;
  void* motion_control;
  void* robot_config;
  void* client;  // RPC_HANDLER
  void* robot;   // ROBOT_HANDLER
};

struct SweepCase {
  std::string wire_name;  // without the robot prefix for per-robot families
  bool per_robot;
  // The result for a NULL output buffer; none when the function has no buffer.
  std::optional<int> null_output_result;
  // Calls the function, its output buffer NULL when asked to; fills the
  // expected parameters (sets compared unordered). The function's result when
  // it returns int.
  std::function<std::optional<int>(const SweepHandles&, nlohmann::json& expected, bool null_output)> call;
};

std::vector<SweepCase> sweepCases();

// One flat function written by hand (not from a table), called with harmless
// arguments; its result as text: the number, "null" or "handle" for a pointer,
// "" for none.
struct HandWrittenCall {
  std::string name;
  std::string null_result;  // the result for a NULL handle
  std::function<std::string(const SweepHandles&)> call;
};

std::vector<HandWrittenCall> handWrittenCalls();

}  // namespace telm::testing
