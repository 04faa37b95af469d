/*
 * Builds the login request, which carries a digest of the salted password in place of the password
 * itself.
 */
#include "connectors/login_digest.h"

#include <bitset>

#include "orvo/login_salts.h"

namespace telm {
namespace orvo_sdk {

std::string loginDigest(const std::string& passwd) {
  const std::string salted = std::string(kLoginSalt1) + passwd + kLoginSalt2;
  std::string digest;
  digest.reserve(salted.size());
  // Each byte becomes the digit of its set-bit count, '0' to '8': 'A' (0x41) gives '2'.
  for (const char c : salted) {
    digest.push_back(static_cast<char>('0' + std::bitset<8>(static_cast<unsigned char>(c)).count()));
  }
  return digest;
}

std::string loginRequestText(const std::string& usrname, const std::string& passwd) {
  return std::string(kLoginMarker) + "\n" + usrname + "\n" + loginDigest(passwd) + "\n" + kInterfaceVersionText + "\n";
}

}  // namespace orvo_sdk
}  // namespace telm
