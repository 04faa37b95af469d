#include "c_csharp/c_clients.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "bindings/jsonrpc/connector.h"

namespace telm {
namespace c_binding {
namespace {

struct FiledClient {
  void* self;
  void (*free_client)(void*);
  int calls = 0;       // flat calls in progress on it, on every thread
  bool doomed = false;  // destroyed; freed when `calls` reaches 0
};

struct ClientRegistry {
  std::mutex mutex;
  // Every filed handle, the client itself included, and its client. A
  // client's entries go only after it has been freed, so that its teardown's
  // callbacks still find it doomed.
  std::unordered_map<const void*, std::shared_ptr<FiledClient>> owners;
};

// Never destroyed: a flat call may still run while the process exits.
ClientRegistry& clientRegistry() {
  static ClientRegistry* const instance = new ClientRegistry;
  return *instance;
}

// The clients pinned by the flat calls in progress on this thread, innermost last.
thread_local std::vector<FiledClient*> pinned_clients;

// Frees the client (its teardown may run callbacks, which are refused on it),
// then forgets its handles. The entry held here keeps its address from being
// taken by a new client's entry meanwhile.
void freeFiledClient(const std::shared_ptr<FiledClient>& client) noexcept {
  const int error_number = jsonrpc_client::IClientConnector::error_no;
  try {
    client->free_client(client->self);
  } catch (...) {
    // nothing crosses the C boundary
  }
  jsonrpc_client::IClientConnector::error_no = error_number;
  ClientRegistry& r = clientRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  for (auto it = r.owners.begin(); it != r.owners.end();) {
    it = it->second == client ? r.owners.erase(it) : std::next(it);
  }
}

}  // namespace

void addClient(void* client, void (*free_client)(void*)) {
  ClientRegistry& r = clientRegistry();
  auto entry = std::make_shared<FiledClient>(FiledClient{client, free_client});
  std::lock_guard<std::mutex> lock(r.mutex);
  r.owners.insert_or_assign(client, std::move(entry));
}

void addHandle(void* handle, const void* owner) {
  if (handle == nullptr || owner == nullptr) return;
  ClientRegistry& r = clientRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  const auto it = r.owners.find(owner);
  if (it != r.owners.end()) r.owners.insert_or_assign(handle, it->second);
}

bool pinOwner(const void* handle) {
  ClientRegistry& r = clientRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  const auto it = r.owners.find(handle);
  if (it == r.owners.end()) return true;
  FiledClient* client = it->second.get();
  if (client->doomed) return false;
  pinned_clients.push_back(client);
  ++client->calls;
  return true;
}

void destroyClient(void* client) noexcept {
  std::shared_ptr<FiledClient> doomed;
  {
    ClientRegistry& r = clientRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    const auto it = r.owners.find(client);
    if (it == r.owners.end() || it->second->self != client || it->second->doomed) return;
    it->second->doomed = true;
    if (it->second->calls > 0) return;
    doomed = it->second;
  }
  freeFiledClient(doomed);
}

CallScope::CallScope() noexcept : first_pin_(pinned_clients.size()) {}

CallScope::~CallScope() {
  if (pinned_clients.size() <= first_pin_) return;
  std::vector<std::shared_ptr<FiledClient>> to_free;
  {
    ClientRegistry& r = clientRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    for (std::size_t i = first_pin_; i < pinned_clients.size(); ++i) {
      FiledClient* client = pinned_clients[i];
      if (--client->calls == 0 && client->doomed) to_free.push_back(r.owners.at(client->self));
    }
  }
  // Taken off before any is freed: a teardown runs callbacks, whose calls pin in turn.
  pinned_clients.resize(first_pin_);
  for (const auto& client : to_free) freeFiledClient(client);
}

}  // namespace c_binding
}  // namespace telm
