// FuncGlobal: processor affinity, process lookup and file helpers.
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

#include <dirent.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "global/func_global.h"
#include "global/welding_log.h"

namespace {

// Shared by both setAffinity overloads when the requested core index fails coreExists.
const char* const kNoSuchCore = "Target core does not exist.";

// Compares with the configured processor count: with 8 configured, cores 0 to 7 pass and 8 fails.
bool coreExists(int kernel) { return kernel < sysconf(_SC_NPROCESSORS_CONF); }

cpu_set_t singleCore(int kernel) {
  cpu_set_t set;
  CPU_ZERO(&set);
  // The bound keeps CPU_SET inside cpu_set_t; an index outside it leaves the set empty.
  if (kernel >= 0 && kernel < CPU_SETSIZE) CPU_SET(kernel, &set);
  return set;
}

QString currentThreadName() {
  // Linux thread names fit in 16 bytes with the terminator; zero-filling leaves an empty name if
  // the call fails.
  char name[16] = {};
  pthread_getname_np(pthread_self(), name, sizeof name);
  return QString::fromLocal8Bit(name);
}

// The processor a process last ran on: field 39 of /proc/<pid>/stat; -1 when unknown.
int processorOf(qint64 pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return -1;
  // The command name in field 2 sits in parentheses and may hold spaces or ')', so the last ')'
  // ends it. Example: "42 (a b) S 1 ..." yields "S 1 ...", where S is field 3.
  const auto end_of_name = line.rfind(')');
  if (end_of_name == std::string::npos) return -1;
  std::istringstream fields(line.substr(end_of_name + 2));  // from field 3 on
  std::string field;
  for (int index = 3; fields >> field; ++index) {
    if (index == 39) return std::atoi(field.c_str());
  }
  return -1;
}

// The first argument of a process's command line (the line is cut at 255 bytes).
std::string firstArgument(const char* pid) {
  // cmdline separates arguments by zero bytes; an empty file, as for kernel threads, gives an
  // empty string.
  std::ifstream cmdline(std::string("/proc/") + pid + "/cmdline", std::ios::binary);
  char buffer[256] = {};
  cmdline.getline(buffer, sizeof buffer);
  return std::string(buffer);  // stops at the first zero byte
}

}  // namespace

// Pins only the calling thread. For a missing core it logs where the thread runs now and returns
// false with the affinity unchanged.
bool FuncGlobal::setAffinity(int kernel) {
  const QString name = currentThreadName();
  if (!coreExists(kernel)) {
    qDebug() << kWeldingLog << QString("%1 running on core:").arg(name) << sched_getcpu();
    qWarning() << kWeldingLog << "Failed to set thread affinity:" << kNoSuchCore;
    return false;
  }
  const cpu_set_t set = singleCore(kernel);
  if (pthread_setaffinity_np(pthread_self(), sizeof set, &set) != 0) {
    qWarning() << kWeldingLog << QString("Failed to set thread affinity in %1.").arg(name);
    return false;
  }
  return true;
}

// Needs a started process with a positive pid. sched_setaffinity on that pid sets the thread whose
// id equals it, the process's main thread; threads it already started keep their own affinity.
bool FuncGlobal::setAffinity(QProcess* process, int kernel) {
  if (process == nullptr || process->processId() <= 0) {
    qWarning() << kWeldingLog << "Failed to set CPU affinity for process.";
    return false;
  }
  const qint64 pid = process->processId();
  if (!coreExists(kernel)) {
    qDebug() << kWeldingLog << process->objectName() << "running on core:" << processorOf(pid);
    qWarning() << kWeldingLog << "Failed to set process affinity:" << kNoSuchCore;
    return false;
  }
  const cpu_set_t set = singleCore(kernel);
  if (sched_setaffinity(static_cast<pid_t>(pid), sizeof set, &set) != 0) {
    qWarning() << kWeldingLog << "Failed to set CPU affinity for process.";
    return false;
  }
  return true;
}

// Returns 0 for a null name, an unreadable /proc or no match; otherwise the pid of the first
// process, in readdir order, whose first argument contains the name, so "weld" also matches
// "/usr/bin/welder". The unique_ptr closes the directory on every return.
qint64 FuncGlobal::getProcessIdByName(const char* process_name) {
  if (process_name == nullptr) return 0;
  std::unique_ptr<DIR, int (*)(DIR*)> proc(opendir("/proc"), closedir);
  if (!proc) return 0;
  while (const dirent* entry = readdir(proc.get())) {
    if (entry->d_type != DT_DIR || !std::isdigit(static_cast<unsigned char>(entry->d_name[0]))) continue;
    if (firstArgument(entry->d_name).find(process_name) != std::string::npos) {
      return QByteArray(entry->d_name).toLongLong();
    }
  }
  return 0;
}

bool FuncGlobal::isProcessRunning(const QString& process_name) {
  QProcess pgrep;
  pgrep.start(QStringLiteral("pgrep"), {QStringLiteral("-f"), process_name});
  // pgrep -f matches the name as a pattern against whole command lines. No answer within 500 ms,
  // or no start at all, counts as not running.
  if (!pgrep.waitForFinished(500)) {
    if (pgrep.state() != QProcess::NotRunning) {
      pgrep.kill();  // our own pgrep child, never the process asked about
      pgrep.waitForFinished(500);
    }
    return false;
  }
  QByteArray output = pgrep.readAllStandardOutput();
  // Output is cut at a zero byte before trimming; any remaining pid means a match.
  const int zero = output.indexOf('\0');
  if (zero >= 0) output.truncate(zero);
  return !output.trimmed().isEmpty();
}

QString FuncGlobal::getFileMD5(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  QCryptographicHash hash(QCryptographicHash::Md5);
  // Read in 10240-byte pieces so a large file is never held whole; an empty piece, as on a read
  // error, ends the loop with the bytes hashed so far.
  while (!file.atEnd()) {
    const QByteArray chunk = file.read(10240);
    if (chunk.isEmpty()) break;
    hash.addData(chunk);
  }
  // Lowercase hex of 32 characters; an empty string means the file could not be opened.
  return QString::fromLatin1(hash.result().toHex());
}

void FuncGlobal::prependTofile(const QString& filepath, const QString& content) {
  const QString dir = QFileInfo(filepath).absolutePath();
  if (!QDir(dir).exists()) {
    qWarning() << kWeldingLog << "Path does not exist, created automatically: " << dir;
    if (!QDir().mkpath(dir)) {
      qCritical() << kWeldingLog << "Failed to create file:" << filepath;
      return;
    }
  }
  QByteArray old_content;
  QFile old_file(filepath);
  if (old_file.exists()) {
    if (!old_file.open(QIODevice::ReadOnly)) {
      qCritical() << kWeldingLog << filepath << "failed to open." << "Error: " << old_file.errorString();
      return;
    }
    // The whole old file stays in memory until it is written after the new content.
    old_content = old_file.readAll();
    old_file.close();
  }
  // A temporary file beside the old one, renamed over it: a failure leaves the old file as it was.
  QSaveFile out(filepath);
  if (!out.open(QIODevice::WriteOnly)) {
    qCritical() << kWeldingLog << filepath << "failed to open." << "Error: " << out.errorString();
    return;
  }
  out.write(content.toUtf8());
  out.write(old_content);
  if (!out.commit()) {
    qCritical() << kWeldingLog << filepath << "failed to open." << "Error: " << out.errorString();
  }
}
