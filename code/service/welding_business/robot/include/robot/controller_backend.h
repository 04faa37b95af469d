#pragma once
// The controller calls of this build. makeSdkControllerBackend talks to the
// controller through the robot SDK's RPC client over TCP; the link uses it
// from start-up (in a build without the SDK makeControllerBackend answers
// null and start-up skips the login).

#include <memory>

#include "robot/robot_backend.h"

std::shared_ptr<RobotBackend> makeControllerBackend();
std::shared_ptr<RobotBackend> makeSdkControllerBackend();
