// Way points per second of the weld-path generators at a 2 mm weave step, and
// how their cost grows with the seam length (range argument: seam length in mm).
#include <benchmark/benchmark.h>

#include <cmath>
#include <iostream>
#include <sstream>

#include "intermittent/intermittentwelding.h"
#include "swing/circularoscillation.h"
#include "swing/linearoscillation.h"

using namespace weldpath;

namespace {

constexpr double kStep = 0.002;  // m
constexpr double kRadius = 1.0;  // m: arcs up to 4 m stay below a full turn

Pose straightEnd(double length) { return {length, 0.05, 0.3, M_PI, 0.1, 0.4}; }
const Pose kStraightBegin{0, 0.05, 0.3, M_PI, 0, 0.2};

// An arc of the given length on a 1 m radius, start, middle, end.
struct Arc {
    Pose start, middle, end;
};
Arc arcOfLength(double length) {
    const double sweep = length / kRadius;
    auto at = [](double a, double yaw) {
        return Pose{0.4 + kRadius * std::cos(a), kRadius * std::sin(a), 0.2, M_PI, 0.0, yaw};
    };
    return {at(0, 0.1), at(sweep / 2, 0.2), at(sweep, 0.3)};
}

double lengthOf(const benchmark::State& state) { return static_cast<double>(state.range(0)) / 1000.0; }

template <typename Run>
void measure(benchmark::State& state, Run run) {
    std::size_t points = 0;
    for (auto _ : state) {
        const auto result = run();
        points = result.second.size();
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(static_cast<int64_t>(points) * state.iterations());
    state.counters["points"] = static_cast<double>(points);
    state.SetComplexityN(state.range(0));
}

void BM_StraightSawtooth(benchmark::State& state) {
    const LinearOscillation lo;
    const Pose end = straightEnd(lengthOf(state));
    // 2 mm/s at 1 Hz: one weave period every 2 mm.
    measure(state, [&] { return lo.obtainSawtoothOscillationWaypoints(kStraightBegin, end, 0.1, 2, 1, 0.2, 3, 1); });
}

void BM_StraightCrescent(benchmark::State& state) {
    const LinearOscillation lo;
    const Pose end = straightEnd(lengthOf(state));
    measure(state, [&] { return lo.obtainSwingWaypointCrescentMoon(kStraightBegin, end, 0.1, 2.4, 1, 0, 3, 1); });
}

void BM_ArcSawtooth(benchmark::State& state) {
    const CircularOscillation co;
    const Arc arc = arcOfLength(lengthOf(state));
    measure(state, [&] {
        return co.getCircularArcSawtoothSwingingWaypoints(arc.start, arc.middle, arc.end, 0.0015, 0.0015, kStep, 10);
    });
}

void BM_ArcSawtoothWithDwell(benchmark::State& state) {
    const CircularOscillation co;
    const Arc arc = arcOfLength(lengthOf(state));
    measure(state, [&] {
        return co.getCircularArcSawtoothSwingingWaypoints(arc.start, arc.middle, arc.end, 0.0015, 0.0015, kStep,
                                                          0.0005, 10);
    });
}

void BM_ArcCrescent(benchmark::State& state) {
    const CircularOscillation co;
    const Arc arc = arcOfLength(lengthOf(state));
    // The crescent prints every swing to standard output; keep that out of the report.
    std::ostringstream sink;
    std::streambuf* saved = std::cout.rdbuf(sink.rdbuf());
    measure(state, [&] {
        sink.str({});
        return co.getArcCrescentMoonSwingWaypointsPoints(arc.start, arc.middle, arc.end, 0.0015, kStep, 10, 0.8);
    });
    std::cout.rdbuf(saved);
}

void BM_LineStitchPieces(benchmark::State& state) {
    const IntermittentWelding iw;
    LineSegment line;
    line.start = {0, 0.05, 0.3, M_PI, 0, 0.2};
    line.end = {lengthOf(state), 0.05, 0.3, M_PI, 0.1, 0.4};
    measure(state, [&] {
        auto pieces = iw.getLineSegments(line, kStep, kStep, 1);
        return std::make_pair(true, std::move(pieces));
    });
}

void lengths(benchmark::internal::Benchmark* b) {
    for (int mm : {125, 250, 500, 1000, 2000, 4000}) b->Arg(mm);
    b->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(BM_StraightSawtooth)->Apply(lengths);
BENCHMARK(BM_StraightCrescent)->Apply(lengths);
BENCHMARK(BM_ArcSawtooth)->Apply(lengths);
BENCHMARK(BM_ArcSawtoothWithDwell)->Apply(lengths);
BENCHMARK(BM_ArcCrescent)->Apply(lengths);
BENCHMARK(BM_LineStitchPieces)->Apply(lengths);
