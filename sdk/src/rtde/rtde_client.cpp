/*
 * Fronts the one RTDE connector chosen at construction. Connect goes to that connector, while
 * every other call goes to its link, where protocol state lives. The destructor logs out and then
 * disconnects. The C entry points create and delete clients without letting exceptions reach the
 * caller.
 */
#include "orvo_sdk/rtde.h"

#include "rtde/rtde_connectors.h"

namespace telm {
namespace orvo_sdk {

// Exactly one connector, chosen by the mode once: 0 TCP, 1 Unix socket, else UDP.
struct RtdeClient::Impl {
  Impl(int mode, const std::string& socket_path) : comm_mode_(mode) {
    if (mode == 0) {
      impl_tcp = std::make_unique<AsioTcp>();
    } else if (mode == 1) {
      impl_uds = std::make_unique<AsioUds>(socket_path);
    } else {
      impl_udp = std::make_unique<AsioUdp>();
    }
  }

  // Exactly one pointer is set, so the last branch is reached only in UDP mode.
  RtdeLink& link() {
    if (impl_tcp) return impl_tcp->link();
    if (impl_uds) return impl_uds->link();
    return impl_udp->link();
  }

  std::unique_ptr<AsioTcp> impl_tcp;
  std::unique_ptr<AsioUds> impl_uds;
  std::unique_ptr<AsioUdp> impl_udp;
  int comm_mode_;
};

// The default socket path matters only in mode 1.
RtdeClient::RtdeClient(int mode) : RtdeClient(mode, kDefaultSocketPath) {}

RtdeClient::RtdeClient(int mode, const std::string& socket_path) : impl(std::make_unique<Impl>(mode, socket_path)) {}

// Logout before disconnect. In UDP mode disconnect answers -1 without touching the link.
RtdeClient::~RtdeClient() {
  logout();
  disconnect();
}

void RtdeClient::setLogHandler(
    std::function<void(int level, const char* file, int line, const std::string& message)> handler) {
  impl->link().setLogHandler(std::move(handler));
}

int RtdeClient::connect(const std::string& ip, int port) {
  if (impl->impl_tcp) return impl->impl_tcp->connect(ip, port);
  if (impl->impl_uds) return impl->impl_uds->connect();
  return impl->impl_udp->start(ip, port);
}

bool RtdeClient::hasConnected() const { return impl->link().hasConnected(); }

bool RtdeClient::hasConnected1(std::function<void(bool)> callback) {
  // UDP answers false without registering the callback.
  if (impl->impl_udp) return false;
  return impl->link().keepConnectCallback(std::move(callback));
}

// The user and password are ignored, because the link's login takes none.
int RtdeClient::login(const std::string&, const std::string&) { return impl->link().login(); }
bool RtdeClient::hasLogined() { return impl->link().hasLogined(); }
int RtdeClient::logout() { return impl->link().logout(); }
int RtdeClient::disconnect() { return impl->impl_udp ? -1 : impl->link().disconnect(); }
int RtdeClient::getProtocolVersion() { return impl->link().getProtocolVersion(); }
std::map<std::string, int> RtdeClient::getInputMaps() { return impl->link().getInputMaps(); }
std::map<std::string, int> RtdeClient::getOutputMaps() { return impl->link().getOutputMaps(); }

int RtdeClient::setTopic(bool to_server, const std::vector<std::string>& names, double freq, int expected_chanel) {
  return impl->link().setTopic(to_server, names, freq, expected_chanel);
}

int RtdeClient::removeTopic(bool to_server, int chanel) { return impl->link().removeTopic(to_server, chanel); }

std::unordered_map<int, RtdeRecipe> RtdeClient::getRegisteredOutputRecipe() {
  return impl->link().getRegisteredOutputRecipe();
}

std::unordered_map<int, RtdeRecipe> RtdeClient::getRegisteredInputRecipe() {
  return impl->link().getRegisteredInputRecipe();
}

int RtdeClient::subscribe(int chanel, std::function<void(InputParser&)> callback) {
  return impl->link().subscribe(chanel, std::move(callback));
}

int RtdeClient::publish(int chanel, std::function<void(OutputBuilder&)> callback) {
  return impl->link().publish(chanel, callback);
}

int RtdeClient::setEventHandler(std::function<void(int)> cb) { return impl->link().setEventHandler(std::move(cb)); }

}  // namespace orvo_sdk
}  // namespace telm

extern "C" {

telm::orvo_sdk::RtdeClient* createRtdeClient(int mode) {
  try {
    return new telm::orvo_sdk::RtdeClient(mode);
  } catch (...) {
    // For example, a failed allocation yields nullptr.
    return nullptr;  // nothing may unwind through a C caller
  }
}

// Deleting a null pointer does nothing.
void destroyRtdeClient(telm::orvo_sdk::RtdeClient* cli) { delete cli; }
}
