#pragma once
// Road points with joint positions from the robot link's inverse kinematics,
// shared by the weave, stitch and multi-layer expansions. Every request goes
// through weldingbusiness::robotKinematics() on the caller's thread.

#include <array>
#include <utility>

#include "common/metatype/meta_instruction.h"
#include "intermittent/segments.h"

namespace weldingprocess {

using SixValues = std::array<double, 6>;

// Joint positions for `pose` (x, y, z in m, roll, pitch, yaw in rad) near
// qnear. 0 on success, and only then is q replaced. Otherwise the link's
// non-zero code, or -1 when no link is set or its answer is not six values.
// Exceptions of the link pass out.
int solveJoints(const SixValues& qnear, const SixValues& pose, SixValues& q);

// Solves point.q for point.tcp_pose seeded by qref; the status of solveJoints.
int ik(SixValues qref, RoadPointSimple& point);

// A fresh road point at tcp_pose with tcp_offset and joints solved near q.
// On failure a default road point (all zero) beside the non-zero status.
std::pair<RoadPointSimple, int> calculateIk(const SixValues& tcp_pose, const SixValues& tcp_offset,
                                            const SixValues& q);

// Replaces the action's road points by the arc's start, via and end, each
// solved from the joints of the action's last road point (one seed for all
// three). False, with the action unchanged, when it has no road point or a
// point cannot be solved.
bool ArcSegment2Action(const weldpath::ArcSegment& arc_segment, Action& action);

}  // namespace weldingprocess
