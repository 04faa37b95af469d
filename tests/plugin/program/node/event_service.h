/*
 * Serves a JSON-RPC welding service on a free loopback port for the poller tests. Each POST is
 * parsed under one mutex. Event polls are counted and take the front of the queue that push fills,
 * or get the empty-queue answer. Result reports are stored, and any other method gets status 500.
 * The test thread reads the counters and the reports through locked accessors while the server
 * thread answers.
 */
#pragma once
// A scripted welding service on a free loopback port for the external-control tests.
#include <httplib.h>

#include <chrono>
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace node_test {

// Hands out queued events to "ProgramSignal.getSlaveEvent" (then the empty-queue answer, timestamp
// 0) and records the result reports; every other call fails.
class EventService {
 public:
  EventService() {
    server_.Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
      const auto call = nlohmann::json::parse(request.body);
      std::lock_guard<std::mutex> lock(mutex_);
      nlohmann::json result = {{"type", "Not"}, {"timestamp", 0}, {"uuid", ""}, {"code", 1}};
      if (call["method"] == "ProgramSignal.getSlaveEvent") {
        ++polls_;
        if (!events_.empty()) {
          result = events_.front();
          events_.pop_front();
        }
        // The delay is slept with the lock held, so push, polls and the other accessors wait until
        // this answer is sent.
        std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms_));
      } else if (call["method"] == "ProgramSignal.InstructionHostRunResult") {
        reports_.push_back(call["params"]["event"]);
        result = 1;
      } else {
        response.status = 500;  // nothing else is served
        return;
      }
      response.set_content(nlohmann::json{{"jsonrpc", "2.0"}, {"id", call["id"]}, {"result", result}}.dump(),
                           "application/json");
    });
    // Binding first gives the port before the listening thread starts, so port() is valid once the
    // constructor returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    // Listening blocks on its own thread; the constructor then waits for is_running so that no
    // request is sent before the server accepts it.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~EventService() {
    // stop ends listen_after_bind, without which the join would wait forever.
    server_.stop();
    thread_.join();
  }
  void push(const char* type, long timestamp, const char* uuid = "u") {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back({{"type", type}, {"timestamp", timestamp}, {"uuid", uuid}, {"code", 1}});
  }
  bool drained() {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_.empty();
  }
  int polls() {
    std::lock_guard<std::mutex> lock(mutex_);
    return polls_;
  }
  std::vector<nlohmann::json> reports() {
    std::lock_guard<std::mutex> lock(mutex_);
    return reports_;
  }
  void setDelay(int ms) {
    std::lock_guard<std::mutex> lock(mutex_);
    delay_ms_ = ms;
  }
  int port() const { return port_; }

 private:
  httplib::Server server_;
  std::thread thread_;
  std::mutex mutex_;
  std::deque<nlohmann::json> events_;
  std::vector<nlohmann::json> reports_;
  int polls_ = 0;
  int delay_ms_ = 0;
  int port_ = 0;
};

}  // namespace node_test
