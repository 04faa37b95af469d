#pragma once
// The plug-in's log lines: Qt message functions, every text behind one prefix.

#include <QString>

#include "global/welding_log.h"

namespace welding {

// The prefix followed directly by `text`.
inline QString logLine(const QString& text) { return QString::fromLatin1(kWeldingLog) + text; }

}  // namespace welding
