// servoJoint through the flat C function against the facade call it forwards
// to, both over a connector that records the request and answers at once: the
// C layer's own share (argument conversion, guard) of a streamed servo call.
// The two are timed alternately in one run and their ratio printed beside its
// goal.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_goals.h"
#include "bindings/jsonrpc/connector.h"
#include "orvo/robot/motion_control.h"
#include "orvo/robot_interface.h"
#include "orvo_c/motion_control_c.h"
#include "rpc/orvo_api_impl.h"

namespace {

using telm::bench::Goal;
using telm::bench::Goals;
using telm::bench::Samples;

// The C call may cost at most this much more than the facade call.
constexpr double kRatioGoal = 1.1;
// Calls per timed sample: one call is too short for the clock.
constexpr int kCallsPerSample = 32;

class RecordingConnector : public telm::jsonrpc_client::IClientConnector {
 public:
  std::string Send(const std::string& request) override {
    last_request = request;
    if (request.find("\"getRobotNames\"") != std::string::npos) {
      return R"({"id":"x","jsonrpc":"2.0","result":["R1"]})";
    }
    if (request.find("\"getAxisNames\"") != std::string::npos) {
      return R"({"id":"x","jsonrpc":"2.0","result":[]})";
    }
    return R"({"id":"x","jsonrpc":"2.0","result":0})";
  }
  std::string last_request;
};

struct Tree {
  Tree() : connector(std::make_shared<RecordingConnector>()), tree(connector, false) {
    tree.updateRobotNames();
    motion = tree.getRobotInterface("R1")->getMotionControl();
  }
  std::shared_ptr<RecordingConnector> connector;
  telm::jsonrpc_client::OrvoApiImpl tree;
  telm::common_interface::MotionControlPtr motion;
};

const std::vector<double> kQ = {0.1, -0.2, 0.3, 1.5, -0.25, 3.0};

void BM_ServoJointCBesideFacade(benchmark::State& state) {
  Tree t;
  MOTION_CONTROL_HANDLER h = t.motion.get();
  Samples facade, c_binding;
  const auto viaFacade = [&] {
    int sum = 0;
    for (int i = 0; i < kCallsPerSample; ++i) sum += t.motion->servoJoint(kQ, 0.5, 0.4, 0.008, 0.1, 300);
    return sum;
  };
  const auto viaC = [&] {
    int sum = 0;
    for (int i = 0; i < kCallsPerSample; ++i) sum += servoJoint(h, kQ.data(), 0.5, 0.4, 0.008, 0.1, 300);
    return sum;
  };
  bool c_first = false;
  for (auto _ : state) {
    // Each side goes first every other time: neither always finds the caches warmed by the other.
    if (c_first) c_binding.time(viaC);
    facade.time(viaFacade);
    if (!c_first) c_binding.time(viaC);
    c_first = !c_first;
  }
  if (t.connector->last_request.find("servoJoint") == std::string::npos) {
    state.SkipWithError("no request recorded");
    return;
  }
  const double facade_us = facade.medianMicros() / kCallsPerSample;
  const double c_us = c_binding.medianMicros() / kCallsPerSample;
  state.counters["facade_us"] = facade_us;
  state.counters["c_us"] = c_us;
  Goals(state).add("ratio", facade_us > 0 ? c_us / facade_us : 0, Goal::AtMost, kRatioGoal);
}
BENCHMARK(BM_ServoJointCBesideFacade)->MinTime(1.0)->UseRealTime();

}  // namespace
