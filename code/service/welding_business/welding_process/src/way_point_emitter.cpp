/*
 * Implements the way-point emitter and the standing-time conversion behind its dwell.
 */
#include "way_point_emitter.h"

#include <cmath>
#include <limits>

#include "weldingbusiness/weld_flow_state_machine.h"

namespace weldingprocess {

// Casting a double outside int's range is undefined, so values are clamped first; 3e9 gives
// INT_MAX, and 2.9 gives 2.
int wholeSeconds(double standing_time) {
    if (std::isnan(standing_time)) return 0;
    constexpr double kMax = std::numeric_limits<int>::max();
    constexpr double kMin = std::numeric_limits<int>::min();
    if (standing_time >= kMax) return std::numeric_limits<int>::max();
    if (standing_time <= kMin) return std::numeric_limits<int>::min();
    return static_cast<int>(standing_time);
}

WayPointEmitter::WayPointEmitter(const Action& action)
    : action_(action),
      dwell_seconds_(wholeSeconds(action.motion_param.standing_time)),
      qref_(action.roadpoints.at(0).q) {}

std::vector<MetaInstructionType> WayPointEmitter::dwellingMove(MetaInstructionType move) {
    // A dwell of zero or less, 0.4 s for example, adds no wait or sleep.
    if (dwell_seconds_ <= 0) return {move};
    // The truncated value is written back, so 2.7 s sleeps as 2.
    action_.motion_param.standing_time = dwell_seconds_;
    return {move, Robot_WaitArrival, Sleep};
}

bool WayPointEmitter::emit(const std::vector<const Pose*>& poses, const std::vector<MetaInstructionType>& types) {
    std::vector<RoadPointSimple> points;
    // Solving uses a local seed so that a failed emit leaves qref_ unchanged.
    SixValues qref = qref_;
    for (const Pose* pose : poses) {
        if (pose->size() != 6) return false;
        RoadPointSimple point;
        std::copy(pose->begin(), pose->end(), point.tcp_pose.begin());
        if (ik(qref, point) != 0) return false;
        // Each solved point seeds the next pose.
        qref = point.q;
        points.push_back(point);
    }
    // The seed and road points are committed only after every pose has been solved.
    qref_ = qref;
    action_.roadpoints = std::move(points);
    // The instruction takes the copy with its new road points and any standing time set by
    // dwellingMove.
    weldingbusiness::addInstruction(types, action_, collected_);
    return true;
}

void WayPointEmitter::handOver(std::vector<MetaInstruction>& instructions) const {
    instructions.insert(instructions.end(), collected_.begin(), collected_.end());
}

}  // namespace weldingprocess
