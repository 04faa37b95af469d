// Pose algebra per call and path sampling at the 1 mm spacing of seam paths.
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "robot_math/path.h"
#include "robot_math/pose.h"

namespace {

using telm::robot_math::interpolate_pose;
using telm::robot_math::pathMovec;
using telm::robot_math::pathMovel;
using telm::robot_math::pose_trans;

// Fixed six-value poses used by both per-call benchmarks, so every iteration works on the same
// input.
const std::vector<double> kFrom{0.4, -0.2, 0.3, 3.0, 0.2, -1.1};
const std::vector<double> kTo{0.05, 0.02, 0.1, -0.3, 0.4, 0.9};

void BM_PoseTrans(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(pose_trans(kFrom, kTo));
}
BENCHMARK(BM_PoseTrans);

void BM_InterpolatePose(benchmark::State& state) {
  // The fraction 0.37 is fixed so every iteration interpolates the same point between the two
  // poses.
  for (auto _ : state) benchmark::DoNotOptimize(interpolate_pose(kFrom, kTo, 0.37));
}
BENCHMARK(BM_InterpolatePose);

// A 1 m line sampled every millimetre (1001 poses).
void BM_PathMovelOneMetre(benchmark::State& state) {
  const std::vector<double> start{0, 0, 0, 3.1, 0.1, 0}, end{1, 0, 0, 2.9, -0.1, 0.5};
  for (auto _ : state) benchmark::DoNotOptimize(pathMovel(start, 0, end, 0, 0.001));
  // The count is taken after the loop with one more call, so it is not part of the timed region.
  state.counters["poses"] = static_cast<double>(pathMovel(start, 0, end, 0, 0.001).size());
}
BENCHMARK(BM_PathMovelOneMetre)->Unit(benchmark::kMicrosecond);

// A 90° arc of radius 0.5 m sampled every millimetre of arc (0.002 rad).
void BM_PathMovecQuarterCircle(benchmark::State& state) {
  const double r = 0.5;
  const std::vector<double> p1{r, 0, 0, 3.1, 0, 0};
  // p2 lies on the same circle at 45°, halfway between p1 at 0° and p3 at 90°, so the three points
  // fix a quarter circle in z = 0. The last pose value goes 0, 0.4, 0.8 along the arc.
  const std::vector<double> p2{r * std::cos(M_PI / 4), r * std::sin(M_PI / 4), 0, 3.1, 0, 0.4};
  const std::vector<double> p3{0, r, 0, 3.1, 0, 0.8};
  // Dividing the 1 mm step by r turns it into an angle: 0.001 / 0.5 = 0.002.
  for (auto _ : state) benchmark::DoNotOptimize(pathMovec(p1, 0, p2, p3, 0, 0.001 / r));
  state.counters["poses"] = static_cast<double>(pathMovec(p1, 0, p2, p3, 0, 0.001 / r).size());
}
BENCHMARK(BM_PathMovecQuarterCircle)->Unit(benchmark::kMicrosecond);

}  // namespace
