#pragma once
// The RPC login request: "__login__", the user name, the salted digest of the
// password and the SDK's interface version, one per line.

#include <string>

namespace telm {
namespace orvo_sdk {

/// The interface version this SDK is built for.
inline constexpr char kInterfaceVersionText[] = "0.25.0";

/// Marker that starts a login request and every login reply.
inline constexpr char kLoginMarker[] = "__login__";

/// One decimal digit per byte of salt1 + passwd + salt2: its count of 1 bits.
std::string loginDigest(const std::string& passwd);

/// The complete login request text. It holds a credential: never log it.
std::string loginRequestText(const std::string& usrname, const std::string& passwd);

}  // namespace orvo_sdk
}  // namespace telm
