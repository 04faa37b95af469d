/*
 * Captures Qt messages through one static handler that appends each type and text to a
 * mutex-guarded list shared by every instance. Construction empties that list and installs the
 * handler; destruction puts back whatever handler was installed before. The handler never calls
 * the previous one, so captured messages are not printed elsewhere.
 */
#include "message_log.h"

namespace frame_test {
namespace {

std::mutex g_mutex;
std::vector<LoggedLine> g_lines;

}  // namespace

MessageLog::MessageLog() {
    clear();
    previous_ = qInstallMessageHandler(&MessageLog::handler);
}

MessageLog::~MessageLog() { qInstallMessageHandler(previous_); }

void MessageLog::handler(QtMsgType type, const QMessageLogContext&, const QString& text) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_lines.push_back({type, text});
}

// Returns a copy taken under the lock, so `matching` and the tests iterate without holding the
// mutex while the handler may still append.
std::vector<LoggedLine> MessageLog::lines() const {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_lines;
}

std::vector<QString> MessageLog::matching(QtMsgType type, const QString& needle) const {
    std::vector<QString> found;
    for (const auto& line : lines())
        if (line.type == type && line.text.contains(needle)) found.push_back(line.text);
    return found;
}

void MessageLog::clear() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_lines.clear();
}

}  // namespace frame_test
