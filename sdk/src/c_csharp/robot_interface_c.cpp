// The nine interface handles of a robot: the robot object's own members, which
// live as long as the robot object.

#include "orvo_c/robot_interface_c.h"

#include "c_csharp/c_forward.h"
#include "orvo/robot_interface.h"

#define ORVO_C_ROBOT_GETTER(Name)                                                               \
  void* robot_get##Name(ROBOT_HANDLER robot) {                                                  \
    return telm::c_binding::guarded<void*>(nullptr, [&] {                                      \
      return static_cast<void*>(static_cast<telm::common_interface::RobotInterface*>(robot)->get##Name().get()); \
    });                                                                                         \
  }

ORVO_C_ROBOT_GETTER(RobotConfig)
ORVO_C_ROBOT_GETTER(MotionControl)
ORVO_C_ROBOT_GETTER(ForceControl)
ORVO_C_ROBOT_GETTER(IoControl)
ORVO_C_ROBOT_GETTER(SyncMove)
ORVO_C_ROBOT_GETTER(RobotAlgorithm)
ORVO_C_ROBOT_GETTER(RobotManage)
ORVO_C_ROBOT_GETTER(RobotState)
ORVO_C_ROBOT_GETTER(Trace)
