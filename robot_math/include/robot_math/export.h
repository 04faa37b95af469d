#pragma once

// Marks a function of the robot math's exported interface. The library is
// built with hidden visibility, so only marked functions become visible
// symbols of the shared libraries that carry it.
#if defined(_WIN32)
#define ROBOT_MATH_EXPORT
#else
#define ROBOT_MATH_EXPORT __attribute__((visibility("default")))
#endif
