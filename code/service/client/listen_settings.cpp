/*
 * Builds the listen endpoint, replacing the default loopback address only when the environment
 * variable holds a non-empty value.
 */
#include "client/listen_settings.h"

#include <cstdlib>

namespace welding_service {

ListenEndpoint configuredListenEndpoint() {
    ListenEndpoint endpoint;
    const char* address = std::getenv(kListenAddressVariable);
    if (address && *address) endpoint.address = address;
    return endpoint;
}

}  // namespace welding_service
