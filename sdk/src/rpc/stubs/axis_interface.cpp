// Stubs of AxisInterface: generated from its method table; the interface
// object also hands out its stub object.
#include "rpc/axis_interface_impl.h"

#define ORVO_STUB_CLASS AxisInterface
#define ORVO_STUB_DEF "bindings/jsonrpc/api/axis_interface.def"
#define ORVO_STUB_OWN_OBJECT
#include "rpc/stub_class_defs.inc"

namespace telm {
namespace jsonrpc_client {

AxisInterface1::AxisInterface1(const std::string& name, JsonRpcClient& client, bool fake) {
  d_ = new AxisInterfaceImpl(name, client, fake);
}

AxisInterface1::~AxisInterface1() { delete getImpl(); }

AxisInterfaceImpl* AxisInterface1::getImpl() const { return static_cast<AxisInterfaceImpl*>(d_); }

}  // namespace jsonrpc_client
}  // namespace telm
