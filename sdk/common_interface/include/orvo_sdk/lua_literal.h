#pragma once
// The SDK's one encoder of Lua source literals. Every text that ends up inside
// generated Lua (script chunks, table keys, decoded controller values) goes
// through these functions; nothing is pasted between quotes by hand.
//
// Thread safety: pure functions, callable from any thread.

#include <string>
#include <string_view>

#include "orvo/orvo_export.h"

namespace telm {
namespace orvo_sdk {

/// `text` as a double-quoted Lua string literal that reads back to the same
/// bytes: backslash, quote and control characters are escaped (\n, \t, ... or
/// a three-digit decimal escape), every other byte, UTF-8 included, is kept.
ORVO_API std::string luaStringLiteral(std::string_view text);

/// Appends luaStringLiteral(text) to `out`.
ORVO_API void appendLuaStringLiteral(std::string& out, std::string_view text);

/// Whether `name` is a Lua name: a letter or underscore, then letters, digits
/// and underscores, and not one of Lua's reserved words.
ORVO_API bool isLuaIdentifier(std::string_view name);

/// A table key as Lua writes it in a constructor: `name` for an identifier,
/// otherwise `["text"]` with the text as a string literal.
ORVO_API std::string luaTableKey(std::string_view key);

}  // namespace orvo_sdk
}  // namespace telm
