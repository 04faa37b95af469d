#pragma once
// The service's JSON-RPC 2.0 endpoint logic: request validation, batches,
// notifications, error replies, and the table of the remote methods.
// Every call comes from the server's event-loop thread, one at a time.

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "welding_service/jsonrpc_dispatcher.h"
#include "welding_service/request_text.h"

class LineStitchPath;

namespace welding_service {

class WelderManager;

class WeldingRpcService {
public:
    // Takes the reply text; it may keep it (move from it).
    using ReplyCallback = std::function<void(std::string&& reply)>;

    WeldingRpcService();
    virtual ~WeldingRpcService();
    WeldingRpcService(const WeldingRpcService&) = delete;
    WeldingRpcService& operator=(const WeldingRpcService&) = delete;

    // Fills the method table (all remote methods, in their fixed order). The
    // welder manager is used, not owned: it is a process-wide singleton.
    void registerInterface(const std::shared_ptr<WelderManager>& welder_ptr);

    // 0, 1, 2, ... over the life of the service.
    int getConnId();
    void eraseConnection(int id);

    // Turns one request text (single or batch) into one reply text and hands it
    // to callback (when set). Throws only when the reply cannot be written
    // (a string with invalid UTF-8) or callback throws.
    void HandleRequest2(const std::string& requestString, const ReplyCallback& callback);
    // The same for a request text the server has read already (readRequestText).
    void HandleRequest2(RequestText request, const ReplyCallback& callback);
    void HandleRequest(const std::string& requestString, std::int32_t id, const ReplyCallback& callback);

    // One reply: its value (null for a notification) and, for a streamed
    // result, the writer of its "result" (the value's "result" is then null
    // and only its "id" is written).
    struct Reply {
        nlohmann::json value;
        ResultWriter write_result;
    };

    // One request value -> its reply; decoded holds the records read with it.
    Reply HandleSingleRequest(const nlohmann::json& request, DecodedParams* decoded = nullptr);
    Reply ProcessSingleRequest(const nlohmann::json& request, DecodedParams* decoded = nullptr);

    JsonRpcDispatcher& dispatcher() { return dispatcher_; }

private:
    static void writeReply(const Reply& reply, std::string& out);

    JsonRpcDispatcher dispatcher_;
    std::set<std::int32_t> tp_connections_;
    std::int32_t conn_id_ = 0;
    bool running_ = true;
    std::mutex mtx_;
    std::condition_variable cond_;
    // Held for the weave and stitch expansion; no method calls it yet.
    std::unique_ptr<LineStitchPath> line_stitch_path_;
};

// The error reply the server sends itself when HandleRequest2 throws:
// -32602 "server error: " for a network-library error, -32700 "parse error: "
// for other exceptions. Never throws; the text is always valid JSON.
std::string failureReplyText(int code, const std::string& prefix, const std::string& what,
                             const nlohmann::json& id);

// A request over one of the bounds of request_limits.h.
class RequestTooLarge : public std::length_error {
public:
    using std::length_error::length_error;
    static RequestTooLarge nestedTooDeep();
    static RequestTooLarge tooManyValues();
};

// The request text as a JSON value; throws json::parse_error when it is not
// JSON and RequestTooLarge as soon as it goes over a bound (nothing of it is kept).
nlohmann::json parseRequestText(const std::string& text);

// The id the server quotes in its own error replies; null when the text is not
// a JSON object with a number, string or null "id" (readRequestText).
nlohmann::json peekRequestId(const std::string& text, std::string* parse_error = nullptr);

}  // namespace welding_service
