#pragma once
// Launch of the welding service torchd from the plug-in: the service left
// running by an earlier start is stopped by the pid it was started with, and
// after a settling pause a new one is spawned in the service directory
// (working directory + "/extensions/Welding"), in its own session, with its
// output and errors in "welding.log" there, emptied at each start.

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

namespace welding {

// Cancels a launch that has not spawned yet; thread-safe.
class LaunchCancellation {
public:
    void cancel();
    // Sleeps `duration` unless cancelled first; false when cancelled.
    bool sleepFor(std::chrono::milliseconds duration);

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool cancelled_ = false;
};

inline constexpr char kServiceSubdirectory[] = "/extensions/Welding";
inline constexpr char kServiceProgram[] = "torchd";
inline constexpr char kServiceLog[] = "welding.log";
inline constexpr char kServicePidFile[] = "torchd.pid";

// Stops the service recorded in `service_dir`'s pid file: signal 9 only when
// that pid's /proc/<pid>/exe is `service_dir`/torchd (real paths), reaped when
// it is this process's child. Returns the pid stopped, or -1.
pid_t stopRecordedService(const std::string& service_dir);

// Spawns `service_dir`/torchd (argument zero "torchd") and records its pid.
// Returns the pid, or -1 with the failure logged (and "execl failed" with the
// reason appended to "welding.log" when the folder exists).
pid_t spawnService(const std::string& service_dir);

// The launch below `working_dir`: stop, pause, spawn. Returns the new pid, or
// -1 when cancelled or the start failed.
pid_t launchWeldingService(const std::string& working_dir, LaunchCancellation& cancellation,
                           std::chrono::milliseconds pause = std::chrono::seconds(1));

}  // namespace welding

// The launch below the host's working directory, with the 1 s pause; the body
// of the activator's launch thread.
void startup_welding_service(welding::LaunchCancellation& cancellation);
void startup_welding_service();
