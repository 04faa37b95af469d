#pragma once
// The welding service's transport: one JSON-RPC request text carried by an
// HTTP POST to "/jsonrpc" on its own connection. The HTTP library stays
// inside the source file.
//
// Thread safety: Send may be called from any thread; the HTTP client runs
// one request at a time.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "bindings/jsonrpc/connector.h"

class HttpClienntConnector : public telm::jsonrpc_client::IClientConnector {
public:
    struct Timeouts {
        // A stopped service is refused at once on loopback; the second is for
        // a busy machine.
        std::chrono::microseconds connect{std::chrono::seconds(1)};
        std::chrono::microseconds read{std::chrono::seconds(5)};
        std::chrono::microseconds write{std::chrono::seconds(5)};
    };

    HttpClienntConnector(const std::string& host, int port, Timeouts timeouts);
    HttpClienntConnector(const std::string& host, int port) : HttpClienntConnector(host, port, Timeouts{}) {}

    // The reply body of a 200 answer; anything else (no connection, time-out,
    // another status) throws JsonRpcException -32003.
    std::string Send(const std::string& request) override;
    std::string Send(std::string&& request);  // the same, the text moved into the request
    // The same, telling `progress` (received, total) after each piece of the reply's body;
    // `total` is the length the peer announced (0 when none).
    using Progress = std::function<void(std::uint64_t received, std::uint64_t total)>;
    std::string Send(std::string&& request, const Progress& progress);
    ~HttpClienntConnector() override;

    HttpClienntConnector(const HttpClienntConnector&) = delete;
    HttpClienntConnector& operator=(const HttpClienntConnector&) = delete;

private:
    struct HttpClient;
    std::unique_ptr<HttpClient> http_client_;
};

// Code and message of every transport failure.
inline constexpr int kConnectorErrorCode = -32003;
inline constexpr char kConnectorErrorMessage[] = "client connector error, received status != 200";
