/*
 * Builds and checks the text login of the RPC endpoint. loginDigest salts the password and maps
 * each byte to one digit. parseLogin splits an incoming text into user, digest and version, and
 * loginMatches compares the result with the expected user and password. loginReply forms the
 * answer.
 */
#include "login_digest.h"

#include <bitset>
#include <vector>

#include "orvo/login_salts.h"

namespace telm::sim {

std::string loginDigest(std::string_view password) {
  std::string salted;
  salted.append(kLoginSalt1).append(password).append(kLoginSalt2);
  std::string digest;
  digest.reserve(salted.size());
  // Each byte becomes '0' plus its count of set bits, so every digit lies between 0 and 8; for
  // example 'A' (0x41) has two set bits and gives '2'.
  for (char c : salted) {
    digest.push_back(static_cast<char>('0' + std::bitset<8>(static_cast<unsigned char>(c)).count()));
  }
  return digest;
}

// substr clamps to the text length, so a text shorter than the prefix compares unequal instead of
// throwing.
bool isLoginText(std::string_view text) { return text.substr(0, kLoginPrefix.size()) == kLoginPrefix; }

std::optional<LoginRequest> parseLogin(std::string_view text) {
  if (!isLoginText(text)) {
    return std::nullopt;
  }
  std::vector<std::string> lines;
  std::size_t start = 0;
  // A final '\n' ends the loop at start == size without adding an empty line, so the login text
  // with and without a trailing newline both give four lines. A '\r' stays part of its line.
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  if (lines.size() != 4 || lines[0] != kLoginPrefix) {
    return std::nullopt;
  }
  return LoginRequest{lines[1], lines[2], lines[3]};
}

bool loginMatches(const LoginRequest& request, std::string_view user, std::string_view password) {
  // Compare every digit so that the time taken does not tell how much matched.
  const std::string expected = loginDigest(password);
  // A length mismatch clears `same`, but the loop still runs over the shorter length; the user
  // name is compared only after the digest loop.
  bool same = request.digest.size() == expected.size();
  for (std::size_t i = 0; i < expected.size() && i < request.digest.size(); ++i) {
    same &= request.digest[i] == expected[i];
  }
  return same && request.user == user;
}

std::string loginReply(bool accepted) {
  // No trailing newline is added.
  return std::string(kLoginPrefix) + (accepted ? "\nSUCCEED" : "\nFAILED");
}

}  // namespace telm::sim
