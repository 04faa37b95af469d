#pragma once
// A scripted welding service on a free loopback port: it records every seam request and answers
// it with one instruction and the seam's own named points (or fails it), lists the welder models
// it is given and takes any model it is told.
#include <httplib.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace script_test {

class ScriptService {
 public:
  // The reply's result for one request's parameters; nullopt fails the request.
  using Reply = std::function<std::optional<nlohmann::json>(const nlohmann::json& params)>;

  ScriptService();
  ~ScriptService();

  int port() const { return port_; }
  std::vector<nlohmann::json> requests();
  // Every call in order of arrival, as {"method": ..., "params": ...}.
  std::vector<nlohmann::json> calls();
  void setModels(std::vector<std::string> models);
  void setReply(Reply reply);
  // Holds each seam reply back this long.
  void setDelay(std::chrono::milliseconds delay);
  // Answers each seam request with this text as it stands, one that no JSON writer would make;
  // empty: the scripted reply again.
  void setRawSeamReply(std::string text);

  // One instruction and the flow's "laser_points_db" as the point table.
  static std::optional<nlohmann::json> echoPoints(const nlohmann::json& params);

 private:
  httplib::Server server_;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<nlohmann::json> requests_;
  std::vector<nlohmann::json> calls_;
  std::vector<std::string> models_;
  Reply reply_ = echoPoints;
  std::chrono::milliseconds delay_{0};
  std::string raw_seam_reply_;
  int port_ = 0;
};

}  // namespace script_test
