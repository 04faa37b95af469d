/*
 * Creates one robot's interface objects and exposes them through the public RobotInterface.
 * RobotInterface1 allocates a RobotInterfaceImpl into d_ and frees it in its destructor. The
 * RobotInterface getters cast d_ back and return the impl's shared pointers, so every call hands
 * out the same objects.
 */
#include "rpc/robot_interface_impl.h"

namespace telm {
namespace jsonrpc_client {

// name_ is declared before the objects, so it is already set when each of them receives it.
RobotInterfaceImpl::RobotInterfaceImpl(const std::string& name, JsonRpcClient& client, bool fake)
    : name_(name),
      client_(client),
      fake_(fake),
      config_(std::make_shared<RobotConfig1>(name_, client_, fake_)),
      motion_control_(std::make_shared<MotionControl1>(name_, client_, fake_)),
      force_control_(std::make_shared<ForceControl1>(name_, client_, fake_)),
      io_control_(std::make_shared<IoControl1>(name_, client_, fake_)),
      sync_move_(std::make_shared<SyncMove1>(name_, client_, fake_)),
      alg_(std::make_shared<RobotAlgorithm1>(name_, client_, fake_)),
      manage_(std::make_shared<RobotManage1>(name_, client_, fake_)),
      robot_state_(std::make_shared<RobotState1>(name_, client_, fake_)),
      trace_(std::make_shared<Trace1>(name_, client_, fake_)) {}

RobotInterface1::RobotInterface1(const std::string& name, JsonRpcClient& client, bool fake) {
  d_ = new RobotInterfaceImpl(name, client, fake);
}

// The cast makes delete run RobotInterfaceImpl's destructor; deleting d_ as an untyped pointer
// would not.
RobotInterface1::~RobotInterface1() { delete static_cast<RobotInterfaceImpl*>(d_); }

}  // namespace jsonrpc_client

namespace common_interface {

namespace {
// Assumes d_ points at a RobotInterfaceImpl, as RobotInterface1's constructor sets it.
const jsonrpc_client::RobotInterfaceImpl& impl(void* d) { return *static_cast<jsonrpc_client::RobotInterfaceImpl*>(d); }
}  // namespace

// The impl is freed by RobotInterface1's destructor, not here.
RobotInterface::~RobotInterface() = default;
RobotConfigPtr RobotInterface::getRobotConfig() { return impl(d_).getRobotConfig(); }
MotionControlPtr RobotInterface::getMotionControl() { return impl(d_).getMotionControl(); }
ForceControlPtr RobotInterface::getForceControl() { return impl(d_).getForceControl(); }
IoControlPtr RobotInterface::getIoControl() { return impl(d_).getIoControl(); }
SyncMovePtr RobotInterface::getSyncMove() { return impl(d_).getSyncMove(); }
RobotAlgorithmPtr RobotInterface::getRobotAlgorithm() { return impl(d_).getRobotAlgorithm(); }
RobotManagePtr RobotInterface::getRobotManage() { return impl(d_).getRobotManage(); }
RobotStatePtr RobotInterface::getRobotState() { return impl(d_).getRobotState(); }
TracePtr RobotInterface::getTrace() { return impl(d_).getTrace(); }

}  // namespace common_interface
}  // namespace telm
