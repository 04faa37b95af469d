#pragma once
// The controller calls of this build. makeSdkControllerBackend talks to the
// controller through the robot SDK's RPC client over TCP; the link uses it
// from start-up only in builds configured with TORCHD_CONTROLLER_LOGIN (else
// makeControllerBackend answers null and start-up skips the login).

#include <memory>

#include "robot/robot_backend.h"

std::shared_ptr<RobotBackend> makeControllerBackend();
std::shared_ptr<RobotBackend> makeSdkControllerBackend();
