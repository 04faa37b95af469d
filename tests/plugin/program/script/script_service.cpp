/*
 * Runs an httplib server on an OS-chosen loopback port and answers JSON-RPC posts on any path from
 * a background thread. One mutex guards the records and every setting, so tests may change the
 * reply, delay, models or raw text between requests and read the records back. The handler copies
 * what it needs under the lock, then sleeps and answers outside it, so a delayed seam reply blocks
 * neither the setters nor the getters.
 */
#include "script_service.h"

#include "common/metatype/meta_instruction_json.h"

namespace script_test {

ScriptService::ScriptService() {
  server_.Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
    nlohmann::json call;
    try {
      call = nlohmann::json::parse(request.body);
    } catch (const std::exception&) {
      response.status = 400;
      return;
    }
    std::optional<nlohmann::json> result;
    std::chrono::milliseconds delay{0};
    std::string raw;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      calls_.push_back({{"method", call["method"]}, {"params", call["params"]}});
      if (call["method"] == "getWeldSeamInstruction") {
        requests_.push_back(call["params"]);
        raw = raw_seam_reply_;
        // Raw text takes precedence: reply_ is only called when no raw reply is set, and its
        // nullopt becomes the error answer below.
        if (raw.empty()) result = reply_(call["params"]);
        delay = delay_;
      } else if (call["method"] == "Welder.getAllWeldingMachineModel") {
        result = nlohmann::json::array({0, models_});
      } else if (call["method"] == "Welder.setWeldingMachineType") {
        result = 1;
      }
    }
    std::this_thread::sleep_for(delay);
    if (!raw.empty()) {
      response.set_content(raw, "application/json");
      return;
    }
    nlohmann::json answer = {{"jsonrpc", "2.0"}, {"id", call["id"]}};
    // Any method other than the three above also leaves result empty, so it gets the same -32001
    // error as a refused seam.
    if (result)
      answer["result"] = *result;
    else
      answer["error"] = {{"code", -32001}, {"message", "seam refused"}};
    response.set_content(answer.dump(), "application/json");
  });
  port_ = server_.bind_to_any_port("127.0.0.1");
  // Binding before the thread starts lets port() be read at once; the constructor then spins until
  // listening has begun, so a first request is not refused.
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

ScriptService::~ScriptService() {
  server_.stop();
  thread_.join();
}

std::vector<nlohmann::json> ScriptService::requests() {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

std::vector<nlohmann::json> ScriptService::calls() {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

void ScriptService::setModels(std::vector<std::string> models) {
  std::lock_guard<std::mutex> lock(mutex_);
  models_ = std::move(models);
}

void ScriptService::setReply(Reply reply) {
  std::lock_guard<std::mutex> lock(mutex_);
  reply_ = std::move(reply);
}

void ScriptService::setDelay(std::chrono::milliseconds delay) {
  std::lock_guard<std::mutex> lock(mutex_);
  delay_ = delay;
}

void ScriptService::setRawSeamReply(std::string text) {
  std::lock_guard<std::mutex> lock(mutex_);
  raw_seam_reply_ = std::move(text);
}

std::optional<nlohmann::json> ScriptService::echoPoints(const nlohmann::json& params) {
  nlohmann::json instructions = nlohmann::json::array({nlohmann::json(MetaInstruction())});
  nlohmann::json points = params.at("weld_flow_info").value("laser_points_db", nlohmann::json::object());
  return nlohmann::json::array({instructions, points});
}

}  // namespace script_test
