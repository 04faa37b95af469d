#pragma once
// The service's network endpoint: WebSocket messages on any path and HTTP
// POST "/jsonrpc", each one JSON-RPC request for WeldingRpcService. Runs on an
// asio event loop that it does not own; every handler runs on that loop's
// thread. init, listeningPort and shutdown may be called from other threads.

#include <cstdint>
#include <memory>

#include "client/listen_settings.h"

namespace asio {
class io_context;
}

namespace welding_service {

class WeldingRpcService;

class ServerManager {
public:
    // Attaches to the process-wide event loop.
    ServerManager();
    explicit ServerManager(std::shared_ptr<asio::io_context> loop);
    ~ServerManager();
    ServerManager(const ServerManager&) = delete;
    ServerManager& operator=(const ServerManager&) = delete;

    // Listens on the configured address, port 30302; false when it cannot.
    bool init(std::shared_ptr<WeldingRpcService> rpc_service);
    bool init(std::shared_ptr<WeldingRpcService> rpc_service, const ListenEndpoint& endpoint);

    // The bound port after a successful init, else 0.
    std::uint16_t listeningPort() const;

    // Stops accepting and closes the open WebSocket connections (runs on the
    // loop), so that the loop runs out of work. For orderly teardown in tests.
    void shutdown();

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace welding_service
