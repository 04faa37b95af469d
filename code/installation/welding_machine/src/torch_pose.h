#pragma once
// Where the page shows the welding torch in the pendant's 3D view.

#include <vector>

#include <pendio/fwd.h>

namespace welding_machine {

// The torch's fixed pose {x, y, z, rx, ry, rz} (metres, radians), used as it is when the tool
// offset cannot be read.
std::vector<double> fixedTorchPose();
// The fixed pose expressed in the robot's tool frame; the fixed pose itself (with a warning in the
// log) when the robot does not give its tool offset. Never throws.
std::vector<double> torchPose(const telm::pendio::RobotProxyPtr& robot);

}  // namespace welding_machine
