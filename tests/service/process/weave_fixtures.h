#pragma once
// Small weld actions for the expansion tests: a 100 mm straight seam and a
// half circle of radius 50 mm, both in a horizontal plane with the torch
// pointing down, welded at 10 mm/s with one weave period per second.

#include <cmath>
#include <vector>

#include "common/metatype/meta_instruction.h"
#include "fake_kinematics.h"
#include "swing/linestitchpath.h"

namespace process_test {

constexpr double kPi = 3.141592653589793;

inline const Six kSeamStart{0.3, 0.0, 0.2, kPi, 0.0, 0.0};
inline const Six kSeamEnd{0.4, 0.0, 0.2, kPi, 0.0, 0.0};
inline const Six kArcVia{0.35, 0.05, 0.2, kPi, 0.0, 0.0};
inline const Six kStartJoints{0.1, -0.4, 1.2, 0.3, 1.5, -0.2};
inline const Six kOtherJoints{1.0, 1.0, 1.0, 1.0, 1.0, 1.0};

inline MotionParam weaving(WeaveType weave) {
    MotionParam m;
    m.welding_speed = 10;
    m.weave = weave;
    m.frequency = 1;
    m.amplitude = 2;
    m.angle = kPi / 6;  // rad
    return m;
}

inline Action lineAction(WeaveType weave) {
    Action a;
    a.index = 42;
    a.event = ActionType::ActionType_Line;
    a.roadpoints = {roadPoint(kSeamStart, kStartJoints), roadPoint(kSeamEnd, kOtherJoints)};
    a.motion_param = weaving(weave);
    a.welder_param.current = 3.5;
    return a;
}

inline Action arcAction(WeaveType weave) {
    Action a = lineAction(weave);
    a.event = ActionType::ActionType_Arc;
    a.roadpoints = {roadPoint(kSeamStart, kStartJoints), roadPoint(kArcVia, kOtherJoints),
                    roadPoint(kSeamEnd, kOtherJoints)};
    return a;
}

inline LineStitchPath::Pose vec(const Six& p) { return {p.begin(), p.end()}; }
inline Six six(const LineStitchPath::Pose& p) { return {p[0], p[1], p[2], p[3], p[4], p[5]}; }

}  // namespace process_test
