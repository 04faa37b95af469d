#pragma once
// Where the service listens. The port is fixed; the address is the loopback
// address unless the environment variable TORCHD_LISTEN_ADDRESS names another
// one ("::" for every IPv6 and IPv4 address, "0.0.0.0" for every IPv4 address).

#include <cstdint>
#include <string>

namespace welding_service {

inline constexpr std::uint16_t kServicePort = 30302;
inline constexpr const char* kListenAddressVariable = "TORCHD_LISTEN_ADDRESS";
inline constexpr const char* kDefaultListenAddress = "127.0.0.1";

struct ListenEndpoint {
    std::string address = kDefaultListenAddress;
    std::uint16_t port = kServicePort;  // 0: any free port
};

// The configured endpoint: the variable's value when set and not empty.
ListenEndpoint configuredListenEndpoint();

}  // namespace welding_service
