#pragma once
// A request text written parameter by parameter, for callers whose parameters
// are large: each parameter's JSON goes straight into the text, never into a
// value tree of the whole request. The text is byte for byte what
// buildRequest() makes of the same call.

#include <string>

#include <nlohmann/json.hpp>

#include "bindings/jsonrpc/jsonrpc_client.h"

namespace telm {
namespace jsonrpc_client {

class ORVO_API RequestWriter {
 public:
  RequestWriter(const id_type& id, const std::string& name);
  /// Starts the parameter `key` (in key order, each once: else
  /// std::logic_error) and returns the text to append its compact JSON to.
  std::string& param(const std::string& key);
  /// Writes the parameter's value as the JSON library would.
  void param(const std::string& key, const nlohmann::json& value);
  /// The whole request text; the writer is spent.
  std::string finish();

 private:
  std::string text_;
  std::string last_key_;
  bool has_params_ = false;
};

}  // namespace jsonrpc_client
}  // namespace telm
