/*
 * Replaces a file by writing the text to a uniquely named sibling (the path plus ".tmp-" and six
 * characters mkostemp fills in), flushing it with fsync, renaming it over the target, then syncing
 * the folder. The test hook runs between flush and rename, where a crash would strand the sibling;
 * removeStaleTemporaries clears such siblings by the same suffix.
 */
#include "config/atomic_file.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <utility>
#include <vector>

namespace atomic_file {
namespace {

// A function-local static, so the hook exists before any write and starts empty, which skips the
// check before the rename.
FaultHook& faultHook() {
    static FaultHook hook;
    return hook;
}

// ::write may write fewer bytes than asked, so this loops until all are out; a signal interruption
// (EINTR) retries, any other error gives false.
bool writeAll(int fd, const std::string& text) {
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable across a power loss; best effort.
void syncParentFolder(const std::string& path) {
    const auto slash = path.find_last_of('/');
    // Examples: "cfg/a.toml" gives "cfg", "/a.toml" gives "/", "a.toml" gives ".".
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool writeFileAtomically(const std::string& path, const std::string& text) {
    std::string pattern = path + ".tmp-XXXXXX";
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    const std::string temp_path(temp.data());

    // mkstemp creates the file private; keep the target's permissions, or
    // those of an ordinary file when there is no target yet.
    struct stat existing {};
    ::fchmod(fd, ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644);

    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    // close runs even when the write or fsync failed, so the descriptor is not leaked, and a close
    // error also fails the write.
    ok = (::close(fd) == 0) && ok;
    if (ok && faultHook()) ok = faultHook()(temp_path);
    if (ok) ok = std::rename(temp_path.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::remove(temp_path.c_str());
        return false;
    }
    syncParentFolder(path);
    return true;
}

std::size_t removeStaleTemporaries(const std::string& folder) {
    static constexpr char kMarker[] = ".tmp-";
    constexpr std::size_t kMarkerLength = sizeof kMarker - 1;
    constexpr std::size_t kUniqueLength = 6;  // the XXXXXX mkostemp fills in
    std::size_t removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= kMarkerLength + kUniqueLength) continue;
        // For "a.toml.tmp-Ab12Cd" (17 characters) the marker must start at 17 - 6 - 5 = 6, right
        // after the target name.
        const std::size_t marker = name.size() - kUniqueLength - kMarkerLength;
        if (name.compare(marker, kMarkerLength, kMarker) != 0) continue;
        bool unique = true;
        for (std::size_t i = name.size() - kUniqueLength; i < name.size(); ++i)
            unique = unique && std::isalnum(static_cast<unsigned char>(name[i]));
        std::error_code file_ec;
        // is_symlink is checked too because is_regular_file follows links, so a link to a file is
        // skipped.
        if (!unique || !it->is_regular_file(file_ec) || it->is_symlink(file_ec)) continue;
        if (std::filesystem::remove(it->path(), file_ec)) ++removed;
    }
    return removed;
}

void setFaultHookForTesting(FaultHook hook) { faultHook() = std::move(hook); }

}  // namespace atomic_file
