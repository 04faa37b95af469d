#include "welding_process/weave_expansion.h"

#include <cmath>

#include "logger/logger.h"
#include "swing/linestitchpath.h"
#include "way_point_emitter.h"
#include "welding_process/units.h"

namespace weldingprocess {

namespace {

using Pose = LineStitchPath::Pose;
using PathResult = LineStitchPath::PathResult;

// How far the crescent's bulge reaches towards the next side point.
constexpr double kMoonDistance = 0.8;

Pose poseOf(const Action& action, std::size_t i) {
    const auto& pose = action.roadpoints[i].tcp_pose;
    return Pose(pose.begin(), pose.end());
}

// The arc generators take the weave tilt in degrees.
double tiltDegrees(const MotionParam& motion) { return motion.angle * 180.0 / kPi; }

// Way-point spacing along an arc: one weave period (m). NaN when the speed or
// frequency gives none, which the arc generators refuse.
double arcStep(const MotionParam& motion) {
    if (!(motion.frequency > 0.0) || !std::isfinite(motion.frequency) || !std::isfinite(motion.welding_speed))
        return std::nan("");
    return motion.welding_speed / motion.frequency * kMetresPerMillimetre;
}

// Every way point after the first (where the torch already is) becomes one
// straight move at the travel speed.
bool emitJagged(const Action& action, const PathResult& path, std::vector<MetaInstruction>& instructions) {
    if (!path.first) return false;
    WayPointEmitter emitter(action);
    calculateActualSpeed(emitter.action());
    for (std::size_t k = 1; k < path.second.size(); ++k)
        if (!emitter.emit({&path.second[k]}, emitter.dwellingMove(Robot_MoveLine))) return false;
    emitter.handOver(instructions);
    return true;
}

}  // namespace

void calculateActualSpeed(Action& action) {
    MotionParam& m = action.motion_param;
    const double f = m.frequency;
    if (!(f > 0.0) || !std::isfinite(f)) return;
    m.welding_speed = 4.0 * f * std::sqrt(std::pow(m.welding_speed / f * 0.25, 2) + m.amplitude * m.amplitude);
}

bool generateLineJaggedWeaveWeld(Action action, std::vector<MetaInstruction>& instructions) {
    if (action.roadpoints.size() != 2) return false;
    const PathResult path =
        LineStitchPath().getStraightSawtoothSwingPath(poseOf(action, 0), poseOf(action, 1), action.motion_param);
    return emitJagged(action, path, instructions);
}

bool generateArcJaggedWeaveWeld(Action action, std::vector<MetaInstruction>& instructions) {
    if (action.roadpoints.size() != 3) return false;
    const MotionParam& m = action.motion_param;
    const double amplitude = m.amplitude * 0.5 * kMetresPerMillimetre;
    const PathResult path = LineStitchPath().getCircularArcSawtoothSwingingPath(
        poseOf(action, 0), poseOf(action, 1), poseOf(action, 2), amplitude, amplitude, arcStep(m), tiltDegrees(m));
    return emitJagged(action, path, instructions);
}

bool generateLineCrescentWeaveWeld(Action action, std::vector<MetaInstruction>& instructions) {
    if (action.roadpoints.size() != 2) return false;
    const auto [ok, p] =
        LineStitchPath().getStraightCrescentSwingingPath(poseOf(action, 0), poseOf(action, 1), action.motion_param);
    if (!ok || p.empty()) return false;
    WayPointEmitter emitter(action);
    calculateActualSpeed(emitter.action());
    const std::size_t n = p.size();
    if (!emitter.emit({&p[0]}, emitter.dwellingMove(Robot_MoveLine))) return false;
    // Crescent pieces side point -> bulge -> next side point; neighbours share
    // their end and start.
    std::size_t reached = 0;
    for (std::size_t j = 1; j + 2 < n; j += 2) {
        if (!emitter.emit({&p[j], &p[j + 1], &p[j + 2]}, emitter.dwellingMove(Robot_MoveArc))) return false;
        reached = j + 2;
    }
    // The seam end, also for a seam too short for one weave period.
    if (reached + 1 < n && !emitter.emit({&p[n - 1]}, {Robot_MoveLine})) return false;
    emitter.handOver(instructions);
    return true;
}

bool generateArcCrescentWeaveWeld(Action action, std::vector<MetaInstruction>& instructions) {
    if (action.roadpoints.size() != 3) return false;
    const MotionParam& m = action.motion_param;
    const auto [ok, p] = LineStitchPath().getCircularMoonSwingingPath(
        poseOf(action, 0), poseOf(action, 1), poseOf(action, 2), m.amplitude * kMetresPerMillimetre * 0.5,
        arcStep(m), tiltDegrees(m), kMoonDistance);
    // Seam start, crescent pieces as triples, seam end.
    if (!ok || p.size() % 3 != 2) return false;
    WayPointEmitter emitter(action);
    const std::size_t n = p.size();
    // The move to the seam start still runs at the skill's own speed.
    if (!emitter.emit({&p[0]}, emitter.dwellingMove(Robot_MoveLine))) return false;
    calculateActualSpeed(emitter.action());
    for (std::size_t j = 1; j + 2 <= n - 2; j += 3)
        if (!emitter.emit({&p[j], &p[j + 1], &p[j + 2]}, emitter.dwellingMove(Robot_MoveArc))) return false;
    if (!emitter.emit({&p[n - 1]}, {Robot_MoveLine})) return false;
    emitter.handOver(instructions);
    return true;
}

std::vector<MetaInstruction> generateWeaveWeldInstruction(const Action& action) {
    LOG_INFO(">> generateWeaveWeldInstruction start");
    using Expansion = bool (*)(Action, std::vector<MetaInstruction>&);
    Expansion expansion = nullptr;
    const std::size_t points = action.roadpoints.size();
    const WeaveType weave = action.motion_param.weave;
    if (weave == WeaveType_Crescent && points == 2) expansion = generateLineCrescentWeaveWeld;
    if (weave == WeaveType_Zigzag && points == 2) expansion = generateLineJaggedWeaveWeld;
    if (weave == WeaveType_Crescent && points == 3) expansion = generateArcCrescentWeaveWeld;
    if (weave == WeaveType_Zigzag && points == 3) expansion = generateArcJaggedWeaveWeld;
    std::vector<MetaInstruction> instructions;
    if (expansion) expansion(action, instructions);
    LOG_INFO("<< generateWeaveWeldInstruction end");
    return instructions;
}

}  // namespace weldingprocess
