#pragma once
// The interface objects of one robot.

#include <memory>

#include "orvo/orvo_export.h"
#include "orvo/robot/force_control.h"
#include "orvo/robot/io_control.h"
#include "orvo/robot/motion_control.h"
#include "orvo/robot/robot_algorithm.h"
#include "orvo/robot/robot_config.h"
#include "orvo/robot/robot_manage.h"
#include "orvo/robot/robot_state.h"
#include "orvo/sync_move.h"
#include "orvo/trace.h"

namespace telm {
namespace common_interface {

/// The nine interface objects of one robot; each getter returns a share of
/// the same object every time (never empty), and sends nothing.
class ORVO_API RobotInterface {
 public:
  virtual ~RobotInterface();

  RobotConfigPtr getRobotConfig();
  MotionControlPtr getMotionControl();
  ForceControlPtr getForceControl();
  IoControlPtr getIoControl();
  SyncMovePtr getSyncMove();
  RobotAlgorithmPtr getRobotAlgorithm();
  RobotManagePtr getRobotManage();
  RobotStatePtr getRobotState();
  TracePtr getTrace();

 protected:
  RobotInterface() = default;
  RobotInterface(const RobotInterface&) = delete;
  RobotInterface& operator=(const RobotInterface&) = delete;

  void* d_ = nullptr;  // the implementation object, owned by the subclass
};

using RobotInterfacePtr = std::shared_ptr<RobotInterface>;

}  // namespace common_interface
}  // namespace telm
