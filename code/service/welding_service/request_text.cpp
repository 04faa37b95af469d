#include "welding_service/request_text.h"

#include <optional>

#include "client/request_limits.h"
#include "common/metatype/json_text_reader.h"
#include "common/metatype/weld_flow_json.h"
#include "welding_service/welding_rpc_service.h"

namespace welding_service {

namespace {

using nlohmann::json;
using weld_json::JsonTextReader;
using weld_json::NotPlainJson;

constexpr JsonTextReader::Bounds kBounds{kMaxRequestValues, kMaxRequestNesting};

using FlowRead = std::optional<TextRead<WeldFlowInfo>>;

// An object whose member `key`, when it is an object, is read by read_member;
// the other members are values. A repeated `key` replaces what was read of
// the first: such a text is left to the library's parse.
template <class ReadMember>
json readObjectWith(JsonTextReader& in, std::string_view key, ReadMember read_member) {
    json object(json::value_t::object);
    auto& members = object.get_ref<json::object_t&>();
    bool seen = false;
    in.beginObject();
    for (std::string_view k; in.nextKey(k);) {
        if (k == key) {
            if (seen) throw NotPlainJson();
            seen = true;
            if (in.peek() == '{') {
                members[std::string(k)] = read_member();
                continue;
            }
        }
        members[std::string(k)] = in.value();
    }
    return object;
}

// The request; a single call's "params"."weld_flow_info" read into its record,
// an empty object standing in for it.
json readRequest(JsonTextReader& in, FlowRead& flow) {
    if (in.peek() != '{') return in.value();
    return readObjectWith(in, "params", [&] {
        return readObjectWith(in, "weld_flow_info", [&] {
            flow = readWeldFlow(in);
            return json::object();
        });
    });
}

}  // namespace

json RequestText::idForErrors() const { return requestIdOf(value); }

RequestText readRequestText(const std::string& text) {
    RequestText read;
    read.text_bytes = text.size();
    try {
        JsonTextReader in(text, kBounds);
        FlowRead flow;
        read.value = readRequest(in, flow);
        in.finish();
        if (flow) read.decoded.emplace(&read.value.at("params").at("weld_flow_info"), std::move(*flow));
        return read;
    } catch (const weld_json::OverBounds& over) {
        // The library's parse would stop at the same place: refused without reading again.
        read.value = nullptr;
        read.decoded.clear();
        const RequestTooLarge refusal =
            over.tooDeep() ? RequestTooLarge::nestedTooDeep() : RequestTooLarge::tooManyValues();
        read.error = std::make_exception_ptr(refusal);
        read.error_text = refusal.what();
        return read;
    } catch (const std::exception&) {
        // Not plain: the library's parse gives the exact value or error.
    }
    read.value = nullptr;
    read.decoded.clear();
    try {
        read.value = parseRequestText(text);
    } catch (const std::exception& e) {
        read.error = std::current_exception();
        read.error_text = e.what();
    }
    return read;
}

}  // namespace welding_service
