// FuncGlobal's process, affinity and file helpers on real processes and files.
#include "global/func_global.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include "message_capture.h"
#include "test_files.h"

namespace {

// A child the test starts and ends: a copy of sleep under a unique name, so that the name is the
// child's first argument; ended by its own QProcess, never by name.
class SleeperChild : public ::testing::Test {
 protected:
  // Each step asserts, so a missing sleep or a failed copy ends the test before any child exists.
  // The pid in the name keeps two runs of this binary from matching each other's children.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    name_ = QString("telm_probe_sleeper_%1").arg(QCoreApplication::applicationPid());
    const QString sleep = QStandardPaths::findExecutable("sleep");
    ASSERT_FALSE(sleep.isEmpty());
    path_ = dir_.filePath(name_);
    ASSERT_TRUE(QFile::copy(sleep, path_));
    // Owner read and execute are enough to start the copy.
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::ExeOwner);
    // setAffinity's debug line quotes this object name, and ProcessAffinity counts it as
    // "\"sleeper\" running on core:".
    child_.setObjectName("sleeper");
    // Thirty seconds outlasts each test here; TearDown ends the child sooner.
    child_.start(path_, {"30"});
    ASSERT_TRUE(child_.waitForStarted(5000));
  }
  // Waiting after the kill means the child has exited before QTemporaryDir removes the folder that
  // holds its executable.
  void TearDown() override {
    child_.kill();
    child_.waitForFinished(5000);
  }

  QTemporaryDir dir_;
  QString name_;
  QString path_;
  QProcess child_;
};

TEST_F(SleeperChild, ProcessIdByNameMatchesTheFirstArgumentOnly) {
  // The lookup returns the same pid the QProcess reports, and an unknown name returns 0 rather
  // than an error value.
  EXPECT_EQ(FuncGlobal::getProcessIdByName(name_.toUtf8().constData()), child_.processId());
  EXPECT_EQ(FuncGlobal::getProcessIdByName("telm_no_such_process_name_4711"), 0);

  // The unique text only in a later argument of another child: not found by the first-argument scan,
  // but found by pgrep -f, which reads the whole command line.
  const QString later = dir_.filePath("telm_later_argument_" + name_);
  ASSERT_TRUE(writeFile(later, ""));
  QProcess tail;
  // tail -f on /dev/null never ends by itself, so this child stays alive until the kill below.
  tail.start(QStandardPaths::findExecutable("tail"), {"-f", "/dev/null", later});
  ASSERT_TRUE(tail.waitForStarted(5000));
  // The two helpers disagree on purpose: getProcessIdByName gives 0 here, while isProcessRunning,
  // below, finds the process.
  EXPECT_EQ(FuncGlobal::getProcessIdByName(("telm_later_argument_" + name_).toUtf8().constData()), 0);
  // pgrep gets 500 ms per call; on a loaded machine one call can run out, so ask again within a bound.
  EXPECT_TRUE(QTest::qWaitFor([&] { return FuncGlobal::isProcessRunning("telm_later_argument_" + name_); }, 10000));
  tail.kill();
  tail.waitForFinished(5000);
}

TEST_F(SleeperChild, ProcessRunningAsksPgrep) {
  EXPECT_TRUE(QTest::qWaitFor([&] { return FuncGlobal::isProcessRunning(name_); }, 10000));
  EXPECT_FALSE(FuncGlobal::isProcessRunning("telm_no_such_process_name_4711"));
  // The helper only reports: the child is still there.
  EXPECT_EQ(child_.state(), QProcess::Running);
}

TEST_F(SleeperChild, ProcessAffinity) {
  // Configured cores are numbered 0 to cores-1, so index cores is one past the last; on an 8-core
  // machine, core 8 is refused with exactly one warning and one debug line.
  const int cores = static_cast<int>(sysconf(_SC_NPROCESSORS_CONF));
  MessageCapture capture;
  MessageCapture::clear();
  EXPECT_FALSE(FuncGlobal::setAffinity(&child_, cores));
  EXPECT_EQ(MessageCapture::count(QtWarningMsg, "Failed to set process affinity: Target core does not exist."), 1);
  EXPECT_EQ(MessageCapture::count(QtDebugMsg, "\"sleeper\" running on core:"), 1);

  // Core 0 exists on every machine. Reading the child's mask back through sched_getaffinity shows
  // exactly one CPU, number 0.
  EXPECT_TRUE(FuncGlobal::setAffinity(&child_, 0));
  cpu_set_t set;
  ASSERT_EQ(sched_getaffinity(static_cast<pid_t>(child_.processId()), sizeof set, &set), 0);
  EXPECT_EQ(CPU_COUNT(&set), 1);
  EXPECT_TRUE(CPU_ISSET(0, &set));
  // A null process is refused with false.
  EXPECT_FALSE(FuncGlobal::setAffinity(static_cast<QProcess*>(nullptr), 0));
}

TEST(FuncGlobalSystem, ThreadAffinity) {
  cpu_set_t saved;
  // The thread's own mask is saved first and restored at the end, so later tests in this process
  // are not left pinned to one core.
  ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
  const int cores = static_cast<int>(sysconf(_SC_NPROCESSORS_CONF));
  MessageCapture capture;
  MessageCapture::clear();
  // One past the last core and a core far beyond it both fail the same way, so the warning and the
  // debug line are each counted twice.
  EXPECT_FALSE(FuncGlobal::setAffinity(cores));
  EXPECT_FALSE(FuncGlobal::setAffinity(cores + 100));
  EXPECT_EQ(MessageCapture::count(QtWarningMsg, "Failed to set thread affinity: Target core does not exist."), 2);
  EXPECT_EQ(MessageCapture::count(QtDebugMsg, "running on core:"), 2);
  EXPECT_FALSE(FuncGlobal::setAffinity(-1));  // an empty set: the system refuses it
  // -1 draws a warning worded differently from the out-of-range text, so it is counted on its own.
  EXPECT_EQ(MessageCapture::count(QtWarningMsg, "Failed to set thread affinity in "), 1);

  int allowed = -1;
  // Finds the lowest core in the saved mask, because the loop stops once allowed is no longer -1;
  // a mask of {2, 3} gives allowed = 2 after three passes.
  for (int cpu = 0; cpu < cores && allowed < 0; ++cpu) allowed = CPU_ISSET(cpu, &saved) ? cpu : -1;
  ASSERT_GE(allowed, 0);
  EXPECT_TRUE(FuncGlobal::setAffinity(allowed));
  // A thread pinned to a single core can only run there, so sched_getcpu must report that core.
  EXPECT_EQ(sched_getcpu(), allowed);
  ASSERT_EQ(sched_setaffinity(0, sizeof saved, &saved), 0);
}

TEST(FuncGlobalSystem, FileDigest) {
  QTemporaryDir dir;
  const QString empty = dir.filePath("empty");
  ASSERT_TRUE(writeFile(empty, ""));
  EXPECT_EQ(FuncGlobal::getFileMD5(empty), "d41d8cd98f00b204e9800998ecf8427e");

  // 25000 = 2 × 10240 + 4520, so the final read is a partial chunk.
  QByteArray bytes(25000, '\0');  // more than two 10240-byte chunks
  // 10240 mod 251 = 200, so no two chunks hold the same bytes.
  for (int i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i % 251);
  const QString sample = dir.filePath("sample");
  ASSERT_TRUE(writeFile(sample, bytes));
  EXPECT_EQ(FuncGlobal::getFileMD5(sample), "c43224f8f1ccd67c53a063c4231209fa");

  // A file that cannot be opened gives an empty string instead of a digest.
  EXPECT_EQ(FuncGlobal::getFileMD5(dir.filePath("missing")), "");
}

TEST(FuncGlobalSystem, PrependIntoAMissingFolder) {
  QTemporaryDir dir;
  const QString folder = dir.filePath("a/b");
  const QString path = folder + "/log.txt";
  MessageCapture capture;
  MessageCapture::clear();
  // Both missing folders, a and b, are created with a single warning, and the text lands as its
  // UTF-8 bytes.
  FuncGlobal::prependTofile(path, QString::fromUtf8("首行\n"));
  EXPECT_EQ(MessageCapture::count(QtWarningMsg, "Path does not exist, created automatically: "), 1);
  EXPECT_EQ(readFile(path), QByteArray("\xE9\xA6\x96\xE8\xA1\x8C\n"));
}

TEST(FuncGlobalSystem, PrependKeepsTheOldContentByteForByte) {
  QTemporaryDir dir;
  const QString path = dir.filePath("data.bin");
  // The explicit length 15 keeps the embedded NUL and the bytes after it. The 0xFF byte and the
  // CRLF pair show that the old content passes through unchanged.
  const QByteArray old("old\0tail\xFF\r\nend", 15);
  ASSERT_TRUE(writeFile(path, old));
  FuncGlobal::prependTofile(path, "new line\n");
  EXPECT_EQ(readFile(path), QByteArray("new line\n") + old);
  // QDir::Hidden is included so that a dot-named leftover would also show.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"data.bin"});  // no temporary left
}

TEST(FuncGlobalSystem, PrependIntoAnUnwritableFolderLeavesTheFileAlone) {
  MessageCapture capture;
  MessageCapture::clear();
  // No one, not even root, may create files in /proc.
  const QByteArray before = readFile("/proc/version");
  FuncGlobal::prependTofile("/proc/version", "x");
  EXPECT_EQ(readFile("/proc/version"), before);
  // A failed open is logged as critical, and the file reads back exactly as before.
  EXPECT_EQ(MessageCapture::count(QtCriticalMsg, "failed to open."), 1);

  // The folder part needs a non-root user, because root ignores the 0555 mode.
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  QTemporaryDir dir;
  const QString path = dir.filePath("kept.txt");
  ASSERT_TRUE(writeFile(path, "kept"));
  // Only the folder loses its write bit; kept.txt keeps its own. prependTofile still leaves the
  // content alone and logs a second "failed to open.".
  ASSERT_EQ(chmod(dir.path().toLocal8Bit().constData(), 0555), 0);
  FuncGlobal::prependTofile(path, "lost");
  // Write permission is restored before QTemporaryDir cleans up, because removing kept.txt needs
  // write access to the folder.
  chmod(dir.path().toLocal8Bit().constData(), 0755);
  EXPECT_EQ(readFile(path), QByteArray("kept"));
  EXPECT_EQ(MessageCapture::count(QtCriticalMsg, "failed to open."), 2);
}

TEST(FuncGlobalSystem, PrependWhenTheFolderCannotBeMade) {
  QTemporaryDir dir;
  const QString blocker = dir.filePath("file");
  ASSERT_TRUE(writeFile(blocker, "x"));
  MessageCapture capture;
  MessageCapture::clear();
  // A plain file stands where the folder should be, so blocker/sub cannot be made. One critical
  // line is logged and the blocker keeps its single byte.
  FuncGlobal::prependTofile(blocker + "/sub/log.txt", "x");
  EXPECT_EQ(MessageCapture::count(QtCriticalMsg, "Failed to create file:"), 1);
  EXPECT_EQ(readFile(blocker), QByteArray("x"));
}

}  // namespace
