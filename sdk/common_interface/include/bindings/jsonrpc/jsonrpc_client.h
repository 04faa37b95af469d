#pragma once
// The SDK's JSON-RPC 2.0 call wrapper: one named-parameter request per call,
// the reply checked and its "result" converted to the method's result type;
// every failure becomes an SDK error number, thrown as OrvoException or, in
// exception-free mode, answered by the type's fixed default.
//
// Thread safety: the wrapper holds no state of its own and runs on the
// calling thread; the connection serialises requests. The error number is
// per thread.

#include <exception>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "bindings/jsonrpc/api_json.h"
#include "bindings/jsonrpc/connector.h"
#include "orvo/orvo_exception.h"
#include "orvo/orvo_export.h"
#include "orvo/return_value.h"

namespace telm {
namespace jsonrpc_client {

/// A request id: the stubs always use the string alternative.
using id_type = std::variant<int, std::string>;
/// Named parameters of one request, in key order.
using NamedParams = std::map<std::string, nlohmann::json>;

/// A fresh 18-character request id "xxxxxxxx-xxxx-xxxx" over [0-9a-zA-Z].
/// Safe from any thread: the one process-wide engine is drawn under a lock.
ORVO_API std::string get_uuid();

/// A JSON-RPC error: the server's (or the reply check's) code, message and data.
class ORVO_API JsonRpcException : public std::exception {
 public:
  JsonRpcException(int code, std::string message, std::optional<nlohmann::json> data = std::nullopt);
  int code() const { return code_; }
  const std::string& message() const { return message_; }
  const std::optional<nlohmann::json>& data() const { return data_; }
  /// "<code>: <message>" and ", data: <data>" when there is data.
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  int code_;
  std::string message_;
  std::optional<nlohmann::json> data_;
  std::string what_;
};

class ORVO_API JsonRpcClient {
 public:
  /// Calls go through `connector`, which must outlive the client.
  explicit JsonRpcClient(IClientConnector& connector);
  virtual ~JsonRpcClient();
  JsonRpcClient(const JsonRpcClient&) = delete;
  JsonRpcClient& operator=(const JsonRpcClient&) = delete;

  /// Sets the connection's exception-free flag (for every client over it); 0.
  int setExceptionFree(bool enable);
  /// The calling thread's last SDK error number.
  int errorCode() const;

  /// One remote call. Returns the converted result; throws OrvoException, or
  /// in exception-free mode returns ReturnValue<T>()(). A success sets the
  /// thread's error number to 0.
  template <typename T>
  T CallMethodNamed(const id_type& id, const std::string& name, const NamedParams& params) {
    try {
      return CallMethodStrict<T>(id, name, params);
    } catch (const common_interface::OrvoException&) {
      if (!connector_.exception_free) throw;
      return common_interface::ReturnValue<T>()();
    }
  }

  /// The same call, but a failure is always thrown, whatever the mode.
  template <typename T>
  T CallMethodStrict(const id_type& id, const std::string& name, const NamedParams& params) {
    try {
      T value = exchange(id, name, params).template get<T>();
      IClientConnector::error_no = 0;
      return value;
    } catch (...) {
      throw failure(name, std::current_exception());
    }
  }

 private:
  /// Sends the request and returns the checked reply's "result".
  nlohmann::json exchange(const id_type& id, const std::string& name, const NamedParams& params);
  /// Records the error number of a caught failure and builds its exception.
  common_interface::OrvoException failure(const std::string& name, std::exception_ptr caught);

  IClientConnector& connector_;
};

/// The request text of one call: compact, keys sorted, "params" left out
/// when empty. Throws nlohmann::json::type_error for invalid UTF-8.
ORVO_API std::string buildRequest(const id_type& id, const std::string& name, const NamedParams& params);
/// The "result" of a reply text; throws JsonRpcException as the reply checks say.
ORVO_API nlohmann::json checkReply(const std::string& reply);

}  // namespace jsonrpc_client
}  // namespace telm
