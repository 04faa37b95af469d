#include "client/library_log_stream.h"

#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/null_sink.h>

#include <mutex>
#include <streambuf>
#include <string>
#include <string_view>

#include "logger/log_text.h"
#include "logger/logger.h"

namespace welding_service {

namespace {

constexpr std::size_t kFileBytes = 1024 * 1024;
constexpr std::size_t kBackups = 3;
constexpr std::size_t kLineLimit = 1024;

// A plain (synchronous) logger of its own: registered, so that the periodic
// flush of the service's logs covers its file too.
std::shared_ptr<spdlog::logger> makeLogger() {
    spdlog::sink_ptr sink;
    try {
        sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
            serviceLogDirectory() + "/" + kLibraryLogFile, kFileBytes, kBackups, false);
    } catch (const std::exception&) {
        sink = std::make_shared<spdlog::sinks::null_sink_mt>();
    }
    auto logger = std::make_shared<spdlog::logger>(kLibraryLoggerName, std::move(sink));
    logger->set_formatter(std::make_unique<spdlog::pattern_formatter>("%v"));
    try {
        spdlog::register_logger(logger);
    } catch (const spdlog::spdlog_ex&) {
        // Registered already: this one still writes, it is just not flushed periodically.
    }
    return logger;
}

class LineBuffer final : public std::streambuf {
public:
    LineBuffer() : logger_(makeLogger()) {}

protected:
    int_type overflow(int_type ch) override {
        if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
        const char c = traits_type::to_char_type(ch);
        xsputn(&c, 1);
        return ch;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        std::lock_guard<std::mutex> lock(mtx_);
        const std::string_view text(s, static_cast<std::size_t>(n));
        std::size_t start = 0, newline;
        while ((newline = text.find('\n', start)) != std::string_view::npos) {
            append(text.substr(start, newline - start));
            emit();
            start = newline + 1;
        }
        append(text.substr(start));
        return n;
    }

private:
    // Keeps at most the shown part of a line, but counts all of it.
    void append(std::string_view part) {
        line_bytes_ += part.size();
        if (line_.size() < kLineLimit) line_.append(part.substr(0, kLineLimit - line_.size()));
    }
    void emit() {
        std::string text = printableExcerpt(line_, kLineLimit);
        if (line_bytes_ > line_.size()) text += "...(" + std::to_string(line_bytes_) + " bytes)";
        line_.clear();
        line_bytes_ = 0;
        try {
            logger_->log(spdlog::level::info, spdlog::string_view_t(text));
        } catch (const std::exception&) {
            // A full disk loses library log lines, nothing else.
        }
    }

    std::mutex mtx_;
    std::string line_;
    std::size_t line_bytes_ = 0;
    std::shared_ptr<spdlog::logger> logger_;
};

}  // namespace

std::ostream& libraryLogStream() {
    static LineBuffer buffer;
    static std::ostream stream(&buffer);
    return stream;
}

}  // namespace welding_service
