#pragma once
// Checks of generated controller script: golden files and Lua 5.4's own parser.
#include <QStringList>
#include <string>
#include <vector>

namespace script_test {

// The lines as the host writes them: each followed by a line feed.
std::string joined(const std::vector<std::string>& lines);
std::string joined(const QStringList& lines);

// Empty when `text` equals golden/<name>; else what differs. With TELM_UPDATE_GOLDEN set
// the file is written instead.
std::string goldenMismatch(const std::string& name, const std::string& text);

// Empty when Lua 5.4 compiles `chunk`; else its error message.
std::string luaLoadError(const std::string& chunk);

// The values of the "local json_str = <literal>" lines of a script, in order, as Lua reads them.
std::vector<std::string> seamReplies(const std::vector<std::string>& script);

}  // namespace script_test
