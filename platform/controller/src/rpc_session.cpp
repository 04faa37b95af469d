/*
 * Runs one connection's request loop: bytes go through a FrameReader, and each complete frame is
 * recorded, logged, added to the shared request log, matched with any scripted plan, answered and
 * written back as frames. Login and shutdown texts take their own path; everything else is checked
 * as JSON-RPC 2.0 and answered either from the plan or by dispatch to the method table inside the
 * model's with call. A plan can also alter delivery with delays, drops, stale or missing ids, raw
 * text, extra payloads, and held or split writes.
 */
#include "rpc_session.h"

#include <optional>
#include <stdexcept>
#include <vector>

#include "frame_codec.h"
#include "login_digest.h"

namespace telm::sim {
namespace {

using nlohmann::json;

constexpr char kVersionMethod[] = "SystemInfo.getInterfaceVersionCode";
constexpr std::size_t kLoggedParamsLimit = 160;

json errorObject(int code, const std::string& message, const std::optional<json>& data = std::nullopt) {
  json error = {{"code", code}, {"message", message}};
  if (data) {
    error["data"] = *data;
  }
  return error;
}

class RpcSession {
 public:
  RpcSession(Connection& connection, RpcEndpoint& endpoint) : connection_(connection), endpoint_(endpoint) {}

  void run() {
    FrameReader reader;
    std::vector<Frame> frames;
    std::vector<char> buffer(16 * 1024);
    while (true) {
      const long n = connection_.readSome(buffer.data(), buffer.size());
      if (n <= 0) {
        return;
      }
      frames.clear();
      // Frames decoded before the malformed bytes are still answered before the connection closes.
      const bool well_formed = reader.feed(buffer.data(), static_cast<std::size_t>(n), frames);
      for (const Frame& frame : frames) {
        if (!handle(frame)) {
          return;
        }
      }
      if (!well_formed) {
        log("malformed frame (" + reader.error() + "), closing the connection");
        return;
      }
    }
  }

 private:
  void log(const std::string& line) const {
    if (endpoint_.log) {
      endpoint_.log(connection_.label() + ": " + line);
    }
  }

  RecordedRequest record(const Frame& frame, json& request) const {
    RecordedRequest r;
    r.raw = frame.payload;
    r.connection = connection_.id();
    r.frame_version = frame.version;
    // Login and shutdown texts are not JSON, so they are recognised first and request stays null
    // for them.
    if (isLoginText(frame.payload)) {
      r.method = std::string(kLoginPrefix);
      if (const auto login = parseLogin(frame.payload)) {
        r.params = {{"user", login->user}, {"digest", login->digest}, {"version", login->version}};
      }
      return r;
    }
    if (frame.payload == kShutdownText) {
      r.method = std::string(kShutdownText);
      return r;
    }
    // Parsing does not throw: bad JSON yields a discarded value, which answerJson turns into a
    // parse error.
    request = json::parse(frame.payload, nullptr, false);
    if (request.is_object()) {
      if (const auto it = request.find("method"); it != request.end() && it->is_string()) {
        r.method = it->get<std::string>();
      }
      if (const auto it = request.find("params"); it != request.end()) {
        r.params = *it;
      }
      if (const auto it = request.find("id"); it != request.end()) {
        // A non-string id is kept as its dump, so the number 7 becomes the text 7 and ids compare
        // as text.
        r.id = it->is_string() ? it->get<std::string>() : it->dump();
      }
    }
    return r;
  }

  void logRequest(const RecordedRequest& r) const {
    if (r.method == kLoginPrefix || r.method == kShutdownText) {
      log(r.method + " (contents masked)");  // never quote the user or the digest
      return;
    }
    std::string params = r.params.is_null() ? std::string() : " " + r.params.dump();
    if (params.size() > kLoggedParamsLimit) {
      params = params.substr(0, kLoggedParamsLimit) + "...";
    }
    log((r.method.empty() ? std::string("(no method)") : r.method) + params);
  }

  // The reply payload of a login or shutdown text.
  std::string answerSpecial(const RecordedRequest& r) {
    if (r.method == kLoginPrefix) {
      const auto login = parseLogin(r.raw);
      // Every login text replaces the state, so a refused second login logs the session out.
      logged_in_ = !endpoint_.refuse_login && login &&
                   loginMatches(*login, endpoint_.user, endpoint_.password);
      if (!logged_in_) {
        log("login refused");
      }
      return loginReply(logged_in_);
    }
    // A shutdown counts only when logged in; the reply adds SUCCEED or FAILED after a newline.
    if (logged_in_) {
      ++endpoint_.shutdown_requests;
      log("shutdown requested");
    }
    return std::string(kShutdownText) + (logged_in_ ? "\nSUCCEED" : "\nFAILED");
  }

  json dispatch(const std::string& method, const json& params) {
    const auto resolved = endpoint_.methods.resolve(method);
    if (!resolved) {
      return errorObject(kMethodNotFound, "Method not found: " + method);
    }
    try {
      return endpoint_.model.with([&](ModelState& state) -> json {
        // Motions are brought up to the current sim time before the handler reads the state.
        advanceMotions(state, SimClock::now());
        CallContext context{state, nullptr, endpoint_.interface_version_code.load()};
        // A method bound to a robot needs that robot by name, unless isAxisMethod accepts it, in
        // which case context.robot stays null.
        if (!resolved->robot.empty()) {
          for (RobotData& robot : state.robots) {
            if (robot.name == resolved->robot) {
              context.robot = &robot;
            }
          }
          if (context.robot == nullptr && !isAxisMethod(state, resolved->robot, method)) {
            return errorObject(kMethodNotFound, "Method not found: no robot " + resolved->robot);
          }
        }
        return json{{"result", (*resolved->handler)(context, params)}};
      });
    } catch (const RpcFailure& e) {
      return errorObject(e.code(), e.what(), e.data());
    } catch (const std::invalid_argument& e) {
      return errorObject(kInvalidParams, std::string("Invalid params: ") + e.what());
    } catch (const json::exception& e) {
      return errorObject(kInvalidParams, std::string("Invalid params: ") + e.what());
    } catch (const std::exception& e) {
      return errorObject(kInternalError, std::string("Internal error: ") + e.what());
    }
  }

  // The reply object of a JSON-RPC request, or null when none is due (a notification).
  json answerJson(const json& request, const RecordedRequest& r, const std::optional<ReplyPlan>& plan) {
    json reply = {{"jsonrpc", "2.0"}, {"id", nullptr}};
    json outcome;
    if (request.is_discarded()) {
      outcome = errorObject(kParseError, "Parse error");
    } else if (!request.is_object() || r.method.empty() || request.value("jsonrpc", "") != "2.0") {
      outcome = errorObject(kInvalidRequest, "Invalid Request");
    } else {
      // Without an id the request is a notification: nothing is sent, although take has already
      // spent one use of any plan.
      if (!request.contains("id")) {
        return nullptr;
      }
      reply["id"] = request["id"];
      // Positional (array) params are refused before any plan applies.
      if (!r.params.is_null() && !r.params.is_object()) {
        outcome = errorObject(kInvalidParams, "Invalid params: named parameters expected");
      } else if (plan && plan->error) {
        outcome = errorObject(plan->error->code, plan->error->message, plan->error->data);
      } else if (plan && plan->result) {
        outcome = json{{"result", *plan->result}};
      } else if (!logged_in_ && r.method != kVersionMethod) {
        outcome = errorObject(kInvalidRequest, "Invalid Request: not logged in");
      } else {
        outcome = dispatch(r.method, r.params.is_null() ? json::object() : r.params);
      }
    }
    if (outcome.contains("result")) {
      reply["result"] = outcome["result"];
    } else {
      reply["error"] = outcome;
    }
    return reply;
  }

  // One request in, its reply out as the plan says. False ends the connection.
  bool handle(const Frame& frame) {
    json request;
    const RecordedRequest r = record(frame, request);
    logRequest(r);
    endpoint_.requests.add(r);
    const std::optional<ReplyPlan> plan = endpoint_.scripts.take(r.method);
    const std::optional<std::vector<std::string>> payloads = replyPayloads(request, r, plan);
    // Updated only after the reply is built, so a StaleId fault sees the id of the request before
    // this one.
    previous_id_ = r.id;
    return !payloads || deliver(*payloads, frame.version, plan);
  }

  // The payloads that answer a request after the plan's changes; empty for a notification.
  std::optional<std::vector<std::string>> replyPayloads(const json& request, const RecordedRequest& r,
                                                        const std::optional<ReplyPlan>& plan) {
    const ReplyFault fault = plan ? plan->fault : ReplyFault::None;
    std::vector<std::string> payloads;
    if (r.method == kLoginPrefix || r.method == kShutdownText) {
      payloads.push_back(answerSpecial(r));
    } else {
      json reply = answerJson(request, r, plan);
      if (reply.is_null()) {
        return std::nullopt;
      }
      // The stale copy goes first; StaleIdOnly sends it alone.
      if (fault == ReplyFault::StaleId || fault == ReplyFault::StaleIdOnly) {
        json stale = reply;
        // The plan's own stale id wins; otherwise the previous request's id is used, or "stale-"
        // plus this id when there was none or it equals this one, so ids 4 then 5 give 4, and 5
        // then 5 give "stale-5".
        stale["id"] = !plan->stale_id.empty()                         ? plan->stale_id
                      : previous_id_.empty() || previous_id_ == r.id ? "stale-" + r.id
                                                                     : previous_id_;
        payloads.push_back(stale.dump());
      }
      if (fault == ReplyFault::MissingId) {
        reply.erase("id");
      }
      if (fault != ReplyFault::StaleIdOnly) {
        payloads.push_back(reply.dump());
      }
    }
    if (fault == ReplyFault::NonJson) {
      // NonJson replaces the last reply payload with the plan's raw text, before the trailing
      // payloads are added.
      payloads.back() = plan->raw_reply;
    }
    if (plan) {
      payloads.insert(payloads.end(), plan->trailing_payloads.begin(), plan->trailing_payloads.end());
    }
    return payloads;
  }

  // Frames the payloads and writes them after the plan's delay, in the plan's way.
  bool deliver(const std::vector<std::string>& payloads, int request_version, const std::optional<ReplyPlan>& plan) {
    const ReplyFault fault = plan ? plan->fault : ReplyFault::None;
    // A false from sleepFor ends the connection without writing.
    if (plan && plan->delay.count() > 0 && !connection_.sleepFor(plan->delay)) {
      return false;
    }
    // NoReply still counts as handled: the connection stays open and nothing is written.
    if (fault == ReplyFault::NoReply) {
      return true;
    }
    if (fault == ReplyFault::DropConnection) {
      log("dropping the connection as scripted");
      return false;
    }
    const int version = plan && plan->frame_version ? *plan->frame_version : request_version;
    std::string bytes;
    for (const std::string& payload : payloads) {
      // Version 0 framing is used only for payloads of at most 0xFFFF bytes, and any other version
      // becomes 1, so a 70000-byte payload on a version 0 request goes out as version 1.
      bytes += encodeFrame(payload, version == 0 && payload.size() <= 0xFFFF ? 0 : 1);
    }
    if (fault == ReplyFault::PackWithNext) {
      // The framed bytes are held, and the next reply that reaches the write sends them first in
      // the same write.
      held_ += bytes;
      return true;
    }
    bytes = held_ + bytes;
    held_.clear();
    return fault == ReplyFault::SplitWrites ? writeSplit(bytes) : connection_.writeAll(bytes);
  }

  // Single bytes through the first header (so that even the length halves part),
  // then small pieces, with pauses long enough for the peer to read them apart.
  bool writeSplit(const std::string& bytes) {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
      // With a 40-byte buffer, the first 12 bytes go one at a time, then 16 and 12 bytes, with a 2
      // ms pause after each write.
      const std::size_t piece = pos < 12 ? 1 : 16;
      if (!connection_.writeAll(std::string_view(bytes).substr(pos, piece)) ||
          !connection_.sleepFor(std::chrono::milliseconds(2))) {
        return false;
      }
      pos += piece;
    }
    return true;
  }

  Connection& connection_;
  RpcEndpoint& endpoint_;
  bool logged_in_ = false;
  std::string previous_id_;
  std::string held_;  // replies held back to go out with the next one
};

}  // namespace

void serveRpcConnection(Connection& connection, RpcEndpoint& endpoint) {
  RpcSession(connection, endpoint).run();
}

}  // namespace telm::sim
