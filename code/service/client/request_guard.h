#pragma once
// Which callers the service serves: a request or WebSocket upgrade that
// carries an Origin header (a web page in a browser) only when that origin is
// listed in TORCHD_ALLOWED_ORIGINS (comma- or space-separated, empty by
// default); and while the service listens on loopback only, only a Host that
// is a loopback name or address (no DNS rebinding). Clients that send no
// Origin and a loopback Host, as the plug-in does, are always served.

#include <string>
#include <vector>

namespace welding_service {

inline constexpr const char* kAllowedOriginsVariable = "TORCHD_ALLOWED_ORIGINS";

class RequestGuard {
public:
    RequestGuard() = default;
    RequestGuard(std::vector<std::string> allowed_origins, bool loopback_only)
        : allowed_origins_(std::move(allowed_origins)), loopback_only_(loopback_only) {}

    // From the environment, for a service listening on listen_address.
    static RequestGuard configured(const std::string& listen_address);

    // Empty when the request may be served, else why it is refused. Empty
    // header values stand for absent headers.
    std::string refusal(const std::string& origin, const std::string& host) const;

private:
    std::vector<std::string> allowed_origins_;
    bool loopback_only_ = true;
};

// True for "localhost", 127.0.0.0/8 and ::1 (with or without a port, IPv6 in brackets).
bool isLoopbackHost(const std::string& host);
// True for a loopback listen address ("127.x.x.x", "::1", "localhost").
bool isLoopbackAddress(const std::string& address);

}  // namespace welding_service
