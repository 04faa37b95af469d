// In-process cost of one stub call with six doubles (Math::poseInverse)
// through a connector that answers at once with a fixed reply: parameter
// object, id, request text, reply check and result conversion.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bindings/jsonrpc/connector.h"
#include "rpc/orvo_api_impl.h"

namespace {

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
  for (auto _ : state) benchmark::DoNotOptimize(math->poseInverse(pose));
}
BENCHMARK(BM_StubCallSixDoubles);

}  // namespace
