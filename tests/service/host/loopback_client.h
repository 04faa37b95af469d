#pragma once
// Minimal blocking clients for the service on 127.0.0.1: one HTTP request per
// connection, and a WebSocket connection that sends and receives whole
// messages. Every read and write is bounded by a timeout.

#include <netinet/in.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace welding_service::testing {

// 127.0.0.1:port.
sockaddr_in loopbackAddress(std::uint16_t port);

struct HttpResponse {
    int status = 0;  // 0: no response (connection failed or timed out)
    std::map<std::string, std::string> headers;  // names lower-cased
    std::string body;
};

HttpResponse httpRequest(std::uint16_t port, const std::string& method, const std::string& target,
                         const std::string& body, int timeout_ms = 5000);

inline HttpResponse postJsonRpc(std::uint16_t port, const std::string& body) {
    return httpRequest(port, "POST", "/jsonrpc", body);
}

struct WsMessage {
    int opcode = 0;  // 1 text, 2 binary, 8 close
    std::string payload;
};

class WebSocketClient {
public:
    WebSocketClient() = default;
    ~WebSocketClient();
    WebSocketClient(const WebSocketClient&) = delete;
    WebSocketClient& operator=(const WebSocketClient&) = delete;

    // Connects and finishes the opening handshake on this path.
    bool connect(std::uint16_t port, const std::string& path = "/", int timeout_ms = 5000);
    bool send(const std::string& payload, int opcode = 1);
    std::optional<WsMessage> receive();
    // Sends a close frame and waits for the peer's.
    void close();

private:
    bool readExact(std::string& out, std::size_t n);
    int fd_ = -1;
    std::string pending_;
};

}  // namespace welding_service::testing
