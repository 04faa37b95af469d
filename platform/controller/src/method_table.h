#pragma once
// The method table of the RPC endpoint: wire name -> handler. Global methods
// are registered under their full wire name ("Math.poseAdd", "getRobotNames");
// per-robot methods under "<Class>.<method>" and reached as
// "<robot>.<Class>.<method>" for every robot of the model.

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "sim_controller/robot_model.h"

namespace telm::sim {

// A JSON-RPC error raised by a handler; the endpoint answers it as an error object.
class RpcFailure : public std::runtime_error {
 public:
  RpcFailure(int code, const std::string& message, std::optional<nlohmann::json> data = std::nullopt)
      : std::runtime_error(message), code_(code), data_(std::move(data)) {}
  int code() const { return code_; }
  const std::optional<nlohmann::json>& data() const { return data_; }

 private:
  int code_;
  std::optional<nlohmann::json> data_;
};

inline constexpr int kParseError = -32700;
inline constexpr int kInvalidRequest = -32600;
inline constexpr int kMethodNotFound = -32601;
inline constexpr int kInvalidParams = -32602;
inline constexpr int kInternalError = -32603;

// Result codes the setters answer (0 success, negated controller result codes).
inline constexpr int kResultOk = 0;
inline constexpr int kResultInvalidArgument = -5;

// What a handler works on; the model's lock is held while it runs.
struct CallContext {
  ModelState& state;
  RobotData* robot = nullptr;  // the addressed robot of a per-robot method
  int interface_version_code = 0;
};

using MethodHandler = std::function<nlohmann::json(CallContext&, const nlohmann::json& params)>;

enum class MethodScope { Global, Robot };

class MethodTable {
 public:
  void add(MethodScope scope, const std::string& name, MethodHandler handler);
  bool contains(MethodScope scope, const std::string& name) const;

  struct Resolved {
    const MethodHandler* handler = nullptr;
    std::string robot;  // empty for a global method
  };
  std::optional<Resolved> resolve(const std::string& wire_name) const;

 private:
  std::unordered_map<std::string, MethodHandler> global_;
  std::unordered_map<std::string, MethodHandler> per_robot_;
};

// The table of every method the simulated controller models.
MethodTable buildMethodTable();

// Registration of one group of methods each (one source file per group).
void addSystemMethods(MethodTable& table);
void addMathMethods(MethodTable& table);
void addRegisterMethods(MethodTable& table);
void addModbusMethods(MethodTable& table);
void addIoMethods(MethodTable& table);
void addStateMethods(MethodTable& table);
void addAlgorithmMethods(MethodTable& table);
void addConfigMethods(MethodTable& table);
void addManageMethods(MethodTable& table);
// Motion commands, path offset, path buffers and the runtime commands.
void addMotionMethods(MethodTable& table);
// Default answers for every method of the robot API not registered otherwise.
void addDefaultMethods(MethodTable& table);
// Joint readings and kinematic compensation; registered after the defaults.
void addJointReadingMethods(MethodTable& table);
// Power-on through "PowerOn" and "Idle" to "Running"; registered after the defaults.
void addPowerSequenceMethods(MethodTable& table);
// Brake, simulation flag, collision level, speed fraction.
void addSettingMethods(MethodTable& table);
// Whether `wire_name` addresses an external axis's own methods (its
// AxisInterface, SyncMove and Trace) under the axis name `prefix`; such
// calls run without a robot (CallContext::robot is null).
bool isAxisMethod(const ModelState& state, const std::string& prefix, const std::string& wire_name);

}  // namespace telm::sim
