/*
 * Builds the JSON event objects the script endpoint sends and joins them into one text batch. Each
 * event is dumped compactly and placed after the given separator. The batch always ends with
 * kScriptTerminator, so an empty list yields only the terminator.
 */
#include "sim_controller/script_endpoint.h"

namespace telm::sim {

nlohmann::json variableUpdateEvent(const std::string& name, nlohmann::json value) {
  return {{"event", "updateVariable"}, {"name", name}, {"value", std::move(value)}};
}

nlohmann::json scriptErrorEvent(nlohmann::json data) { return {{"event", "error"}, {"data", std::move(data)}}; }

nlohmann::json scriptErrorEvent(nlohmann::json data, nlohmann::json traceback) {
  nlohmann::json event = scriptErrorEvent(std::move(data));
  event["traceback"] = std::move(traceback);
  return event;
}

std::string eventBatch(const std::vector<nlohmann::json>& events, const std::string& separator) {
  std::string batch;
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (i > 0) batch += separator;
    batch += events[i].dump();
  }
  return batch + kScriptTerminator;
}

}  // namespace telm::sim
