/*
 * Listens on localhost for text commands, splits each connection's bytes into commands and answers
 * each with one line. Bytes that may still become a command are kept on the socket as its
 * "pending" property between reads. play and stop go to onCommand when set and get fixed answers
 * otherwise; any other text is answered as not understood.
 */
#include "pendio/host/dashboard.h"

#include <QHostAddress>
#include <QTcpSocket>

#include "pendio/host/gui_thread.h"

namespace telm::pendio::host {

namespace {

constexpr const char* kCommands[] = {"play", "stop"};
constexpr size_t kMaxLine = 4096;

bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

}  // namespace

// Command words match without a line end, so "playstop" gives play and stop; a command prefix at
// the end ("pl") waits for more bytes. Other text up to a line end is one unknown command;
// unfinished text waits unless over kMaxLine, when its first 64 bytes are reported and all of it
// dropped. Consumed bytes are erased from buffer.
std::vector<std::string> takeDashboardCommands(std::string& buffer) {
  std::vector<std::string> out;
  size_t pos = 0;
  while (pos < buffer.size()) {
    const char c = buffer[pos];
    if (isLineEnd(c) || c == ' ' || c == '\t') {
      ++pos;
      continue;
    }
    bool matched = false;
    bool partial = false;
    for (const char* cmd : kCommands) {
      const std::string word(cmd);
      const std::string rest = buffer.substr(pos, word.size());
      if (rest == word) {
        out.push_back(word);
        pos += word.size();
        matched = true;
        break;
      }
      if (rest.size() < word.size() && word.compare(0, rest.size(), rest) == 0) partial = true;
    }
    if (matched) continue;
    if (partial) break;  // the rest of a known command may still come
    const size_t end = buffer.find_first_of("\r\n", pos);
    if (end == std::string::npos) {
      if (buffer.size() - pos > kMaxLine) {  // an endless line is dropped, not kept
        out.push_back(buffer.substr(pos, 64));
        pos = buffer.size();
      }
      break;
    }
    out.push_back(buffer.substr(pos, end - pos));
    // The line end stays for the whitespace skip at the top of the loop.
    pos = end;
  }
  buffer.erase(0, pos);
  return out;
}

Dashboard::Dashboard(QObject* parent) : QObject(parent) {
  connect(&server_, &QTcpServer::newConnection, this, [this] {
    // Drains every pending connection; each socket belongs to the dashboard and deletes itself
    // once disconnected.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
      socket->setParent(this);
      connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
      connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
  });
}

bool Dashboard::listen(quint16 port) { return server_.listen(QHostAddress::LocalHost, port); }

void Dashboard::readFrom(QTcpSocket* socket) {
  checkGuiThread("Dashboard::read");
  std::string buffer = socket->property("pending").toByteArray().toStdString();
  buffer += socket->readAll().toStdString();
  for (const std::string& command : takeDashboardCommands(buffer)) {
    commands_.push_back(command);
    // Every command is recorded and signalled before its answer is written, unknown ones included.
    emit commandReceived(QString::fromStdString(command));
    std::string answer;
    const bool known = command == "play" || command == "stop";
    if (!known) {
      answer = "could not understand: '" + command + "'";
    } else if (onCommand) {
      try {
        answer = onCommand(command);
      } catch (const std::exception& e) {
        answer = std::string("failed: ") + e.what();
      }
    } else {
      answer = command == "play" ? "Starting program" : "Stopped";
    }
    socket->write(QByteArray::fromStdString(answer + "\n"));
  }
  // Only the unconsumed tail is kept for the next read.
  socket->setProperty("pending", QByteArray::fromStdString(buffer));
}

}  // namespace telm::pendio::host
