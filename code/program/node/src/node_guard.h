#pragma once
// Log lines of the program node; its slots, timers, callbacks and threads run their steps
// through the plug-in's one guard.
#include <QDebug>
#include <QString>

#include "global/guarded.h"
#include "global/welding_log.h"

namespace program_node {

inline QString logText(const QString& text) { return QString::fromLatin1(kWeldingLog) + text; }

}  // namespace program_node
