/*
 * Test helpers that drive Qt's event loop and run pendio-host as a child process. waitUntil polls
 * a condition while pumping events, and eventLoopWaits with median measures how long queued calls
 * wait on this thread. HostProcess runs the program in a scratch working directory on the
 * offscreen platform and appends its stdout and stderr as they arrive. start must come before
 * finish, which also collects output not yet delivered. pageScreenshot and walkPicture read the
 * pictures the host writes, while shownCellText and isOneColour check what the GUI shows.
 */
#include "pendant_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QFontMetrics>
#include <QStyle>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "pendio/host/gui_thread.h"

namespace telm::test {

bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    // After the deadline the condition is checked once more, so one that became true during the
    // last sleep still counts as met.
    if (timer.elapsed() > timeoutMs) return condition();
    // Pumping events here is what runs queued signals, such as HostProcess's readyRead handlers,
    // so output keeps collecting while a caller waits.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(2);
  }
  return true;
}

std::vector<double> eventLoopWaits(int durationMs) {
  std::vector<double> waits;  // touched on this thread only
  std::atomic<bool> done{false};
  QObject receiver;
  std::thread poster([&] {
    while (!done) {
      const auto posted = std::chrono::steady_clock::now();
      // Each lambda is queued to receiver, which lives on this thread, so it runs during loop.exec
      // and only this thread appends to waits; the poster thread only reads done.
      QMetaObject::invokeMethod(
          &receiver,
          [&waits, posted] {
            waits.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - posted).count());
          },
          Qt::QueuedConnection);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  QEventLoop loop;
  QTimer::singleShot(durationMs, &loop, &QEventLoop::quit);
  loop.exec();
  // Joining before returning means no post can race with receiver's destruction, and calls posted
  // after the loop quit never run.
  done = true;
  poster.join();
  return waits;  // what is still queued goes with the receiver
}

double median(std::vector<double> values) {
  // A huge value for no samples makes any "median below limit" check fail.
  if (values.empty()) return 1e9;
  // For {4, 1, 3, 2} the index is 2 and the result is 3, the upper of the two middle values.
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
  return values[values.size() / 2];
}

void failTestsOnOffThreadKitCalls() {
  telm::pendio::host::setOffThreadHandler([](const std::string& what) { ADD_FAILURE() << what; });
}

HostProcess::HostProcess(QString program) : program_(std::move(program)) {
  process_.setWorkingDirectory(work_.path());
  QObject::connect(&process_, &QProcess::readyReadStandardOutput,
                   [this] { out_ += process_.readAllStandardOutput(); });
  QObject::connect(&process_, &QProcess::readyReadStandardError,
                   [this] { err_ += process_.readAllStandardError(); });
}

HostProcess::~HostProcess() {
  if (process_.state() != QProcess::NotRunning) {
    process_.kill();
    process_.waitForFinished(5000);
  }
}

bool HostProcess::start(const QStringList& args, bool waitReady, int timeoutMs) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  process_.setProcessEnvironment(env);
  process_.start(program_, args);
  if (!process_.waitForStarted(timeoutMs)) return false;
  if (!waitReady) return true;
  // Stopping also when the process exits keeps a crashed host from costing the whole timeout; the
  // check after the wait tells readiness apart from exit.
  return waitUntil(
      [this] {
        return out_.contains("pendio-host ready") || process_.state() == QProcess::NotRunning;
      },
      timeoutMs) &&
         out_.contains("pendio-host ready");
}

int HostProcess::finish(int timeoutMs) {
  waitUntil([this] { return process_.state() == QProcess::NotRunning; }, timeoutMs);
  // Still running after the timeout is reported as -1, like a crash.
  if (process_.state() != QProcess::NotRunning) return -1;
  // Output that arrived after the last readyRead signal is collected here.
  out_ += process_.readAllStandardOutput();
  err_ += process_.readAllStandardError();
  return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

void HostProcess::terminate() { process_.terminate(); }

QStringList HostProcess::lines() const {
  return QString::fromUtf8(out_).split('\n', Qt::SkipEmptyParts);
}

QString HostProcess::errors() const { return QString::fromUtf8(err_); }

QImage pageScreenshot(const QString& host, const QString& bundle, const QString& pattern, std::string* error) {
  HostProcess process(host);
  const auto fail = [&](const QString& why) {
    if (error) *error = (why + "\n" + process.errors()).toStdString();
    return QImage();
  };
  // No wait for the ready line, since a screenshot run exits on its own once the pictures are
  // written.
  if (!process.start({"--bundle", bundle, "--screenshot", process.dir()}, false)) return fail("not started");
  const int code = process.finish();
  if (code != 0) return fail(QStringLiteral("exit code %1").arg(code));
  const QStringList found = QDir(process.dir()).entryList({pattern});
  // Zero or several matches both fail, and the error lists every file written.
  if (found.size() != 1) return fail("pictures: " + QDir(process.dir()).entryList(QDir::Files).join(' '));
  QImage image(QDir(process.dir()).filePath(found.front()));
  if (image.isNull()) return fail("unreadable: " + found.front());
  return image;
}

QImage walkPicture(const QString& shots, const QString& name, const QString& keepDir) {
  const QString file = name + ".png";
  const QImage picture(shots + "/" + file);
  if (picture.isNull()) return picture;
  QDir().mkpath(keepDir);
  const QString kept = keepDir + "/" + file;
  // QFile::copy does not overwrite an existing file, so a picture left from an earlier run is
  // removed first.
  QFile::remove(kept);
  QFile::copy(shots + "/" + file, kept);
  return picture;
}

bool isOneColour(const QImage& image) {
  // Reads the first pixel without a size check, so the image must not be empty.
  const QRgb first = image.pixel(0, 0);
  for (int y = 0; y < image.height(); y += 3)
    for (int x = 0; x < image.width(); x += 3)
      if (image.pixel(x, y) != first) return false;
  return true;
}

QString shownCellText(const QTableView* view, int row, int column) {
  const QModelIndex index = view->model()->index(row, column);
  // A delegate that draws the text its own way says what it shows.
  QString shown;
  // invokeMethod returns false when the delegate has no invokable shownText, and the code then
  // falls back to measuring the display text.
  if (QMetaObject::invokeMethod(view->itemDelegate(index), "shownText", Qt::DirectConnection,
                                Q_RETURN_ARG(QString, shown), Q_ARG(QModelIndex, index)))
    return shown;
  const QString text = index.data(Qt::DisplayRole).toString();
  // One pixel more than the focus frame margin is taken off each side of the cell.
  const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
  const int room = view->visualRect(index).width() - 2 * margin;
  const QFontMetrics metrics(view->font());
  if (metrics.horizontalAdvance(text) <= room) return text;
  if (view->wordWrap()) return "[wraps]" + text;
  return metrics.elidedText(text, view->textElideMode(), room);
}

}  // namespace telm::test
