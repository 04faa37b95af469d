#pragma once
// Turns the JSON value of a controller variable into Lua literal text.

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

#include "orvo/orvo_export.h"

namespace telm {
namespace orvo_sdk {

/// Deepest nesting of arrays and objects decodeJsonToLua converts (Lua's own
/// parser refuses constructors nested much deeper).
inline constexpr std::size_t kMaxLuaNesting = 100;

/// The Lua literal of `value`: nil, true/false, a number as JSON writes it, a
/// string literal, or a table constructor ({a,b} for arrays, {key = value,...}
/// for objects, keys in byte order, ["key"] = for keys that are no Lua names).
/// Numbers that are not finite become nil. Throws std::length_error for values
/// nested deeper than kMaxLuaNesting.
ORVO_API std::string decodeJsonToLua(const nlohmann::json& value);

}  // namespace orvo_sdk
}  // namespace telm
