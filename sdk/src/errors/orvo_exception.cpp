/*
 * Implements the SDK exception, which carries an error number and a message, and maps the JSON-RPC
 * error numbers onto the error_type categories.
 */
#include "orvo/orvo_exception.h"

namespace telm {
namespace common_interface {

// The prefix and the message are joined with a hyphen, so prefix "move" and message "timeout" give
// "move-timeout".
OrvoException::OrvoException(int code, const std::string& prefix, const std::string& message)
    : code_(code), message_(prefix + "-" + message) {}

OrvoException::OrvoException(int code, const std::string& message) : code_(code), message_(message) {}

OrvoException::~OrvoException() = default;

const char* OrvoException::what() const noexcept { return message_.c_str(); }

error_type OrvoException::type() const {
  switch (code_) {
    case EC_PARSE_ERROR:
      return parse_error;
    case EC_INVALID_REQUEST:
      return invalid_request;
    case EC_METHOD_NOT_FOUND:
      return method_not_found;
    case EC_INVALID_PARAMS:
      return invalid_params;
    case EC_INTERNAL_ERROR:
      return internal_error;
    case EC_SERVER_ERROR:
      return server_error;
    default:
      return invalid;
  }
}

}  // namespace common_interface
}  // namespace telm
