#pragma once

// The whole robot math of telm::robot_math.
#include "robot_math/calibration.h"
#include "robot_math/circle.h"
#include "robot_math/frame.h"
#include "robot_math/kinematics.h"
#include "robot_math/path.h"
#include "robot_math/payload.h"
#include "robot_math/plane.h"
#include "robot_math/pose.h"
#include "robot_math/rotation.h"
#include "robot_math/vector3.h"
