/*
 * Stops a torchd left running by an earlier start, found through its pid file, then waits a pause
 * that can be cancelled and spawns a new torchd with posix_spawn, recording its pid atomically.
 * LaunchCancellation's mutex-guarded flag and condition variable let the activator's destructor
 * cut the pause short, so nothing is spawned after it. SpawnAttributes and SpawnFileActions wrap
 * posix_spawn's settings in RAII and fix the child's session, signals, working directory and
 * descriptors. startup_welding_service supplies the host's current directory as the root.
 */
#include "activator/service_launch.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDebug>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "client/welding_log.h"
#include "config/atomic_file.h"

extern char** environ;

namespace welding {
namespace {

QString errorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

std::string realPath(const std::string& path) {
    std::array<char, PATH_MAX> resolved{};
    // realpath fails for a missing path, giving "". Resolving both sides makes symlinked paths
    // compare equal.
    return ::realpath(path.c_str(), resolved.data()) ? std::string(resolved.data()) : std::string();
}

pid_t readPidFile(const std::string& path) {
    std::ifstream in(path);
    long long pid = 0;
    // Unreadable text, 0, 1, negative values and values beyond int are all rejected. For example,
    // "1" gives -1 and "4242" gives 4242.
    if (!(in >> pid) || pid <= 1 || pid > INT_MAX) return -1;
    return static_cast<pid_t>(pid);
}

// The spawn's settings: own session, default signals, empty mask.
class SpawnAttributes {
public:
    SpawnAttributes() {
        ::posix_spawnattr_init(&attr_);
        sigset_t all;
        sigfillset(&all);
        sigset_t none;
        sigemptyset(&none);
        ::posix_spawnattr_setsigdefault(&attr_, &all);
        ::posix_spawnattr_setsigmask(&attr_, &none);
        ::posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    }
    ~SpawnAttributes() { ::posix_spawnattr_destroy(&attr_); }
    const posix_spawnattr_t* get() const { return &attr_; }

private:
    posix_spawnattr_t attr_;
};

// The child's descriptors: into the service folder, "welding.log" opened once
// for both output streams (truncated, append mode), everything above 2 closed.
class SpawnFileActions {
public:
    explicit SpawnFileActions(const std::string& service_dir) {
        ::posix_spawn_file_actions_init(&actions_);
        ::posix_spawn_file_actions_addchdir_np(&actions_, service_dir.c_str());
        ::posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, kServiceLog,
                                           O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
        ::posix_spawn_file_actions_adddup2(&actions_, STDOUT_FILENO, STDERR_FILENO);
        ::posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);
    }
    ~SpawnFileActions() { ::posix_spawn_file_actions_destroy(&actions_); }
    const posix_spawn_file_actions_t* get() const { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

// The child reports a failed exec only through the spawn's result; its log
// still gets the line, when the folder exists.
void appendExecFailure(const std::string& service_dir, int error) {
    const std::string log = service_dir + "/" + kServiceLog;
    // Without O_CREAT no log file is made; a missing folder or file returns silently.
    const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) return;
    const std::string line = std::string("execl failed: ") + std::strerror(error) + "\n";
    [[maybe_unused]] const ssize_t written = ::write(fd, line.data(), line.size());
    ::close(fd);
}

}  // namespace

void LaunchCancellation::cancel() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        cancelled_ = true;
    }
    // The flag is set under the lock so the waiting predicate sees it, and waiters are woken after
    // the lock is released.
    wake_.notify_all();
}

bool LaunchCancellation::sleepFor(std::chrono::milliseconds duration) {
    std::unique_lock<std::mutex> lock(mutex_);
    // wait_for returns the predicate's value, so a cancellation gives false. Once cancelled, every
    // later call returns false at once.
    return !wake_.wait_for(lock, duration, [this] { return cancelled_; });
}

pid_t stopRecordedService(const std::string& service_dir) {
    const pid_t pid = readPidFile(service_dir + "/" + kServicePidFile);
    if (pid <= 0) return -1;
    const std::string program = realPath(service_dir + "/" + kServiceProgram);
    const std::string running = realPath("/proc/" + std::to_string(pid) + "/exe");
    // The kill happens only when the recorded pid currently runs this folder's torchd, so a pid
    // reused by another program is left alone.
    if (program.empty() || running != program) {
        qDebug().noquote() << logLine(QStringLiteral("No running torchd under pid")) << pid;
        return -1;
    }
    if (::kill(pid, SIGKILL) != 0) return -1;
    // Our own child is reaped; another process's is gone once signalled.
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    qDebug().noquote() << logLine(QStringLiteral("Stopped torchd, pid:")) << pid;
    return pid;
}

pid_t spawnService(const std::string& service_dir) {
    const std::string program = service_dir + "/" + kServiceProgram;
    // posix_spawn takes char* arguments, so the literal is copied into a writable array.
    char arg0[] = "torchd";
    char* argv[] = {arg0, nullptr};
    const SpawnAttributes attributes;
    const SpawnFileActions actions(service_dir);
    pid_t pid = -1;
    // posix_spawn returns its error number instead of setting errno.
    const int error = ::posix_spawn(&pid, program.c_str(), actions.get(), attributes.get(), argv, environ);
    if (error != 0) {
        appendExecFailure(service_dir, error);
        qCritical().noquote() << logLine(QStringLiteral("Failed to start torchd:")) << errorText(error);
        return -1;
    }
    qDebug().noquote() << logLine(QStringLiteral("Started torchd, pid:")) << pid;
    // A failed pid record only warns and the pid is still returned, but the next launch then finds
    // no pid to stop.
    if (!atomic_file::writeFileAtomically(service_dir + "/" + kServicePidFile, std::to_string(pid) + "\n"))
        qWarning().noquote() << logLine(QStringLiteral("Could not record the pid of torchd in")) +
                                    QString::fromStdString(service_dir);
    return pid;
}

pid_t launchWeldingService(const std::string& working_dir, LaunchCancellation& cancellation,
                           std::chrono::milliseconds pause) {
    const std::string service_dir = working_dir + kServiceSubdirectory;
    // The result is ignored: the spawn goes ahead whether or not an old service was stopped.
    stopRecordedService(service_dir);
    // A cancellation during the pause returns -1 before anything is spawned.
    if (!cancellation.sleepFor(pause)) return -1;
    qDebug().noquote() << logLine(QStringLiteral("Welding workspace: ") + QString::fromStdString(service_dir));
    return spawnService(service_dir);
}

}  // namespace welding

void startup_welding_service(welding::LaunchCancellation& cancellation) {
    qInfo().noquote() << welding::logLine(QStringLiteral("Starting welding service..."));
    std::array<char, 4096> cwd{};
    // getcwd fails for a path longer than the buffer; that failure is logged and no launch
    // happens.
    if (!::getcwd(cwd.data(), cwd.size())) {
        qCritical().noquote() << welding::logLine(QStringLiteral("Failed to get current directory:"))
                              << welding::errorText(errno);
        return;
    }
    welding::launchWeldingService(cwd.data(), cancellation);
}

void startup_welding_service() {
    // The flag is never set, so this form always waits the full 1 s pause.
    welding::LaunchCancellation never_cancelled;
    startup_welding_service(never_cancelled);
}
