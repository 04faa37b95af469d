// "<robot>.RobotAlgorithm." kinematics. The plain methods work at the robot's
// active TCP (so that forward kinematics of the joint positions is the TCP pose
// that RobotState reports), the "1" methods at the TCP offset given, and the
// "Tool" methods at the tool flange.

#include "method_params.h"
#include "method_table.h"
#include "sim_controller/kinematics.h"

namespace telm::sim {
namespace {

using nlohmann::json;
using Vec = std::vector<double>;

enum class Tcp { Active, Given, Flange };

Vec tcpOffset(Tcp tcp, const RobotData& robot, const json& p) {
  switch (tcp) {
    case Tcp::Active:
      return robot.tcp_offset;
    case Tcp::Given:
      return sixParam(p, "tcp_offset");
    case Tcp::Flange:
      break;
  }
  return Vec(6, 0.0);
}

// [values, status]; a vector that does not hold six numbers is a dimension error.
json withStatus(const json& values, int status) { return json::array({values, status}); }

MethodHandler forward(Tcp tcp) {
  return [tcp](CallContext& c, const json& p) {
    const Vec q = numbersParam(p, "q");
    if (q.size() != arm::kJointCount) {
      return withStatus(json::array(), arm::kDimensionError);
    }
    return withStatus(arm::forward(q, tcpOffset(tcp, *c.robot, p)), arm::kOk);
  };
}

MethodHandler inverse(Tcp tcp) {
  return [tcp](CallContext& c, const json& p) {
    const Vec seed = numbersParam(p, "qnear");
    const Vec target = numbersParam(p, "pose");
    if (seed.size() != arm::kJointCount || target.size() != 6) {
      return withStatus(json::array(), arm::kDimensionError);
    }
    if (c.robot->motion.ik_failures > 0) {  // scripted: this request fails
      --c.robot->motion.ik_failures;
      return withStatus(seed, arm::kIkNoConverge);
    }
    const arm::IkResult result = arm::inverse(seed, target, tcpOffset(tcp, *c.robot, p));
    return withStatus(result.joints, result.status);
  };
}

MethodHandler inverseAll(Tcp tcp) {
  return [tcp](CallContext& c, const json& p) {
    const Vec target = numbersParam(p, "pose");
    if (target.size() != 6) {
      return withStatus(json::array(), arm::kDimensionError);
    }
    const auto solutions = arm::inverseAll(c.robot->joints, target, tcpOffset(tcp, *c.robot, p));
    return withStatus(solutions, solutions.empty() ? arm::kIkNoConverge : arm::kOk);
  };
}

}  // namespace

void addAlgorithmMethods(MethodTable& table) {
  const std::pair<const char*, MethodHandler> methods[] = {
      {"forwardKinematics", forward(Tcp::Active)},
      {"forwardKinematics1", forward(Tcp::Given)},
      {"forwardToolKinematics", forward(Tcp::Flange)},
      {"inverseKinematics", inverse(Tcp::Active)},
      {"inverseKinematics1", inverse(Tcp::Given)},
      {"inverseToolKinematics", inverse(Tcp::Flange)},
      {"inverseKinematicsAll", inverseAll(Tcp::Active)},
      {"inverseKinematicsAll1", inverseAll(Tcp::Given)},
      {"inverseToolKinematicsAll", inverseAll(Tcp::Flange)},
  };
  for (const auto& [name, handler] : methods) {
    table.add(MethodScope::Robot, std::string("RobotAlgorithm.") + name, handler);
  }
}

}  // namespace telm::sim
