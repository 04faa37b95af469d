#pragma once
// Captures Qt's log lines while alive, so tests can check the texts the code writes.
#include <QString>
#include <QStringList>
#include <QtGlobal>

class MessageCapture {
 public:
  MessageCapture() { previous_ = qInstallMessageHandler(&MessageCapture::handle); }
  ~MessageCapture() { qInstallMessageHandler(previous_); }
  MessageCapture(const MessageCapture&) = delete;
  MessageCapture& operator=(const MessageCapture&) = delete;

  // Lines of one kind (QtWarningMsg, ...), in order.
  static QStringList lines(QtMsgType type) {
    QStringList out;
    for (const auto& entry : entries()) {
      if (entry.first == type) out << entry.second;
    }
    return out;
  }
  static int count(QtMsgType type, const QString& fragment) {
    int n = 0;
    for (const QString& line : lines(type)) n += line.contains(fragment) ? 1 : 0;
    return n;
  }
  static void clear() { entries().clear(); }

 private:
  static QList<QPair<QtMsgType, QString>>& entries() {
    static QList<QPair<QtMsgType, QString>> all;
    return all;
  }
  static void handle(QtMsgType type, const QMessageLogContext&, const QString& text) {
    entries().append({type, text});
  }

  QtMessageHandler previous_ = nullptr;
};
