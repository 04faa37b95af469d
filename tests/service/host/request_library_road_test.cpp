// Requests that the fast reader leaves to the JSON library (an escape in a
// string is enough) are read and bounded as the fast reader reads and bounds
// them, with the library's own value or error, in time linear in their size.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "welding_service/request_text.h"

namespace {

using nlohmann::json;

// `count` copies of `item` between `head` and `tail`, separated by commas.
std::string repeated(const std::string& head, const std::string& item, int count, const std::string& tail) {
    std::string text = head;
    text.reserve(head.size() + (item.size() + 1) * static_cast<std::size_t>(count) + tail.size());
    for (int i = 0; i < count; ++i) (text += i ? "," : "") += item;
    return text + tail;
}

// An object whose first member holds an escape, then "a": the values below; it counts 5 values
// besides them (the object, two keys, the string and the array).
std::string escapedList(const std::string& item, int count, const std::string& first = "") {
    return repeated(R"({"x":"\n","a":[)" + first, item, count, "]}");
}

// An object of `count` members "k0": {}, "k1": {}, … after one whose key holds an escape.
std::string escapedMembers(int count) {
    std::string text = R"({"\n":0)";
    for (int i = 0; i < count; ++i) text += R"(,"k)" + std::to_string(i) + R"(":{})";
    return text + "}";
}

std::string nested(int depth) {
    return R"(["\n",)" + std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']') + "]";
}

// The library's parse of the text: its value, or its error's text.
std::string libraryReading(const std::string& text, json& value) {
    try {
        value = json::parse(text);
        return "";
    } catch (const json::exception& e) {
        return e.what();
    }
}

TEST(RequestLibraryRoad, ReadsAndBoundsAsTheFastReader) {
    const std::string kTooMany = "more than 1000000 values in one request";
    const std::string kTooDeep = "values nested deeper than 256 levels";
    struct Case {
        const char* what;
        std::string text;
        std::string refusal;  // empty: read as the library reads it (its value or its error)
    };
    const Case cases[] = {
        // An array of objects, and an object of objects: each object's end once cost a look
        // through all that came before it in its container.
        {"array of objects", escapedList("{}", 100000), ""},
        {"object of objects", escapedMembers(50000), ""},
        {"values at the bound", escapedList("0", 1000000 - 5), ""},
        {"values over the bound", escapedList("0", 1000000 - 4), kTooMany},
        {"a syntax error before the bound", escapedList("0", 1200000, "0 x,"), ""},
        {"a syntax error after the bound", escapedList("0", 1200000) + "x", kTooMany},
        {"nesting at the bound", nested(255), ""},
        {"nesting over the bound", nested(256), kTooDeep},
        {"a syntax error", R"({"jsonrpc":"2.0","x":"\n","id":1,})", ""},
        {"a cut text", R"({"jsonrpc":"2.0","x":"\n","params":[1,2)", ""},
        {"a number beyond a double", R"({"x":"\n","a":1e999})", ""},
        {"text after the value", R"({"x":"\n"} {})", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const welding_service::RequestText read = welding_service::readRequestText(c.text);
        if (!c.refusal.empty()) {
            EXPECT_EQ(read.error_text, c.refusal);
            EXPECT_TRUE(read.value.is_null());
            continue;
        }
        json expected;
        const std::string error = libraryReading(c.text, expected);
        EXPECT_EQ(read.error_text, error);
        EXPECT_EQ(bool(read.error), !error.empty());
        EXPECT_TRUE(read.value == expected) << read.value.dump().substr(0, 200);
    }
}

}  // namespace
