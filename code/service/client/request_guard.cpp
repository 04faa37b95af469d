/*
 * Decides whether a request is served, from its Origin and Host headers. configured() splits the
 * allowed-origins variable into lowercased entries and notes whether the listen address is
 * loopback. refusal() then looks up the lowercased Origin among those entries and, when
 * loopback-only, checks the name part of the Host.
 */
#include "client/request_guard.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include <asio/ip/address.hpp>

namespace welding_service {

namespace {

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// "host", "host:port", "[v6]" or "[v6]:port" -> the host part.
std::string hostPart(const std::string& host) {
    // Without a closing bracket the text comes back unchanged, so "[::1" fails address parsing and
    // counts as not loopback.
    if (!host.empty() && host.front() == '[') {
        const auto close = host.find(']');
        return close == std::string::npos ? host : host.substr(1, close - 1);
    }
    // Exactly one colon marks a port: "localhost:30302" gives "localhost".
    const auto colon = host.find(':');
    // More than one colon: a bare IPv6 address without brackets.
    if (colon != std::string::npos && host.find(':', colon + 1) == std::string::npos) return host.substr(0, colon);
    return host;
}

}  // namespace

bool isLoopbackAddress(const std::string& address) {
    const std::string name = lower(address);
    if (name == "localhost" || name == "localhost.") return true;
    std::error_code ec;
    // Any other name fails to parse as an address and so is not loopback.
    const auto ip = asio::ip::make_address(name, ec);
    return !ec && ip.is_loopback();
}

bool isLoopbackHost(const std::string& host) { return isLoopbackAddress(hostPart(host)); }

RequestGuard RequestGuard::configured(const std::string& listen_address) {
    std::vector<std::string> origins;
    if (const char* list = std::getenv(kAllowedOriginsVariable)) {
        std::string item;
        // Commas and whitespace both end an entry, and empty entries are skipped: "a,, b" gives
        // two entries, "a" and "b".
        for (const char* c = list;; ++c) {
            if (*c == '\0' || *c == ',' || std::isspace(static_cast<unsigned char>(*c))) {
                if (!item.empty()) origins.push_back(lower(item));
                item.clear();
                if (*c == '\0') break;
            } else {
                item += *c;
            }
        }
    }
    return RequestGuard(std::move(origins), isLoopbackAddress(listen_address));
}

std::string RequestGuard::refusal(const std::string& origin, const std::string& host) const {
    // With no origins configured, every request that carries an Origin is refused.
    if (!origin.empty() &&
        std::find(allowed_origins_.begin(), allowed_origins_.end(), lower(origin)) == allowed_origins_.end())
        return "origin not allowed";
    if (loopback_only_ && !isLoopbackHost(host)) return "host is not a loopback name";
    return {};
}

}  // namespace welding_service
