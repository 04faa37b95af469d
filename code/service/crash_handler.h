#pragma once
// The service's crash log: SIGSEGV, SIGABRT and SIGTERM write
// "crash_<local time>.log" with the signal and a symbolised stack trace into
// the crash directory, keep the newest 20 such files, flush the service log
// and end the process with status 1. Symbols come from backtrace_symbols_fd
// and an addr2line started directly (no shell) on the running executable.

#include <string>
#include <vector>

inline constexpr const char* kCrashLogPrefix = "crash_";
inline constexpr int kCrashLogsKept = 20;

// Captures what the handler needs (directories, executable, symbol tables)
// and installs it for SIGSEGV, SIGABRT and SIGTERM, in that order.
void installCrashHandler();

// Writes the crash log and ends the process with _exit(1).
[[noreturn]] void signal_handler(int sig);

// HOME + "/telm_ws/log/welding", or "/root/telm_ws/log/welding/crash" without HOME.
std::string crashLogDirectory();

// Writes "#i name at file:line function" for every frame of the calling thread.
void print_stacktrace(int fd);

// Runs the program argv[0] (a path) with these arguments, no shell, and
// returns its standard output split into lines; reads are at most 255 bytes,
// so a longer line comes back as several entries. {"exec failed"} when it
// cannot be started.
std::vector<std::string> exec_cmd_lines(const std::vector<std::string>& argv);

// Deletes the oldest regular files named prefix* in dir beyond max_logs.
void clean_old_logs(const std::string& dir, const std::string& prefix, int max_logs);

// Local time as "%Y%m%d_%H%M%S".
std::string current_time_str();

// The demangled name, or the input unchanged.
std::string demangle(const std::string& name);

// One line of the platform's symbol text, "file(symbol+offset) [address]".
struct FrameText {
    std::string name;     // demangled symbol, or the whole text when it has no "(sym+off)"
    std::string address;  // text inside the first "[...]", empty when there is none
};
FrameText parseFrameText(const std::string& text);
