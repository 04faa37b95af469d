#pragma once
// Helpers for the pendant tests: bounded waits, the off-thread check, pendio-host as a process.
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <vector>

#include "pendio/host/host.h"

class QTableView;

namespace telm::test {

// pendio-host's page area: every page picture has its size.
inline QSize pageAreaSize() {
  return {telm::pendio::host::Host::kPageWidth, telm::pendio::host::Host::kPageHeight};
}
// The pendant screen that pendio-host models; its window has this size.
inline QSize screenSize() {
  return {telm::pendio::host::Host::kScreenWidth, telm::pendio::host::Host::kScreenHeight};
}

// Runs the event loop until the condition holds or the time is up; returns the condition.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

// How long events posted to the GUI thread wait before they run, in milliseconds: another thread
// posts one every 10 ms while the event loop runs for `durationMs`.
std::vector<double> eventLoopWaits(int durationMs);
// The middle value (the upper one of an even count); a huge value for none.
double median(std::vector<double> values);

// A kit call off the GUI thread fails the running test (installed for the test binary's life).
void failTestsOnOffThreadKitCalls();

// pendio-host started with a scratch working directory; stdout is collected line by line.
class HostProcess {
 public:
  explicit HostProcess(QString program);
  ~HostProcess();
  // Bounds of start-up and exit: a screenshot run draws every page first, slowly on a busy machine.
  static constexpr int kTimeoutMs = 60000;
  // Starts the program and waits for the ready line (when waitReady). False with the output on failure.
  bool start(const QStringList& args, bool waitReady = true, int timeoutMs = kTimeoutMs);
  // Waits for the exit; returns the exit code (-1 on a crash or timeout).
  int finish(int timeoutMs = kTimeoutMs);
  void terminate();  // SIGTERM
  QStringList lines() const;  // standard output so far, line by line
  QString errors() const;     // standard error so far
  QString dir() const { return work_.path(); }
  QProcess& process() { return process_; }

 private:
  QString program_;
  QTemporaryDir work_;
  QProcess process_;
  QByteArray out_;
  QByteArray err_;
};

// pendio-host's picture of one page ("--screenshot" into a scratch folder): the file whose name
// matches `pattern`, e.g. "*LineLaserInstallationNode.png". Null with the reason in `error`.
QImage pageScreenshot(const QString& host, const QString& bundle, const QString& pattern, std::string* error);
// The picture `name`.png of a --screenshot-walk in `shots`, also copied into `keepDir` (created when
// missing) so that it can be looked at after the run. Null when the walk did not write it.
QImage walkPicture(const QString& shots, const QString& name, const QString& keepDir);
// What a table cell without an icon shows of its text, as the view's item drawing does: the text
// whole when it fits the cell less the style's text margins, else cut by the view's elide mode; a
// text too long for the cell of a view that wraps words (onto lines a row may not show) is given
// with "[wraps]" before it. A delegate with an invokable shownText(QModelIndex) answers for its
// cells (lines joined by '\n').
QString shownCellText(const QTableView* view, int row, int column);

// Whether the picture is one flat colour (every third pixel of every third row compared).
bool isOneColour(const QImage& image);

}  // namespace telm::test
