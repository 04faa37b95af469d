// The C client: an RpcClient in exception-free mode plus the objects it has
// handed out. Every robot, axis, synchronized-move and trace object given to
// the caller is held here until the client is freed, so that a handle taken
// before a new login or a logout never points to a freed object. Every handle
// is filed under its client (c_clients.h), which a flat call on it pins.

#include "orvo_c/rpc_c.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "c_csharp/c_forward.h"
#include "orvo/rpc.h"

namespace {

using telm::c_binding::guarded;
using telm::c_binding::kInvalid;
using telm::c_binding::refused;
using telm::orvo_sdk::RpcClient;

class CClient {
 public:
  explicit CClient(int mode) : client_(mode) { client_.setExceptionFree(true); }
  ~CClient() {
    std::lock_guard<std::mutex> lock(mtx_);
    handed_out_.clear();  // the objects call through the client: they go first
  }

  RpcClient& client() { return client_; }

  /// The bare pointer of `object`, which stays alive as long as this client.
  template <typename T>
  void* handOut(std::shared_ptr<T> object) {
    if (!object) return nullptr;
    void* raw = object.get();
    {
      std::lock_guard<std::mutex> lock(mtx_);
      handed_out_.emplace(raw, std::move(object));
    }
    telm::c_binding::addHandle(raw, this);
    return raw;
  }

 private:
  RpcClient client_;
  std::mutex mtx_;
  std::unordered_map<void*, std::shared_ptr<void>> handed_out_;
};

CClient& self(RPC_HANDLER cli) { return telm::c_binding::objectOf<CClient>(cli); }

// A failed request of the client itself: its SDK number, also as the error number.
template <typename Body>
int clientCall(Body&& body) noexcept {
  const telm::c_binding::CallScope in_progress;
  try {
    return body();
  } catch (const telm::common_interface::OrvoException& e) {
    telm::c_binding::setErrorNumber(e.code());
    return e.code();
  } catch (...) {
    telm::c_binding::setErrorNumber(kInvalid);
    return kInvalid;
  }
}

// Each name into the caller's buffer, up to the first NULL entry; the count.
int copyNames(const std::vector<std::string>& names, char** out) {
  for (std::size_t i = 0; out != nullptr && i < names.size() && out[i] != nullptr; ++i) {
    std::memcpy(out[i], names[i].c_str(), names[i].size() + 1);
  }
  return static_cast<int>(names.size());
}

// A getter by name: NULL for a NULL name (refused) or an unknown one.
template <typename Lookup>
void* byName(RPC_HANDLER cli, const char* name, Lookup&& lookup) noexcept {
  return guarded<void*>(nullptr, [&]() -> void* {
    if (name == nullptr) return refused<void*>(nullptr);
    return self(cli).handOut(lookup(self(cli).client(), std::string(name)));
  });
}

template <typename Getter>
void* global(RPC_HANDLER cli, Getter&& getter) noexcept {
  return guarded<void*>(nullptr, [&]() -> void* {
    void* handle = getter(self(cli).client()).get();
    telm::c_binding::addHandle(handle, cli);
    return handle;
  });
}

}  // namespace

RPC_HANDLER rpc_create_client(int mode) {
  if (mode != 0 && mode != 1) return nullptr;
  return guarded<RPC_HANDLER>(nullptr, [&] {
    auto client = std::make_unique<CClient>(mode);
    telm::c_binding::addClient(client.get(), [](void* c) { delete static_cast<CClient*>(c); });
    return static_cast<RPC_HANDLER>(client.release());
  });
}

void rpc_destroy_client(RPC_HANDLER cli) {
  if (cli != nullptr) telm::c_binding::destroyClient(cli);
}

void rpc_setLogHandler(RPC_HANDLER cli, LOG_HANDLER handler) {
  guarded<int>(0, [&] {
    CClient& client = self(cli);
    if (handler == nullptr) return 0;
    client.client().setLogHandler([handler](int level, const char* file, int line, const std::string& message) {
      handler(level, file, line, message.c_str());
    });
    return 0;
  });
}

int rpc_connect(RPC_HANDLER cli, const char* ip, int port) {
  if (ip == nullptr) return refused(kInvalid);
  return clientCall([&] { return self(cli).client().connect(ip, port); });
}

int rpc_disconnect(RPC_HANDLER cli) {
  return clientCall([&] { return self(cli).client().disconnect(); });
}

BOOL rpc_hasConnected(RPC_HANDLER cli) {
  return guarded<BOOL>(0, [&] { return static_cast<BOOL>(self(cli).client().hasConnected() ? 1 : 0); });
}

int rpc_login(RPC_HANDLER cli, const char* usrname, const char* passwd) {
  if (usrname == nullptr || passwd == nullptr) return refused(kInvalid);
  return clientCall([&] {
    const int result = self(cli).client().login(usrname, passwd);
    // A failed robot-name query answers -1 in exception-free mode; its error
    // number says why.
    if (result != 0) {
      const int code = self(cli).client().errorCode();
      return code != 0 ? code : result;
    }
    return 0;
  });
}

int rpc_logout(RPC_HANDLER cli) {
  return clientCall([&] { return self(cli).client().logout(); });
}

BOOL rpc_hasLogined(RPC_HANDLER cli) {
  return guarded<BOOL>(0, [&] { return static_cast<BOOL>(self(cli).client().hasLogined() ? 1 : 0); });
}

int rpc_setRequestTimeout(RPC_HANDLER cli, int timeout) {
  return clientCall([&] { return self(cli).client().setRequestTimeout(timeout); });
}

int rpc_setEventHandler(RPC_HANDLER cli, EVENT_CALLBACK cb) {
  return clientCall([&] {
    CClient& client = self(cli);
    if (cb == nullptr) return 0;
    return client.client().setEventHandler([cb](int event) { cb(event); });
  });
}

// The number is the thread's, not the client's: a NULL client reads it too.
int rpc_errorCode(RPC_HANDLER) { return telm::jsonrpc_client::IClientConnector::error_no; }

int rpc_shutdown(RPC_HANDLER cli) {
  return clientCall([&] { return self(cli).client().shutdown(); });
}

MATH_HANDLER rpc_getMath(RPC_HANDLER cli) {
  return global(cli, [](RpcClient& c) { return c.getMath(); });
}

SYSTEM_INFO_HANDLER rpc_getSystemInfo(RPC_HANDLER cli) {
  return global(cli, [](RpcClient& c) { return c.getSystemInfo(); });
}

RUNTIME_MACHINE_HANDLER rpc_getRuntimeMachine(RPC_HANDLER cli) {
  return global(cli, [](RpcClient& c) { return c.getRuntimeMachine(); });
}

REGISTER_CONTROL_HANDLER rpc_getRegisterControl(RPC_HANDLER cli) {
  return global(cli, [](RpcClient& c) { return c.getRegisterControl(); });
}

SOCKET_HANDLER rpc_getSocket(RPC_HANDLER cli) {
  return global(cli, [](RpcClient& c) { return c.getSocket(); });
}

SERIAL_HANDLER rpc_getSerial(RPC_HANDLER cli) {
  return global(cli, [](RpcClient& c) { return c.getSerial(); });
}

int rpc_getRobotNames(RPC_HANDLER cli, char** names) {
  return guarded<int>(-1, [&] { return copyNames(self(cli).client().getRobotNames(), names); });
}

int rpc_getAxisNames(RPC_HANDLER cli, char** names) {
  return guarded<int>(-1, [&] { return copyNames(self(cli).client().getAxisNames(), names); });
}

ROBOT_HANDLER rpc_getRobotInterface(RPC_HANDLER cli, const char* name) {
  return byName(cli, name, [](RpcClient& c, const std::string& n) { return c.getRobotInterface(n); });
}

AXIS_HANDLER rpc_getAxisInterface(RPC_HANDLER cli, const char* name) {
  return byName(cli, name, [](RpcClient& c, const std::string& n) { return c.getAxisInterface(n); });
}

SYNC_MOVE_HANDLER rpc_getSyncMove(RPC_HANDLER cli, const char* name) {
  return byName(cli, name, [](RpcClient& c, const std::string& n) { return c.getSyncMove(n); });
}

TRACE_HANDLER rpc_getTrace(RPC_HANDLER cli, const char* name) {
  return byName(cli, name, [](RpcClient& c, const std::string& n) { return c.getTrace(n); });
}
