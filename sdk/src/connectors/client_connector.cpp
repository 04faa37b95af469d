#include "bindings/jsonrpc/connector.h"

namespace telm {
namespace jsonrpc_client {

thread_local int IClientConnector::error_no = 0;

IClientConnector::~IClientConnector() = default;

}  // namespace jsonrpc_client

namespace orvo_sdk {

Connector::~Connector() = default;

}  // namespace orvo_sdk
}  // namespace telm
