/*
 * Builds the JSON-RPC 2.0 reply objects: an exception's error object, error and result replies,
 * and the request id that a reply may quote.
 */
#include "welding_service/jsonrpc_exception.h"

namespace welding_service {

using nlohmann::json;

json JsonRpcException::toJson() const {
    json error = {{"code", code_}, {"message", message_}};
    if (!data_.is_null()) error["data"] = data_;
    return error;
}

json makeErrorReply(const json& error, const json& id) {
    return json{{"error", error}, {"id", id}, {"jsonrpc", "2.0"}};
}

json makeErrorReply(int code, const std::string& message, const json& id) {
    return makeErrorReply(json{{"code", code}, {"message", message}}, id);
}

json makeResultReply(json result, const json& id) {
    return json{{"id", id}, {"jsonrpc", "2.0"}, {"result", std::move(result)}};
}

json requestIdOf(const json& request) {
    if (!request.is_object()) return nullptr;
    const auto it = request.find("id");
    if (it == request.end()) return nullptr;
    // An array, object or boolean id is treated as absent, so the reply carries a null id.
    if (it->is_number() || it->is_string() || it->is_null()) return *it;
    return nullptr;
}

}  // namespace welding_service
