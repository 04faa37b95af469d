#pragma once
// The client object tree behind an OrvoApi: the connection, its one
// JsonRpcClient, the six global interface objects and, after login, one
// robot interface per robot name and one axis interface per axis name.
//
// Thread safety: every operation may be called from any thread. The lock
// over the names and maps is never held across a remote call, so an event
// handler that runs inside a call may use the tree.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "bindings/jsonrpc/jsonrpc_client.h"
#include "orvo/orvo_api.h"
#include "orvo/orvo_export.h"

namespace telm {
namespace jsonrpc_client {

class RobotInterface1;
class AxisInterface1;

class ORVO_API OrvoApiImpl {
 public:
  /// In fake mode nothing is ever sent: every call answers its default, the
  /// names are "robot1" and "axis1" and every look-up answers their objects.
  OrvoApiImpl(std::shared_ptr<IClientConnector> connector, bool fake);
  ~OrvoApiImpl();
  OrvoApiImpl(const OrvoApiImpl&) = delete;
  OrvoApiImpl& operator=(const OrvoApiImpl&) = delete;

  /// Reads the robot and axis names and creates their interface objects.
  /// 0 on success. A failed robot-name query empties the robot names and
  /// robot interfaces and throws OrvoException -1 "getRobotNames-<cause>"
  /// (exception-free mode: returns -1); a failed axis-name query keeps the
  /// axes as they were and returns -1.
  int updateRobotNames();
  /// Drops the robot names and robot interfaces; the axes stay. 0.
  int logout();
  int setExceptionFree(bool enable);
  int errorCode() const;

  common_interface::MathPtr getMath() const { return math_; }
  common_interface::SocketPtr getSocket() const { return socket_; }
  common_interface::SerialPtr getSerial() const { return serial_; }
  common_interface::SystemInfoPtr getSystemInfo() const { return system_info_; }
  common_interface::RuntimeMachinePtr getRuntimeMachine() const { return runtime_machine_; }
  common_interface::RegisterControlPtr getRegisterControl() const { return register_control_; }

  std::vector<std::string> getRobotNames();
  std::vector<std::string> getAxisNames();
  /// Throws OrvoException -1 "No candidate robot names" for an unknown name
  /// (exception-free mode: an empty pointer).
  common_interface::RobotInterfacePtr getRobotInterface(const std::string& name);
  common_interface::AxisInterfacePtr getAxisInterface(const std::string& name);
  common_interface::SyncMovePtr getSyncMove(const std::string& name);
  common_interface::TracePtr getTrace(const std::string& name);

  std::shared_ptr<IClientConnector> getConnector() const { return connector_; }
  JsonRpcClient& client() { return client_; }

 private:
  std::shared_ptr<RobotInterface1> findRobot(const std::string& name);
  std::shared_ptr<AxisInterface1> findAxis(const std::string& name);
  std::shared_ptr<RobotInterface1> fakeRobot();
  std::shared_ptr<AxisInterface1> fakeAxis();

  std::shared_ptr<IClientConnector> connector_;
  JsonRpcClient client_;  // declared before every interface object: it outlives them
  const bool fake_;
  std::vector<std::string> robot_names_;
  std::vector<std::string> axis_names_;
  common_interface::MathPtr math_;
  common_interface::SocketPtr socket_;
  common_interface::SerialPtr serial_;
  common_interface::SystemInfoPtr system_info_;
  common_interface::RuntimeMachinePtr runtime_machine_;
  common_interface::RegisterControlPtr register_control_;
  std::shared_ptr<RobotInterface1> fake_robot_interface_;
  std::shared_ptr<AxisInterface1> fake_axis_interface_;
  std::map<std::string, std::shared_ptr<RobotInterface1>> robot_interfaces_;
  std::map<std::string, std::shared_ptr<AxisInterface1>> axis_interfaces_;
  std::mutex mtx_;  // guards the names, the maps and the fake slots
};

}  // namespace jsonrpc_client
}  // namespace telm
