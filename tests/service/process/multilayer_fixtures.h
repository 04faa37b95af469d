#pragma once
// Multi-layer seams for the tests: a start action carrying the layout, weld
// actions, an end action.

#include <memory>
#include <vector>

#include "fake_kinematics.h"
#include "welding_process/multilayer_expansion.h"

namespace process_test {

inline Action weldAction(ActionType event, std::size_t index, std::vector<Six> poses = {}) {
    Action a;
    a.event = event;
    a.index = index;
    for (std::size_t i = 0; i < poses.size(); ++i)
        a.roadpoints.push_back(roadPoint(poses[i], {double(index), double(i), 0, 0, 0, 0}));
    return a;
}

inline Action lineAt(std::size_t index, const Six& pose) {
    return weldAction(ActionType::ActionType_Line, index, {pose});
}

inline weldingprocess::InstructionEntry entry(const Action& a) { return {Robot_MoveLine, a}; }

inline std::shared_ptr<CraftParam> skill(double current) {
    auto s = std::make_shared<CraftParam>();
    s->current = current;
    s->welding_speed = 8;
    s->standing_time = 0;
    return s;
}

inline ChannelParameter bead(double current, bool enable = true) {
    ChannelParameter b;
    b.skill_ptr = skill(current);
    b.enable = enable;
    return b;
}

// Start action of a fillet layout in the horizontal plane, taught frame
// origin o and second point p on the seam line.
inline Action multiLayerStart(std::vector<ChannelParameter> beads, bool return_mode, int path_weldtype = 1) {
    Action start;
    start.index = 1;
    start.event = ActionType::ActionType_MultiLayerStartup;
    MultiChannelParameters& mcp = start.multi_channel_parameters;
    mcp.mp_is_return_mode = return_mode;
    mcp.mp_o_point.tcp_pose = {0.3, 0.0, 0.2, 3.141592653589793, 0.0, 0.0};
    mcp.mp_o_point.tcp_offset = {0, 0, 0.25, 0, 0, 0};
    mcp.mp_p_point.tcp_pose = {0.3, 0.05, 0.25, 3.141592653589793, 0.0, 0.0};
    auto layout = std::make_shared<LayersParameter>();
    layout->transition_radius = 2;
    layout->path_weldtype = path_weldtype;
    layout->channel_parameter = std::move(beads);
    mcp.layers_parameter_ptr = layout;
    return start;
}

inline Action multiLayerEnd(std::size_t index) {
    return weldAction(ActionType::ActionType_MultiLayerClosure, index);
}

}  // namespace process_test
