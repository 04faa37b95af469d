#include "logger/logger.h"

#include <spdlog/async.h>
#include <spdlog/async_logger.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <time.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <iostream>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kRotateBytes = 5242880;  // 5 MiB
constexpr std::size_t kQueueSize = 8192;

// Upper-case level names as the log readers expect them ("INFO", "WARNING").
class UpperLevelName final : public spdlog::custom_flag_formatter {
public:
    void format(const spdlog::details::log_msg& msg, const std::tm&,
                spdlog::memory_buf_t& dest) override {
        static constexpr const char* names[] = {"TRACE_L1", "DEBUG", "INFO",    "WARNING",
                                                "ERROR",    "CRITICAL", "NONE"};
        const char* name = names[static_cast<int>(msg.level)];
        dest.append(name, name + std::char_traits<char>::length(name));
    }
    std::unique_ptr<custom_flag_formatter> clone() const override {
        return std::make_unique<UpperLevelName>();
    }
};

// "%D %H:%M:%S.%Qus [thread] LEVEL logger - file:line message"
std::unique_ptr<spdlog::formatter> fileFormatter() {
    auto f = std::make_unique<spdlog::pattern_formatter>(spdlog::pattern_time_type::local);
    f->add_flag<UpperLevelName>('*');
    f->set_pattern("%D %H:%M:%S.%f [%t] %* %n - %s:%# %v");
    return f;
}

// The lock of each sink below, that others take too.
std::mutex& fileMutex() {
    static std::mutex mutex;
    return mutex;
}
std::mutex& consoleMutex() {
    static std::mutex mutex;
    return mutex;
}

// A sink behind a lock of ours: the crash handler flushes the log file when,
// and only when, its lock is free; the server writes its own console lines
// under the console sink's lock.
class LockedSink final : public spdlog::sinks::sink {
public:
    LockedSink(spdlog::sink_ptr inner, std::mutex& mutex) : inner_(std::move(inner)), mutex_(mutex) {}
    void log(const spdlog::details::log_msg& msg) override {
        std::lock_guard<std::mutex> lock(mutex_);
        inner_->log(msg);
    }
    void flush() override {
        std::lock_guard<std::mutex> lock(mutex_);
        inner_->flush();
    }
    void set_pattern(const std::string& pattern) override { inner_->set_pattern(pattern); }
    void set_formatter(std::unique_ptr<spdlog::formatter> formatter) override {
        inner_->set_formatter(std::move(formatter));
    }
    void tryFlush() noexcept {
        if (!mutex_.try_lock()) return;
        try {
            inner_->flush();
        } catch (...) {
        }
        mutex_.unlock();
    }

private:
    spdlog::sink_ptr inner_;
    std::mutex& mutex_;
};

std::atomic<LockedSink*> crash_flush_target{nullptr};
std::shared_ptr<LockedSink> crash_flush_sink;  // keeps the target alive

}  // namespace

void Logger::flushFileWithoutWaiting() noexcept {
    LockedSink* sink = crash_flush_target.load();
    if (!sink) return;
    // The back end keeps writing while the crash log is made; give it a few
    // short moments to take the last lines from the queue.
    for (int i = 0; i < 10; ++i) {
        const timespec pause{0, 10 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
        sink->tryFlush();
    }
}

void writeConsoleLine(std::string_view line) {
    std::lock_guard<std::mutex> lock(consoleMutex());
    // Also one stdio transaction: writers that take no lock of ours cannot cut in.
    ::flockfile(stdout);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    ::funlockfile(stdout);
}

std::string serviceHomeDirectory() {
    const char* home = std::getenv("HOME");
    return home ? home : "/root";
}

std::string serviceLogDirectory() { return serviceHomeDirectory() + "/telm_ws/log/welding"; }

fs::path relativePath(const fs::path& p, const fs::path& relative_to) {
    const fs::path a = fs::absolute(p);
    const fs::path b = fs::absolute(relative_to);
    if (a.root_path() != b.root_path()) return a;
    auto ia = a.begin(), ib = b.begin();
    while (ia != a.end() && ib != b.end() && *ia == *ib) ++ia, ++ib;
    fs::path result;
    for (; ib != b.end(); ++ib)
        if (!ib->empty()) result /= "..";
    for (; ia != a.end(); ++ia)
        if (!ia->empty()) result /= *ia;
    return result;
}

Logger::Logger() {
    initFileDirectory();
    if (!spdlog::thread_pool()) spdlog::init_thread_pool(kQueueSize, 1);
    initLogSystem(workspace_, "welding.log");
    // The back end writes lines as they come but the file is buffered: make
    // what was logged readable within a second.
    spdlog::flush_every(std::chrono::seconds(1));
}

void Logger::initFileDirectory() {
    workspace_ = serviceLogDirectory();
    std::error_code ec;
    if (fs::exists(workspace_, ec)) return;
    if (fs::create_directories(workspace_, ec))
        writeConsoleLine("Directory created: \"" + workspace_ + "\"");
    else
        std::cerr << "Failed to create directory: \"" << workspace_ << "\"" << std::endl;
}

void Logger::initLogSystem(std::string directory, std::string file_name) {
    const fs::path full = fs::path(directory) / file_name;
    std::error_code ec;
    fs::path file = relativePath(full, fs::current_path(ec));
    if (file.empty()) file = full;
    try {
        auto guarded = std::make_shared<LockedSink>(
            std::make_shared<spdlog::sinks::rotating_file_sink_st>(file.string(), kRotateBytes, log_count_, false),
            fileMutex());
        crash_flush_sink = guarded;
        crash_flush_target.store(guarded.get());
        file_handler_ = guarded;
        file_handler_->set_formatter(fileFormatter());
        file_handler_->set_level(log_level_);
    } catch (const spdlog::spdlog_ex& e) {
        // Without a file the service still logs to the console.
        std::cerr << "Cannot open log file \"" << full.string() << "\": " << e.what() << std::endl;
        file_handler_.reset();
    }
    stdout_handler_ =
        std::make_shared<LockedSink>(std::make_shared<spdlog::sinks::stdout_color_sink_st>(), consoleMutex());
    // Standard output is a file that only grows while the pendant runs:
    // every request and reply there would fill the disk over months.
    const char* console = std::getenv(kConsoleOutputVariable);
    const bool everything = console && std::string(console) == "full";
    stdout_handler_->set_level(everything ? log_level_ : spdlog::level::warn);
}

void Logger::silenceConsole() { stdout_handler_->set_level(spdlog::level::off); }

std::shared_ptr<spdlog::logger> Logger::getLogger(const std::string& name) {
    if (auto existing = spdlog::get(name)) return existing;
    std::vector<spdlog::sink_ptr> sinks;
    if (file_handler_) sinks.push_back(file_handler_);
    sinks.push_back(stdout_handler_);
    auto logger = std::make_shared<spdlog::async_logger>(
        name, sinks.begin(), sinks.end(), spdlog::thread_pool(),
        spdlog::async_overflow_policy::block);
    logger->enable_backtrace(100);
    logger->set_level(log_level_);
    logger->flush_on(spdlog::level::err);
    try {
        spdlog::register_logger(logger);
    } catch (const spdlog::spdlog_ex&) {
        // Another thread registered it first: use that one.
        if (auto existing = spdlog::get(name)) return existing;
    }
    return logger;
}

void Logger::flushPending(std::chrono::milliseconds limit) {
    try {
        if (auto logger = spdlog::get(kServiceLoggerName)) logger->flush();
        const auto deadline = std::chrono::steady_clock::now() + limit;
        if (auto pool = spdlog::thread_pool()) {
            while (pool->queue_size() > 0 && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The back end may still be writing the last message it took.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (file_handler_) file_handler_->flush();
    } catch (const std::exception&) {
        // Nothing more can be saved.
    }
}
