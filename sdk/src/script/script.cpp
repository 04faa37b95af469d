/*
 * Implements the public script client as a thin front over one connector, picked by mode at
 * construction: 0 for TCP, 1 for a Unix-domain socket, anything else for none. Every call forwards
 * to that connector. Without a connector, calls that act return -1 and queries return false, while
 * logout, disconnect and the subscriptions return 0 and do nothing.
 */
#include "orvo_sdk/script.h"

#include <memory>

#include "script/connector_script_tcp.h"
#include "script/connector_script_uds.h"

namespace telm {
namespace orvo_sdk {
namespace {

constexpr int kModeTcp = 0;
constexpr int kModeUds = 1;

// Each connector's constructor may throw, which then propagates out of the ScriptClient
// constructor.
std::shared_ptr<ConnectorScript> makeScriptConnector(int mode) {
  switch (mode) {
    case kModeTcp: return std::make_shared<ConnectorScriptTcp>();
    case kModeUds: return std::make_shared<ConnectorScriptUds>();
    default: return nullptr;  // a client without a link
  }
}

}  // namespace

struct ScriptClient::Impl {
  Impl(int mode, std::string path)
      : script_impl_(makeScriptConnector(mode)), comm_mode_(mode), socket_path_(std::move(path)) {}

  std::shared_ptr<ConnectorScript> script_impl_;
  int comm_mode_;
  std::string socket_path_;  // mode 1 only
};

// Mode 1 then uses kDefaultScriptSocketPath; other modes ignore the path.
ScriptClient::ScriptClient(int mode) : ScriptClient(mode, kDefaultScriptSocketPath) {}

ScriptClient::ScriptClient(int mode, const std::string& socket_path) : impl(new Impl(mode, socket_path)) {}

ScriptClient::~ScriptClient() {
  // Logout and disconnect run before impl is deleted; deleting it releases the connector, whose
  // destructor stops the receive thread.
  if (impl->script_impl_) {
    impl->script_impl_->logout();
    impl->script_impl_->disconnect();
  }
  delete impl;
}

void ScriptClient::setLogHandler(LogHandler handler) {
  if (impl->script_impl_) impl->script_impl_->setLogHandler(std::move(handler));
}

int ScriptClient::connect(const std::string& ip, int port) {
  switch (impl->comm_mode_) {
    // Only TCP uses ip and port; mode 1 always connects to the socket path fixed at construction.
    // An unknown mode returns -1 before the null connector is touched.
    case kModeTcp: return impl->script_impl_->connect(ip, port);
    case kModeUds: return impl->script_impl_->connect(impl->socket_path_, 0);
    default: return -1;
  }
}

bool ScriptClient::hasConnected() const { return impl->script_impl_ && impl->script_impl_->hasConnected(); }

int ScriptClient::login(const std::string& usrname, const std::string& passwd) {
  return impl->script_impl_ ? impl->script_impl_->login(usrname, passwd) : -1;
}

bool ScriptClient::hasLogined() { return impl->script_impl_ && impl->script_impl_->hasLogined(); }

int ScriptClient::logout() { return impl->script_impl_ ? impl->script_impl_->logout() : 0; }

int ScriptClient::disconnect() { return impl->script_impl_ ? impl->script_impl_->disconnect() : 0; }

int ScriptClient::sendFile(const std::string& path) {
  return impl->script_impl_ ? impl->script_impl_->sendFile(path) : -1;
}

int ScriptClient::sendString(const std::string& script) {
  return impl->script_impl_ ? impl->script_impl_->sendString(script) : -1;
}

int ScriptClient::send(const std::string& chunck_name, ScriptComposer cb) {
  return impl->script_impl_ ? impl->script_impl_->send(chunck_name, std::move(cb)) : -1;
}

int ScriptClient::subscribeVariableUpdate(VariableUpdateCallback cb) {
  if (impl->script_impl_) impl->script_impl_->subscribeVariableUpdate(std::move(cb));
  return 0;
}

int ScriptClient::subscribeScriptError(ScriptErrorCallback cb) {
  if (impl->script_impl_) impl->script_impl_->subscribeScriptError(std::move(cb));
  return 0;
}

// The traceback variant goes to the other overload of subscribeScriptError; the connector calls it
// in preference to the plain one.
int ScriptClient::subscribeScriptError2(ScriptErrorTracebackCallback cb) {
  if (impl->script_impl_) impl->script_impl_->subscribeScriptError(std::move(cb));
  return 0;
}

int ScriptClient::setEventHandler(EventCallback cb) {
  if (impl->script_impl_) impl->script_impl_->setEventHandler(std::move(cb));
  return 0;
}

}  // namespace orvo_sdk
}  // namespace telm

extern "C" {

telm::orvo_sdk::ScriptClient* createScriptClient(int mode) {
  // Nothing may unwind through C linkage.
  try {
    return new telm::orvo_sdk::ScriptClient(mode);
  } catch (...) {
    return nullptr;
  }
}

void destroyScriptClient(telm::orvo_sdk::ScriptClient* cli) { delete cli; }
}
