#include "pendant_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QThread>
#include <csignal>

#include "pendio/host/gui_thread.h"

namespace telm::test {

bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > timeoutMs) return condition();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(2);
  }
  return true;
}

void failTestsOnOffThreadKitCalls() {
  telm::pendio::host::setOffThreadHandler([](const std::string& what) { ADD_FAILURE() << what; });
}

void expectPageScreenshot(const QString& hostPath, const QString& bundlePath, const QString& pngName) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QProcess host;
  auto env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("HOME", dir.path());
  host.setProcessEnvironment(env);
  host.start(hostPath, {"--bundle", bundlePath, "--screenshot", dir.path()});
  ASSERT_TRUE(host.waitForFinished(60000));
  EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
  const QImage image(dir.filePath(pngName));
  ASSERT_FALSE(image.isNull()) << pngName.toStdString() << " missing";
  EXPECT_EQ(image.size(), QSize(1024, 600));
  const QRgb first = image.pixel(0, 0);
  bool varied = false;
  for (int y = 0; y < image.height() && !varied; y += 3)
    for (int x = 0; x < image.width() && !varied; x += 3) varied = image.pixel(x, y) != first;
  EXPECT_TRUE(varied) << pngName.toStdString() << " is one flat colour";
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
  return waitUntil(
      [this] {
        return out_.contains("pendio-host ready") || process_.state() == QProcess::NotRunning;
      },
      timeoutMs) &&
         out_.contains("pendio-host ready");
}

int HostProcess::finish(int timeoutMs) {
  waitUntil([this] { return process_.state() == QProcess::NotRunning; }, timeoutMs);
  if (process_.state() != QProcess::NotRunning) return -1;
  out_ += process_.readAllStandardOutput();
  err_ += process_.readAllStandardError();
  return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

void HostProcess::terminate() { process_.terminate(); }

QStringList HostProcess::lines() const {
  return QString::fromUtf8(out_).split('\n', Qt::SkipEmptyParts);
}

QString HostProcess::errors() const { return QString::fromUtf8(err_); }

}  // namespace telm::test
