#pragma once
// What the benchmarks with a goal share: each figure printed beside its goal, and the two sides
// of a comparison timed alternately in one run. The machines are shared and noisy: timing one
// side after the other would compare two different loads.

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace telm::bench {

using Clock = std::chrono::steady_clock;

// The middle value (the upper of the two middle ones); 0 without values.
template <typename T>
T median(std::vector<T> values) {
  if (values.empty()) return T();
  auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

// The durations of one side.
class Samples {
 public:
  // Times one call; its result is kept from the optimiser.
  template <typename F>
  void time(F&& call) {
    const auto t0 = Clock::now();
    if constexpr (std::is_void_v<decltype(call())>) {
      call();
    } else {
      benchmark::DoNotOptimize(call());
    }
    samples_.push_back(Clock::now() - t0);
  }
  std::size_t size() const { return samples_.size(); }
  // The median in microseconds; 0 without samples.
  double medianMicros() const { return std::chrono::duration<double, std::micro>(median(samples_)).count(); }

 private:
  std::vector<Clock::duration> samples_;
};

// CPU time of the calling thread: what an in-process figure costs, whatever else the shared
// machine runs meanwhile.
inline double threadCpuMicros() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

enum class Goal { AtMost, Below, AtLeast };

// Collects figures with their goals; at its end the run's label shows them all, e.g.
// "ratio=1.13 (goal <= 1.2: met)". Each figure is also the counter of its name, and its goal the
// counter "goal_<name>".
class Goals {
 public:
  explicit Goals(benchmark::State& state) : state_(state) {}
  ~Goals() { state_.SetLabel(label_); }
  Goals(const Goals&) = delete;
  Goals& operator=(const Goals&) = delete;

  void add(const std::string& name, double value, Goal kind, double goal) {
    state_.counters[name] = value;
    state_.counters["goal_" + name] = goal;
    const bool met = kind == Goal::AtMost ? value <= goal : kind == Goal::Below ? value < goal : value >= goal;
    const char* sign = kind == Goal::AtMost ? "<=" : kind == Goal::Below ? "<" : ">=";
    char text[160];
    std::snprintf(text, sizeof text, "%s%s=%.4g (goal %s %.4g: %s)", label_.empty() ? "" : "; ", name.c_str(),
                  value, sign, goal, met ? "met" : "MISSED");
    label_ += text;
  }

 private:
  benchmark::State& state_;
  std::string label_;
};

}  // namespace telm::bench
