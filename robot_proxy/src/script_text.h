#pragma once
// Texts of script events as the proxy passes them on.

#include <QString>

namespace telm::orvo_sdk {

// One pass: backslash + n -> line feed, + t -> tab, + backslash -> backslash;
// a backslash before any other character drops both; a final backslash stays.
QString unescapeScriptText(const QString& text);
// Drops the enclosing double quotes of a text of at least 5 characters that starts and ends with
// one.
QString unquoteScriptText(const QString& text);

}  // namespace telm::orvo_sdk
