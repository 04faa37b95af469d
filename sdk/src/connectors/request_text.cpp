/*
 * Sorts a request text into login, shutdown, JSON-RPC object or other, by its leading marker or by
 * a scan of its root members, and gives it a description that never quotes the text; replyKindOf
 * applies the same marker tests to a reply.
 */
#include "connectors/request_text.h"

#include <cstring>

#include "connectors/login_digest.h"
#include "connectors/rpc_envelope.h"

namespace telm {
namespace orvo_sdk {
namespace {

constexpr char kShutdownText[] = "__tp_shutdown__";

bool startsWith(const char* data, std::size_t size, const char* prefix) {
  const std::size_t n = std::strlen(prefix);
  return size >= n && std::memcmp(data, prefix, n) == 0;
}

}  // namespace

RequestText::RequestText(const std::string& text) {
  if (startsWith(text.data(), text.size(), kLoginMarker)) {
    kind_ = Kind::Login;
    description_ = "login request";
    return;
  }
  if (startsWith(text.data(), text.size(), kShutdownText)) {
    kind_ = Kind::Shutdown;
    description_ = "shutdown request";
    return;
  }
  const Envelope envelope = scanEnvelope(text.data(), text.size());
  if (envelope.object) {
    kind_ = Kind::JsonRpc;
    if (envelope.id) id_ = *envelope.id;  // absent counts as null
    // E.g. {"method":"move","id":3} is described as "move (id 3)", and an object with no string
    // method as "? (id null)".
    description_ = (envelope.method.empty() ? std::string("?") : envelope.method) + " (id " + id_.dump() + ")";
    return;
  }
  // Invalid JSON and JSON that is not an object both land here.
  kind_ = Kind::Other;
  description_ = "request of " + std::to_string(text.size()) + " bytes";
}

ReplyKind replyKindOf(const char* data, std::size_t size) {
  if (startsWith(data, size, kLoginMarker)) return ReplyKind::Login;
  if (startsWith(data, size, kShutdownText)) return ReplyKind::Shutdown;
  return ReplyKind::Other;
}

}  // namespace orvo_sdk
}  // namespace telm
