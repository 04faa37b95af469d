#pragma once
// The error a JSON-RPC method handle or the request checks raise; it becomes
// the "error" object of the reply.

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace welding_service {

namespace jsonrpc_code {
inline constexpr int kParseError = -32700;
inline constexpr int kInvalidRequest = -32600;
inline constexpr int kMethodNotFound = -32601;
inline constexpr int kInvalidParams = -32602;
inline constexpr int kInternalError = -32603;
}  // namespace jsonrpc_code

class JsonRpcException : public std::runtime_error {
public:
    JsonRpcException(int code, const std::string& message, nlohmann::json data = nullptr)
        : std::runtime_error(message), code_(code), message_(message), data_(std::move(data)) {}

    int code() const { return code_; }
    const std::string& message() const { return message_; }
    // Null when the error carries no data.
    const nlohmann::json& data() const { return data_; }

    // {"code":..,"data":..,"message":..}, "data" only when present.
    nlohmann::json toJson() const;

private:
    int code_;
    std::string message_;
    nlohmann::json data_;
};

// A parameter check failure; the dispatcher appends which parameter it was.
class ParameterError : public std::runtime_error {
public:
    ParameterError(std::size_t index, const std::string& message)
        : std::runtime_error(message), index_(index) {}
    std::size_t index() const { return index_; }

private:
    std::size_t index_;
};

// The reply objects of the protocol: keys in the order a compact dump writes them.
nlohmann::json makeErrorReply(const nlohmann::json& error, const nlohmann::json& id);
nlohmann::json makeErrorReply(int code, const std::string& message, const nlohmann::json& id);
nlohmann::json makeResultReply(nlohmann::json result, const nlohmann::json& id);

// The "id" of a request when it is a number, a string or null; null otherwise.
nlohmann::json requestIdOf(const nlohmann::json& request);

}  // namespace welding_service
