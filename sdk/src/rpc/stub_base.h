#pragma once
// What every remote-method stub object shares: the client it calls through,
// the wire prefix of its class and the fake flag. A stub call sends one
// request named prefix + method with its named parameters and returns the
// converted result; in fake mode it returns the result type's default and
// sends nothing.

#include <string>

#include "bindings/jsonrpc/jsonrpc_client.h"
#include "orvo/return_value.h"

namespace telm {
namespace jsonrpc_client {

class StubBase {
 public:
  StubBase(const StubBase&) = delete;
  StubBase& operator=(const StubBase&) = delete;

  /// The wire name of one of this class's methods.
  std::string _getName(const char* method) const { return prefix_ + method; }

 protected:
  /// A global class: wire names "<Class>.<method>".
  StubBase(const char* class_name, JsonRpcClient& client, bool fake)
      : client_(client), fake_(fake), prefix_(std::string(class_name) + ".") {}
  /// A robot's or axis's class: wire names "<name>.<Class>.<method>".
  StubBase(const char* class_name, const std::string& name, JsonRpcClient& client, bool fake)
      : client_(client), name_(name), fake_(fake), prefix_(name + "." + class_name + ".") {}

  /// `params` builds the named parameters; it is not run in fake mode.
  template <typename R, typename BuildParams>
  R invoke(const char* method, BuildParams&& params) const {
    if (fake_) return common_interface::ReturnValue<R>()();
    return client_.CallMethodNamed<R>(get_uuid(), _getName(method), params());
  }

  JsonRpcClient& client_;
  const std::string name_;  // robot or axis name; empty for a global class
  const bool fake_;

 private:
  const std::string prefix_;
};

}  // namespace jsonrpc_client
}  // namespace telm
