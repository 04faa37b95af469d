#pragma once
// Reads the top-level "id" and "method" of a JSON-RPC text without building
// the whole document: the transport needs only these to match a reply to its
// request, and replies can be large.

#include <cstddef>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace telm {
namespace orvo_sdk {

struct Envelope {
  bool json = false;    ///< the text is one valid JSON value
  bool object = false;  ///< ... and that value is an object
  std::optional<nlohmann::json> id;  ///< its "id" member, when present
  std::string method;                ///< its "method" member, when a string
};

Envelope scanEnvelope(const char* data, std::size_t size);

}  // namespace orvo_sdk
}  // namespace telm
