// Time and reply size of "getWeldSeamInstruction" through the service's
// request handling (decode, map, back off, generate, encode) for seams of
// growing length, without and with a restart in the seam's middle. The
// controller is a stand-in that answers at once; the restart is also run
// against the simulated controller over loopback, reporting the time of the
// controller calls beside the service's own time.

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "bench_goals.h"
#include "client/retained_memory.h"
#include "common/metatype/json_parsing.h"
#include "logger/logger.h"
#include "robot/controller_backend.h"
#include "rollback/rollback.h"
#include "robot/robot.h"
#include "sim_controller/kinematics.h"
#include "sim_controller/sim_controller.h"
#include "welder/welder_manager.h"
#include "welding_service/welding_rpc_service.h"
#include "weldingbusiness/robot_kinematics.h"
#include "weldingbusiness/weld_seam_instruction.h"

namespace {

using nlohmann::json;

// The service's own log lines stay in its file: the console holds the results only.
void keepLogOffTheConsole() { Singleton<Logger>::instance().silenceConsole(); }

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

const std::vector<double> kNodeJoints = {0.1, -0.4, 1.2, -0.8, 1.57, 0.0};

using Pose = std::vector<double>;
// The joints stored with a pose: fixed ones, unless a controller solves the
// restart and needs the real solutions near the stop.
using JointsOf = std::function<std::vector<double>(const Pose&)>;

// An air move, then lines with an arc of three nodes every tenth node; the
// stop lies on a line node in the middle.
json seamRequest(int nodes, bool restart, const JointsOf& joints_of = [](const Pose&) {
    return kNodeJoints;
}) {
    json list = json::array();
    for (int i = 0; i < nodes; ++i) {
        const bool air = i == 0;
        const bool arc = !air && i % 10 >= 7;
        const Pose pose = {0.4 + 1e-4 * i, arc ? 0.01 * (i % 10 - 7) : 0.0, 0.25, 3.14159, 0.0, 0.0};
        list.push_back({{"line_no", i + 1},
                        {"node_type", air ? "AirMoveNode" : (arc ? "ArcNode" : "LineNode")},
                        {"name", "n"},
                        {"q", joints_of(pose)},
                        {"tcp_pose", pose},
                        {"tcp_offset", {0, 0, 0.35, 0, 0, 0}},
                        {"laser_point_ids", json::array()},
                        {"craft_param", air ? json(nullptr) : skill()}});
    }
    const int stop_line = nodes / 2 / 10 * 10 + 5;
    const Pose stop_pose = {0.4 + 1e-4 * (stop_line - 1.5), 0.0, 0.25, 3.14159, 0.0, 0.0};
    return {{"weld_flow_info", {{"name", "bench"}, {"nodes", list}}},
            {"stop_parameters",
             {{"line_number", restart ? stop_line : -1},
              {"rebound_distance", 0.0001},
              {"tcp_pose", stop_pose},
              {"q", joints_of(stop_pose)}}},
            {"welding_machine_brand", "M500"}};
}

std::string requestText(const json& params) {
    return json({{"jsonrpc", "2.0"}, {"id", 1}, {"method", "getWeldSeamInstruction"}, {"params", params}})
        .dump();
}

// The service's request handling with the built-in curves and M500.
class ServiceUnderTest {
public:
    ServiceUnderTest() {
        // Warnings and errors only: the information lines of every request would
        // otherwise cost more than the work measured.
        Singleton<Logger>::instance().getLogger(kServiceLoggerName)->set_level(spdlog::level::warn);
        keepLogOffTheConsole();
        welding_service::configureHeap();  // as the service runs
        welder_->setWeldingMachineType("M500");
        service_.registerInterface(welder_);
    }
    // The reply to the request text.
    std::string handle(const std::string& request) {
        std::string answer;
        service_.HandleRequest2(request, [&](std::string reply) { answer = std::move(reply); });
        return answer;
    }

private:
    std::shared_ptr<welding_service::WelderManager> welder_ = std::make_shared<welding_service::WelderManager>(
        SimulationCurveIo(TELM_BUILTIN_CURVE_FILE, "/nonexistent/simulation_curve_io.json"));
    welding_service::WeldingRpcService service_;
};

bool isErrorReply(const std::string& reply) { return reply.compare(0, 9, "{\"error\":") == 0; }

// Runs the request through the service repeatedly; returns the time spent in the runs.
std::chrono::steady_clock::duration serveRepeatedly(benchmark::State& state, const std::string& request) {
    ServiceUnderTest service;
    std::size_t reply_size = 0;
    std::string refusal;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const std::string reply = service.handle(request);
        reply_size = reply.size();
        if (isErrorReply(reply)) refusal = reply.substr(0, 300);
    }
    const auto spent = std::chrono::steady_clock::now() - start;
    if (!refusal.empty()) state.SkipWithError(refusal.c_str());
    state.counters["reply_bytes"] = static_cast<double>(reply_size);
    state.counters["nodes_per_s"] = benchmark::Counter(
        static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
    return spent;
}

// A request of 6 MB that goes over the bound of values (1.5 million arrays of one number)
// refused beside a 5,000-node seam served, alternately: refusing may not cost more.
void BM_RefusalBesideSeam(benchmark::State& state) {
    constexpr double kRatioGoal = 1.0;
    weldingbusiness::setRobotKinematics(std::make_shared<InstantController>());
    ServiceUnderTest service;
    const std::string seam = requestText(seamRequest(5000, false));
    std::string too_many = "[";
    for (int i = 0; i < 1500000; ++i) too_many += i ? ",[0]" : "[0]";
    too_many += "]";
    telm::bench::Samples serving, refusing;
    std::string seam_reply, refusal;
    for (auto _ : state) {
        serving.time([&] { seam_reply = service.handle(seam); });
        refusing.time([&] { refusal = service.handle(too_many); });
    }
    weldingbusiness::setRobotKinematics(nullptr);
    if (isErrorReply(seam_reply) || refusal.find("values in one request") == std::string::npos) {
        state.SkipWithError((seam_reply.substr(0, 200) + " / " + refusal.substr(0, 200)).c_str());
        return;
    }
    const double serving_us = serving.medianMicros();
    const double refusing_us = refusing.medianMicros();
    state.counters["serve_ms"] = serving_us / 1000;
    state.counters["refuse_ms"] = refusing_us / 1000;
    telm::bench::Goals(state).add("ratio", serving_us > 0 ? refusing_us / serving_us : 0,
                                  telm::bench::Goal::AtMost, kRatioGoal);
}

void seamInstructions(benchmark::State& state, bool restart) {
    weldingbusiness::setRobotKinematics(std::make_shared<InstantController>());
    serveRepeatedly(state, requestText(seamRequest(static_cast<int>(state.range(0)), restart)));
    weldingbusiness::setRobotKinematics(nullptr);
}

// The service's robot link, timing each controller call.
struct TimedLink : weldingbusiness::RobotKinematics {
    weldingbusiness::RobotKinematicsOf<Robot> robot{Robot::instance()};
    std::chrono::steady_clock::duration spent{};

    template <typename Call>
    auto timed(Call call) {
        const auto start = std::chrono::steady_clock::now();
        auto result = call();
        spent += std::chrono::steady_clock::now() - start;
        return result;
    }
    int ik(const std::vector<double>& qnear, const std::vector<double>& pose,
           std::vector<double>& target_q) override {
        return timed([&] { return robot.ik(qnear, pose, target_q); });
    }
    std::vector<double> interpolatePose(const std::vector<double>& p1, const std::vector<double>& p2,
                                        double alpha) override {
        return timed([&] { return robot.interpolatePose(p1, p2, alpha); });
    }
};

// The restart against the simulated controller over loopback: the back-off's
// pose interpolation and inverse kinematics are real round trips.
void BM_SeamInstructionsWithRestartOnController(benchmark::State& state) {
    keepLogOffTheConsole();
    telm::sim::SimController controller;
    const int port = controller.startRpcTcp(0);
    Robot::instance().useBackend(makeSdkControllerBackend());
    if (Robot::instance().login("127.0.0.1", port, "orvo", "739048") != Robot::Success) {
        state.SkipWithError("no login to the simulated controller");
        return;
    }
    // Each pose solved from the last solution: the seam's poses lie close together.
    std::vector<double> last = kNodeJoints;
    const JointsOf solve = [&last](const Pose& pose) {
        const auto solved = telm::sim::arm::inverse(last, pose);
        if (solved.status == telm::sim::arm::kOk) last = solved.joints;
        return last;
    };
    auto link = std::make_shared<TimedLink>();
    weldingbusiness::setRobotKinematics(link);
    const std::string request = requestText(seamRequest(static_cast<int>(state.range(0)), true, solve));
    const double total_us =
        std::chrono::duration<double, std::micro>(serveRepeatedly(state, request)).count();
    const double calls_us = std::chrono::duration<double, std::micro>(link->spent).count();
    const double runs = static_cast<double>(state.iterations());
    state.counters["controller_us"] = calls_us / runs;
    state.counters["own_us"] = (total_us - calls_us) / runs;
    weldingbusiness::setRobotKinematics(nullptr);
    Robot::instance().useBackend(nullptr);
}

// The generation alone, on an already decoded flow: no JSON either way.
void generationOnly(benchmark::State& state, bool restart) {
    keepLogOffTheConsole();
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

// The restart's own work beside its controller calls: the back-off along the
// stopped line (stop, start, end) or arc (stop, start, middle, end).
void restartBackOff(benchmark::State& state, const std::vector<Pose>& points) {
    const weldpath::rollback back_off(
        [](const Pose& p1, const Pose& p2, double alpha) { return weldpath::interpolatePose(p1, p2, alpha); });
    for (auto _ : state) {
        auto result = back_off.getRollbackPoints(points, 0.005, 2);
        if (!result.first) state.SkipWithError("the back-off failed");
        benchmark::DoNotOptimize(result);
    }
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
BENCHMARK_CAPTURE(restartBackOff, line,
                  std::vector<Pose>{{0.45, 0, 0.25, 3.14, 0, 0},
                                    {0.40, 0, 0.25, 3.14, 0, 0},
                                    {0.50, 0, 0.25, 3.14, 0, 0}});
BENCHMARK_CAPTURE(restartBackOff, arc,
                  std::vector<Pose>{{0.5, 0.1, 0.25, 3.14, 0, 0},
                                    {0.4, 0.0, 0.25, 3.14, 0, 0},
                                    {0.5, 0.1, 0.25, 3.14, 0, 0},
                                    {0.6, 0.0, 0.25, 3.14, 0, 0}});
BENCHMARK(BM_RefusalBesideSeam)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeamInstructionsWithRestartOnController)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond);
