#include "bindings/jsonrpc/jsonrpc_client.h"
#include "bindings/jsonrpc/request_writer.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <random>
#include <stdexcept>

#include "connectors/rpc_envelope.h"

namespace telm {
namespace jsonrpc_client {

using common_interface::OrvoException;
using nlohmann::json;

std::string get_uuid() {
  static constexpr char kAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // One engine per thread, each seeded from the one process-wide device: no
  // lock on the way of every call.
  thread_local std::mt19937 engine = [] {
    static std::mutex mutex;
    static std::random_device device("default");
    std::lock_guard<std::mutex> lock(mutex);
    return std::mt19937(device());
  }();
  // Each character is uniform over the 62: six random bits, drawn again when
  // they are 62 or 63. One draw of the engine gives five such groups.
  std::uint32_t bits = 0;
  int groups = 0;
  std::string id(18, '-');
  for (std::size_t i = 0; i < id.size(); ++i) {
    if (i == 8 || i == 13) continue;
    std::uint32_t pick = 0;
    do {
      if (groups == 0) {
        bits = static_cast<std::uint32_t>(engine());
        groups = 5;
      }
      pick = bits & 63u;
      bits >>= 6;
      --groups;
    } while (pick >= 62);
    id[i] = kAlphabet[pick];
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

// Appends `value` as dump() writes it (strict: invalid UTF-8 throws). One
// serializer per thread, as making one allocates.
void appendValue(std::string& out, const json& value) {
  thread_local std::string scratch;
  thread_local nlohmann::detail::serializer<json> serializer(nlohmann::detail::output_adapter<char, std::string>(scratch),
                                                             ' ', nlohmann::detail::error_handler_t::strict);
  scratch.clear();
  serializer.dump(value, false, false, 0);
  out += scratch;
}

// A JSON string as dump() writes it: most texts (ids, method and parameter
// names) need no escape and are copied as they are.
void appendString(std::string& out, const std::string& text) {
  const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x20 && u < 0x7F && c != '"' && c != '\\';
  });
  if (!plain) return appendValue(out, json(text));
  out += '"';
  out += text;
  out += '"';
}

}  // namespace

JsonRpcException::JsonRpcException(int code, std::string message, std::optional<json> data)
    : code_(code), message_(std::move(message)), data_(std::move(data)), what_(describe(code_, message_, data_)) {}

// The request object written straight into its text, byte for byte what
// dump() makes of it: members in key order ("id", "jsonrpc", "method",
// "params"), parameters in key order, "params" left out when empty.
RequestWriter::RequestWriter(const id_type& id, const std::string& name) {
  text_.reserve(256 + name.size());  // room for the parameters of most calls
  text_ += R"({"id":)";
  if (const auto* number = std::get_if<int>(&id)) {
    text_ += std::to_string(*number);
  } else {
    appendString(text_, std::get<std::string>(id));
  }
  text_ += R"(,"jsonrpc":"2.0","method":)";
  appendString(text_, name);
}

std::string& RequestWriter::param(const std::string& key) {
  if (has_params_ && !(last_key_ < key)) throw std::logic_error("request parameters out of key order: " + key);
  text_ += has_params_ ? "," : R"(,"params":{)";
  has_params_ = true;
  last_key_ = key;
  appendString(text_, key);
  text_ += ':';
  return text_;
}

void RequestWriter::param(const std::string& key, const nlohmann::json& value) { appendValue(param(key), value); }

std::string RequestWriter::finish() {
  text_ += has_params_ ? "}}" : "}";
  return std::move(text_);
}

std::string buildRequest(const id_type& id, const std::string& name, const NamedParams& params) {
  RequestWriter request(id, name);
  for (const auto& [key, value] : params) request.param(key, value);
  return request.finish();
}

json checkReply(const std::string& reply) {
  if (std::optional<json> result = orvo_sdk::readPlainResult(reply)) return std::move(*result);
  // Only the members the check needs are built; the rest is only parsed.
  std::optional<json> error, result, id;
  const orvo_sdk::RootShape shape =
      orvo_sdk::readRootMembers(reply.data(), reply.size(), {{"error", &error}, {"result", &result}, {"id", &id}});
  if (!shape.json) throw JsonRpcException(-32700, "invalid JSON response from server: " + shape.error);
  if (shape.object) {
    if (error && error->is_object()) {
      const auto code = error->find("code");
      const auto message = error->find("message");
      const bool code_ok = code != error->end() && code->is_number_integer() && code->get<long long>() < 0 &&
                           code->get<long long>() >= INT32_MIN;
      if (!code_ok || message == error->end() || !message->is_string()) {
        throw JsonRpcException(kInternalErrorCode,
                               R"(invalid error response: "code" (negative number) and "message" (string) are required)");
      }
      std::optional<json> data;
      if (const auto d = error->find("data"); d != error->end()) data = std::move(*d);
      throw JsonRpcException(code->get<int>(), message->get<std::string>(), std::move(data));
    }
    if (error && error->is_string()) throw JsonRpcException(kInternalErrorCode, error->get<std::string>());
    if (result && id) return std::move(*result);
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
