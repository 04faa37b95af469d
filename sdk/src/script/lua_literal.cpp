/*
 * Builds Lua source text from arbitrary bytes: double-quoted string literals with escapes for
 * control bytes, and table keys that stay bare only when they are plain Lua names.
 */
#include "orvo_sdk/lua_literal.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace telm {
namespace orvo_sdk {
namespace {

// A name equal to one of these words cannot be used as a bare key.
constexpr std::array<std::string_view, 22> kReservedWords = {
    "and",   "break", "do",  "else", "elseif", "end",    "false", "for",  "function", "goto",  "if",
    "in",    "local", "nil", "not",  "or",     "repeat", "return", "then", "true",     "until", "while"};

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// The short escape Lua knows for `c`, or 0 when it has none.
char shortEscape(char c) {
  switch (c) {
    case '\a': return 'a';
    case '\b': return 'b';
    case '\f': return 'f';
    case '\n': return 'n';
    case '\r': return 'r';
    case '\t': return 't';
    case '\v': return 'v';
    case '\\': return '\\';
    case '"': return '"';
    default: return 0;
  }
}

}  // namespace

void appendLuaStringLiteral(std::string& out, std::string_view text) {
  out.reserve(out.size() + text.size() + 2);
  out.push_back('"');
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Backslash and double quote are escaped as well as the named control characters; the single
    // quote needs no escape inside double quotes.
    if (const char escape = shortEscape(c)) {
      out.push_back('\\');
      out.push_back(escape);
    } else if (byte < 0x20 || byte == 0x7f) {
      // Always three digits, so that a digit after it cannot join the escape.
      char digits[5];
      // Four bytes, a backslash and three digits; the fifth byte holds the NUL that snprintf
      // writes. Example: byte 0x01 becomes \001.
      std::snprintf(digits, sizeof digits, "\\%03u", static_cast<unsigned>(byte));
      out.append(digits, 4);
    } else {
      // Bytes from 0x80 up pass unchanged, so UTF-8 text stays as it is.
      out.push_back(c);
    }
  }
  out.push_back('"');
}

std::string luaStringLiteral(std::string_view text) {
  std::string out;
  appendLuaStringLiteral(out, text);
  return out;
}

bool isLuaIdentifier(std::string_view name) {
  // ASCII only: a letter or underscore first, then letters, digits or underscores. Example: "x1"
  // passes, while "1x" and "end" do not.
  if (name.empty() || !(isAsciiLetter(name.front()) || name.front() == '_')) {
    return false;
  }
  const bool word_chars = std::all_of(name.begin(), name.end(),
                                      [](char c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == '_'; });
  return word_chars && std::find(kReservedWords.begin(), kReservedWords.end(), name) == kReservedWords.end();
}

std::string luaTableKey(std::string_view key) {
  // Example: key "a b" becomes ["a b"], while key "speed" stays speed.
  if (isLuaIdentifier(key)) {
    return std::string(key);
  }
  std::string out = "[";
  appendLuaStringLiteral(out, key);
  out.push_back(']');
  return out;
}

}  // namespace orvo_sdk
}  // namespace telm
