/*
 * Implements RpcClient over an OrvoApiImpl tree built for a transport mode, plus C entry points
 * that create and destroy a client. Each operation first fetches the tree's connector; when a
 * client has no tree because its mode is unknown, the operation returns an error code instead of
 * calling. connect opens the transport, then checks the server's interface version and closes the
 * connection if the check fails. login refreshes the tree's robot and axis names after the
 * connector's login, and logout clears them before the connector's.
 */
#include "orvo/rpc.h"

#include <memory>

#include "connectors/connector_asio.h"
#include "connectors/connector_asio_uds.h"
#include "rpc/orvo_api_impl.h"

namespace telm {
namespace orvo_sdk {

using common_interface::OrvoException;
using jsonrpc_client::OrvoApiImpl;

namespace {

constexpr char kSdkInterfaceVersion[] = "0.25.0";
constexpr char kVersionMethod[] = "SystemInfo.getInterfaceVersionCode";
constexpr int kNoConnection = common_interface::EC_DISCONNECTED;

// Any mode other than 0 or 1 gives no connector, and the constructor then makes no tree.
std::shared_ptr<Connector> makeConnector(int mode) {
  if (mode == 0) return std::make_shared<ConnectorAsio>();
  if (mode == 1) return std::make_shared<ConnectorAsioUds>();
  return nullptr;
}

OrvoApiImpl* treeOf(void* d) { return static_cast<OrvoApiImpl*>(d); }

// The client built the transport, so the tree's connector is a Connector.
Connector* connectorOf(void* d) {
  // A client without a tree yields no connector, and each caller checks for that.
  return d == nullptr ? nullptr : static_cast<Connector*>(treeOf(d)->getConnector().get());
}

// connect's result for a failed version query.
int versionQueryFailure(int code) {
  using namespace common_interface;
  // Results are negated SDK codes: a method-not-found error gives -ORVO_NOT_IMPLETEMENT, and codes
  // from EC_INVALID through EC_DISCONNECTED give -ORVO_NO_ACCESS.
  if (code == EC_METHOD_NOT_FOUND) return -ORVO_NOT_IMPLETEMENT;
  if (code >= EC_INVALID && code <= EC_DISCONNECTED) return -ORVO_NO_ACCESS;
  return -ORVO_ERR_UNKOWN;
}

}  // namespace

RpcClient::RpcClient(int mode) {
  if (auto connector = makeConnector(mode)) d_ = new OrvoApiImpl(std::move(connector), false);
}

RpcClient::~RpcClient() {
  if (Connector* c = connectorOf(d_)) {
    try {
      c->logout();
      c->disconnect();
    } catch (...) {
      // a destructor reports nothing; the connection is dropped with the tree
    }
  }
  // Deleting a null pointer does nothing, which covers a client of an unknown mode.
  delete treeOf(d_);
}

void RpcClient::setLogHandler(LogHandler handler) {
  if (Connector* c = connectorOf(d_)) c->setLogHandler(std::move(handler));
}

int RpcClient::connect(const std::string& ip, int port) {
  Connector* c = connectorOf(d_);
  if (c == nullptr) return -common_interface::ORVO_CONN_REFUSED;
  // An open connection answers 0 at once, without repeating the version check.
  if (c->hasConnected()) return 0;
  // An empty ip together with port 0 selects kDefaultRpcSocketPath.
  const int connected = ip.empty() && port == 0 ? c->connect(kDefaultRpcSocketPath, 0) : c->connect(ip, port);
  if (connected != 0) return connected;

  // The version query runs before login and always reports its failure,
  // whatever the exception-free setting. Any failure closes the connection,
  // so that the next connect checks again.
  int code = 0;
  int result = 0;
  c->forceSend(true);
  try {
    code = treeOf(d_)->client().CallMethodStrict<int>(jsonrpc_client::get_uuid(), kVersionMethod, {});
  } catch (const OrvoException& e) {
    result = versionQueryFailure(e.code());
    TELM_LOG(c->getLogHandler(), LOGLEVEL_INFO) << "SDK getInterfaceVersionCode error: " << e.what();
  } catch (...) {
    result = -common_interface::ORVO_ERR_UNKOWN;
    TELM_LOG(c->getLogHandler(), LOGLEVEL_INFO) << "SDK getInterfaceVersionCode unkown error";
  }
  // Both catch clauses take every exception, so forceSend is always turned back off here.
  c->forceSend(false);
  if (result == 0) {
    // The code packs three fields of three decimal digits each; for example, 25004 gives major 0,
    // minor 25 and patch 4.
    const int major = code / 1000000;
    const int minor = (code % 1000000) / 1000;
    const int patch = code % 1000;
    TELM_LOG(c->getLogHandler(), LOGLEVEL_INFO) << "SDK INTERFACE VERSION: " << kSdkInterfaceVersion;
    TELM_LOG(c->getLogHandler(), LOGLEVEL_INFO)
        << "SERVER INTERFACE VERSION: " << major << "." << minor << "." << patch;
    // Only a server major of 0 is accepted; for example, 1002003 decodes as 1.2.3 and is refused.
    if (major != 0) result = -common_interface::ORVO_VERSION_INCOMPAT;
  }
  if (result != 0) c->disconnect();
  return result;
}

bool RpcClient::hasConnected() const {
  Connector* c = connectorOf(d_);
  return c != nullptr && c->hasConnected();
}

int RpcClient::login(const std::string& usrname, const std::string& passwd) {
  Connector* c = connectorOf(d_);
  if (c == nullptr) return kNoConnection;
  const int logged_in = c->login(usrname, passwd);
  // Runs even when the connector's login failed. A names failure is returned ahead of the login
  // result, and outside exception-free mode a failed robot-name query throws from here.
  const int names = treeOf(d_)->updateRobotNames();
  return names != 0 ? names : logged_in;
}

bool RpcClient::hasLogined() {
  Connector* c = connectorOf(d_);
  return c != nullptr && c->hasLogined();
}

int RpcClient::logout() {
  Connector* c = connectorOf(d_);
  if (c == nullptr) return kNoConnection;
  // The tree drops its robots before the connector logs out.
  treeOf(d_)->logout();
  return c->logout();
}

int RpcClient::disconnect() {
  Connector* c = connectorOf(d_);
  return c == nullptr ? kNoConnection : c->disconnect();
}

int RpcClient::shutdown() {
  Connector* c = connectorOf(d_);
  if (c == nullptr) return kNoConnection;
  // Without a login nothing is sent, yet 0 is still returned.
  if (c->hasLogined()) c->Send("__tp_shutdown__");  // the reply carries nothing of use
  return 0;
}

int RpcClient::setRequestTimeout(int timeout) {
  Connector* c = connectorOf(d_);
  return c == nullptr ? kNoConnection : c->setRequestTimeout(timeout);
}

int RpcClient::setEventHandler(std::function<void(int)> cb) {
  Connector* c = connectorOf(d_);
  return c == nullptr ? kNoConnection : c->setEventHandler(std::move(cb));
}

int RpcClient::setExceptionFree(bool enable) {
  return d_ == nullptr ? kNoConnection : treeOf(d_)->setExceptionFree(enable);
}

// Reads the connector class's shared error number, so it works without a tree.
int RpcClient::errorCode() const { return jsonrpc_client::IClientConnector::error_no; }

}  // namespace orvo_sdk
}  // namespace telm

extern "C" {

telm::orvo_sdk::RpcClient* createRpcClient(int mode) {
  try {
    return new telm::orvo_sdk::RpcClient(mode);
  } catch (...) {
    return nullptr;  // nothing is thrown across the C boundary
  }
}

// Deleting a null pointer does nothing.
void destroyRpcClient(telm::orvo_sdk::RpcClient* cli) { delete cli; }
}
