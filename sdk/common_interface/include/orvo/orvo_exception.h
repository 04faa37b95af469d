#pragma once
// The robot API's exception and its error numbers.
//
// Every failed remote call throws OrvoException (or, in exception-free mode,
// leaves the same number in the calling thread's error number). The SDK's own
// numbers are ExceptionCode (-1 to -14); connecting reports negated
// OrvoErrorCodes instead of throwing.

#include <exception>
#include <string>

#include "orvo/orvo_export.h"

namespace telm {
namespace common_interface {

/// The SDK's own error numbers.
enum ExceptionCode : int {
  EC_DISCONNECTED = -1,      ///< the connection is not open
  EC_NOT_LOGINED = -2,       ///< not logged in (and not in forced-send mode)
  EC_INVAL_SOCKET = -3,      ///< the socket of an open connection is gone
  EC_REQUEST_BUSY = -4,      ///< another request held the connection for the whole wait
  EC_SEND_FAILED = -5,       ///< writing the request failed
  EC_RECV_TIMEOUT = -6,      ///< no reply within the request time-out
  EC_RECV_ERROR = -7,        ///< reading the reply failed
  EC_PARSE_ERROR = -8,       ///< declared only
  EC_INVALID_REQUEST = -9,   ///< JSON-RPC error -32600
  EC_METHOD_NOT_FOUND = -10, ///< JSON-RPC error -32601
  EC_INVALID_PARAMS = -11,   ///< JSON-RPC error -32602
  EC_INTERNAL_ERROR = -12,   ///< JSON-RPC error -32603, or a malformed reply
  EC_SERVER_ERROR = -13,     ///< JSON-RPC error -32099 to -32000
  EC_INVALID = -14,          ///< any other failure inside a call
};

/// JSON-RPC error codes as declared. The last two continue after
/// internal_error and so repeat invalid_params and method_not_found.
enum error_type : int {
  parse_error = -32700,
  invalid_request = -32600,
  method_not_found = -32601,
  invalid_params = -32602,
  internal_error = -32603,
  server_error = -32602,
  invalid = -32601,
};

/// The controller's result codes; connect() returns some of them negated.
enum OrvoErrorCodes : int {
  ORVO_OK = 0,
  ORVO_BAD_STATE = 1,
  ORVO_QUEUE_FULL = 2,
  ORVO_BUSY = 3,
  ORVO_TIMEOUT = 4,
  ORVO_INVL_ARGUMENT = 5,
  ORVO_NOT_IMPLETEMENT = 6,
  ORVO_NO_ACCESS = 7,
  ORVO_CONN_REFUSED = 8,
  ORVO_CONN_RESET = 9,
  ORVO_INPROGRESS = 10,
  ORVO_EIO = 11,
  ORVO_NOBUFFS = 12,
  ORVO_REQUEST_IGNORE = 13,
  ORVO_ALGORITHM_PLAN_FAILED = 14,
  ORVO_VERSION_INCOMPAT = 15,
  ORVO_DIMENSION_ERR = 16,
  ORVO_SINGULAR_ERR = 17,
  ORVO_POS_BOUND_ERR = 18,
  ORVO_INIT_POS_ERR = 19,
  ORVO_ELP_SETTING_ERR = 20,
  ORVO_TRAJ_GEN_FAIL = 21,
  ORVO_TRAJ_SELF_COLLISION = 22,
  ORVO_IK_NO_CONVERGE = 23,
  ORVO_IK_OUT_OF_RANGE = 24,
  ORVO_IK_CONFIG_DISMATCH = 25,
  ORVO_IK_JACOBIAN_FAILED = 26,
  ORVO_IK_NO_SOLU = 27,
  ORVO_IK_UNKOWN_ERROR = 28,
  ORVO_INST_QUEUED = 100,
  ORVO_INTERNAL_ERR = 101,
  ORVO_ERR_UNKOWN = 99999,
};

/// An error number and a message. Thread-safe as any value type.
class ORVO_API OrvoException : public std::exception {
 public:
  /// message becomes prefix + "-" + message (the prefix is a method name).
  OrvoException(int code, const std::string& prefix, const std::string& message);
  /// message is taken unchanged.
  OrvoException(int code, const std::string& message);
  OrvoException(const OrvoException&) = default;
  OrvoException& operator=(const OrvoException&) = default;
  ~OrvoException() override;

  int code() const { return code_; }
  const char* what() const noexcept override;
  /// The JSON-RPC error family of code(); invalid for the transport numbers.
  error_type type() const;

 private:
  int code_;
  std::string message_;
};

}  // namespace common_interface
}  // namespace telm
