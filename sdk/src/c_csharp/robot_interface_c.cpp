// The nine interface handles of a robot: the robot object's own members, which
// live as long as the robot object, filed under the robot's client.

#include "orvo_c/robot_interface_c.h"

#include "c_csharp/c_forward.h"
#include "orvo/robot_interface.h"

namespace {

using telm::common_interface::RobotInterface;

// The member object `get` gives of the robot behind the handle; NULL for a NULL robot.
template <typename Getter>
void* memberOf(ROBOT_HANDLER robot, Getter get) noexcept {
  using namespace telm::c_binding;
  return guarded<void*>(nullptr, [&] {
    void* member = (objectOf<RobotInterface>(robot).*get)().get();
    addHandle(member, robot);
    return member;
  });
}

}  // namespace

#define ORVO_C_ROBOT_GETTER(Name) \
  void* robot_get##Name(ROBOT_HANDLER robot) { return memberOf(robot, &RobotInterface::get##Name); }

ORVO_C_ROBOT_GETTER(RobotConfig)
ORVO_C_ROBOT_GETTER(MotionControl)
ORVO_C_ROBOT_GETTER(ForceControl)
ORVO_C_ROBOT_GETTER(IoControl)
ORVO_C_ROBOT_GETTER(SyncMove)
ORVO_C_ROBOT_GETTER(RobotAlgorithm)
ORVO_C_ROBOT_GETTER(RobotManage)
ORVO_C_ROBOT_GETTER(RobotState)
ORVO_C_ROBOT_GETTER(Trace)
