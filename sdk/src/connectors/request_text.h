#pragma once
// What the transport needs to know about a request text: its kind, the id a
// JSON-RPC reply must carry, and how the request may be quoted in log lines
// and error messages (credentials and the shutdown command never are).

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace telm {
namespace orvo_sdk {

class RequestText {
 public:
  enum class Kind {
    Login,     ///< "__login__" text: answered only by a login reply
    Shutdown,  ///< the controller's shutdown command
    JsonRpc,   ///< a JSON object: answered by a reply with the same "id"
    Other,     ///< anything else: answered by the next reply
  };

  explicit RequestText(const std::string& text);
  RequestText() = default;

  Kind kind() const { return kind_; }
  /// The request's "id" (null when absent); meaningful for JsonRpc only.
  const nlohmann::json& id() const { return id_; }
  /// Safe text for logs and error messages: "method (id ...)" for JSON-RPC,
  /// a neutral name for the rest.
  const std::string& describe() const { return description_; }

 private:
  Kind kind_ = Kind::Other;
  nlohmann::json id_;
  std::string description_;
};

/// The controller answers a login and a shutdown with texts that begin like
/// the request; such a reply answers no other kind of request.
enum class ReplyKind { Login, Shutdown, Other };
ReplyKind replyKindOf(const char* data, std::size_t size);

}  // namespace orvo_sdk
}  // namespace telm
