#pragma once
// Deterministic random request texts: valid requests of every method, and
// those mutated at the byte and at the value level.

#include <random>
#include <string>
#include <vector>

namespace welding_service::testing {

class RequestFuzzer {
public:
    explicit RequestFuzzer(std::uint32_t seed);
    std::string next();

private:
    std::string validRequest();
    std::string wellTypedCall();
    std::string randomValue(int depth);
    std::string randomString();
    std::string mutate(std::string text);
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    std::mt19937 rng_;
    std::vector<std::string> methods_;
};

// True when text is a reply the protocol allows: "", an array of replies, or
// one reply object with "jsonrpc" "2.0", an "id", and a result or an error
// with an integer code and a text message.
bool isWellFormedReply(const std::string& text);

// True when text is well-formed UTF-8 (a WebSocket text message must be).
bool isUtf8(const std::string& text);

}  // namespace welding_service::testing
