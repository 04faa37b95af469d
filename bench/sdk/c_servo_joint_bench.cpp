// servoJoint through the flat C function against the facade call it forwards
// to, both over a connector that records the request and answers at once: the
// C layer's own share (argument conversion, guard) of a streamed servo call.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bindings/jsonrpc/connector.h"
#include "orvo/robot/motion_control.h"
#include "orvo/robot_interface.h"
#include "orvo_c/motion_control_c.h"
#include "rpc/orvo_api_impl.h"

namespace {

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

void BM_ServoJointFacade(benchmark::State& state) {
  Tree t;
  for (auto _ : state) benchmark::DoNotOptimize(t.motion->servoJoint(kQ, 0.5, 0.4, 0.008, 0.1, 300));
  if (t.connector->last_request.find("servoJoint") == std::string::npos) state.SkipWithError("no request recorded");
}
BENCHMARK(BM_ServoJointFacade);

void BM_ServoJointC(benchmark::State& state) {
  Tree t;
  MOTION_CONTROL_HANDLER h = t.motion.get();
  for (auto _ : state) benchmark::DoNotOptimize(servoJoint(h, kQ.data(), 0.5, 0.4, 0.008, 0.1, 300));
  if (t.connector->last_request.find("servoJoint") == std::string::npos) state.SkipWithError("no request recorded");
}
BENCHMARK(BM_ServoJointC);

}  // namespace
