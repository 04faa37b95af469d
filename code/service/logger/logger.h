#pragma once
// The welding service's log set-up: one named logger "Torchd" writing to a
// rotating file below the workspace and, from warnings up, to the console.

#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "logger/singleton.h"

// The console copy keeps warnings and errors; TORCHD_CONSOLE_OUTPUT=full
// restores every line (the file always has every line).
inline constexpr const char* kConsoleOutputVariable = "TORCHD_CONSOLE_OUTPUT";

class Logger {
public:
    Logger();
    ~Logger() = default;

    // The library's logger of that name, created with both handlers on first use.
    std::shared_ptr<spdlog::logger> getLogger(const std::string& name);

    const std::string& workspace() const { return workspace_; }

    // No log line goes to the console any more (the file keeps every one): for
    // programs that run parts of the service and print their own results there.
    void silenceConsole();

    // Waits (at most `limit`) until the back end has written what was logged
    // so far, then flushes the file. For the last moments of the process.
    void flushPending(std::chrono::milliseconds limit = std::chrono::milliseconds(2000));

    // For the crash handler: flushes the log file of the process's Logger
    // only if no other thread is writing it at that moment (never waits for
    // a lock, never allocates); otherwise leaves it as it is.
    static void flushFileWithoutWaiting() noexcept;

private:
    void initFileDirectory();
    void initLogSystem(std::string directory, std::string file_name);

    std::string workspace_;
    spdlog::level::level_enum log_level_ = spdlog::level::info;
    spdlog::sink_ptr file_handler_;
    spdlog::sink_ptr stdout_handler_;
    uint32_t log_count_ = 20;
};

// Writes `line` and a line end to standard output, flushed, under the lock of
// the log's console lines: lines of any thread never run into each other.
void writeConsoleLine(std::string_view line);

// Lexical relative path of p against relative_to (no link resolution, no
// "."/".." folding); the absolute p when the roots differ.
std::filesystem::path relativePath(const std::filesystem::path& p,
                                   const std::filesystem::path& relative_to);

// The root of the service's files: HOME when it is set (even empty), "/root" otherwise.
std::string serviceHomeDirectory();

// The service's log directory: serviceHomeDirectory() + "/telm_ws/log/welding".
std::string serviceLogDirectory();

inline constexpr const char* kServiceLoggerName = "Torchd";

#define TORCHD_LOG(level, ...)                                                           \
    do {                                                                                 \
        auto torchd_logger_ = Singleton<Logger>::instance().getLogger(kServiceLoggerName); \
        if (torchd_logger_->should_log(level))                                           \
            SPDLOG_LOGGER_CALL(torchd_logger_, level, __VA_ARGS__);                      \
    } while (0)

// fmt-style format strings: LOG_INFO("pass {} of {}", i, n).
#define LOG_DEBUG(...) TORCHD_LOG(spdlog::level::debug, __VA_ARGS__)
#define LOG_INFO(...) TORCHD_LOG(spdlog::level::info, __VA_ARGS__)
#define LOG_WARNING(...) TORCHD_LOG(spdlog::level::warn, __VA_ARGS__)
#define LOG_ERROR(...) TORCHD_LOG(spdlog::level::err, __VA_ARGS__)
