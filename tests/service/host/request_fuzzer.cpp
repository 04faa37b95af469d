/*
 * Produces a seeded, reproducible stream of JSON-RPC request texts from one mt19937, so a seed
 * always replays the same sequence. next chooses between a well-typed call of the test.* methods,
 * a batch, a plain request, a bare value, or a request damaged by byte-level and value-level
 * edits. randomValue recurses with a depth that cuts off nesting, and randomString joins fixed
 * pieces, escapes among them, inside quotes. isWellFormedReply and isUtf8 judge the service's
 * answers using nlohmann::json.
 */
#include "request_fuzzer.h"

#include <nlohmann/json.hpp>

namespace welding_service::testing {

using nlohmann::json;

RequestFuzzer::RequestFuzzer(std::uint32_t seed) : rng_(seed) {
    // The list includes an empty name and unknown names, so "method not found" paths are reached
    // too.
    methods_ = {"getWeldSeamInstruction", "calibrateHandEye", "Welder.setWeldingMachineType",
                "Welder.convertCurrentToAnalogVoltage", "Welder.convertVoltageToAnalogVoltage",
                "Welder.getWeldingParameterControlMethod", "Welder.getAllWeldingMachineModel",
                "Welder.updateWeldingCurve", "Welder.deleteWeldingCurve", "Welder.getAllWeldingCurve",
                "Welder.renameWeldingCurve", "ProgramSignal.setSignalType", "ProgramSignal.getSlaveEvent",
                "ProgramSignal.setIoRecipe", "ProgramSignal.InstructionHostRunResult", "test.add", "test.scale",
                "test.sum", "test.name", "rpc.x", "", "nosuch"};
}

std::string RequestFuzzer::randomString() {
    static const std::vector<std::string> pieces = {
        "a", "M500", "XYZ", "line_number", "tcp_pose", "\\u0000", "\\ud800", "\\\"", "\xc3\xa4", "\xe6\xbc\xa2",
        "\xff", "\xc3", "\\n", "{", "]", "name", "ports", "weld_flow_info"};
    std::string s;
    // Joins zero to four pieces, so the empty string "" is possible. Pieces are copied as raw
    // text, so the result need not be a valid JSON string.
    for (int n = below(5); n > 0; --n) s += pieces[below(static_cast<int>(pieces.size()))];
    return "\"" + s + "\"";
}

std::string RequestFuzzer::randomValue(int depth) {
    // Above depth 3, only choices 0 to 6 remain, and all of them are scalars, so nesting stops.
    // For example, randomValue(4) never recurses. Choice 7 gives an array; choices 8 and 9 give an
    // object.
    switch (below(depth > 3 ? 7 : 10)) {
        case 0: return "null";
        case 1: return below(2) ? "true" : "false";
        case 2: {
            static const char* numbers[] = {"0", "-1", "1", "2147483647", "2147483648", "-2147483649",
                                            "18446744073709551615", "18446744073709551616", "1e308", "-1e400",
                                            "1.5", "-0.0", "9007199254740993", "200"};
            // The index range matches the fourteen entries.
            return numbers[below(14)];
        }
        case 3:
        case 4: return randomString();
        // Yields an integer from -500 to 499.
        case 5: return std::to_string(below(1000) - 500);
        case 6: return "0.25";
        case 7: {
            std::string a = "[";
            // Up to six elements. The count n runs down to 1, so every element but the last gets a
            // comma.
            for (int n = below(7); n > 0; --n) a += randomValue(depth + 1) + (n > 1 ? "," : "");
            return a + "]";
        }
        default: {
            static const char* keys[] = {"type", "name", "old_name", "curve", "ports", "event", "actual_current",
                                         "stop_parameters", "line_number", "tcp_pose", "q", "timestamp", "x"};
            std::string o = "{";
            // Keys are drawn independently, so duplicate keys can occur.
            for (int n = below(6); n > 0; --n)
                o += "\"" + std::string(keys[below(13)]) + "\":" + randomValue(depth + 1) + (n > 1 ? "," : "");
            return o + "}";
        }
    }
}

// "jsonrpc" appears 9 times in 10 and is "2.0" 19 times in 20 of those. The method is a listed
// name 19 times in 20. "params" appears 3 times in 4. "id" appears 4 times in 5 and is a number 2
// times in 3 of those.
std::string RequestFuzzer::validRequest() {
    std::string r = "{";
    if (below(10)) r += below(20) ? R"("jsonrpc":"2.0",)" : R"("jsonrpc":)" + randomValue(3) + ",";
    r += R"("method":)" + (below(20) ? "\"" + methods_[below(static_cast<int>(methods_.size()))] + "\"" : randomValue(3));
    if (below(4)) r += R"(,"params":)" + randomValue(below(2));
    if (below(5)) r += R"(,"id":)" + (below(3) ? std::to_string(below(100)) : randomValue(3));
    return r + "}";
}

std::string RequestFuzzer::mutate(std::string text) {
    // One to four edits. A resize can empty the text, which ends the loop early; the emptiness
    // check also keeps below(size) from getting zero.
    for (int n = 1 + below(4); n > 0 && !text.empty(); --n) {
        const std::size_t at = static_cast<std::size_t>(below(static_cast<int>(text.size())));
        switch (below(6)) {
            case 0: text[at] = static_cast<char>(below(256)); break;
            case 1: text.insert(at, 1, static_cast<char>(below(256))); break;
            // erase clamps the count at the end of the text.
            case 2: text.erase(at, static_cast<std::size_t>(1 + below(8))); break;
            case 3: text.resize(at); break;
            // Duplicates up to fifteen characters starting at the edit position.
            case 4: text.insert(at, text.substr(at, static_cast<std::size_t>(below(16)))); break;
            default: text.insert(at, randomValue(0)); break;
        }
    }
    return text;
}

std::string RequestFuzzer::wellTypedCall() {
    const std::string id = R"(,"id":)" + std::to_string(below(1000)) + "}";
    // Method names and parameter shapes are fixed, but test.scale's factor is any random value,
    // and test.name gets a string that may be invalid.
    switch (below(4)) {
        case 0:
            return R"({"jsonrpc":"2.0","method":"test.add","params":[)" + std::to_string(below(2000) - 1000) + "," +
                   std::to_string(below(100)) + "]" + id;
        case 1: return R"({"jsonrpc":"2.0","method":"test.name","params":{"name":)" + randomString() + "}" + id;
        case 2: return R"({"jsonrpc":"2.0","method":"test.scale","params":{"factor":)" + randomValue(9) + "}" + id;
        default: return R"({"jsonrpc":"2.0","method":"test.noargs")" + id;
    }
}

std::string RequestFuzzer::next() {
    // One call in eight is well typed. Of the rest, in tenths: one batch of zero to four requests
    // (an empty batch is possible), three plain requests, one bare value, and five mutated texts.
    if (below(8) == 0) return wellTypedCall();
    switch (below(10)) {
        case 0: {
            std::string batch = "[";
            for (int n = below(5); n > 0; --n) batch += validRequest() + (n > 1 ? "," : "");
            return batch + "]";
        }
        case 1:
        case 2:
        case 3: return validRequest();
        case 4: return randomValue(0);
        // Four times in five a single request is mutated; otherwise a two-request batch is.
        default: return mutate(below(5) ? validRequest() : "[" + validRequest() + "," + validRequest() + "]");
    }
}

namespace {

bool isReplyObject(const json& r) {
    // A reply has exactly three members: "jsonrpc" "2.0", "id", and either "result" or "error". A
    // missing "jsonrpc" reads as null and fails the comparison.
    if (!r.is_object() || r.value("jsonrpc", json()) != "2.0" || !r.contains("id")) return false;
    if (r.contains("result")) return r.size() == 3;
    if (!r.contains("error") || r.size() != 3) return false;
    const json& e = r["error"];
    return e.is_object() && e.contains("code") && e["code"].is_number_integer() && e.contains("message") &&
           e["message"].is_string();
}

}  // namespace

// Building a JSON string and dumping it throws for invalid UTF-8 under nlohmann's default error
// handling; that throw is the test.
bool isUtf8(const std::string& text) {
    try {
        json(text).dump();
        return true;
    } catch (const json::exception&) {
        return false;
    }
}

bool isWellFormedReply(const std::string& text) {
    json reply;
    try {
        reply = json::parse(text);
    } catch (const json::exception&) {
        return false;
    }
    // A text that parses to the empty string counts as well formed.
    if (reply == "") return true;
    if (reply.is_array()) {
        // Each element of an array reply must be a reply object; an empty array passes.
        for (const auto& r : reply)
            if (!isReplyObject(r)) return false;
        return true;
    }
    return isReplyObject(reply);
}

}  // namespace welding_service::testing
