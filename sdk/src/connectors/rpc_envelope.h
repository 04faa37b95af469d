#pragma once
// Reads chosen members of a JSON text's root object without building the rest
// of the document: the transport needs only "id" and "method" to match a reply
// to its request, the call wrapper only "result", "error" and "id" of a reply,
// and replies can be large.

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace telm {
namespace orvo_sdk {

/// A member of the root object to keep, and where its value goes.
struct RootMember {
  std::string_view key;
  std::optional<nlohmann::json>* value;  ///< set when the member is present
};

/// What a text is, beside the members kept.
struct RootShape {
  bool json = false;    ///< the text is one valid JSON value
  bool object = false;  ///< ... and that value is an object
  std::string error;    ///< the parser's message when it is not
};

/// Reads `data` strictly (as nlohmann::json::parse would) and keeps the value
/// of each wanted member of its root object, read whole; the last of a
/// repeated key wins, as in a parsed document. A text nested deeper than 256
/// levels of objects and arrays is refused (`json` false, the reason in `error`).
RootShape readRootMembers(const char* data, std::size_t size, std::initializer_list<RootMember> wanted);

/// The "result" of the usual reply of a call, {"id":…,"jsonrpc":…,"result":…}
/// with a scalar or a flat list of scalars as result, read in one pass: exactly
/// the value the JSON library parses. Nothing for any other text (an "error"
/// or other member, a repeated one, nesting, white space, string escapes or
/// bytes beyond ASCII, a number the library's reading might differ on), which
/// is left to the general check.
std::optional<nlohmann::json> readPlainResult(std::string_view text);

struct Envelope {
  bool json = false;    ///< the text is one valid JSON value
  bool object = false;  ///< ... and that value is an object
  std::optional<nlohmann::json> id;  ///< its "id" member, when present
  std::string method;                ///< its "method" member, when a string
};

Envelope scanEnvelope(const char* data, std::size_t size);

}  // namespace orvo_sdk
}  // namespace telm
