#pragma once
// How the simulated controller answers one request: a test scripts a plan per
// wire method name and the RPC endpoint follows it instead of (or on top of)
// the robot model.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace telm::sim {

// Faults a plan can inject into the reply of a request.
enum class ReplyFault {
  None,            // answer normally
  NoReply,         // read the request, never answer it
  StaleId,         // first a reply carrying a foreign id, then the right reply
  StaleIdOnly,     // only the reply carrying a foreign id
  MissingId,       // the reply object has no "id" member
  NonJson,         // the reply payload is ReplyPlan::raw_reply (not JSON by default)
  SplitWrites,     // the reply frame goes out in many small writes about 2 ms apart:
                   // one byte at a time through the first 12 bytes, then 16 at a time
  PackWithNext,    // held back and written in one write with the next reply frame
  DropConnection,  // close the connection instead of answering
};

// A JSON-RPC error object as the controller sends it.
struct RpcError {
  int code = -32000;
  std::string message;
  std::optional<nlohmann::json> data;
};

// One scripted behaviour. Result and error replace what the robot model would
// answer (the model is then not touched, and no login is needed for them);
// delay and fault apply to any reply.
// For the login and shutdown texts, result, error and the id faults do not apply.
struct ReplyPlan {
  std::optional<nlohmann::json> result;
  std::optional<RpcError> error;
  std::chrono::milliseconds delay{0};
  ReplyFault fault = ReplyFault::None;
  // Payload sent for ReplyFault::NonJson.
  std::string raw_reply = "<this reply is not json>";
  // Id of the foreign reply of the StaleId faults; empty = the previous request's
  // id on the connection (or "stale-" and the request's id when there is none).
  std::string stale_id;
  // Payloads framed and written in the same write right after the reply.
  std::vector<std::string> trailing_payloads;
  // Frame version of the reply; empty = the version of the request's frame.
  std::optional<int> frame_version;
  // How many requests the plan serves before it is dropped; negative = until cleared.
  int times = -1;
};

// One request as the endpoint received it.
struct RecordedRequest {
  std::string method;     // wire name, "__login__" or "__tp_shutdown__"; empty when unparsable
  nlohmann::json params;  // "params" member (null when absent); for a login {"user", "digest", "version"}
  std::string id;         // "id" as text (a number is written in decimal); empty when absent
  std::string raw;        // the frame payload exactly as received
  int connection = 0;     // 1, 2, ... in order of acceptance
  int frame_version = 1;
};

}  // namespace telm::sim
