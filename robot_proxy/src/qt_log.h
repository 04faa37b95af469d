#pragma once
// Log lines of rigport through Qt's message functions, with source file and line.

#include <QDebug>
#include <QMessageLogger>
#include <QtGlobal>
#include <string>

#define RIGPORT_LOG(kind) QMessageLogger(__FILE__, __LINE__, Q_FUNC_INFO).kind().noquote().nospace()

namespace telm::orvo_sdk {

// Forwards one SDK log line (level, file, line, message) to Qt's logging:
// 0 fatal ("%s"), 1 critical, 2 warning, 3 info, 4 and 5 debug.
void forwardSdkLog(int level, const char* file, int line, const std::string& message);

}  // namespace telm::orvo_sdk
