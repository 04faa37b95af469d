/*
 * Converts a JSON value to Lua literal text by recursion that appends to one output string. The
 * nesting depth is passed down, so only arrays and objects are limited.
 */
#include "script/json2lua.h"

#include <cmath>
#include <stdexcept>

#include "orvo_sdk/lua_literal.h"

namespace telm {
namespace orvo_sdk {
namespace {

void appendLua(std::string& out, const nlohmann::json& value, std::size_t depth) {
  using Type = nlohmann::json::value_t;
  switch (value.type()) {
    case Type::array:
    case Type::object: {
      // Depth starts at 0 for the top value, so exactly kMaxLuaNesting nested containers pass and
      // one more throws.
      if (depth >= kMaxLuaNesting) {
        throw std::length_error("value nested deeper than " + std::to_string(kMaxLuaNesting) + " levels");
      }
      const bool is_object = value.is_object();
      out.push_back('{');
      bool first = true;
      // nlohmann's object keeps its members in a std::map: byte order of the keys.
      for (auto it = value.begin(); it != value.end(); ++it) {
        if (!first) out.push_back(',');
        first = false;
        // Array elements get no key, so they fill positions 1, 2 and so on of the Lua table.
        if (is_object) {
          out += luaTableKey(it.key());
          out += " = ";
        }
        appendLua(out, *it, depth + 1);
      }
      out.push_back('}');
      return;
    }
    case Type::string:
      appendLuaStringLiteral(out, value.get_ref<const std::string&>());
      return;
    case Type::boolean:
      out += value.get<bool>() ? "true" : "false";
      return;
    case Type::number_float:
      // JSON text cannot carry NaN or infinity, but a value built in memory can; nil keeps the
      // output a valid Lua literal.
      if (!std::isfinite(value.get<double>())) {
        out += "nil";
        return;
      }
      out += value.dump();
      return;
    case Type::number_integer:
    case Type::number_unsigned:
      out += value.dump();
      return;
    case Type::null:
    case Type::discarded:
    case Type::binary:
      out += "nil";
      return;
  }
}

}  // namespace

std::string decodeJsonToLua(const nlohmann::json& value) {
  std::string out;
  appendLua(out, value, 0);
  return out;
}

}  // namespace orvo_sdk
}  // namespace telm
