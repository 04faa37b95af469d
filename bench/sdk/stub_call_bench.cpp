// In-process cost of one stub call with six doubles (Math::poseInverse)
// through a connector that answers at once with a fixed reply: parameter
// object, id, request text, reply check and result conversion. Goal: under
// 2 us of CPU time per call.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_goals.h"
#include "bindings/jsonrpc/connector.h"
#include "rpc/orvo_api_impl.h"

namespace {

using telm::bench::Goal;
using telm::bench::Goals;

constexpr double kGoalMicros = 2.0;

class FixedReplyConnector : public telm::jsonrpc_client::IClientConnector {
 public:
  std::string Send(const std::string& request) override {
    benchmark::DoNotOptimize(request.data());
    return R"({"id":"Ab3dEf9h-1234-5678","jsonrpc":"2.0","result":[0.1,-0.2,0.3,1.5,-0.25,3.0]})";
  }
};

void BM_StubCallSixDoubles(benchmark::State& state) {
  telm::jsonrpc_client::OrvoApiImpl tree(std::make_shared<FixedReplyConnector>(), false);
  const auto math = tree.getMath();
  const std::vector<double> pose = {0.1, -0.2, 0.3, 1.5, -0.25, 3.0};
  const double start = telm::bench::threadCpuMicros();
  for (auto _ : state) benchmark::DoNotOptimize(math->poseInverse(pose));
  const double micros = telm::bench::threadCpuMicros() - start;
  Goals(state).add("call_cpu_us", micros / static_cast<double>(state.iterations()), Goal::Below, kGoalMicros);
}
BENCHMARK(BM_StubCallSixDoubles);

}  // namespace
