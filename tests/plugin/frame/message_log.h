#pragma once
// Captures the Qt message lines written while it lives, with their levels.

#include <QString>
#include <QtGlobal>
#include <mutex>
#include <vector>

namespace frame_test {

struct LoggedLine {
    QtMsgType type;
    QString text;
};

class MessageLog {
public:
    MessageLog();
    ~MessageLog();
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    std::vector<LoggedLine> lines() const;
    // The lines of that level that contain `needle`.
    std::vector<QString> matching(QtMsgType type, const QString& needle) const;
    bool contains(QtMsgType type, const QString& needle) const { return !matching(type, needle).empty(); }
    void clear();

private:
    static void handler(QtMsgType type, const QMessageLogContext&, const QString& text);
    QtMessageHandler previous_;
};

}  // namespace frame_test
