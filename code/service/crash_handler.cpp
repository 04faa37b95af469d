#include "crash_handler.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

// Captured at install time, so that the handler reads no environment and
// resolves no paths after a crash.
struct CrashContext {
    std::string directory;
    std::string executable;
    std::string addr2line = "/usr/bin/addr2line";
    std::uintptr_t load_bias = 0;
    std::vector<std::pair<std::uintptr_t, std::uintptr_t>> segments;  // of the executable
};

CrashContext& context() {
    static CrashContext ctx;
    return ctx;
}

std::atomic<bool> handling{false};

void writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

std::string quoted(const std::string& path) {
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
std::string addressForAddr2line(const std::string& text) {
    const std::uintptr_t address = std::strtoull(text.c_str(), nullptr, 16);
    const auto& ctx = context();
    for (const auto& segment : ctx.segments) {
        if (address >= segment.first && address < segment.second) {
            std::ostringstream out;
            out << "0x" << std::hex << (address - ctx.load_bias);
            return out.str();
        }
    }
    return text;
}

std::vector<std::string> symbolTexts(void* const* frames, int count) {
    // backtrace_symbols_fd does not allocate; read its lines back through a pipe.
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return {};
    ::backtrace_symbols_fd(frames, count, fds[1]);
    ::close(fds[1]);
    std::string all;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) all.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    std::vector<std::string> lines;
    std::istringstream in(all);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool makeDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    return fs::is_directory(path, ec);
}

}  // namespace

std::string crashLogDirectory() {
    const char* home = std::getenv("HOME");
    return home ? std::string(home) + "/telm_ws/log/welding" : "/root/telm_ws/log/welding/crash";
}

void installCrashHandler() {
    auto& ctx = context();
    ctx.directory = crashLogDirectory();
    std::error_code ec;
    ctx.executable = fs::read_symlink("/proc/self/exe", ec).string();
    if (ec) ctx.executable = "/proc/self/exe";
    dl_iterate_phdr(collectExecutableSegments, &ctx);
    // The first backtrace loads the unwinder; do it now rather than after a crash.
    void* frames[1];
    ::backtrace(frames, 1);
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
    void* frames[kMaxFrames];
    const int count = ::backtrace(frames, kMaxFrames);
    if (count <= 0) {
        writeAll(fd, "  <empty, possibly corrupt>\n");
        return;
    }
    const std::vector<std::string> texts = symbolTexts(frames, count);

    // One addr2line run resolves every frame: two output lines per address.
    std::vector<FrameText> parsed;
    std::vector<std::string> argv = {context().addr2line, "-e", context().executable, "-f", "-C"};
    std::vector<int> slot(texts.size(), -1);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        parsed.push_back(parseFrameText(texts[i]));
        if (parsed.back().address.empty()) continue;
        slot[i] = static_cast<int>(argv.size()) - 5;
        argv.push_back(addressForAddr2line(parsed.back().address));
    }
    const std::vector<std::string> resolved =
        argv.size() > 5 ? exec_cmd_lines(argv) : std::vector<std::string>{};

    for (std::size_t i = 0; i < parsed.size(); ++i) {
        std::string function = "??", position = "??";
        if (slot[i] >= 0) {
            const std::size_t first = static_cast<std::size_t>(slot[i]) * 2;
            if (first < resolved.size()) function = resolved[first];
            if (first + 1 < resolved.size()) position = resolved[first + 1];
        }
        writeAll(fd, "#" + std::to_string(i) + " " + parsed[i].name + " at " + position + ":" + function + "\n");
    }
}

void clean_old_logs(const std::string& dir, const std::string& prefix, int max_logs) {
    std::error_code ec;
    std::vector<std::pair<fs::file_time_type, fs::path>> logs;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        if (it->path().filename().string().rfind(prefix, 0) != 0) continue;
        logs.emplace_back(it->last_write_time(ec), it->path());
    }
    if (static_cast<int>(logs.size()) <= max_logs) return;
    std::sort(logs.begin(), logs.end());
    const std::size_t excess = logs.size() - static_cast<std::size_t>(std::max(max_logs, 0));
    for (std::size_t i = 0; i < excess; ++i) fs::remove(logs[i].second, ec);
}

void signal_handler(int sig) {
    // A second signal while the log is being written ends the process at once.
    if (handling.exchange(true)) ::_exit(1);
    // If the crash left a lock taken that the steps below need, the watchdog
    // ends the process instead of letting it hang.
    ::alarm(kWatchdogSeconds);

    const std::string& directory = context().directory.empty() ? crashLogDirectory() : context().directory;
    std::error_code ec;
    if (!fs::exists(directory, ec)) {
        if (makeDirectories(directory))
            writeAll(STDOUT_FILENO, "Directory created1: " + quoted(directory) + "\n");
        else
            writeAll(STDERR_FILENO, "Failed to create directory: " + quoted(directory) + "\n");
    }

    const std::string path = directory + "/" + kCrashLogPrefix + current_time_str() + ".log";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        char header[128];
        std::snprintf(header, sizeof header, "Caught signal %d (%s)\n", sig, strsignal(sig));
        writeAll(fd, header);
        print_stacktrace(fd);
        ::close(fd);
    }
    clean_old_logs(directory, kCrashLogPrefix, kCrashLogsKept);
    if (!Singleton<Logger>::isNull()) Singleton<Logger>::instance().flushPending();
    ::_exit(1);
}
