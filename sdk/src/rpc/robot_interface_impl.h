/*
 * Declares the per-robot holder of interface objects and the public wrapper that owns it.
 * RobotInterfaceImpl creates all its objects once, in its constructor. Each object is bound to the
 * robot name, the shared JsonRpcClient and the fake flag, and the getters only return them.
 */
#pragma once
// The nine interface objects of one robot, created under the robot's name.

#include <memory>
#include <string>

#include "orvo/robot_interface.h"
#include "rpc/interface_objects.h"

namespace telm {
namespace jsonrpc_client {

class RobotInterfaceImpl {
 public:
  RobotInterfaceImpl(const std::string& name, JsonRpcClient& client, bool fake);

  // Every call returns a shared pointer to the same object, so all callers share one instance.
  common_interface::RobotConfigPtr getRobotConfig() const { return config_; }
  common_interface::MotionControlPtr getMotionControl() const { return motion_control_; }
  common_interface::ForceControlPtr getForceControl() const { return force_control_; }
  common_interface::IoControlPtr getIoControl() const { return io_control_; }
  common_interface::SyncMovePtr getSyncMove() const { return sync_move_; }
  common_interface::RobotAlgorithmPtr getRobotAlgorithm() const { return alg_; }
  common_interface::RobotManagePtr getRobotManage() const { return manage_; }
  common_interface::RobotStatePtr getRobotState() const { return robot_state_; }
  common_interface::TracePtr getTrace() const { return trace_; }

 private:
  const std::string name_;
  // A reference: the JsonRpcClient must outlive this impl and every object made from it.
  JsonRpcClient& client_;
  const bool fake_;
  common_interface::RobotConfigPtr config_;
  common_interface::MotionControlPtr motion_control_;
  common_interface::ForceControlPtr force_control_;
  common_interface::IoControlPtr io_control_;
  common_interface::SyncMovePtr sync_move_;
  common_interface::RobotAlgorithmPtr alg_;
  common_interface::RobotManagePtr manage_;
  common_interface::RobotStatePtr robot_state_;
  common_interface::TracePtr trace_;
};

/// The public RobotInterface over a RobotInterfaceImpl it owns.
class RobotInterface1 : public common_interface::RobotInterface {
 public:
  // Allocates the impl into the base's d_; the destructor deletes it.
  RobotInterface1(const std::string& name, JsonRpcClient& client, bool fake);
  ~RobotInterface1() override;
};

}  // namespace jsonrpc_client
}  // namespace telm
