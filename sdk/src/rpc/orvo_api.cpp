// The root's public operations forward to the client object tree. A client
// without a connection (an unknown mode) has no tree: its look-ups fail with
// an error instead of dereferencing nothing.
#include "orvo/orvo_api.h"

#include "orvo/orvo_exception.h"
#include "rpc/orvo_api_impl.h"

namespace telm {
namespace common_interface {

namespace {
jsonrpc_client::OrvoApiImpl& tree(void* d) {
  if (d == nullptr) throw OrvoException(EC_DISCONNECTED, "RPC client has no connection");
  return *static_cast<jsonrpc_client::OrvoApiImpl*>(d);
}
}  // namespace

OrvoApi::~OrvoApi() = default;
MathPtr OrvoApi::getMath() { return tree(d_).getMath(); }
SystemInfoPtr OrvoApi::getSystemInfo() { return tree(d_).getSystemInfo(); }
RuntimeMachinePtr OrvoApi::getRuntimeMachine() { return tree(d_).getRuntimeMachine(); }
RegisterControlPtr OrvoApi::getRegisterControl() { return tree(d_).getRegisterControl(); }
std::vector<std::string> OrvoApi::getRobotNames() { return tree(d_).getRobotNames(); }
RobotInterfacePtr OrvoApi::getRobotInterface(const std::string& name) { return tree(d_).getRobotInterface(name); }
std::vector<std::string> OrvoApi::getAxisNames() { return tree(d_).getAxisNames(); }
AxisInterfacePtr OrvoApi::getAxisInterface(const std::string& name) { return tree(d_).getAxisInterface(name); }
SocketPtr OrvoApi::getSocket() { return tree(d_).getSocket(); }
SerialPtr OrvoApi::getSerial() { return tree(d_).getSerial(); }
SyncMovePtr OrvoApi::getSyncMove(const std::string& name) { return tree(d_).getSyncMove(name); }
TracePtr OrvoApi::getTrace(const std::string& name) { return tree(d_).getTrace(name); }

}  // namespace common_interface
}  // namespace telm
