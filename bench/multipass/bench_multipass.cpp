// Planner time per pass for seams of 10 and 100 segments, with the service
// logger's Debug level off (the service default) and on.
#include <benchmark/benchmark.h>
#include <spdlog/sinks/null_sink.h>

#include <cmath>
#include <random>

#include "logger/logger.h"
#include "multipass/multipassplanner.h"

namespace {

using namespace multipass;

// Lines and arcs zigzagging through the horizontal plane, torch pointing down.
std::vector<LineArcSegment> zigzagSeam(int n) {
    // Seeding with n makes the seam of each size identical on every run, so figures stay
    // comparable.
    std::mt19937 rng(static_cast<unsigned>(n));
    std::uniform_real_distribution<double> turn(0.3, 1.2), len(0.05, 0.15);
    std::vector<LineArcSegment> segs;
    Pose here{0, 0, 0, M_PI, 0, 0};
    double heading = 0;
    for (int i = 0; i < n; ++i) {
        // The turn changes sign with each segment (minus at even i, plus at odd i), which makes
        // the zigzag. Its size is random within 0.3–1.2 rad.
        heading += (i % 2 ? 1 : -1) * turn(rng);
        const double l = len(rng);
        Pose next = here;
        next[0] += l * std::cos(heading);
        next[1] += l * std::sin(heading);
        LineArcSegment s;
        s.start = here;
        s.end = next;
        // Every third segment (i = 2, 5, 8, …) becomes an arc. Its via point is the chord midpoint
        // pushed 0.2·l along the left normal (−sin, cos) of the heading, so the arc bulges to the
        // left of travel.
        if (i % 3 == 2) {
            s.line = false;
            s.via = here;
            s.via[0] = (here[0] + next[0]) / 2 - 0.2 * l * std::sin(heading);
            s.via[1] = (here[1] + next[1]) / 2 + 0.2 * l * std::cos(heading);
        }
        segs.push_back(s);
        here = next;
    }
    return segs;
}

// Logs go to a sink that drops them, so the figures show the planner and the
// formatting, not the disk.
void useSilentLogger(spdlog::level::level_enum level) {
    // The lambda runs once per process, so the null-sink logger is registered only on the first
    // call. spdlog throws when a name is registered twice.
    static const bool installed = [] {
        auto logger = std::make_shared<spdlog::logger>(kServiceLoggerName,
                                                       std::make_shared<spdlog::sinks::null_sink_mt>());
        spdlog::register_logger(logger);
        return true;
    }();
    (void)installed;
    // The level is set on every call, because it stays on the shared logger from one benchmark to
    // the next.
    Singleton<Logger>::instance().getLogger(kServiceLoggerName)->set_level(level);
}

void passTime(benchmark::State& state, MPType type, bool debug) {
    useSilentLogger(debug ? spdlog::level::debug : spdlog::level::info);
    const auto seam = zigzagSeam(static_cast<int>(state.range(0)));
    // The planner, its reference frame and the blender are set up before the loop, so only
    // `pathOffset` is timed.
    const MultiPassPlannerPtr planner = creatMultipassPlanner(type);
    planner->trySetRefFrame(seam, true);
    planner->setBlender({BlendType::Auto, 0.005});
    const Offset pass{0, 0.004, 0.002, 0.05, 0.02};
    std::size_t pieces = 0;
    for (auto _ : state) {
        const auto path = planner->pathOffset(seam, pass);
        pieces = path.size();
        // Passing the data pointer keeps the compiler from dropping the path that was built.
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["pieces"] = static_cast<double>(pieces);
    // Setting the level back to info keeps a later DebugOff run from inheriting debug output.
    useSilentLogger(spdlog::level::info);
}

void BM_ButtPass_DebugOff(benchmark::State& s) { passTime(s, PA_BUTT, false); }
void BM_ButtPass_DebugOn(benchmark::State& s) { passTime(s, PA_BUTT, true); }
void BM_FilletPass_DebugOff(benchmark::State& s) { passTime(s, PB_FILLET, false); }
void BM_FilletPass_DebugOn(benchmark::State& s) { passTime(s, PB_FILLET, true); }

}  // namespace

BENCHMARK(BM_ButtPass_DebugOff)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ButtPass_DebugOn)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FilletPass_DebugOff)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FilletPass_DebugOn)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
