/*
 * Routes the planners' spdlog output into an in-memory list the tests can read. A CaptureSink is
 * attached to a logger registered under kServiceLoggerName during static initialisation. It stores
 * each message's level and raw payload. reset clears the list and sets the level through the
 * service Logger singleton, while lines, count and contains read copies of it.
 */
#include "log_capture.h"

#include <spdlog/sinks/base_sink.h>

#include <memory>
#include <mutex>

#include "logger/logger.h"

namespace {

class CaptureSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<LogLine> taken() {
        // base_sink holds mutex_ while sink_it_ appends, so copying under the same lock sees only
        // whole entries.
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.clear();
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // Only the payload is kept, without any formatter prefix, so tests compare the exact
        // message text.
        lines_.push_back({msg.level, std::string(msg.payload.begin(), msg.payload.end())});
    }
    void flush_() override {}

private:
    std::vector<LogLine> lines_;
};

// Registered before anything logs, so the service's Logger hands this
// synchronous logger out under the service's name.
std::shared_ptr<CaptureSink> installSink() {
    auto sink = std::make_shared<CaptureSink>();
    auto logger = std::make_shared<spdlog::logger>(kServiceLoggerName, sink);
    logger->set_level(spdlog::level::info);
    spdlog::register_logger(logger);
    return sink;
}

CaptureSink& sink() {
    // A function-local static, so the sink is made and registered once, on first use.
    static std::shared_ptr<CaptureSink> s = installSink();
    return *s;
}

// Forces that first use while this file's statics are initialised.
const bool installed = (sink(), true);

}  // namespace

namespace logcapture {

void reset(spdlog::level::level_enum level) {
    sink().clear();
    Singleton<Logger>::instance().getLogger(kServiceLoggerName)->set_level(level);
}

std::vector<LogLine> lines() { return sink().taken(); }

int count(const std::string& text, spdlog::level::level_enum level) {
    int n = 0;
    for (const LogLine& line : lines())
        if (line.text == text && (level == spdlog::level::off || line.level == level)) ++n;
    return n;
}

bool contains(const std::string& fragment) {
    for (const LogLine& line : lines())
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace logcapture
