#pragma once
// The stub object of an external axis. Besides its own remote methods it
// holds the axis's synchronised-motion and trace objects, created under the
// axis name (wire names "<axis>.SyncMove.<method>", "<axis>.Trace.<method>").

#include <memory>

#include "orvo/axis_interface.h"
#include "rpc/interface_objects.h"
#include "rpc/stub_base.h"

#define ORVO_STUB_CLASS AxisInterface
#define ORVO_STUB_DEF "bindings/jsonrpc/api/axis_interface.def"
#define ORVO_STUB_EXTRA                                                                  \
 public:                                                                                 \
  common_interface::SyncMovePtr getSyncMove() const { return sync_move_; }               \
  common_interface::TracePtr getTrace() const { return trace_; }                         \
                                                                                         \
 private:                                                                                \
  common_interface::SyncMovePtr sync_move_ = std::make_shared<SyncMove1>(name_, client_, fake_); \
  common_interface::TracePtr trace_ = std::make_shared<Trace1>(name_, client_, fake_);

namespace telm {
namespace jsonrpc_client {
using namespace common_interface;
#include "rpc/stub_class_decl.inc"
}  // namespace jsonrpc_client
}  // namespace telm

#undef ORVO_STUB_EXTRA
#undef ORVO_STUB_DEF
#undef ORVO_STUB_CLASS
