#pragma once
// The root of the robot API: the global interface objects and, after login,
// the robots and external axes the controller reports.

#include <memory>
#include <string>
#include <vector>

#include "orvo/axis_interface.h"
#include "orvo/math.h"
#include "orvo/orvo_export.h"
#include "orvo/register_control.h"
#include "orvo/robot_interface.h"
#include "orvo/runtime_machine.h"
#include "orvo/serial.h"
#include "orvo/socket.h"
#include "orvo/sync_move.h"
#include "orvo/system_info.h"
#include "orvo/trace.h"

namespace telm {
namespace common_interface {

/// Root of the robot API. The global getters never return an empty pointer;
/// the robot and axis look-ups answer from the names read at login.
/// Thread safety: every operation may be called from any thread.
class ORVO_API OrvoApi {
 public:
  OrvoApi() = default;
  virtual ~OrvoApi();

  MathPtr getMath();
  SystemInfoPtr getSystemInfo();
  RuntimeMachinePtr getRuntimeMachine();
  RegisterControlPtr getRegisterControl();
  /// Robot names as the controller listed them at login.
  std::vector<std::string> getRobotNames();
  /// The robot of that name; throws OrvoException -1 for an unknown name
  /// (an empty pointer in exception-free mode).
  RobotInterfacePtr getRobotInterface(const std::string& name);
  std::vector<std::string> getAxisNames();
  /// The external axis of that name, or an empty pointer.
  AxisInterfacePtr getAxisInterface(const std::string& name);
  SocketPtr getSocket();
  SerialPtr getSerial();
  /// The synchronised-motion object of the robot or else the axis of that
  /// name, or an empty pointer.
  SyncMovePtr getSyncMove(const std::string& name);
  /// The trace object of the robot or else the axis of that name, or an empty pointer.
  TracePtr getTrace(const std::string& name);

 protected:
  OrvoApi(const OrvoApi&) = delete;
  OrvoApi& operator=(const OrvoApi&) = delete;

  void* d_ = nullptr;  // the client object tree, owned by the subclass
};

using OrvoApiPtr = std::shared_ptr<OrvoApi>;

}  // namespace common_interface
}  // namespace telm
