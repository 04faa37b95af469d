#pragma once
// The controller calls of this build: the robot SDK's RPC and realtime clients
// over TCP, or null while the build carries no SDK client.

#include <memory>

#include "robot/robot_backend.h"

std::shared_ptr<RobotBackend> makeControllerBackend();
