/*
 * Stores RPC handlers in two maps, one for global names and one for per-robot names, and resolves
 * a wire name against them. buildMethodTable fills both maps by calling each group's registration
 * in a fixed order.
 */
#include "method_table.h"

namespace telm::sim {

void MethodTable::add(MethodScope scope, const std::string& name, MethodHandler handler) {
  (scope == MethodScope::Global ? global_ : per_robot_)[name] = std::move(handler);
}

bool MethodTable::contains(MethodScope scope, const std::string& name) const {
  return (scope == MethodScope::Global ? global_ : per_robot_).count(name) != 0;
}

// Global names win even when they contain a dot. Otherwise the text before the first dot is the
// robot: "R1.RobotState.x" resolves to robot "R1" and method "RobotState.x". The handler pointer
// stays valid only while the table is not changed.
std::optional<MethodTable::Resolved> MethodTable::resolve(const std::string& wire_name) const {
  if (auto it = global_.find(wire_name); it != global_.end()) {
    return Resolved{&it->second, {}};
  }
  const std::size_t dot = wire_name.find('.');
  if (dot == std::string::npos || dot == 0) {
    return std::nullopt;
  }
  if (auto it = per_robot_.find(wire_name.substr(dot + 1)); it != per_robot_.end()) {
    return Resolved{&it->second, wire_name.substr(0, dot)};
  }
  return std::nullopt;
}

MethodTable buildMethodTable() {
  MethodTable table;
  addSystemMethods(table);
  addMathMethods(table);
  addRegisterMethods(table);
  addModbusMethods(table);
  addIoMethods(table);
  addStateMethods(table);
  addAlgorithmMethods(table);
  addConfigMethods(table);
  addManageMethods(table);
  addMotionMethods(table);
  // Groups added after the defaults replace default answers that have the same name.
  addDefaultMethods(table);
  addJointReadingMethods(table);
  addPowerSequenceMethods(table);
  addSettingMethods(table);
  return table;
}

}  // namespace telm::sim
