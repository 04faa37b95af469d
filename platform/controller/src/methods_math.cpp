// "Math." methods: the controller's pose arithmetic.

#include <stdexcept>

#include "method_params.h"
#include "method_table.h"
#include "sim_controller/pose_math.h"

namespace telm::sim {
namespace {

using nlohmann::json;
using Pose = std::vector<double>;

// Goes into the second element of the tcpOffsetIdentify reply when no offset is found.
constexpr int kSingular = -17;  // the poses do not determine the answer

// A pose function of two poses keyed p1 and p2.
template <class F>
MethodHandler twoPoses(F f) {
  // Both poses are read through sixParam before f runs, so a malformed p1 or p2 throws before any
  // arithmetic. f's result is wrapped in json as it is.
  return [f](CallContext&, const json& params) {
    return json(f(sixParam(params, "p1"), sixParam(params, "p2")));
  };
}

}  // namespace

void addMathMethods(MethodTable& table) {
  // Every method here is Global scope and is named "Math." plus the given name.
  const auto add = [&table](const char* name, MethodHandler handler) {
    table.add(MethodScope::Global, std::string("Math.") + name, std::move(handler));
  };
  add("poseAdd", twoPoses(pose::add));
  add("poseSub", twoPoses(pose::sub));
  add("poseDistance", twoPoses(pose::distance));
  add("poseAngleDistance", twoPoses(pose::angleDistance));
  add("interpolatePose", [](CallContext&, const json& p) {
    return json(pose::interpolate(sixParam(p, "p1"), sixParam(p, "p2"), numberParam(p, "alpha")));
  });
  add("poseTrans", [](CallContext&, const json& p) {
    return json(pose::trans(sixParam(p, "pose_from"), sixParam(p, "pose_from_to")));
  });
  add("poseTransInv", [](CallContext&, const json& p) {
    return json(pose::transInv(sixParam(p, "pose_from"), sixParam(p, "pose_to_from")));
  });
  add("poseInverse", [](CallContext&, const json& p) { return json(pose::inverse(sixParam(p, "pose"))); });
  add("poseRotation", [](CallContext&, const json& p) {
    const Pose rotv = numbersParam(p, "rotv");
    // The rotation vector must hold exactly three numbers. The pose itself is checked by sixParam.
    if (rotv.size() != 3) {
      throw invalidParams("parameter \"rotv\" must hold three numbers");
    }
    return json(pose::rotate(sixParam(p, "pose"), rotv));
  });
  add("poseEqual", [](CallContext&, const json& p) {
    return json(pose::equal(sixParam(p, "p1"), sixParam(p, "p2"), numberParam(p, "eps")));
  });
  add("tcpOffsetIdentify", [](CallContext&, const json& p) {
    std::vector<Pose> poses;
    try {
      // A json conversion failure is rethrown as an invalid-params error, so a malformed list
      // fails the same way as any other bad parameter.
      poses = paramValue(p, "poses").get<std::vector<Pose>>();
    } catch (const json::exception&) {
      throw invalidParams("parameter \"poses\" must be a list of poses");
    }
    const Pose offset = pose::tcpOffsetIdentify(poses);
    // The reply is always a two-element array [offset, code]. An empty offset from
    // tcpOffsetIdentify means no answer, and is sent as six zeros with kSingular.
    return offset.empty() ? json::array({Pose(6, 0.0), kSingular}) : json::array({offset, kResultOk});
  });
  add("rpyToQuaternion", [](CallContext&, const json& p) {
    const Pose rpy = numbersParam(p, "rpy");
    if (rpy.size() != 3) {
      throw invalidParams("parameter \"rpy\" must hold three numbers");
    }
    return json(pose::rpyToQuaternion(rpy));
  });
  add("quaternionToRpy", [](CallContext&, const json& p) {
    // The quaternion arrives under the key "quant" and must hold exactly four numbers.
    const Pose q = numbersParam(p, "quant");
    if (q.size() != 4) {
      throw invalidParams("parameter \"quant\" must hold four numbers");
    }
    return json(pose::quaternionToRpy(q));
  });
}

}  // namespace telm::sim
