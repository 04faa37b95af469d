/*
 * These free functions sit between plain pose arrays and LineStitchPath. getFallbackPoint converts
 * six-value arrays to vectors and asks for a rollback pose: on a line when two base points are
 * given, or on an arc when three are given. The insert helpers append one MetaInstruction built
 * from the given types and action.
 */
#include "swing/weld_path_instructions.h"

#include "swing/linestitchpath.h"

namespace {

std::vector<double> toPose(const std::array<double, 6>& pose) { return {pose.begin(), pose.end()}; }

}  // namespace

std::vector<std::vector<double>> getFallbackPoint(const std::vector<std::array<double, 6>>& base_point,
                                                  const double& distance, const std::array<double, 6>& pause_point) {
    // The negated test also rejects NaN, which fails every comparison. Only distances of 0 or more
    // go on.
    if (!(distance >= 0.0)) return {};
    const LineStitchPath path;
    if (base_point.size() == 2) {
        auto [ok, pose] = path.getLineRollbackPoint(toPose(pause_point), toPose(base_point[0]), toPose(base_point[1]),
                                                    distance);
        if (!ok || pose.empty()) return {};
        return {std::move(pose)};
    }
    if (base_point.size() == 3) {
        // The pause point is passed as the arc's stop point, with base_point[1] as the middle
        // point and base_point[2] as the end. The count of 2 is forwarded as num.
        auto [ok, poses] = path.getArcRollbackPoint(toPose(base_point[0]), toPose(pause_point), toPose(base_point[1]),
                                                    toPose(base_point[2]), distance, 2);
        if (!ok || poses.empty()) return {};
        return std::move(poses);
    }
    return {};
}

void insertLineToArcStart(std::vector<MetaInstructionType> types, Action action,
                          std::vector<MetaInstruction>& instructions) {
    instructions.emplace_back(types, action);
}

void insertLineLaserOpenSleep(std::vector<MetaInstructionType> types, Action action,
                              std::vector<MetaInstruction>& instructions) {
    // action is a copy, so setting standing_time here leaves the caller's action unchanged.
    action.motion_param.standing_time = 1000.0;
    instructions.emplace_back(types, action);
}
