#pragma once
// A ServiceInterface logged in to a simulated controller on a free base port,
// with quick motions, and the helpers the motion tests share.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "serviceinterface.h"
#include "serviceinterface/private_data.h"
#include "sim_controller/kinematics.h"
#include "sim_controller/sim_controller.h"

class ServiceInterfaceInspector {
 public:
  static ServiceInterface::PrivateData& pd(ServiceInterface& si) { return *si.pd_; }
};

namespace legacy_test {

using Vec = std::vector<double>;
inline constexpr double kDeg = 3.14159265358979323846 / 180.0;
// A pose of the simulated arm well inside its reach.
inline const Vec kHome = {0.0, -0.26, 1.74, 0.43, 1.57, 0.0};

class LegacyFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const int base = controller_.startOnFreeBase();
    controller_.model().with([](telm::sim::ModelState& s) {
      s.robots[0].joints = kHome;
      s.robots[0].motion.duration = std::chrono::milliseconds(20);
    });
    ASSERT_EQ(si_.robotServiceLogin("127.0.0.1", base, "orvo", "739048"), 0);
    si_.robotServiceInitGlobalMoveProfile();
    controller_.clearRequests();
  }

  ServiceInterface::PrivateData& pd() { return ServiceInterfaceInspector::pd(si_); }

  // The params of the recorded requests of R1's `method` ("MotionControl.moveLine").
  std::vector<nlohmann::json> sent(const std::string& method) {
    std::vector<nlohmann::json> out;
    for (const auto& r : controller_.requests("R1." + method)) out.push_back(r.params);
    return out;
  }
  std::size_t count(const std::string& wire_name) { return controller_.requests(wire_name).size(); }

  // f(R1's simulated state), under the model's lock.
  template <class F>
  decltype(auto) robot(F&& f) {
    return controller_.model().with([&](telm::sim::ModelState& s) { return f(s.robots[0]); });
  }
  template <class F>
  decltype(auto) motion(F&& f) {
    return robot([&](auto& r) { return f(r.motion); });
  }
  Vec joints() {
    return robot([](auto& r) { return r.joints; });
  }
  // The next three forward kinematics answers put the flange at these positions.
  void scriptTaughtPoints(const std::vector<Vec>& positions) {
    for (const Vec& p : positions) {
      controller_.setResult("R1.RobotAlgorithm.forwardKinematics",
                            nlohmann::json::array({{p[0], p[1], p[2], 0.0, 0.0, 0.0}, 0}), 1);
    }
  }
  static orvo_robot_namespace::CoordCalibrateByJointAngleAndTool worldFrame(int methods = 0) {
    orvo_robot_namespace::CoordCalibrateByJointAngleAndTool frame{};
    frame.toolDesc.toolInEndOrientation.w = 1.0;  // no tool
    frame.coordType = orvo_robot_namespace::WorldCoordinate;
    frame.methods = static_cast<orvo_robot_namespace::CoordCalibrateMathod>(methods);
    return frame;
  }
  static orvo_robot_namespace::wayPoint_S wayPointAt(const Vec& q) {
    orvo_robot_namespace::wayPoint_S w{};
    const Vec pose = telm::sim::arm::forward(q);
    w.cartPos.position = orvo_robot_namespace::Pos{pose[0], pose[1], pose[2]};
    ServiceInterface::RPYToQuaternion(orvo_robot_namespace::Rpy{pose[3], pose[4], pose[5]}, w.orientation);
    std::copy(q.begin(), q.end(), w.jointpos);
    return w;
  }

  telm::sim::SimController controller_;
  ServiceInterface si_;
};

}  // namespace legacy_test
