#include "bindings/jsonrpc/jsonrpc_client.h"

#include <mutex>
#include <random>

namespace telm {
namespace jsonrpc_client {

using common_interface::OrvoException;
using nlohmann::json;

std::string get_uuid() {
  static constexpr char kAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  static std::mutex mutex;
  static std::random_device device("default");
  static std::mt19937 engine(device());
  std::uniform_int_distribution<int> pick(0, 61);
  std::string id(18, '-');
  std::lock_guard<std::mutex> lock(mutex);  // the engine is shared by every thread
  for (std::size_t i = 0; i < id.size(); ++i) {
    if (i != 8 && i != 13) id[i] = kAlphabet[pick(engine)];
  }
  return id;
}

namespace {

std::string describe(int code, const std::string& message, const std::optional<json>& data) {
  std::string text = std::to_string(code) + ": " + message;
  if (data) text += ", data: " + data->dump();
  return text;
}

// The SDK error number of a JSON-RPC error code. A code of the controller's
// own gets the generic number: a failure never reports success or an older
// failure's number.
int errorNumberOf(int code) {
  using namespace common_interface;
  switch (code) {
    case -32600: return EC_INVALID_REQUEST;
    case -32601: return EC_METHOD_NOT_FOUND;
    case -32602: return EC_INVALID_PARAMS;
    case -32603: return EC_INTERNAL_ERROR;
    case -32700: return EC_INVALID;
    default: return code >= -32099 && code <= -32000 ? EC_SERVER_ERROR : EC_INVALID;
  }
}

constexpr int kInternalErrorCode = -32603;

}  // namespace

JsonRpcException::JsonRpcException(int code, std::string message, std::optional<json> data)
    : code_(code), message_(std::move(message)), data_(std::move(data)), what_(describe(code_, message_, data_)) {}

std::string buildRequest(const id_type& id, const std::string& name, const NamedParams& params) {
  json request = json::object();
  request["id"] = std::visit([](const auto& v) { return json(v); }, id);
  request["jsonrpc"] = "2.0";
  request["method"] = name;
  if (!params.empty()) request["params"] = json(params);
  return request.dump();  // strict: invalid UTF-8 throws before anything is sent
}

json checkReply(const std::string& reply) {
  json parsed;
  try {
    parsed = json::parse(reply);
  } catch (const json::parse_error& e) {
    throw JsonRpcException(-32700, std::string("invalid JSON response from server: ") + e.what());
  }
  if (parsed.is_object()) {
    const auto error = parsed.find("error");
    if (error != parsed.end() && error->is_object()) {
      const auto code = error->find("code");
      const auto message = error->find("message");
      const bool code_ok = code != error->end() && code->is_number_integer() && code->get<long long>() < 0 &&
                           code->get<long long>() >= INT32_MIN;
      if (!code_ok || message == error->end() || !message->is_string()) {
        throw JsonRpcException(kInternalErrorCode,
                               R"(invalid error response: "code" (negative number) and "message" (string) are required)");
      }
      std::optional<json> data;
      if (const auto d = error->find("data"); d != error->end()) data = *d;
      throw JsonRpcException(code->get<int>(), message->get<std::string>(), std::move(data));
    }
    if (error != parsed.end() && error->is_string()) {
      throw JsonRpcException(kInternalErrorCode, error->get<std::string>());
    }
    const auto result = parsed.find("result");
    if (result != parsed.end() && parsed.contains("id")) return std::move(*result);
  }
  throw JsonRpcException(kInternalErrorCode, R"(invalid server response: neither "result" nor "error" fields found)");
}

JsonRpcClient::JsonRpcClient(IClientConnector& connector) : connector_(connector) {}

JsonRpcClient::~JsonRpcClient() = default;

int JsonRpcClient::setExceptionFree(bool enable) {
  connector_.exception_free = enable;
  return 0;
}

int JsonRpcClient::errorCode() const { return IClientConnector::error_no; }

json JsonRpcClient::exchange(const id_type& id, const std::string& name, const NamedParams& params) {
  return checkReply(connector_.Send(buildRequest(id, name, params)));
}

OrvoException JsonRpcClient::failure(const std::string& name, std::exception_ptr caught) {
  int& error_no = IClientConnector::error_no;
  try {
    std::rethrow_exception(caught);
  } catch (const JsonRpcException& e) {
    error_no = errorNumberOf(e.code());
    return OrvoException(error_no, name, e.what());
  } catch (const OrvoException& e) {
    error_no = e.code();  // the transport's own number and message
    return e;
  } catch (const std::exception& e) {
    error_no = common_interface::EC_INVALID;
    return OrvoException(error_no, name, e.what());
  } catch (...) {
    error_no = common_interface::EC_INVALID;
    return OrvoException(error_no, name, "Unkown exception");
  }
}

}  // namespace jsonrpc_client
}  // namespace telm
