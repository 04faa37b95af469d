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

// False when the text cannot hold more values than the bound. Every value but
// the first follows a comma, a colon or an opening bracket (in plain JSON; such
// characters in strings only raise the count).
bool mayHoldTooManyValues(const std::string& text) {
    if (text.size() < kMaxRequestValues) return false;
    const auto isMark = [](char c) { return static_cast<unsigned>((c == ',') | (c == ':') | (c == '[') | (c == '{')); };
    // In blocks of a fixed length, which the compiler vectorises also at -O2:
    // about a quarter of a millisecond for the largest seam.
    constexpr std::size_t kBlock = 64;
    std::size_t marks = 0;
    std::size_t i = 0;
    for (; i + kBlock <= text.size(); i += kBlock) {
        unsigned in_block = 0;
        for (std::size_t j = 0; j < kBlock; ++j) in_block += isMark(text[i + j]);
        marks += in_block;
    }
    for (; i < text.size(); ++i) marks += isMark(text[i]);
    return marks + 1 > kMaxRequestValues;
}

void refuseOverBounds(RequestText& read, const weld_json::OverBounds& over) {
    const RequestTooLarge refusal = over.tooDeep() ? RequestTooLarge::nestedTooDeep() : RequestTooLarge::tooManyValues();
    read.value = nullptr;
    read.decoded.clear();
    read.error = std::make_exception_ptr(refusal);
    read.error_text = refusal.what();
}

}  // namespace

json RequestText::idForErrors() const { return requestIdOf(value); }

RequestText readRequestText(const std::string& text) {
    RequestText read;
    read.text_bytes = text.size();
    // The library's parse, and the reading below, would stop where a bound is
    // exceeded: such a text is refused there, before anything is built of it.
    try {
        if (mayHoldTooManyValues(text)) {
            JsonTextReader in(text, kBounds);
            in.skip();
        }
    } catch (const weld_json::OverBounds& over) {
        refuseOverBounds(read, over);
        return read;
    } catch (const std::exception&) {
        // Not plain: the reading below finds out.
    }
    try {
        JsonTextReader in(text, kBounds);
        FlowRead flow;
        read.value = readRequest(in, flow);
        in.finish();
        if (flow) read.decoded.emplace(&read.value.at("params").at("weld_flow_info"), std::move(*flow));
        return read;
    } catch (const weld_json::OverBounds& over) {
        refuseOverBounds(read, over);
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
