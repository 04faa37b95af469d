#include "robot/controller_backend.h"

// Start-up does not log in to a controller in this build.
std::shared_ptr<RobotBackend> makeControllerBackend() { return nullptr; }
