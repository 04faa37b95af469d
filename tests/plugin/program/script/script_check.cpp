/*
 * Helpers the script tests share: joining lines into one newline-terminated text, comparing a text
 * with a golden file or rewriting it, checking that a chunk compiles as Lua text, and recovering
 * each seam's reply from its json_str line.
 */
#include "script_check.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <lua.hpp>

namespace script_test {

// Every line, the last included, ends with a newline; no lines give an empty text.
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

std::string joined(const QStringList& lines) {
  std::vector<std::string> utf8;
  for (const QString& line : lines) utf8.push_back(line.toStdString());
  return joined(utf8);
}

std::string goldenMismatch(const std::string& name, const std::string& text) {
  const std::string path = std::string(SCRIPT_GOLDEN_DIR) + "/" + name;
  // Set to any value, the variable rewrites the golden file and reports no mismatch.
  if (std::getenv("TELM_UPDATE_GOLDEN")) {
    std::ofstream(path, std::ios::binary) << text;
    return {};
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return "no golden file " + path;
  std::ostringstream golden;
  golden << in.rdbuf();
  const std::string expected = golden.str();
  if (expected == text) return {};
  // E.g. expected "abc" and got "abd": at stops at 2 and the message shows "c" against "d"; if one
  // text is a prefix of the other, at is the shorter length.
  std::size_t at = 0;
  while (at < expected.size() && at < text.size() && expected[at] == text[at]) ++at;
  return name + " differs at byte " + std::to_string(at) + ": expected \"" + expected.substr(at, 60) +
         "\", got \"" + text.substr(at, 60) + "\"";
}

std::string luaLoadError(const std::string& chunk) {
  lua_State* state = luaL_newstate();
  // Only compiles, in text mode, so binary chunks are refused; nothing runs.
  const int status = luaL_loadbufferx(state, chunk.data(), chunk.size(), "=script", "t");
  std::string error = status == LUA_OK ? std::string() : std::string(lua_tostring(state, -1));
  lua_close(state);
  return error;
}

std::vector<std::string> seamReplies(const std::vector<std::string>& script) {
  static const std::string prefix = "local json_str = ";
  std::vector<std::string> replies;
  lua_State* state = luaL_newstate();
  for (const auto& line : script) {
    if (line.compare(0, prefix.size(), prefix) != 0) continue;
    // A line local json_str = X becomes return X, evaluated in one state with no standard
    // libraries; a failure or a non-string result yields <not a string>.
    const std::string chunk = "return " + line.substr(prefix.size());
    std::size_t size = 0;
    const char* text = nullptr;
    if (luaL_loadbufferx(state, chunk.data(), chunk.size(), "=reply", "t") == LUA_OK &&
        lua_pcall(state, 0, 1, 0) == LUA_OK)
      text = lua_tolstring(state, -1, &size);
    replies.push_back(text ? std::string(text, size) : std::string("<not a string>"));
    lua_settop(state, 0);
  }
  lua_close(state);
  return replies;
}

}  // namespace script_test
