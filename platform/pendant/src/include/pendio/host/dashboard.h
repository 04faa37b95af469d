#pragma once
// The pendant's dashboard: "play" and "stop" on a loopback TCP port, one answer line each.
#include <QObject>
#include <QTcpServer>
#include <functional>
#include <string>
#include <vector>

class QTcpSocket;

namespace telm::pendio::host {

// Commands may come with or without a line end and back to back ("playstop" is two). Anything
// else is answered "could not understand: '<text>'" once its line ends. GUI thread only.
class Dashboard : public QObject {
  Q_OBJECT
 public:
  explicit Dashboard(QObject* parent = nullptr);
  // Listens on 127.0.0.1:port (0 picks a free port). False with errorString() when it cannot.
  bool listen(quint16 port);
  quint16 port() const { return server_.serverPort(); }
  QString errorString() const { return server_.errorString(); }

  // Every command in arrival order, recognised or not.
  const std::vector<std::string>& commands() const { return commands_; }
  // Runs the command ("play" or "stop"); its text is the answer line (without line end).
  std::function<std::string(const std::string&)> onCommand;

 signals:
  void commandReceived(const QString& command);

 private:
  void readFrom(QTcpSocket* socket);

  QTcpServer server_;
  std::vector<std::string> commands_;
};

// Splits buffered dashboard input into commands; what is left waits for more bytes. Exposed for tests.
std::vector<std::string> takeDashboardCommands(std::string& buffer);

}  // namespace telm::pendio::host
