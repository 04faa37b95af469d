#include "client/library_log_stream.h"

#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/null_sink.h>

#include <mutex>
#include <streambuf>
#include <string>

#include "logger/log_text.h"
#include "logger/logger.h"

namespace welding_service {

namespace {

constexpr std::size_t kFileBytes = 1024 * 1024;
constexpr std::size_t kBackups = 3;
constexpr std::size_t kLineLimit = 1024;

spdlog::sink_ptr makeSink() {
    try {
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
            serviceLogDirectory() + "/" + kLibraryLogFile, kFileBytes, kBackups, false);
        sink->set_formatter(std::make_unique<spdlog::pattern_formatter>("%v"));
        return sink;
    } catch (const std::exception&) {
        return std::make_shared<spdlog::sinks::null_sink_mt>();
    }
}

class LineBuffer final : public std::streambuf {
public:
    LineBuffer() : sink_(makeSink()) {}

protected:
    int_type overflow(int_type ch) override {
        if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
        std::lock_guard<std::mutex> lock(mtx_);
        const char c = traits_type::to_char_type(ch);
        if (c == '\n') emit();
        else if (line_.size() <= kLineLimit) line_ += c;
        return ch;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        for (std::streamsize i = 0; i < n; ++i) overflow(traits_type::to_int_type(s[i]));
        return n;
    }

private:
    void emit() {
        const std::string text = printableExcerpt(line_, kLineLimit);
        spdlog::details::log_msg msg(spdlog::source_loc{}, "websocketpp", spdlog::level::info, text);
        try {
            sink_->log(msg);
        } catch (const std::exception&) {
            // A full disk loses library log lines, nothing else.
        }
        line_.clear();
    }

    std::mutex mtx_;
    std::string line_;
    spdlog::sink_ptr sink_;
};

}  // namespace

std::ostream& libraryLogStream() {
    static LineBuffer buffer;
    static std::ostream stream(&buffer);
    return stream;
}

}  // namespace welding_service
