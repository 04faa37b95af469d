// Lua literals and the decoding of controller values: golden texts, and every
// output loaded by Lua 5.4 and read back, so that text that only looks right
// (a bad escape, a bare reserved word as a key) fails here.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include <lua.hpp>
#include <nlohmann/json.hpp>

#include "orvo_sdk/lua_literal.h"
#include "script/json2lua.h"

namespace {

using nlohmann::json;
using telm::orvo_sdk::decodeJsonToLua;
using telm::orvo_sdk::isLuaIdentifier;
using telm::orvo_sdk::luaStringLiteral;
using telm::orvo_sdk::luaTableKey;

// One Lua state that evaluates expressions and reads their values back as JSON.
class Lua {
 public:
  // The state gets no standard libraries, so only plain expressions evaluate.
  Lua() : L_(luaL_newstate()) {}
  ~Lua() { lua_close(L_); }
  // The destructor closes the state, so a copy would close it twice.
  Lua(const Lua&) = delete;
  Lua& operator=(const Lua&) = delete;

  // Evaluates `expression`; the error text of Lua, or empty on success (the
  // value is then read with value()).
  std::string eval(const std::string& expression) {
    // Empties the stack, so value() reads only this evaluation's result at the top.
    lua_settop(L_, 0);
    // The decoded text must form a single expression. A statement fails to load.
    const std::string chunk = "return " + expression;
    // Load errors and runtime errors both leave their message on top of the stack. The call asks
    // for exactly one result.
    if (luaL_loadbuffer(L_, chunk.data(), chunk.size(), "decoded") != LUA_OK ||
        lua_pcall(L_, 0, 1, 0) != LUA_OK) {
      return lua_tostring(L_, -1);
    }
    return {};
  }

  // Valid only after eval returned an empty string.
  json value() { return toJson(-1); }

 private:
  // Arrays come back from tables whose keys are 1..n (holes as null), objects
  // from tables with string keys.
  json toJson(int index) {
    // Values that Lua cannot produce from decoded literals, such as functions, become a marker
    // string that will not match any expected value.
    switch (lua_type(L_, index)) {
      case LUA_TNIL: return nullptr;
      case LUA_TBOOLEAN: return lua_toboolean(L_, index) != 0;
      // Every number reads back as a double, which is why normalized() converts the input's
      // numbers too.
      case LUA_TNUMBER: return lua_tonumber(L_, index);
      case LUA_TSTRING: {
        std::size_t size = 0;
        const char* text = lua_tolstring(L_, index, &size);
        return std::string(text, size);
      }
      // An absolute index is needed because lua_next pushes keys and values, which would shift a
      // relative index.
      case LUA_TTABLE: return tableToJson(lua_absindex(L_, index));
      default: return "<unexpected Lua type>";
    }
  }

  // Any string key makes the result an object, and integer keys are then left out. Otherwise each
  // key is taken as a 1-based position, with missing positions filled with null. A table with no
  // entries reads back as an empty array.
  json tableToJson(int table) {
    json array = json::array();
    json object = json::object();
    bool has_string_key = false;
    lua_pushnil(L_);
    while (lua_next(L_, table) != 0) {
      if (lua_type(L_, -2) == LUA_TSTRING) {
        has_string_key = true;
        object[lua_tostring(L_, -2)] = toJson(-1);
      } else {
        const auto position = static_cast<std::size_t>(lua_tointeger(L_, -2));
        while (array.size() < position) array.push_back(nullptr);
        array[position - 1] = toJson(-1);
      }
      // Pops only the value, leaving the key for the next lua_next.
      lua_pop(L_, 1);
    }
    return has_string_key ? object : array;
  }

  lua_State* L_;
};

// What survives the trip through Lua: numbers as doubles, empty objects as
// empty tables (arrays), null members and trailing nulls of arrays dropped
// (a Lua table cannot hold nil).
json normalized(const json& value) {
  // Integers compare as doubles, matching what toJson returns.
  if (value.is_number()) return value.get<double>();
  if (value.is_object()) {
    json out = json::object();
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (!it->is_null()) out[it.key()] = normalized(*it);
    }
    // An object left empty, also after its null members are dropped, compares as an empty array,
    // since an empty table reads back that way.
    return out.empty() ? json::array() : out;
  }
  if (value.is_array()) {
    json out = json::array();
    for (const auto& element : value) out.push_back(normalized(element));
    while (!out.empty() && out.back().is_null()) out.erase(out.size() - 1);
    return out;
  }
  return value;
}

// One decode case: a name, the JSON input, and the exact Lua text expected.
struct DecodeCase {
  const char* name;
  const char* json_text;
  const char* lua_text;
};

// Object keys come out in byte order ("1x" < "_ok" < "end"). Identifiers stay bare and other keys
// become bracketed string literals. Whole floats keep ".0", large and small ones use exponent
// form. Controls become decimal escapes, and NUL before a digit takes three digits ("\0001") so
// the digit is not absorbed.
const DecodeCase kDecodeCases[] = {
    {"array", R"([1,2,3])", "{1,2,3}"},
    {"object_keys_sorted", R"({"b":true,"a":7})", "{a = 7,b = true}"},
    {"null_and_empty_object", R"([null,{}])", "{nil,{}}"},
    {"nested_any_depth", R"({"a":[1,{"b":[],"c":{"d":null}}]})", "{a = {1,{b = {},c = {d = nil}}}}"},
    {"string", R"("abc")", R"("abc")"},
    {"null", "null", "nil"},
    {"booleans", "[true,false]", "{true,false}"},
    {"float_whole", "2.0", "2.0"},
    {"float_half", "0.5", "0.5"},
    {"float_zero", "0.0", "0.0"},
    {"float_large", "1e15", "1e+15"},
    {"float_small", "0.000015", "1.5e-05"},
    {"integers", "[0,-3,18446744073709551615,-9223372036854775808]",
     "{0,-3,18446744073709551615,-9223372036854775808}"},
    {"key_with_blank", R"({"a b":1})", R"({["a b"] = 1})"},
    {"keys_digit_first_reserved_underscore", R"({"1x":1,"end":2,"_ok":3})", R"({["1x"] = 1,_ok = 3,["end"] = 2})"},
    {"key_that_closes_the_bracket", R"({"x\"]=1 os.exit() --":"v"})", R"({["x\"]=1 os.exit() --"] = "v"})"},
    {"key_empty", R"({"":1})", R"({[""] = 1})"},
    {"key_not_ascii", R"({"schl\u00fcssel":1})", "{[\"schl\xc3\xbcssel\"] = 1}"},
    {"key_with_line_feed", R"({"a\nb":1})", R"({["a\nb"] = 1})"},
    {"string_line_feed", R"("line\nbreak")", R"("line\nbreak")"},
    {"string_quote_backslash", R"("q\"b\\s")", R"("q\"b\\s")"},
    {"string_controls", R"("\u0001x\u007f\t\r\b\f")", R"("\001x\127\t\r\b\f")"},
    {"string_nul_then_digit", R"("\u00001")", R"("\0001")"},
    {"string_long_bracket_and_braces", R"("]]--[[ } { ")", R"("]]--[[ } { ")"},
    {"string_utf8_kept", R"("caf\u00e9 \u2713")", "\"caf\xc3\xa9 \xe2\x9c\x93\""},
};

class DecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, GivesTheGoldenText) {
  EXPECT_EQ(decodeJsonToLua(json::parse(GetParam().json_text)), GetParam().lua_text);
}

// Checks beyond the golden text that Lua accepts the output and that it reads back to the input,
// up to what a Lua table can hold.
TEST_P(DecodeTest, LoadsInLuaToTheSameValue) {
  const json input = json::parse(GetParam().json_text);
  const std::string text = decodeJsonToLua(input);
  Lua lua;
  const std::string error = lua.eval(text);
  ASSERT_EQ(error, "") << text;
  EXPECT_EQ(normalized(lua.value()), normalized(input)) << text;
}

INSTANTIATE_TEST_SUITE_P(Values, DecodeTest, testing::ValuesIn(kDecodeCases),
                         [](const testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });

// NaN and both infinities become nil, also inside an array.
TEST(DecodeJsonToLua, NumbersThatAreNotFiniteBecomeNil) {
  for (const double value : {std::nan(""), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(decodeJsonToLua(json(value)), "nil") << value;
  }
  EXPECT_EQ(decodeJsonToLua(json::array({1.5, std::nan("")})), "{1.5,nil}");
}

// Wraps 1 in depth arrays: depth 2 gives [[1]].
json nestedArrays(std::size_t depth) {
  json value = 1;
  for (std::size_t i = 0; i < depth; ++i) value = json::array({value});
  return value;
}

// The deepest allowed input must also stay within what Lua's parser accepts.
TEST(DecodeJsonToLua, DeepestAllowedNestingStillLoadsInLua) {
  const std::string text = decodeJsonToLua(nestedArrays(telm::orvo_sdk::kMaxLuaNesting));
  Lua lua;
  EXPECT_EQ(lua.eval(text), "");
}

// One level more raises std::length_error for arrays. The object chain wraps kMaxLuaNesting + 1
// times around an empty object and raises as well.
TEST(DecodeJsonToLua, DeeperNestingIsRefused) {
  EXPECT_THROW(decodeJsonToLua(nestedArrays(telm::orvo_sdk::kMaxLuaNesting + 1)), std::length_error);
  json object = json::object();
  for (std::size_t i = 0; i <= telm::orvo_sdk::kMaxLuaNesting; ++i) object = json{{"k", object}};
  EXPECT_THROW(decodeJsonToLua(object), std::length_error);
}

// Each of the 256 byte values is followed by '7'. A numeric escape that left the digit to join it
// would read back as a different byte.
TEST(LuaStringLiteral, EveryByteReadsBackUnchangedAlsoBeforeADigit) {
  std::string text;
  for (int byte = 0; byte < 256; ++byte) {
    text.push_back(static_cast<char>(byte));
    text.push_back('7');  // a digit after a numeric escape must not join it
  }
  const std::string literal = luaStringLiteral(text);
  Lua lua;
  ASSERT_EQ(lua.eval(literal), "");
  EXPECT_EQ(lua.value(), json(text));
  EXPECT_EQ(literal.find('\n'), std::string::npos) << "a literal stays on one line";
}

// Lua's short escapes are used where they exist, and the empty string is just two quotes.
TEST(LuaStringLiteral, ShortEscapesWhereLuaHasThem) {
  EXPECT_EQ(luaStringLiteral("a\"b\\c\n\t\r\a\b\f\v"), R"("a\"b\\c\n\t\r\a\b\f\v")");
  EXPECT_EQ(luaStringLiteral(""), R"("")");
}

// Matching is case-sensitive and covers whole words only: "Ende", "endX" and "nil_" are names,
// while "end", "nil", "while" and "goto" are not. Bytes outside ASCII are not accepted.
// luaTableKey leaves names bare and brackets everything else as a string literal.
TEST(LuaIdentifier, NamesAndNonNames) {
  for (const char* name : {"a", "_", "_x9", "blink", "Ende", "endX", "nil_"}) {
    EXPECT_TRUE(isLuaIdentifier(name)) << name;
    EXPECT_EQ(luaTableKey(name), name);
  }
  for (const char* name : {"", "9a", "a-b", "a b", "end", "nil", "while", "goto", "a.b", "a\n", "caf\xc3\xa9", "a()"}) {
    EXPECT_FALSE(isLuaIdentifier(name)) << name;
    EXPECT_EQ(luaTableKey(name), "[" + luaStringLiteral(name) + "]");
  }
}

}  // namespace
