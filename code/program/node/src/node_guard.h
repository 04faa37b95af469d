#pragma once
// Log lines of the program node and the guard that keeps exceptions inside slots, timers,
// callbacks and threads: what escapes is logged as a warning and the guard returns.
#include <QDebug>
#include <QString>
#include <exception>

#include "global/welding_log.h"

namespace program_node {

inline QString logText(const QString& text) { return QString::fromLatin1(kWeldingLog) + text; }

// Runs f; true when it returned, false (with a warning naming `where`) when it threw.
template <typename F>
bool catchAll(const char* where, F&& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        qWarning().noquote() << logText(QStringLiteral("%1 failed: %2").arg(QLatin1String(where), e.what()));
    } catch (...) {
        qWarning().noquote() << logText(QStringLiteral("%1 failed").arg(QLatin1String(where)));
    }
    return false;
}

}  // namespace program_node
