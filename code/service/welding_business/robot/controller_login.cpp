/*
 * Builds the controller login settings in layers: struct defaults, then an optional key=value file
 * below the service home, then non-empty environment variables, each later source overriding the
 * earlier. It also runs the start-up login through the Robot link.
 */
#include "robot/controller_login.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "logger/logger.h"
#include "robot/controller_backend.h"
#include "robot/robot.h"

namespace {

constexpr std::streamsize kMaxFileSize = 4096;

// True for a regular file of ours that nobody else may read or write.
bool ownerOnly(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a link counts through its target: mode 0600 passes, while
    // 0640 fails because group may read.
    if (::stat(path.c_str(), &st) != 0) return false;
    return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

void readLoginFile(const std::string& path, ControllerLogin& login) {
    // A missing file keeps the defaults without any log line.
    if (::access(path.c_str(), F_OK) != 0) return;
    if (!ownerOnly(path)) {
        LOG_WARNING("Controller login file {} ignored: it must be a file only its owner can read", path);
        return;
    }
    std::ifstream in(path);
    std::string line;
    std::streamsize read = 0;
    // Each line counts its length plus one for the newline; reading stops before the next line
    // once 4096 bytes have been counted.
    while (read < kMaxFileSize && std::getline(in, line)) {
        read += static_cast<std::streamsize>(line.size()) + 1;
        // Lines ending in CRLF lose the carriage return, so values do not carry it.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Splits at the first '=', so a password may contain '='. Other keys and lines without '='
        // are skipped, and a repeated key keeps its last value.
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq);
        if (key == "user") login.user = line.substr(eq + 1);
        else if (key == "password") login.password = line.substr(eq + 1);
    }
}

}  // namespace

std::string controllerLoginFile(const std::string& home) {
    return home + "/telm_ws/config/Welding/controller_login";
}

ControllerLogin configuredControllerLogin() {
    ControllerLogin login;
    readLoginFile(controllerLoginFile(serviceHomeDirectory()), login);
    // Only a set, non-empty variable overrides the file or the default; an empty one changes
    // nothing.
    if (const char* user = std::getenv(kControllerUserVariable); user && *user) login.user = user;
    if (const char* password = std::getenv(kControllerPasswordVariable); password && *password)
        login.password = password;
    return login;
}

int loginToRobotAtStartup(const ControllerLogin& login) {
    Robot& robot = Robot::instance();
    // linked() is false when no backend is plugged in, which is the case for a null backend.
    if (!robot.linked()) {
        LOG_WARNING("No robot controller client in this build: controller login skipped");
        return 0;
    }
    // Address and port always come from the struct defaults; only user and password are
    // configurable.
    const Robot::ErrorCode result = robot.login(login.address, login.port, login.user, login.password);
    if (result != Robot::Success) {
        LOG_ERROR("Failed to log in to robot");
        return 1;
    }
    return 0;
}
