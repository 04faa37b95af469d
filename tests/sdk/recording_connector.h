#pragma once
// A connector without a network for tests and benchmarks of the JSON-RPC
// layer: it records every request text and answers from a script per wire
// method (a reply text, or an exception to throw), else with a default
// reply text.

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bindings/jsonrpc/connector.h"

namespace telm::testing {

class RecordingConnector : public jsonrpc_client::IClientConnector {
 public:
  /// Builds a reply text for a parsed request; may throw.
  using Responder = std::function<std::string(const nlohmann::json& request)>;

  /// A reply carrying `result` with the request's id.
  static std::string resultReply(const nlohmann::json& request, const nlohmann::json& result) {
    return nlohmann::json{{"id", request.value("id", nlohmann::json())}, {"jsonrpc", "2.0"}, {"result", result}}
        .dump();
  }

  std::string Send(const std::string& text) override {
    const nlohmann::json request = nlohmann::json::parse(text, nullptr, false);
    Responder responder;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(text);
      const std::string method = request.is_object() ? request.value("method", "") : "";
      const auto it = responders_.find(method);
      responder = it != responders_.end() ? it->second : fallback_;
    }
    if (responder) return responder(request);
    return resultReply(request, 0);
  }

  void respond(const std::string& method, Responder responder) {
    std::lock_guard<std::mutex> lock(mutex_);
    responders_[method] = std::move(responder);
  }
  void respondWithResult(const std::string& method, nlohmann::json result) {
    respond(method, [result](const nlohmann::json& request) { return resultReply(request, result); });
  }
  /// Used for every method without a responder of its own.
  void respondToOthers(Responder responder) {
    std::lock_guard<std::mutex> lock(mutex_);
    fallback_ = std::move(responder);
  }

  std::vector<std::string> requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }
  void clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::map<std::string, Responder> responders_;
  Responder fallback_;
};

}  // namespace telm::testing
