#include "robot/controller_backend.h"

// This build carries no robot SDK client: the link has nothing to talk to.
std::shared_ptr<RobotBackend> makeControllerBackend() { return nullptr; }
