/*
 * Defines the test for laser node kinds and RoadPointSimple's constructors. The default
 * constructor makes a Common point with all four pose arrays zeroed.
 */
#include "common/metatype/weld_flow.h"

bool isLaserType(WeldNodeType type) {
    // Relies on the laser kinds sitting next to each other in enum order, from LaserSeek to
    // LaserIntersectionCalc. Any kind placed between them would also count as a laser kind.
    return type >= WeldNodeType::LaserSeek && type <= WeldNodeType::LaserIntersectionCalc;
}

RoadPointSimple::RoadPointSimple() : type(Common), tcp_pose{}, q{}, tcp_offset{}, pose_offset{} {}

RoadPointSimple::RoadPointSimple(const RoadPointSimple& other) = default;

RoadPointSimple::RoadPointSimple(RoadPointSimple&& other) noexcept = default;

RoadPointSimple& RoadPointSimple::operator=(const RoadPointSimple& other) = default;

RoadPointSimple& RoadPointSimple::operator=(RoadPointSimple&& other) noexcept = default;
