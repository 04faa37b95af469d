// Cost of the calibrations as the number of taught poses grows.
#include <cmath>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "robot_math/calibration.h"
#include "robot_math/pose.h"
#include "vision_math/hand_eye.h"

namespace {

using telm::robot_math::Affine3dVector;

// The orientation is a half turn about X, tilted by up to 0.8 rad about a random axis; normalised
// Gaussian components give a direction spread evenly over the sphere, and a tilt of 0 gives
// diag(1, -1, -1).
Eigen::Matrix3d randomToolOrientation(std::mt19937& engine) {
  std::normal_distribution<double> normal;
  std::uniform_real_distribution<double> tilt(0.0, 0.8);
  const Eigen::Vector3d axis = Eigen::Vector3d(normal(engine), normal(engine), normal(engine)).normalized();
  return Eigen::AngleAxisd(tilt(engine), axis) * Eigen::Matrix3d(Eigen::AngleAxisd(M_PI, Eigen::Vector3d::UnitX()));
}

// Flange poses touching one point with the tool point (0.01, -0.02, 0.25).
Affine3dVector touchingPoses(int count) {
  // The fixed seed gives every run the same poses, so timings can be compared.
  std::mt19937 engine(7);
  const Eigen::Vector3d tcp(0.01, -0.02, 0.25), touch(0.5, 0.3, 0.1);
  Affine3dVector poses;
  for (int i = 0; i < count; ++i) {
    Eigen::Affine3d pose = Eigen::Affine3d::Identity();
    pose.linear() = randomToolOrientation(engine);
    // The translation is chosen so that pose * tcp equals touch: linear*tcp + (touch - linear*tcp)
    // = touch, so every pose reaches the point exactly.
    pose.translation() = touch - pose.linear() * tcp;
    poses.push_back(pose);
  }
  return poses;
}

void BM_CalibrateTcp(benchmark::State& state) {
  const Affine3dVector poses = touchingPoses(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(telm::robot_math::calibrateTcp(poses, Eigen::Vector3d::Zero(), Eigen::Vector3d::Zero()));
  }
  // Paired with Complexity(), this fits a growth curve over the 4, 20 and 50 pose runs.
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CalibrateTcp)->Arg(4)->Arg(20)->Arg(50)->Unit(benchmark::kMicrosecond)->Complexity();

// Robot poses and line-laser readings (sensor y-z plane) of one target.
struct HandEyeData {
  // The target is the base-frame point that every reading sees.
  std::vector<double> target{0.6, -0.2, 0.05};
  std::vector<std::vector<double>> poses, points;
};

// With planar set, each reading's x is 0, which puts it in the sensor's y-z plane; otherwise x is
// spread over ±0.03.
HandEyeData handEyeData(int count, bool planar) {
  std::mt19937 engine(11);
  std::uniform_real_distribution<double> across(-0.03, 0.03), along(-0.04, 0.04), depth(0.08, 0.16);
  // X is the sensor-to-tool transform from which the data is built.
  const Eigen::Affine3d X = telm::robot_math::to_matrix({0.03, -0.05, 0.12, 0.2, -0.4, 1.3});
  HandEyeData data;
  const Eigen::Vector3d Pb(data.target.data());
  for (int i = 0; i < count; ++i) {
    const Eigen::Vector3d Pc(planar ? 0.0 : across(engine), along(engine), depth(engine));
    Eigen::Affine3d Hg = Eigen::Affine3d::Identity();
    Hg.linear() = randomToolOrientation(engine);
    // The translation is set so that Hg * (X * Pc) equals Pb exactly, with no noise.
    Hg.translation() = Pb - Hg.linear() * (X * Pc);
    data.poses.push_back(telm::robot_math::from_matrix(Hg));
    // Each reading is padded with three zeros to six values.
    data.points.push_back({Pc[0], Pc[1], Pc[2], 0, 0, 0});
  }
  return data;
}

void BM_CalibrateHandEye(benchmark::State& state, bool planar) {
  const HandEyeData data = handEyeData(static_cast<int>(state.range(0)), planar);
  std::vector<double> sensorToTool;
  double error = 0.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(telm::vision_math::calibrateHandEye(0, 3, data.target, data.poses, data.points,
                                                                 sensorToTool, error));
  }
  state.SetComplexityN(state.range(0));
}
// The planar and spatial variants run at the same sizes, so their growth can be compared.
BENCHMARK_CAPTURE(BM_CalibrateHandEye, planar, true)
    ->Arg(4)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK_CAPTURE(BM_CalibrateHandEye, spatial, false)
    ->Arg(4)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace
