// JSON text written and read straight, beside the JSON library: the writer
// gives the very bytes of dump(), the reader the very value of parse(), or it
// leaves the text to the library.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>

#include "common/metatype/json_parsing.h"
#include "common/metatype/json_text_reader.h"
#include "common/metatype/json_text_writer.h"
#include "sample_records.h"

namespace {

using nlohmann::json;
using weld_json::JsonTextReader;
using weld_json::NotPlainJson;

template <class T>
std::string written(const T& value) {
    using weld_json::appendJson;  // scalars; records are found beside their types
    std::string out;
    appendJson(out, value);
    return out;
}

TEST(JsonTextWriter, NumbersAreTheLibrarysText) {
    const double special[] = {0.0,
                              -0.0,
                              1.0,
                              -1.0,
                              180.0,
                              0.1,
                              1e-5,
                              1e-4,
                              123456789012345.0,
                              1234567890123456.0,
                              1e21,
                              1e22,
                              5e-324,
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::min(),
                              std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity()};
    for (double v : special) EXPECT_EQ(written(v), json(v).dump()) << v;
    // Any bit pattern, and the short decimals the cell's values are made of.
    std::mt19937_64 random(52);
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t bits = random();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        ASSERT_EQ(written(v), json(v).dump()) << bits;
        const double decimal = static_cast<double>(static_cast<std::int64_t>(bits % 2000001) - 1000000) / 1000.0;
        ASSERT_EQ(written(decimal), json(decimal).dump()) << decimal;
    }
    for (std::int64_t v : {std::numeric_limits<std::int64_t>::min(), std::int64_t{-1}, std::int64_t{0}})
        EXPECT_EQ(written(v), json(v).dump());
    EXPECT_EQ(written(std::numeric_limits<std::uint64_t>::max()), json(std::numeric_limits<std::uint64_t>::max()).dump());
    EXPECT_EQ(written(std::uint8_t{255}), "255");
    EXPECT_EQ(written(true) + written(false), "truefalse");
}

TEST(JsonTextWriter, StringsAreEscapedAsTheLibraryDoes) {
    const std::string texts[] = {"",
                                 "plain",
                                 "quote \" backslash \\ slash /",
                                 "\b\f\n\r\t",
                                 std::string("\0\x01\x1f\x7f", 4),
                                 "Schwei\xc3\x9f" "en \xe7\x84\x8a\xe7\xbc\x9d \xf0\x9f\x94\xa5",
                                 "\xe2\x82\xac at the end \xe2\x82\xac"};
    for (const auto& text : texts) EXPECT_EQ(written(text), json(text).dump()) << text;
    // Not UTF-8 (a stray byte, an overlong form, a surrogate, a cut sequence):
    // the library's own error, and nothing is left behind.
    for (const char* bad : {"a\xff", "\xc0\xaf", "\xed\xa0\x80", "end \xe2\x82"}) {
        std::string out = "kept";
        EXPECT_THROW(weld_json::appendJson(out, std::string(bad)), json::type_error) << bad;
        EXPECT_THROW(json(std::string(bad)).dump(), json::type_error) << bad;
        EXPECT_EQ(out, "kept");
    }
}

TEST(JsonTextWriter, RecordsAreTheDumpOfTheirValues) {
    const WeldFlowInfo flow = samples::flowWithEveryKind();
    EXPECT_EQ(written(flow), json(flow).dump());
    for (const auto& node : flow.nodes) EXPECT_EQ(written(node), json(node).dump()) << json(node.node_type);
    WeldFlowInfo bare;  // empty lists and maps, no skills, no layout
    bare.nodes.resize(2);
    EXPECT_EQ(written(bare), json(bare).dump());
    const Action action = samples::action();
    EXPECT_EQ(written(action), json(action).dump());
    EXPECT_EQ(written(Action{}), json(Action{}).dump());
}

// A flow of megabytes is written in parts side by side; joined, they are the dump, and a name
// that is not UTF-8 gives the error dump() gives for the first such name, wherever it lies.
TEST(JsonTextWriter, LongListsWrittenInPartsAreTheDump) {
    const WeldFlowInfo kinds = samples::flowWithEveryKind();
    WeldFlowInfo flow = kinds;
    for (std::size_t i = 0; flow.nodes.size() < 4000; ++i) {
        WeldNodeInfo node = kinds.nodes[i % kinds.nodes.size()];
        node.line_no = flow.nodes.size();
        node.name = "node " + std::to_string(i);
        flow.nodes.push_back(std::move(node));
    }
    const std::string dump = json(flow).dump();
    ASSERT_GT(dump.size(), std::size_t{1} << 20);
    EXPECT_EQ(written(flow), dump);

    flow.nodes[1500].name = "bad \xc3(";
    flow.nodes[3500].name = "\xff";
    const auto error = [](const std::function<void()>& write) -> std::string {
        try {
            write();
        } catch (const json::type_error& e) {
            return e.what();
        }
        return "no error";
    };
    const std::string expected = error([&] { json(flow).dump(); });
    EXPECT_NE(expected, "no error");
    EXPECT_EQ(error([&] { written(flow); }), expected);
}

// Laid out from its compact text, a value is what dump(indent) writes of it: strings holding
// brackets, commas, colons, quotes and backslashes stay as they are, empty objects and arrays
// stay on one line.
TEST(JsonTextWriter, IndentedTextIsTheLibrarysIndentedDump) {
    WeldFlowInfo escaped = samples::flowWithEveryKind();
    escaped.name = "Naht {\"[a]\": 1, \\\"} \xc3\xa4 \t\x01\x7f";
    const json values[] = {
        json(samples::flowWithEveryKind()),
        json(escaped),
        json(WeldFlowInfo{}),
        json::object(),
        json::array(),
        json{{"a", json::object()}, {"b", json::array()}, {"c", {json::array(), {1, 2.5, "x,y:z"}, nullptr}}},
        json("\\\""),
        json(-0.0),
    };
    for (const int indent : {-1, 0, 1, 4}) {
        for (const json& value : values) {
            std::string out = "prefix";
            weld_json::appendIndented(out, value.dump(), indent);
            EXPECT_EQ(out, "prefix" + value.dump(indent)) << indent << " " << value.dump();
        }
    }
}

constexpr JsonTextReader::Bounds kRoomy{1000000, 256};

// Same value and same kind of number at every place.
bool sameValue(const json& a, const json& b) {
    if (a.type() != b.type()) return false;
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
            if (i.key() != j.key() || !sameValue(*i, *j)) return false;
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!sameValue(a[i], b[i])) return false;
        return true;
    }
    if (a.is_number_float()) return std::memcmp(&a.get_ref<const double&>(), &b.get_ref<const double&>(), sizeof(double)) == 0;
    return a == b;
}

// The reader's value, or why it left the text to the library.
std::string readOrLeave(const std::string& text, JsonTextReader::Bounds bounds = kRoomy) {
    try {
        JsonTextReader in(text, bounds);
        const json value = in.value();
        in.finish();
        const json expected = json::parse(text);
        return sameValue(value, expected) ? "read" : "DIFFERS from parse: " + value.dump();
    } catch (const NotPlainJson&) {
        return "left";
    }
}

TEST(JsonTextReader, ValuesAreTheLibrarysOrLeftToIt) {
    const struct {
        const char* text;
        const char* outcome;
    } rows[] = {
        {R"({"jsonrpc":"2.0","id":1,"method":"m","params":{"a":[1,-2,3.5,true,false,null,"x"]}})", "read"},
        {" \t\r\n[ ] ", "read"},
        {"{}", "read"},
        {R"({"a":1,"a":2})", "read"},  // the later member wins, as in the library
        {"0", "read"},
        {"-0", "read"},  // a signed integer zero
        {"-0.0", "read"},
        {"0.0", "read"},  // the zero most of a seam's numbers are, with and without more after it
        {"[0.0,0.00,0.01,0.05,0.0e1,0.0E-1,-0.0,0.0 ]", "read"},
        {"[0.0.0]", "left"},
        {"[0.0-1]", "left"},
        {"999999999999999999", "read"},  // 18 digits and 19, either side of the short way
        {"-999999999999999999", "read"},
        {"1000000000000000000", "read"},
        {"-1000000000000000000", "read"},
        {"0.0000000000000000000001", "read"},  // 22 decimals and 23
        {"-0.00000000000000000000001", "read"},
        {"0.000000000000000000000000000000000000000000000000000001", "read"},
        {"18446744073709551615", "read"},
        {"18446744073709551616", "read"},  // beyond 64 bits: a float
        {"-9223372036854775808", "read"},
        {"-9223372036854775809", "read"},
        {"1E2", "read"},
        {"1e-2", "read"},
        {"2.2250738585072014e-308", "read"},
        {"0.30000000000000004", "read"},
        {R"("Schwei\u00dfen")", "left"},  // escapes are the library's
        {"\"\xe7\x84\x8a\xe7\xbc\x9d\"", "read"},
        {"\"\xff\"", "left"},
        {"\"\xc0\xaf\"", "left"},
        {"\"tab\there\"", "left"},
        {"\xef\xbb\xbf{}", "left"},  // byte-order mark
        {"1e400", "left"},
        {"1e-400", "left"},
        {"01", "left"},
        {"1.", "left"},
        {".5", "left"},
        {"+1", "left"},
        {"-", "left"},
        {"[1,]", "left"},
        {"{\"a\":1,}", "left"},
        {"{\"a\" 1}", "left"},
        {"[1 2]", "left"},
        {"tru", "left"},
        {"nul", "left"},
        {"", "left"},
        {"{} {}", "left"},
        {"{\"a\":1", "left"},
    };
    for (const auto& row : rows) EXPECT_EQ(readOrLeave(row.text), row.outcome) << row.text;
}

// Long texts are scanned many bytes at a time: a quote, an escape, a control character, a byte
// beyond ASCII or the end of the text is found at every place of such a step.
TEST(JsonTextReader, TextsOfEveryLengthStopAtTheirFirstSpecialByte) {
    const struct {
        std::string special;
        const char* outcome;
    } specials[] = {
        {"\\n", "left"}, {"\t", "left"}, {std::string(1, '\x01'), "left"}, {"\x7f", "read"},
        {"\xc3\x9f", "read"}, {"\xff", "left"}, {"\"", "read"},  // a quote ends the text early
    };
    for (std::size_t length = 0; length < 40; ++length) {
        const std::string plain(length, 'a');
        EXPECT_EQ(readOrLeave("\"" + plain + "\""), "read") << length;
        EXPECT_EQ(readOrLeave("\"" + plain), "left") << length;  // never closed
        for (const auto& s : specials) {
            for (std::size_t at = 0; at <= length; ++at) {
                std::string text = "\"" + plain.substr(0, at) + s.special + plain.substr(at) + "\"";
                if (s.special == "\"") text = "[" + text.substr(0, at + 2) + "]";
                EXPECT_EQ(readOrLeave(text), s.outcome) << length << " " << at << " " << text;
            }
        }
    }
}

// Decimals of every length and scale, as a seam's numbers and beyond: the
// reader's double is the library's, bit for bit, at the edges of exactness too.
TEST(JsonTextReader, DecimalsAreTheLibrarysToTheLastBit) {
    for (const char* text : {"0.1", "-0.15", "0.35", "180.0", "-0.0", "0.30000000000000004", "123456789012345.6",
                             "999999999999999.9", "1.5e22", "1e23", "9.007199254740993e15", "0.000001e-16",
                             "1e-22", "1.0e-23", "4.35E-2", "1e+22", "123456789012345e7"})
        EXPECT_EQ(readOrLeave(text), "read") << text;
    std::mt19937_64 random(52);
    for (int i = 0; i < 200000; ++i) {
        const int length = 1 + static_cast<int>(random() % 18);
        std::string digits;
        for (int k = 0; k < length; ++k) digits += static_cast<char>('0' + random() % 10);
        digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));  // no leading zeros
        std::string text = random() % 2 ? "-" : "";
        const std::size_t point = random() % (digits.size() + 1);
        text += point == 0 ? "0." + digits : point < digits.size() ? digits.substr(0, point) + "." + digits.substr(point) : digits + ".0";
        if (random() % 3 == 0) text += "e" + std::to_string(static_cast<int>(random() % 61) - 30);
        ASSERT_EQ(readOrLeave(text), "read") << text;
    }
}

TEST(JsonTextReader, BoundsCountEveryValueAndLevel) {
    // An object, its key, an array, a number: four values, two levels.
    const std::string text = R"({"a":[1]})";
    EXPECT_EQ(readOrLeave(text, {4, 2}), "read");
    EXPECT_EQ(readOrLeave(text, {3, 2}), "left");
    EXPECT_EQ(readOrLeave(text, {4, 1}), "left");
    EXPECT_EQ(readOrLeave(std::string(256, '[') + std::string(256, ']')), "read");
    EXPECT_EQ(readOrLeave(std::string(257, '[') + std::string(257, ']')), "left");
}

// Nesting deeper than the bound is refused with its own error, however deep a text goes and
// whatever bound a caller asks for: value() recurses once per level, and never past 256 of them.
TEST(JsonTextReader, DeepNestingIsRefusedAtMost256LevelsDown) {
    const auto nested = [](std::size_t levels, const std::string& open, const std::string& close) {
        std::string text;
        for (std::size_t i = 0; i < levels; ++i) text += open;
        text += "0";
        for (std::size_t i = 0; i < levels; ++i) text += close;
        return text;
    };
    constexpr std::size_t kAny = std::numeric_limits<std::size_t>::max();
    const struct {
        std::size_t levels;
        const char* open;
        const char* close;
        int asked_depth;
        const char* outcome;
    } rows[] = {
        {256, "[", "]", 1 << 20, "read"},
        {257, "[", "]", 1 << 20, "values nested deeper than 256 levels"},
        {256, "{\"a\":", "}", std::numeric_limits<int>::max(), "read"},
        {257, "{\"a\":", "}", std::numeric_limits<int>::max(), "values nested deeper than 256 levels"},
        {200000, "[", "]", 1 << 20, "values nested deeper than 256 levels"},
        {200000, "{\"a\":[", "]}", 1 << 20, "values nested deeper than 256 levels"},
        {200000, "[", "]", 16, "values nested deeper than 16 levels"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.levels) + " of " + row.open + ", asked " + std::to_string(row.asked_depth));
        std::string outcome;
        try {
            const std::string text = nested(row.levels, row.open, row.close);
            JsonTextReader in(text, {kAny, row.asked_depth});
            in.value();
            in.finish();
            outcome = "read";
        } catch (const weld_json::NestedTooDeep& e) {
            outcome = e.what();
        } catch (const NotPlainJson&) {
            outcome = "left for another reason";
        }
        EXPECT_EQ(outcome, row.outcome);
    }
}

// A list whose text is exactly the one expected is taken whole, counted as if read value by value.
TEST(JsonTextReader, ExactTextIsTakenWholeWithinTheBounds) {
    constexpr char kZeros[] = "[0.0,0.0,0.0]";
    const auto take = [&](const std::string& text, JsonTextReader::Bounds bounds) {
        JsonTextReader in(text, bounds);
        if (!in.skipIfExactly(kZeros, 3)) return "kept at " + std::to_string(in.offset());
        in.finish();
        return std::string("taken");
    };
    EXPECT_EQ(take(" [0.0,0.0,0.0] ", {4, 1}), "taken");
    EXPECT_EQ(take("[0.0,0.0,0.0]", {3, 1}), "kept at 0");  // four values: the list and its three
    EXPECT_EQ(take("[0.0,0.0,0.0]", {4, 0}), "kept at 0");
    EXPECT_EQ(take("[0.0,0.0,0.1]", kRoomy), "kept at 0");
    EXPECT_EQ(take("[0.0,0.0,0.0", kRoomy), "kept at 0");
    EXPECT_EQ(take("[0.0, 0.0,0.0]", kRoomy), "kept at 0");
}

// A key expected next is taken at its exact text and counted as nextKey() counts it; anything
// else is left, unread, to nextKey().
TEST(JsonTextReader, ExpectedKeysAreTakenAtTheirExactText) {
    JsonTextReader in(R"({"a":1,"bc":2, "d":3,"e":4})", kRoomy);
    std::string_view key;
    in.beginObject();
    EXPECT_FALSE(in.takeKey("bc"));  // another key
    EXPECT_TRUE(in.takeKey("a"));
    EXPECT_EQ(in.value(), 1);
    EXPECT_FALSE(in.takeKey("b"));  // the start of a key is not the key
    EXPECT_TRUE(in.takeKey("bc"));
    EXPECT_EQ(in.value(), 2);
    EXPECT_FALSE(in.takeKey("d"));  // white space after the comma
    ASSERT_TRUE(in.nextKey(key));
    EXPECT_EQ(key, "d");
    EXPECT_EQ(in.value(), 3);
    EXPECT_TRUE(in.takeKey("e"));
    EXPECT_EQ(in.value(), 4);
    EXPECT_FALSE(in.takeKey("e"));  // the object's end
    EXPECT_FALSE(in.nextKey(key));
    in.finish();

    JsonTextReader bounded(R"({"a":1})", {1, 1});  // the object is the one value allowed
    bounded.beginObject();
    EXPECT_THROW(bounded.takeKey("a"), NotPlainJson);
}

TEST(JsonTextReader, WalksObjectsAndArraysMemberByMember) {
    JsonTextReader in(R"( {"first": [1, {"x": null}], "second": {} } )", kRoomy);
    std::string seen;
    in.beginObject();
    for (std::string_view key; in.nextKey(key);) {
        seen += std::string(key) + ":";
        if (in.peek() == '[') {
            in.beginArray();
            while (in.nextElement()) seen += in.value().dump() + ";";
        } else {
            seen += in.value().dump();
        }
    }
    in.finish();
    EXPECT_EQ(seen, R"(first:1;{"x":null};second:{})");
}

}  // namespace
