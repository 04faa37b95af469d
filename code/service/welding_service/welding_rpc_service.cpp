#include "welding_service/welding_rpc_service.h"

#include "client/request_limits.h"
#include "logger/logger.h"
#include "swing/linestitchpath.h"
#include "welding_service/method_groups.h"

namespace welding_service {

using nlohmann::json;
using namespace jsonrpc_code;

namespace {

const json kEmptyJsonString = "";
const json kNoParams = json::array();

bool isValidId(const json& id) { return id.is_number() || id.is_string() || id.is_null(); }

using DomBuilder = nlohmann::detail::json_sax_dom_parser<json>;

// The parser's events of a request: every value (object, array, key, scalar)
// and nesting level counted against the bounds, a RequestTooLarge thrown at the
// first one over; passed on to a builder of the value when there is one. The
// library's parse with a callback would count alike, but it looks through the
// enclosing container at the end of every object: quadratic in an array of
// objects. Copying and writing JSON values recurse once per level, which the
// nesting bound keeps off the stack's end.
class BoundedEvents {
public:
    using number_integer_t = json::number_integer_t;
    using number_unsigned_t = json::number_unsigned_t;
    using number_float_t = json::number_float_t;
    using string_t = json::string_t;
    using binary_t = json::binary_t;

    explicit BoundedEvents(DomBuilder* build) : build_(build) {}

    bool null() { return count() && (!build_ || build_->null()); }
    bool boolean(bool v) { return count() && (!build_ || build_->boolean(v)); }
    bool number_integer(number_integer_t v) { return count() && (!build_ || build_->number_integer(v)); }
    bool number_unsigned(number_unsigned_t v) { return count() && (!build_ || build_->number_unsigned(v)); }
    bool number_float(number_float_t v, const string_t& s) { return count() && (!build_ || build_->number_float(v, s)); }
    bool string(string_t& v) { return count() && (!build_ || build_->string(v)); }
    bool binary(binary_t& v) { return count() && (!build_ || build_->binary(v)); }
    bool key(string_t& k) { return count() && (!build_ || build_->key(k)); }
    bool start_object(std::size_t n) { return open() && (!build_ || build_->start_object(n)); }
    bool start_array(std::size_t n) { return open() && (!build_ || build_->start_array(n)); }
    bool end_object() { return close() && (!build_ || build_->end_object()); }
    bool end_array() { return close() && (!build_ || build_->end_array()); }
    // The library's own error (a json::parse_error, or out_of_range for a number beyond a double).
    template <class Error>
    bool parse_error(std::size_t, const std::string&, const Error& error) {
        throw error;
    }

private:
    bool count() {
        if (++values_ > kMaxRequestValues) throw RequestTooLarge::tooManyValues();
        return true;
    }
    bool open() {
        if (depth_ >= kMaxRequestNesting) throw RequestTooLarge::nestedTooDeep();
        ++depth_;
        return count();
    }
    bool close() {
        --depth_;
        return true;
    }

    DomBuilder* build_;
    std::size_t values_ = 0;
    int depth_ = 0;
};

}  // namespace

RequestTooLarge RequestTooLarge::nestedTooDeep() {
    return RequestTooLarge("values nested deeper than " + std::to_string(kMaxRequestNesting) + " levels");
}

RequestTooLarge RequestTooLarge::tooManyValues() {
    return RequestTooLarge("more than " + std::to_string(kMaxRequestValues) + " values in one request");
}

WeldingRpcService::WeldingRpcService() : line_stitch_path_(std::make_unique<LineStitchPath>()) {}

WeldingRpcService::~WeldingRpcService() { running_ = false; }

void WeldingRpcService::registerInterface(const std::shared_ptr<WelderManager>& welder_ptr) {
    registerWeldSeamMethods(dispatcher_);
    registerWelderMethods(dispatcher_, welder_ptr.get());
    registerProgramSignalMethods(dispatcher_);
}

int WeldingRpcService::getConnId() { return conn_id_++; }

void WeldingRpcService::eraseConnection(int id) { tp_connections_.erase(id); }

void WeldingRpcService::HandleRequest(const std::string& requestString, std::int32_t,
                                      const ReplyCallback& callback) {
    HandleRequest2(requestString, callback);
}

void WeldingRpcService::HandleRequest2(const std::string& requestString, const ReplyCallback& callback) {
    HandleRequest2(readRequestText(requestString), callback);
}

void WeldingRpcService::HandleRequest2(RequestText read, const ReplyCallback& callback) {
    std::vector<Reply> replies;
    bool batch = false;
    json id;
    // A request that cannot be handled at all gets this one error reply.
    const auto answerOnly = [&](json error_reply) {
        batch = false;
        replies.assign(1, Reply{std::move(error_reply), nullptr});
    };
    try {
        if (read.error) std::rethrow_exception(read.error);
        const json& request = read.value;
        if (request.is_array() && request.size() > kMaxBatchEntries) {
            LOG_WARNING("Request refused: a batch of {} entries (at most {})", request.size(), kMaxBatchEntries);
            answerOnly(makeErrorReply(kInvalidRequest,
                                      "invalid request: batch of more than " + std::to_string(kMaxBatchEntries) +
                                          " entries",
                                      nullptr));
        } else if (request.is_array()) {
            batch = true;
            for (const auto& element : request) {
                if (element.is_object() && element.contains("id") && isValidId(element["id"]))
                    id = element["id"];
                Reply single = HandleSingleRequest(element);
                if (!single.value.is_null()) replies.push_back(std::move(single));
            }
        } else if (request.is_object()) {
            if (request.contains("id") && isValidId(request["id"])) id = request["id"];
            replies.push_back(HandleSingleRequest(request, &read.decoded));
            if (replies.back().value.is_null()) replies.back().value = kEmptyJsonString;
        } else {
            answerOnly(makeErrorReply(kInvalidRequest, "invalid request: expected array or object", id));
        }
    } catch (const json::parse_error& e) {
        answerOnly(makeErrorReply(kParseError, std::string("parse error: ") + e.what(), nullptr));
    } catch (const RequestTooLarge& e) {
        LOG_WARNING("Request refused: {} ({} bytes)", e.what(), read.text_bytes);
        answerOnly(makeErrorReply(kParseError, std::string("parse error: ") + e.what(), nullptr));
    } catch (const std::exception& e) {
        answerOnly(makeErrorReply(kParseError, std::string("parse error: ") + e.what(), id));
    } catch (...) {
        answerOnly(makeErrorReply(kParseError, "parse error: unkonw exception", id));
    }
    if (!callback) return;
    // Written only now, outside the handling above: a reply that cannot be
    // written (invalid UTF-8) throws to the caller, which answers itself.
    std::string text;
    if (batch) text += '[';
    for (std::size_t i = 0; i < replies.size(); ++i) {
        if (i) text += ',';
        writeReply(replies[i], text);
    }
    if (batch) text += ']';
    callback(std::move(text));
}

void WeldingRpcService::writeReply(const Reply& reply, std::string& out) {
    if (!reply.write_result) {
        out += reply.value.dump();
        return;
    }
    // The result reply's keys in the order a dump of its value would write them.
    out += "{\"id\":";
    out += reply.value.at("id").dump();
    out += ",\"jsonrpc\":\"2.0\",\"result\":";
    reply.write_result(out);
    out += '}';
}

WeldingRpcService::Reply WeldingRpcService::HandleSingleRequest(const json& request, DecodedParams* decoded) {
    const json id = requestIdOf(request);
    try {
        return ProcessSingleRequest(request, decoded);
    } catch (const JsonRpcException& e) {
        return {makeErrorReply(e.toJson(), id), nullptr};
    } catch (const std::exception& e) {
        return {makeErrorReply(kInternalError, std::string("internal server error: ") + e.what(), id), nullptr};
    } catch (...) {
        return {makeErrorReply(kInternalError, "internal server error", id), nullptr};
    }
}

WeldingRpcService::Reply WeldingRpcService::ProcessSingleRequest(const json& request, DecodedParams* decoded) {
    const auto field = [&request](const char* key) -> const json* {
        if (!request.is_object()) return nullptr;
        const auto it = request.find(key);
        return it == request.end() ? nullptr : &*it;
    };
    const json* version = field("jsonrpc");
    if (!version || !version->is_string() || version->get_ref<const std::string&>() != "2.0")
        throw JsonRpcException(kInvalidRequest, "invalid request: missing jsonrpc field set to \"2.0\"");
    const json* method = field("method");
    if (!method || !method->is_string())
        throw JsonRpcException(kInvalidRequest, "invalid request: method field must be a string");
    const json* id = field("id");
    if (id && !isValidId(*id))
        throw JsonRpcException(kInvalidRequest, "invalid request: id field must be a number, string or null");
    const json* given_params = field("params");
    if (given_params && !given_params->is_array() && !given_params->is_object() && !given_params->is_null())
        throw JsonRpcException(kInvalidRequest,
                               "invalid request: params field must be an array, object or null");
    const json& params = given_params && !given_params->is_null() ? *given_params : kNoParams;

    if (!id) {
        // A notification: no notification handlers exist, so nothing runs and
        // nothing is answered.
        return {};
    }
    MethodResult result = dispatcher_.call(method->get_ref<const std::string&>(), params, decoded);
    if (result.write) return {makeResultReply(nullptr, *id), std::move(result.write)};
    return {makeResultReply(std::move(result.value), *id), nullptr};
}

std::string failureReplyText(int code, const std::string& prefix, const std::string& what,
                             const json& id) {
    try {
        return makeErrorReply(code, prefix + what, id)
            .dump(-1, ' ', false, json::error_handler_t::replace);
    } catch (...) {
        return R"({"error":{"code":-32700,"message":"parse error: unkonw exception"},"id":null,"jsonrpc":"2.0"})";
    }
}

json parseRequestText(const std::string& text) {
    // A text of more bytes than the value bound may hold more values: it is
    // counted through first, so that one over the bound is refused before
    // anything is built of it.
    if (text.size() > kMaxRequestValues) {
        BoundedEvents count(nullptr);
        json::sax_parse(text, &count);
    }
    json value;
    DomBuilder builder(value);
    BoundedEvents build(&builder);
    json::sax_parse(text, &build);
    return value;
}

json peekRequestId(const std::string& text, std::string* parse_error) {
    const RequestText read = readRequestText(text);
    if (parse_error) *parse_error = read.error_text;
    return read.idForErrors();
}

}  // namespace welding_service
