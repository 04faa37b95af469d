// Linked into every test and benchmark program: the process runs with a HOME
// of its own, a fresh temporary folder removed again at exit, so that nothing
// it starts reads or writes the invoking user's workspace (logs, curve files,
// the controller login) and parallel test processes never share a file.

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string& scratchHome() {
    static std::string path;
    return path;
}

const pid_t kOwner = ::getpid();

void removeScratchHome() {
    // Only the process that made the folder removes it (not a forked child).
    if (scratchHome().empty() || ::getpid() != kOwner) return;
    std::error_code ec;
    std::filesystem::remove_all(scratchHome(), ec);
}

const bool kScratchHomeSet = [] {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "telm_home_XXXXXX").string();
    if (ec) pattern = "/tmp/telm_home_XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();  // never fall back to the real home
    scratchHome() = pattern;
    ::setenv("HOME", pattern.c_str(), 1);
    std::atexit(removeScratchHome);
    return true;
}();

}  // namespace
