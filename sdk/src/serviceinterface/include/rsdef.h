#pragma once
// Records of the handle API built on the legacy records.

#include "OrvoRobotMetaType.h"
#include "rstype.h"

/// The inverse-kinematics solutions of one pose (room for 8).
typedef struct {
  orvo_robot_namespace::wayPoint_S waypoint[8];
  int solution_count;
} ik_solutions;

typedef struct {
  double rotateAxis[3];
} Move_Rotate_Axis;

typedef orvo_robot_namespace::CoordCalibrateByJointAngleAndTool CoordCalibrate;

/// The user coordinate system kept per handle context.
typedef struct {
  CoordCalibrate user_coord;
  char used;
} CustomUserCoord;
