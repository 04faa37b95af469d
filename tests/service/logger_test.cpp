/*
 * Tests the logging helpers. relativePath is checked lexically. Singleton must construct its
 * object once even when eight threads use it first at the same time. The service logger is checked
 * for its level and the line format it writes to welding.log in serviceLogDirectory.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "logger/logger.h"

namespace fs = std::filesystem;

// The paths need not exist. Two equal paths give an empty result, and a common prefix is climbed
// out of with one ".." per remaining base component.
TEST(RelativePath, LexicalCases) {
    struct Case {
        const char* p;
        const char* base;
        const char* expected;
    };
    const Case cases[] = {
        {"/a/b/c.log", "/a/x/y", "../../b/c.log"},
        {"/a/b/c.log", "/a/b", "c.log"},
        {"/a/b", "/a/b", ""},
        {"/root/telm_ws/log/welding/welding.log", "/root/telm_ws/extensions/Welding",
         "../../log/welding/welding.log"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(relativePath(c.p, c.base).string(), c.expected) << c.p << " vs " << c.base;
}

namespace {
// The count is atomic because the constructor may run on several threads at once if construction
// is not serialised.
struct Counted {
    static inline std::atomic<int> constructed{0};
    Counted() { ++constructed; }
};
}  // namespace

TEST(Singleton, ConcurrentFirstUseConstructsOnce) {
    std::vector<std::thread> threads;
    std::vector<Counted*> seen(8);
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&seen, i] { seen[i] = &Singleton<Counted>::instance(); });
    for (auto& t : threads) t.join();
    EXPECT_EQ(Counted::constructed.load(), 1);
    for (auto* p : seen) EXPECT_EQ(p, seen[0]);
    EXPECT_FALSE(Singleton<Counted>::isNull());
}

// Asking twice for the same name must return the same logger. Its info level hides the debug line.
TEST(Logger, WritesTheServiceLineFormatAtInfo) {
    const std::string dir = serviceLogDirectory();
    auto logger = Singleton<Logger>::instance().getLogger(kServiceLoggerName);
    EXPECT_EQ(logger, Singleton<Logger>::instance().getLogger(kServiceLoggerName));
    EXPECT_EQ(logger->level(), spdlog::level::info);

    LOG_DEBUG("hidden debug line");
    LOG_INFO("hello {}", 42);
    LOG_WARNING("careful");
    logger->flush();
    // The back end writes on its own thread: wait (bounded) for the lines.
    std::string log;
    // The file is reopened every 10 ms, at most 200 times (about two seconds), until the warning
    // line shows up.
    for (int i = 0; i < 200 && log.find("careful") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(fs::path(dir) / "welding.log");
        std::stringstream text;
        text << in.rdbuf();
        log = text.str();
    }
    EXPECT_EQ(log.find("hidden debug line"), std::string::npos);
    // Expected shape: a date, a time with microseconds, a bracketed number, the level, the logger
    // name Torchd, then the source file and line before the message.
    const std::regex line(
        R"(\d\d/\d\d/\d\d \d\d:\d\d:\d\d\.\d{6} \[\d+\] INFO Torchd - logger_test\.cpp:\d+ hello 42)");
    EXPECT_TRUE(std::regex_search(log, line)) << log;
    EXPECT_NE(log.find(" WARNING Torchd - logger_test.cpp:"), std::string::npos) << log;
}
