#pragma once
// The host's IO on a robot: an IoBackend over a logged-in rigport proxy with a robot selected.
//
// Standard, configurable and tool digital IO and the standard and tool analog IO map to the
// controller's IO of the same group and index. A write the controller refuses (non-zero answer)
// returns false. A call that does not reach the controller (link lost, robot not selected) throws
// the SDK's exception, as IO through the proxy does on the pendant; the caller decides.
#include <memory>
#include <string>

#include "pendio/host/host_io_model.h"

namespace telm::orvo_sdk {
class RobotProxy;
}

namespace telm::pendio::host {

class RigportIoBackend : public IoBackend {
 public:
  explicit RigportIoBackend(std::shared_ptr<orvo_sdk::RobotProxy> proxy) : proxy_(std::move(proxy)) {}

  bool readDigital(IoInterfaceType kind, bool input, int index, bool& value) override;
  bool writeDigital(IoInterfaceType kind, int index, bool value) override;
  bool readAnalog(IoInterfaceType kind, bool input, int index, double& value) override;
  bool writeAnalog(IoInterfaceType kind, int index, double value) override;

 private:
  std::shared_ptr<orvo_sdk::RobotProxy> proxy_;
};

// A robot proxy connected to the controller at "HOST:BASE", logged in, the first robot selected.
// None with the reason in `error` (the password never appears in it). The proxy's headers stay in
// this library: they switch off Qt's keywords, which the host's headers use.
std::shared_ptr<orvo_sdk::RobotProxy> connectRobot(const std::string& hostAndBase, const std::string& user,
                                                   const std::string& password, std::string& error);

// Sends a generated program to the robot's script channel; false when the controller did not take it.
// Never throws: a lost link is a failure like any other.
bool sendRobotScript(orvo_sdk::RobotProxy& proxy, const std::string& script);

}  // namespace telm::pendio::host
