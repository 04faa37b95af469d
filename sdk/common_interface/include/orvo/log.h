#pragma once
// SDK logging: every log statement builds one message and hands it once to a
// LogHandler together with its level, source file name and line. Without a
// handler of its own a client logs through the process-wide default handler,
// which prints to standard error.
//
// Thread safety: a Log belongs to the thread that creates it; handlers given
// to the SDK are called from several threads and must cope with that.

#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

namespace telm {

enum LogLevel : unsigned {
  LOGLEVEL_FATAL = 0,
  LOGLEVEL_ERROR = 1,
  LOGLEVEL_WARNING = 2,
  LOGLEVEL_INFO = 3,
  LOGLEVEL_DEBUG = 4,
  LOGLEVEL_BACKTRACE = 5,
};

/// Log sink: (level, source file base name, line, message). Empty = default.
using LogHandler = std::function<void(int level, const char* file, int line, const std::string& message)>;

/// Names the default handler prints, by level number.
inline constexpr const char* level_names[] = {"Critical", "Error", "Warning", "Info", "Debug", "BackTrace"};

/// Holder of the process-wide default handler (defined in this header so that
/// it exists before the library's first use).
template <typename T>
struct BaseClass_statics {
  static const LogHandler log_handler;
};

template <typename T>
const LogHandler BaseClass_statics<T>::log_handler = [](int level, const char* file, int line,
                                                        const std::string& message) {
  const bool known = level >= 0 && level <= static_cast<int>(LOGLEVEL_BACKTRACE);
  // One formatted write per message keeps lines of concurrent threads whole.
  std::fprintf(stderr, "[%s] [%s:%d] %s\n", known ? level_names[level] : "Unknown", file ? file : "", line,
               message.c_str());
  std::fflush(stderr);
};

inline LogHandler GetDefaultLogHandler() { return BaseClass_statics<void>::log_handler; }

/// Gathers the text of one log statement and delivers it on sync.
class LogBuf : public std::streambuf {
 public:
  explicit LogBuf(LogHandler handler) : handler_(std::move(handler)) {}

  void setOrigin(int priority, const char* filename, int line) {
    priority_ = priority;
    filename_ = filename;
    line_ = line;
  }

 protected:
  int sync() override {
    if (!buffer_.empty()) {
      handler_(priority_, filename_, line_, buffer_);
      buffer_.clear();
    }
    return 0;
  }

  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) {
      sync();
    } else {
      buffer_.push_back(traits_type::to_char_type(c));
    }
    return c;
  }

  // Bulk insertion: same result as character by character, one append.
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    buffer_.append(s, static_cast<std::size_t>(n));
    return n;
  }

 private:
  std::string buffer_;
  int priority_ = LOGLEVEL_INFO;
  LogHandler handler_;
  const char* filename_ = "";  // not owned: points into a string literal
  int line_ = 0;
};

/// One log statement: Log(handler).Get(level, file, line) << ...; the message
/// is delivered when the Log ends (or at an inserted flush).
class Log {
 public:
  explicit Log(const LogHandler& handler) : os(new LogBuf(handler ? handler : GetDefaultLogHandler())) {}
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  virtual ~Log() {
    os.flush();
    delete os.rdbuf();
  }

  std::ostream& Get(LogLevel level, const char* file, int line) {
    static_cast<LogBuf*>(os.rdbuf())->setOrigin(static_cast<int>(level), file, line);
    return os;
  }

  std::ostream os;
};

/// Position of the terminating zero byte of `s`.
constexpr const char* str_end(const char* s) {
  while (*s) ++s;
  return s;
}

/// Whether `s` contains a '/'.
constexpr bool str_slant(const char* s) {
  for (; *s; ++s) {
    if (*s == '/') return true;
  }
  return false;
}

/// Walks back from `s` to the character after the nearest '/' (one must exist).
constexpr const char* r_slant(const char* s) {
  while (*s != '/') --s;
  return s + 1;
}

/// The part of `path` after its last '/', or `path` when it has none.
constexpr const char* file_name(const char* path) { return str_slant(path) ? r_slant(str_end(path)) : path; }

}  // namespace telm

/// The SDK's logging idiom: TELM_LOG(handler, telm::LOGLEVEL_INFO) << "text";
#define TELM_LOG(handler, level) ::telm::Log(handler).Get((level), ::telm::file_name(__FILE__), __LINE__)
