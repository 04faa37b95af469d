#pragma once
// The RPC login exchange: "__login__\n<user>\n<digest>\n<version>\n", where the
// digest is one decimal digit per byte of salt1 + password + salt2 giving that
// byte's count of 1 bits. The reply ends in "SUCCEED" or "FAILED".

#include <optional>
#include <string>
#include <string_view>

namespace telm::sim {

inline constexpr std::string_view kLoginPrefix = "__login__";
inline constexpr std::string_view kShutdownText = "__tp_shutdown__";

std::string loginDigest(std::string_view password);

struct LoginRequest {
  std::string user;
  std::string digest;
  std::string version;
};

bool isLoginText(std::string_view text);
// Splits a login text into its lines; empty when it is not one.
std::optional<LoginRequest> parseLogin(std::string_view text);
// True when the request carries exactly this user and the digest of this password.
bool loginMatches(const LoginRequest& request, std::string_view user, std::string_view password);
std::string loginReply(bool accepted);

}  // namespace telm::sim
