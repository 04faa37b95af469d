#pragma once
// Drive parameters of all joints, for the handle API.

#include "OrvoRobotMetaType.h"

typedef struct {
  orvo_robot_namespace::JointCommonData data[orvo_robot_namespace::ARM_DOF];
} RobotJointCommonData;
