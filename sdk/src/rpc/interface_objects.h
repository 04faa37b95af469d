#pragma once
// The interface objects: each public interface class over its stub object.
// The constructor creates the stub object with the same arguments and the
// destructor destroys it. Nothing is sent at construction.

#include <string>

#include "bindings/jsonrpc/jsonrpc_client.h"
#include "orvo/axis_interface.h"
#include "orvo/math.h"
#include "orvo/register_control.h"
#include "orvo/robot/force_control.h"
#include "orvo/robot/io_control.h"
#include "orvo/robot/motion_control.h"
#include "orvo/robot/robot_algorithm.h"
#include "orvo/robot/robot_config.h"
#include "orvo/robot/robot_manage.h"
#include "orvo/robot/robot_state.h"
#include "orvo/runtime_machine.h"
#include "orvo/serial.h"
#include "orvo/socket.h"
#include "orvo/sync_move.h"
#include "orvo/system_info.h"
#include "orvo/trace.h"

// The classes with one object per client, and those with one per robot or axis.
#define ORVO_GLOBAL_CLASSES(X) X(Math) X(Socket) X(Serial) X(SystemInfo) X(RuntimeMachine) X(RegisterControl)
#define ORVO_NAMED_CLASSES(X)                                                                           \
  X(RobotConfig) X(MotionControl) X(ForceControl) X(IoControl) X(SyncMove) X(RobotAlgorithm) X(RobotManage) \
  X(RobotState) X(Trace)

namespace telm {
namespace jsonrpc_client {

#define ORVO_DECLARE_GLOBAL_OBJECT(C)                    \
  class C##1 : public common_interface::C {              \
   public:                                               \
    C##1(JsonRpcClient& client, bool fake);              \
    ~C##1() override;                                    \
  };
#define ORVO_DECLARE_NAMED_OBJECT(C)                                         \
  class C##1 : public common_interface::C {                                  \
   public:                                                                   \
    C##1(const std::string& name, JsonRpcClient& client, bool fake);         \
    ~C##1() override;                                                        \
  };
ORVO_GLOBAL_CLASSES(ORVO_DECLARE_GLOBAL_OBJECT)
ORVO_NAMED_CLASSES(ORVO_DECLARE_NAMED_OBJECT)
#undef ORVO_DECLARE_GLOBAL_OBJECT
#undef ORVO_DECLARE_NAMED_OBJECT

class AxisInterfaceImpl;

/// An external axis; its stub object also holds the axis's own
/// synchronised-motion and trace objects.
class AxisInterface1 : public common_interface::AxisInterface {
 public:
  AxisInterface1(const std::string& name, JsonRpcClient& client, bool fake);
  ~AxisInterface1() override;
  /// The stub object (owned by this object).
  AxisInterfaceImpl* getImpl() const;
};

}  // namespace jsonrpc_client
}  // namespace telm
