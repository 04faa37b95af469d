#pragma once
// Log lines and translated texts of the program node; its slots, timers, callbacks and threads run their steps
// through the plug-in's one guard.
#include <QCoreApplication>
#include <QDebug>
#include <QString>

#include "global/guarded.h"
#include "global/welding_log.h"

namespace program_node {

inline QString logText(const QString& text) { return QString::fromLatin1(kWeldingLog) + text; }
inline QString nodeText(const char* text) { return QCoreApplication::translate("WeldingProgramNodeContribution", text); }

}  // namespace program_node
