#pragma once
// The plug-in's log lines: Qt message functions, every text behind one prefix.

#include <QString>

namespace welding {

inline constexpr char kLogPrefix[] = "[Welding]->";

// The prefix followed directly by `text`.
inline QString logLine(const QString& text) { return QString::fromLatin1(kLogPrefix) + text; }

}  // namespace welding
