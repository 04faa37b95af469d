// One pass of a multi-layer weld: planner set-up, the seam as segments, and
// the offset segments back as line and arc actions.
#include <cmath>

#include "welding_process/multilayer_expansion.h"
#include "welding_process/road_point_ik.h"
#include "welding_process/units.h"

namespace weldingprocess {

namespace {

using multipass::LineArcSegment;

// Straight segments shorter than this (m) are left out of the seam.
constexpr double kShortestLine = 1e-4;

bool isAirMove(const Action& action) { return action.event == ActionType::ActionType_AirMove; }

LineArcSegment straightSegment(const RoadPointSimple& from, const RoadPointSimple& to) {
    LineArcSegment segment;
    segment.line = true;
    segment.start = from.tcp_pose;
    segment.start_j = from.q;
    segment.end = to.tcp_pose;
    segment.end_j = to.q;
    return segment;
}

void addIfLongEnough(const LineArcSegment& segment, std::vector<LineArcSegment>& src_seg) {
    if (isStraightLineSegment(segment, kShortestLine)) src_seg.push_back(segment);
}

// The seam segments that actions[i] starts. A line needs the action after it
// (the last line of the seam only ends the segment before it); an arc is a
// segment of its own, joined by a line to a line action after it. False for a
// line or arc action without the road points it needs.
bool collectSegments(const std::vector<Action>& actions, std::size_t i, std::vector<LineArcSegment>& src_seg) {
    const Action& action = actions[i];
    const Action* next = i + 1 < actions.size() ? &actions[i + 1] : nullptr;
    if (action.event == ActionType::ActionType_Line) {
        if (!next || isAirMove(*next)) return true;
        if (action.roadpoints.empty() || next->roadpoints.empty()) return false;
        addIfLongEnough(straightSegment(action.roadpoints[0], next->roadpoints[0]), src_seg);
        return true;
    }
    if (action.event == ActionType::ActionType_Arc) {
        const auto& p = action.roadpoints;
        if (p.size() != 3) return false;
        LineArcSegment arc;
        arc.line = false;
        arc.start = p[0].tcp_pose;
        arc.start_j = p[0].q;
        arc.via = p[1].tcp_pose;
        arc.via_j = p[1].q;
        arc.end = p[2].tcp_pose;
        arc.end_j = p[2].q;
        src_seg.push_back(arc);
        if (next && next->event == ActionType::ActionType_Line) {
            if (next->roadpoints.empty()) return false;
            addIfLongEnough(straightSegment(p[2], next->roadpoints[0]), src_seg);
        }
    }
    return true;
}

// The road point at `pose` solved near `q`; false when it cannot be reached.
bool solvedPoint(const SixValues& pose, const SixValues& q, const SixValues& tcp_offset,
                 std::vector<RoadPointSimple>& points) {
    auto [point, status] = calculateIk(pose, tcp_offset, q);
    if (status != 0) return false;
    points.push_back(point);
    return true;
}

// One action per offset segment, and one more at the end of a closing line.
bool appendPassActions(const std::vector<LineArcSegment>& path, const CraftParam& craft_param,
                       const SixValues& tcp_offset, std::vector<Action>& actions_q) {
    for (std::size_t k = 0; k < path.size(); ++k) {
        const LineArcSegment& s = path[k];
        Action action;
        parameterAssignment2(action, craft_param);
        if (s.line) {
            action.event = ActionType::ActionType_Line;
            if (!solvedPoint(s.start, s.start_j, tcp_offset, action.roadpoints)) return false;
            actions_q.push_back(action);
            if (k + 1 == path.size()) {
                action.roadpoints.clear();
                if (!solvedPoint(s.end, s.end_j, tcp_offset, action.roadpoints)) return false;
                actions_q.push_back(action);
            }
        } else {
            action.event = ActionType::ActionType_Arc;
            if (!solvedPoint(s.start, s.start_j, tcp_offset, action.roadpoints) ||
                !solvedPoint(s.via, s.via_j, tcp_offset, action.roadpoints) ||
                !solvedPoint(s.end, s.end_j, tcp_offset, action.roadpoints))
                return false;
            actions_q.push_back(action);
        }
    }
    return true;
}

}  // namespace

double linearDistance(const LineArcSegment& segment) {
    if (!segment.line) return 0.0;
    const double dx = segment.end[0] - segment.start[0];
    const double dy = segment.end[1] - segment.start[1];
    const double dz = segment.end[2] - segment.start[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool isStraightLineSegment(const LineArcSegment& segment, double threshold) {
    return linearDistance(segment) >= threshold;
}

int initPBMultiPassPlanner(multipass::MultiPassPlannerPtr PB_multi_pass_planner,
                           const MultiChannelParameters& multi_channel_parameters, const double& transition_radius) {
    multipass::MultiPassPlanner* planner = PB_multi_pass_planner.get();
    const MultiChannelParameters& mcp = multi_channel_parameters;
    if (!planner || planner->reset() != 0) return -1;
    if (!mcp.mp_is_auto_mode) {
        multipass::RefFrameData frame;
        frame.h_plane = mcp.mp_is_h_plane;
        frame.o = mcp.mp_o_point.tcp_pose;
        frame.p = mcp.mp_p_point.tcp_pose;
        if (planner->setRefFrame(frame) != 0) return -1;
    }
    multipass::Blender blender;
    blender.type = multipass::BlendType::Auto;
    blender.blend_radius = transition_radius * kMetresPerMillimetre;
    if (planner->setBlender(blender) != 0) return -1;
    return planner->setAutoPathOptimization(mcp.mp_is_auto_optimize) != 0 ? -1 : 0;
}

void pathOrganization(multipass::MultiPassPlannerPtr PB_multi_pass_planner, const std::vector<Action>& execute_actions,
                      std::vector<Action>& actions_q, const CraftParam& craft_param, const multipass::Offset& offset,
                      const MultiChannelParameters& multi_channel_parameters,
                      const std::array<double, 6>& tcp_offset) {
    multipass::MultiPassPlanner* planner = PB_multi_pass_planner.get();
    const MultiChannelParameters& mcp = multi_channel_parameters;
    if (!planner || execute_actions.empty()) {
        actions_q.clear();
        return;
    }
    const auto fail = [&actions_q] { actions_q.clear(); };
    // Only the first stretch that yields segments sets an automatic frame.
    bool derive_frame = true;
    std::vector<LineArcSegment> src_seg;
    const std::size_t last = execute_actions.size() - 1;
    for (std::size_t i = 0; i < execute_actions.size(); ++i) {
        for (; i < last && !isAirMove(execute_actions[i]); ++i)
            if (!collectSegments(execute_actions, i, src_seg)) return fail();
        // An air move or the last action closes the stretch; an arc in the
        // last place is welded too.
        if (i == last && execute_actions[i].event == ActionType::ActionType_Arc &&
            !collectSegments(execute_actions, i, src_seg))
            return fail();
        if (derive_frame && mcp.mp_is_auto_mode && i != 0 && planner->trySetRefFrame(src_seg, mcp.mp_is_h_plane) != 0)
            return fail();
        if (!src_seg.empty()) {
            const std::vector<LineArcSegment> offset_path = planner->pathOffset(src_seg, offset);
            if (offset_path.empty() || !appendPassActions(offset_path, craft_param, tcp_offset, actions_q))
                return fail();
            src_seg.clear();
            derive_frame = false;
        }
        if (isAirMove(execute_actions[i])) actions_q.push_back(execute_actions[i]);
    }
}

}  // namespace weldingprocess
