#include "crash_handler.h"

#include <cxxabi.h>
#include <dirent.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "logger/logger.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMaxFrames = 64;
constexpr unsigned kWatchdogSeconds = 10;
constexpr int kAddr2lineMilliseconds = 5000;
constexpr int kMaxPrunedLogs = 1024;  // crash logs the pruning can sort at once

// Captured at install time, so that the handler reads no environment,
// resolves no path and allocates nothing after a crash.
struct CrashContext {
    std::string directory;
    std::string directory_quoted;           // as the "Directory created1" line shows it
    std::vector<std::string> missing_path;  // the directory and its parents, outermost first
    std::string executable;
    std::string addr2line = "/usr/bin/addr2line";
    std::uintptr_t load_bias = 0;
    std::vector<std::pair<std::uintptr_t, std::uintptr_t>> segments;  // of the executable
    long utc_offset = 0;                                               // seconds east of UTC
};

CrashContext& context() {
    static CrashContext ctx;
    return ctx;
}

std::atomic<bool> handling{false};

// Text built in a fixed buffer: no allocation, safe inside a signal handler.
// What does not fit is cut.
template <std::size_t N>
class FixedText {
public:
    FixedText& add(const char* text) {
        while (*text && size_ + 1 < N) data_[size_++] = *text++;
        data_[size_] = '\0';
        return *this;
    }
    FixedText& add(const char* text, std::size_t length) {
        for (std::size_t i = 0; i < length && text[i] && size_ + 1 < N; ++i) data_[size_++] = text[i];
        data_[size_] = '\0';
        return *this;
    }
    // Decimal, at least `width` digits.
    FixedText& number(unsigned long long value, int width = 1) {
        char digits[24];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value && n < 24);
        while (n < width && n < 24) digits[n++] = '0';
        while (n > 0 && size_ + 1 < N) data_[size_++] = digits[--n];
        data_[size_] = '\0';
        return *this;
    }
    FixedText& hex(std::uintptr_t value) {
        char digits[2 * sizeof value];
        int n = 0;
        do {
            digits[n++] = "0123456789abcdef"[value & 0xf];
            value >>= 4;
        } while (value);
        add("0x");
        while (n > 0 && size_ + 1 < N) data_[size_++] = digits[--n];
        data_[size_] = '\0';
        return *this;
    }
    void clear() { data_[size_ = 0] = '\0'; }
    const char* c_str() const { return data_; }
    std::size_t size() const { return size_; }

private:
    char data_[N] = {};
    std::size_t size_ = 0;
};

void writeAll(int fd, const char* text, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, text + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

void writeAll(int fd, const char* text) { writeAll(fd, text, std::strlen(text)); }

std::string quotedPath(const std::string& path) {
    std::ostringstream out;
    out << std::quoted(path);
    return out.str();
}

int collectExecutableSegments(dl_phdr_info* info, std::size_t, void* data) {
    // The first object is the executable itself.
    auto* ctx = static_cast<CrashContext*>(data);
    ctx->load_bias = info->dlpi_addr;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const auto& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD) continue;
        const std::uintptr_t begin = info->dlpi_addr + ph.p_vaddr;
        ctx->segments.emplace_back(begin, begin + ph.p_memsz);
    }
    return 1;
}

// The address addr2line understands: an offset into the executable's file
// for its own frames (it is position independent), the address otherwise.
std::uintptr_t addressForAddr2line(std::uintptr_t address) {
    const auto& ctx = context();
    for (const auto& segment : ctx.segments)
        if (address >= segment.first && address < segment.second) return address - ctx.load_bias;
    return address;
}

// "%Y%m%d_%H%M%S" of the local time, from the UTC offset captured at install
// (localtime takes the time-zone lock).
template <std::size_t N>
void appendLocalTime(FixedText<N>& out) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    long long t = static_cast<long long>(now.tv_sec) + context().utc_offset;
    long long days = t / 86400, rest = t % 86400;
    if (rest < 0) rest += 86400, --days;
    // Civil date from days since 1970-01-01 (proleptic Gregorian).
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long doe = days - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long day = doy - (153 * mp + 2) / 5 + 1;
    const long long month = mp < 10 ? mp + 3 : mp - 9;
    const long long year = yoe + era * 400 + (month <= 2);
    out.number(static_cast<unsigned long long>(year), 4).number(month, 2).number(day, 2).add("_");
    out.number(rest / 3600, 2).number(rest / 60 % 60, 2).number(rest % 60, 2);
}

// Reads everything from fd into buffer (NUL-terminated, cut when full).
std::size_t readAll(int fd, char* buffer, std::size_t capacity) {
    std::size_t size = 0;
    while (size + 1 < capacity) {
        const ssize_t n = ::read(fd, buffer + size, capacity - 1 - size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        size += static_cast<std::size_t>(n);
    }
    buffer[size] = '\0';
    return size;
}

// Splits buffer at line ends in place: up to max lines.
int splitLines(char* buffer, char** lines, int max) {
    int count = 0;
    for (char* line = buffer; *line && count < max;) {
        lines[count++] = line;
        char* end = std::strchr(line, '\n');
        if (!end) break;
        *end = '\0';
        line = end + 1;
    }
    return count;
}

// One line of backtrace_symbols_fd, "file(symbol+offset) [address]", taken
// apart in place: the symbol (or the whole text) and the address.
struct SafeFrame {
    const char* name = "";
    std::size_t name_length = 0;
    std::uintptr_t address = 0;
    bool has_address = false;
};

SafeFrame parseFrameInPlace(const char* text) {
    SafeFrame frame;
    const char* open = std::strrchr(text, '(');
    const char* plus = std::strrchr(text, '+');
    const char* close = std::strrchr(text, ')');
    if (open && plus && close && open < plus) {
        frame.name = open + 1;
        frame.name_length = static_cast<std::size_t>(plus - open - 1);
    } else {
        frame.name = text;
        frame.name_length = std::strlen(text);
    }
    if (const char* bracket = std::strchr(text, '[')) {
        frame.address = std::strtoull(bracket + 1, nullptr, 16);  // strtoull neither allocates nor locks
        frame.has_address = true;
    }
    return frame;
}

// Runs addr2line on the addresses (vfork and exec: fork would take the
// allocator's locks, which the crashed thread may hold) and reads its output.
std::size_t runAddr2line(const std::uintptr_t* addresses, int count, char* output, std::size_t capacity) {
    static char address_texts[kMaxFrames][2 + 2 * sizeof(std::uintptr_t) + 1];
    const char* argv[6 + kMaxFrames] = {context().addr2line.c_str(), "-e", context().executable.c_str(), "-f", "-C"};
    int argc = 5;
    for (int i = 0; i < count && i < kMaxFrames; ++i) {
        FixedText<sizeof address_texts[0]> text;
        text.hex(addresses[i]);
        std::memcpy(address_texts[i], text.c_str(), text.size() + 1);
        argv[argc++] = address_texts[i];
    }
    argv[argc] = nullptr;
    output[0] = '\0';
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return 0;
    const pid_t pid = ::vfork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::execv(argv[0], const_cast<char* const*>(argv));
        ::_exit(127);
    }
    ::close(out[1]);
    std::size_t size = 0;
    if (pid > 0) {
        // On a loaded machine addr2line can take seconds over a large binary
        // with debug information; past its time the frames keep their names
        // only, and the log is still finished before the watchdog.
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        const long long deadline_ms = now.tv_sec * 1000LL + now.tv_nsec / 1000000 + kAddr2lineMilliseconds;
        bool finished = false;
        while (size + 1 < capacity) {
            ::clock_gettime(CLOCK_MONOTONIC, &now);
            const long long left = deadline_ms - (now.tv_sec * 1000LL + now.tv_nsec / 1000000);
            pollfd readable{out[0], POLLIN, 0};
            if (left <= 0 || ::poll(&readable, 1, static_cast<int>(left)) == 0) break;
            const ssize_t n = ::read(out[0], output + size, capacity - 1 - size);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                finished = n == 0;
                break;
            }
            size += static_cast<std::size_t>(n);
        }
        if (!finished) {
            ::kill(pid, SIGKILL);
            size = 0;  // a cut answer would pair names with the wrong frames
        }
        output[size] = '\0';
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    ::close(out[0]);
    return size;
}

// Crash logs in dir (regular files named prefix*), oldest first removed
// beyond max_logs. Directory reading without the C library's allocation.
void pruneLogs(const char* dir, const char* prefix, int max_logs) {
    struct Entry {
        char name[256];
        timespec mtime;
    };
    static Entry entries[kMaxPrunedLogs];
    static Entry* order[kMaxPrunedLogs];
    const int dir_fd = ::open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd < 0) return;
    const std::size_t prefix_length = std::strlen(prefix);
    int count = 0;
    alignas(8) char buffer[8192];
    for (;;) {
        const long n = ::syscall(SYS_getdents64, dir_fd, buffer, sizeof buffer);
        if (n <= 0) break;
        for (long at = 0; at < n;) {
            struct Dirent64 {
                ino64_t d_ino;
                off64_t d_off;
                unsigned short d_reclen;
                unsigned char d_type;
                char d_name[1];
            };
            const auto* entry = reinterpret_cast<const Dirent64*>(buffer + at);
            at += entry->d_reclen;
            struct stat info {};
            if (std::strncmp(entry->d_name, prefix, prefix_length) != 0 || count >= kMaxPrunedLogs) continue;
            if (::fstatat(dir_fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
                continue;
            std::strncpy(entries[count].name, entry->d_name, sizeof entries[count].name - 1);
            entries[count].name[sizeof entries[count].name - 1] = '\0';
            entries[count].mtime = info.st_mtim;
            order[count] = &entries[count];
            ++count;
        }
    }
    const auto older = [](const Entry* a, const Entry* b) {
        return a->mtime.tv_sec != b->mtime.tv_sec ? a->mtime.tv_sec < b->mtime.tv_sec
                                                  : a->mtime.tv_nsec < b->mtime.tv_nsec;
    };
    for (int i = 1; i < count; ++i)  // insertion sort: no allocation
        for (int j = i; j > 0 && older(order[j], order[j - 1]); --j) std::swap(order[j], order[j - 1]);
    for (int i = 0; i < count - std::max(max_logs, 0); ++i) ::unlinkat(dir_fd, order[i]->name, 0);
    ::close(dir_fd);
}

// Opens a new crash log: "crash_<local time>.log", or with "_1"... "_9"
// before ".log" when a crash in the same second already wrote that name.
int openCrashLog() {
    FixedText<4096> path;
    path.add(context().directory.c_str()).add("/").add(kCrashLogPrefix);
    appendLocalTime(path);
    const std::size_t stem = path.size();
    for (int attempt = 0; attempt < 10; ++attempt) {
        FixedText<4096> name;
        name.add(path.c_str(), stem);
        if (attempt > 0) name.add("_").number(static_cast<unsigned>(attempt));
        name.add(".log");
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

void createMissingDirectory() {
    const auto& ctx = context();
    if (::access(ctx.directory.c_str(), F_OK) == 0) return;
    for (const auto& part : ctx.missing_path) ::mkdir(part.c_str(), 0755);
    struct stat info {};
    const bool made = ::stat(ctx.directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    FixedText<8192> line;
    line.add(made ? "Directory created1: " : "Failed to create directory: ").add(ctx.directory_quoted.c_str()).add("\n");
    writeAll(made ? STDOUT_FILENO : STDERR_FILENO, line.c_str(), line.size());
}

void onWatchdog(int) { ::_exit(1); }

}  // namespace

std::string crashLogDirectory() {
    const char* home = std::getenv("HOME");
    return home ? std::string(home) + "/telm_ws/log/welding" : "/root/telm_ws/log/welding/crash";
}

void installCrashHandler() {
    auto& ctx = context();
    ctx.directory = crashLogDirectory();
    ctx.directory_quoted = quotedPath(ctx.directory);
    ctx.missing_path.clear();
    fs::path partial;
    for (const auto& part : fs::path(ctx.directory)) {
        partial /= part;
        if (part != "/") ctx.missing_path.push_back(partial.string());
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    ctx.utc_offset = local.tm_gmtoff;
    std::error_code ec;
    ctx.executable = fs::read_symlink("/proc/self/exe", ec).string();
    if (ec) ctx.executable = "/proc/self/exe";
    dl_iterate_phdr(collectExecutableSegments, &ctx);
    // The first backtrace loads the unwinder; do it now rather than after a crash.
    void* frames[1];
    ::backtrace(frames, 1);
    // A crash log that cannot be finished still ends the process with status 1.
    std::signal(SIGALRM, onWatchdog);
    for (int sig : {SIGSEGV, SIGABRT, SIGTERM}) std::signal(sig, signal_handler);
}

std::string current_time_str() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d_%H%M%S", &local);
    return text;
}

std::string demangle(const std::string& name) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
    if (status != 0 || !demangled) {
        std::free(demangled);
        return name;
    }
    std::string result(demangled);
    std::free(demangled);
    return result;
}

FrameText parseFrameText(const std::string& text) {
    FrameText frame;
    const auto open = text.rfind('(');
    const auto plus = text.rfind('+');
    const auto close = text.rfind(')');
    if (open != std::string::npos && plus != std::string::npos && close != std::string::npos && open < plus)
        frame.name = demangle(text.substr(open + 1, plus - open - 1));
    else
        frame.name = text;
    const auto bracket = text.find('[');
    if (bracket != std::string::npos) {
        const auto end = text.find(']', bracket + 1);
        frame.address = text.substr(bracket + 1, end == std::string::npos ? std::string::npos : end - bracket - 1);
    }
    return frame;
}

std::vector<std::string> exec_cmd_lines(const std::vector<std::string>& argv) {
    if (argv.empty()) return {"exec failed"};
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return {"exec failed"};
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(out[0]);
        ::close(out[1]);
        return {"exec failed"};
    }
    if (pid == 0) {
        // Child: only async-signal-safe calls until exec.
        ::dup2(out[1], STDOUT_FILENO);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(out[1]);
    std::vector<std::string> lines;
    std::string pending;
    char buffer[256];
    ssize_t n;
    while ((n = ::read(out[0], buffer, sizeof buffer - 1)) != 0) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        pending.append(buffer, static_cast<std::size_t>(n));
        // Hand out whole lines; a line longer than one read is cut like the reads.
        std::size_t start = 0, newline;
        while ((newline = pending.find('\n', start)) != std::string::npos) {
            lines.push_back(pending.substr(start, newline - start));
            start = newline + 1;
        }
        pending.erase(0, start);
        while (pending.size() >= sizeof buffer - 1) {
            lines.push_back(pending.substr(0, sizeof buffer - 1));
            pending.erase(0, sizeof buffer - 1);
        }
    }
    if (!pending.empty()) lines.push_back(pending);
    ::close(out[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return lines;
}

void print_stacktrace(int fd) {
    // Static buffers: nothing here allocates, so a crash inside the allocator
    // (or while another thread holds its lock) cannot hang the handler.
    static void* frames[kMaxFrames];
    static char symbols[64 * 1024];
    static char* symbol_lines[kMaxFrames];
    static char resolved[256 * 1024];
    static char* resolved_lines[2 * kMaxFrames];
    static std::uintptr_t addresses[kMaxFrames];
    static int slot[kMaxFrames];

    const int count = ::backtrace(frames, kMaxFrames);
    if (count <= 0) {
        writeAll(fd, "  <empty, possibly corrupt>\n");
        return;
    }
    symbols[0] = '\0';
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) == 0) {
        ::backtrace_symbols_fd(frames, count, fds[1]);
        ::close(fds[1]);
        readAll(fds[0], symbols, sizeof symbols);
        ::close(fds[0]);
    }
    const int lines = splitLines(symbols, symbol_lines, count);

    // One addr2line run resolves every frame: two output lines per address.
    SafeFrame parsed[kMaxFrames];
    int resolvable = 0;
    for (int i = 0; i < lines; ++i) {
        parsed[i] = parseFrameInPlace(symbol_lines[i]);
        slot[i] = -1;
        if (!parsed[i].has_address) continue;
        slot[i] = resolvable;
        addresses[resolvable++] = addressForAddr2line(parsed[i].address);
    }
    int resolved_count = 0;
    if (resolvable > 0 && runAddr2line(addresses, resolvable, resolved, sizeof resolved) > 0)
        resolved_count = splitLines(resolved, resolved_lines, 2 * kMaxFrames);

    for (int i = 0; i < lines; ++i) {
        const char* function = "??";
        const char* position = "??";
        if (slot[i] >= 0) {
            const int first = slot[i] * 2;
            if (first < resolved_count) function = resolved_lines[first];
            if (first + 1 < resolved_count) position = resolved_lines[first + 1];
        }
        FixedText<2048> line;
        line.add("#").number(static_cast<unsigned>(i)).add(" ").add(parsed[i].name, parsed[i].name_length);
        line.add(" at ").add(position).add(":").add(function).add("\n");
        writeAll(fd, line.c_str(), line.size());
    }
}

void clean_old_logs(const std::string& dir, const std::string& prefix, int max_logs) {
    pruneLogs(dir.c_str(), prefix.c_str(), max_logs);
}

void signal_handler(int sig) {
    // A second signal while the log is being written ends the process at once.
    if (handling.exchange(true)) ::_exit(1);
    // Only async-signal-safe steps follow; should one still block, the
    // watchdog ends the process with status 1. setitimer, not alarm: the robot
    // SDK's C interface exports a function of that name, which a program
    // linked with it may be bound to.
    itimerval watchdog{};
    watchdog.it_value.tv_sec = kWatchdogSeconds;
    ::setitimer(ITIMER_REAL, &watchdog, nullptr);

    createMissingDirectory();
    const int fd = openCrashLog();
    if (fd >= 0) {
        FixedText<128> header;
        const char* description = ::sigdescr_np(sig);
        header.add("Caught signal ").number(static_cast<unsigned>(sig)).add(" (");
        header.add(description ? description : "Unknown signal").add(")\n");
        writeAll(fd, header.c_str(), header.size());
        print_stacktrace(fd);
        ::close(fd);
    }
    pruneLogs(context().directory.c_str(), kCrashLogPrefix, kCrashLogsKept);
    Logger::flushFileWithoutWaiting();
    ::_exit(1);
}
