#pragma once
// Where and as whom the service logs in to the robot controller, and the
// start-up step that does it.
//
// The login pair is a setting: the environment variables
// TORCHD_CONTROLLER_USER and TORCHD_CONTROLLER_PASSWORD win; otherwise the
// file <HOME>/telm_ws/config/Welding/controller_login (lines "user=..." and
// "password=..."), read only when it is a regular file that only its owner
// may read or write; otherwise "orvo" / "739048". The password is never logged.

#include <string>

struct ControllerLogin {
    std::string address = "127.0.0.1";
    int port = 30004;
    std::string user = "orvo";
    std::string password = "739048";
};

inline constexpr const char* kControllerUserVariable = "TORCHD_CONTROLLER_USER";
inline constexpr const char* kControllerPasswordVariable = "TORCHD_CONTROLLER_PASSWORD";

// The credentials file below a workspace root (HOME, or "/root").
std::string controllerLoginFile(const std::string& home);
// The settings as described above.
ControllerLogin configuredControllerLogin();

// Start-up's robot login: 0 on success; 1 after the Error line "Failed to log
// in to robot" on any failure. A build without a controller client skips the
// login with a Warning line and answers 0.
int loginToRobotAtStartup(const ControllerLogin& login);
