#pragma once
// The request text read once, by the server, before anything else happens to
// it: the JSON value, and the id the server quotes when handling fails. The
// weld flow of a "getWeldSeamInstruction" request (megabytes for a long seam)
// is read straight into its record on the way; the value holds an empty object
// in its place. The reading enforces the bounds of request_limits.h.

#include <nlohmann/json.hpp>

#include <exception>
#include <string>

#include "welding_service/jsonrpc_dispatcher.h"

namespace welding_service {

struct RequestText {
    nlohmann::json value;
    // Records read from the text, by the value that stands in for each.
    DecodedParams decoded;
    // Why the text could not be read (a json::parse_error or RequestTooLarge); the value is then null.
    std::exception_ptr error;
    std::string error_text;
    std::size_t text_bytes = 0;

    // The id the server quotes in its own error replies: the object's "id" when
    // it is a number, string or null, else null.
    nlohmann::json idForErrors() const;
};

RequestText readRequestText(const std::string& text);

}  // namespace welding_service
