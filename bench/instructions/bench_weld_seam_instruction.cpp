// Time and reply size of "getWeldSeamInstruction" through the service's
// request handling (decode, map, back off, generate, encode) for seams of
// growing length, without and with a restart in the seam's middle. The
// controller is a stand-in that answers at once, so the restart case shows
// the service's own cost beside its (one or two) controller round trips.

#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "common/metatype/json_parsing.h"
#include "welder/welder_manager.h"
#include "welding_service/welding_rpc_service.h"
#include "weldingbusiness/robot_kinematics.h"
#include "weldingbusiness/weld_seam_instruction.h"

namespace {

using nlohmann::json;

struct InstantController : weldingbusiness::RobotKinematics {
    int ik(const std::vector<double>& qnear, const std::vector<double>&,
           std::vector<double>& target_q) override {
        target_q = qnear;
        return 0;
    }
    std::vector<double> interpolatePose(const std::vector<double>& p1, const std::vector<double>&,
                                        double) override {
        return p1;
    }
};

json skill() {
    return {{"name", "fillet"},
            {"uuid", "s1"},
            {"motion", {{"welding_speed", 0.008}, {"weave", 0}, {"frequency", 0.0}}},
            {"welder",
             {{"plate_thickness", 0.004},
              {"current", 180},
              {"voltage", 22},
              {"off_current", 120},
              {"off_voltage", 18}}}};
}

// An air move, then lines with an arc of three nodes every tenth node.
json seamRequest(int nodes, bool restart) {
    json list = json::array();
    for (int i = 0; i < nodes; ++i) {
        const bool air = i == 0;
        const bool arc = !air && i % 10 >= 7;
        const double x = 0.4 + 1e-4 * i, y = arc ? 0.01 * (i % 10 - 7) : 0.0;
        list.push_back({{"line_no", i + 1},
                        {"node_type", air ? "AirMoveNode" : (arc ? "ArcNode" : "LineNode")},
                        {"name", "n"},
                        {"q", {0.1, -0.4, 1.2, -0.8, 1.57, 0.0}},
                        {"tcp_pose", {x, y, 0.25, 3.14159, 0.0, 0.0}},
                        {"tcp_offset", {0, 0, 0.35, 0, 0, 0}},
                        {"laser_point_ids", json::array()},
                        {"craft_param", air ? json(nullptr) : skill()}});
    }
    const int stop_line = nodes / 2 / 10 * 10 + 5;  // a line node in the middle
    return {{"weld_flow_info", {{"name", "bench"}, {"nodes", list}}},
            {"stop_parameters",
             {{"line_number", restart ? stop_line : -1},
              {"rebound_distance", 0.0001},
              {"tcp_pose", {0.4 + 1e-4 * (stop_line - 1.5), 0.0, 0.25, 3.14159, 0.0, 0.0}},
              {"q", {0.1, -0.4, 1.2, -0.8, 1.57, 0.0}}}},
            {"welding_machine_brand", "M500"}};
}

void seamInstructions(benchmark::State& state, bool restart) {
    auto welder = std::make_shared<welding_service::WelderManager>(
        SimulationCurveIo(TELM_BUILTIN_CURVE_FILE, "/nonexistent/simulation_curve_io.json"));
    welder->setWeldingMachineType("M500");
    weldingbusiness::setRobotKinematics(std::make_shared<InstantController>());
    welding_service::WeldingRpcService service;
    service.registerInterface(welder);
    const std::string request =
        json({{"jsonrpc", "2.0"},
              {"id", 1},
              {"method", "getWeldSeamInstruction"},
              {"params", seamRequest(static_cast<int>(state.range(0)), restart)}})
            .dump();
    std::size_t reply_size = 0;
    bool ok = true;
    for (auto _ : state) {
        service.HandleRequest2(request, [&](const std::string& reply) {
            reply_size = reply.size();
            ok = reply.find("\"error\"") == std::string::npos;
        });
    }
    if (!ok) state.SkipWithError("the seam was refused");
    state.counters["reply_bytes"] = static_cast<double>(reply_size);
    state.counters["nodes_per_s"] = benchmark::Counter(
        static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
    weldingbusiness::setRobotKinematics(nullptr);
}

// The generation alone, on an already decoded flow: no JSON either way.
void generationOnly(benchmark::State& state, bool restart) {
    welding_service::WelderManager welder(
        SimulationCurveIo(TELM_BUILTIN_CURVE_FILE, "/nonexistent/simulation_curve_io.json"));
    welder.setWeldingMachineType("M500");
    InstantController controller;
    const json params = seamRequest(static_cast<int>(state.range(0)), restart);
    const auto flow = params["weld_flow_info"].get<WeldFlowInfo>();
    const auto stop = params["stop_parameters"].get<StopParameters>();
    std::size_t instructions = 0;
    for (auto _ : state) {
        auto reply = weldingbusiness::getWeldSeamInstruction(
            flow, stop, WeldingMachineModelType::M500, welder, &controller);
        instructions = reply.first.size();
        benchmark::DoNotOptimize(reply);
    }
    state.counters["instructions"] = static_cast<double>(instructions);
}

void BM_SeamInstructions(benchmark::State& state) { seamInstructions(state, false); }
void BM_GenerationOnly(benchmark::State& state) { generationOnly(state, false); }
void BM_GenerationOnlyWithRestart(benchmark::State& state) { generationOnly(state, true); }
void BM_SeamInstructionsWithRestart(benchmark::State& state) { seamInstructions(state, true); }

}  // namespace

BENCHMARK(BM_SeamInstructions)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GenerationOnly)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GenerationOnlyWithRestart)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SeamInstructionsWithRestart)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond);
