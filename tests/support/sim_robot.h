#pragma once
// A simulated controller on a free base port and a robot proxy logged in to it, for tests of the
// host's IO on a robot. Include it before any Qt header: the controller's model has members named
// like Qt's keywords.
#include <memory>
#include <stdexcept>
#include <string>

#include "pendio/host/rigport_io_backend.h"
#include "sim_controller/sim_controller.h"
// After the controller: the proxy brings in Qt.
#include "rigport/robot_proxy.h"

namespace telm::test {

struct SimRobot {
  SimRobot() : base(controller.startOnFreeBase()) {
    std::string error;
    proxy = pendio::host::connectRobot("127.0.0.1:" + std::to_string(base), "orvo", "739048", error);
    if (!proxy) throw std::runtime_error("robot link: " + error);
    // The controller shares a busy test machine: its answers may take longer than a real one's.
    proxy->setRequestTimeout(kTestRequestTimeoutMs);
  }
  static constexpr int kTestRequestTimeoutMs = 1000;
  // Runs f on robot R1's IO under the controller's lock.
  template <class F>
  auto io(F&& f) {
    return controller.model().with([&](sim::ModelState& s) { return f(s.robots[0].io); });
  }
  std::shared_ptr<pendio::host::IoBackend> backend() const {
    return std::make_shared<pendio::host::RigportIoBackend>(proxy);
  }

  sim::SimController controller;
  int base;
  std::shared_ptr<orvo_sdk::RobotProxy> proxy;
};

}  // namespace telm::test
