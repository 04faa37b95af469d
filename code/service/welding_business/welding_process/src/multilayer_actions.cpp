// The weld actions of a multi-layer seam, their reversal, and what a bead
// contributes to its pass (offset, skill values).
#include "welding_process/multilayer_expansion.h"
#include "weldingbusiness/weld_action_mapping.h"
#include "welding_process/units.h"

#include <cmath>

namespace weldingprocess {

// Entries i = 0 and i = size-1 are the multi-layer start and end brackets, so only the entries
// between them are read.
std::vector<Action> weldActionsOf(const std::vector<InstructionEntry>& ins) {
    std::vector<Action> actions;
    std::size_t id = 0;
    std::size_t arc_index = 0;
    // The test i + 1 < ins.size() cannot underflow on an empty list. With two entries or fewer, no
    // action is returned.
    for (std::size_t i = 1; i + 1 < ins.size(); ++i) {
        const Action& action = std::get<Action>(ins[i]);
        // An entry is dropped as a repeat when its index equals that of the last kept action.
        if (action.index == id || action.event == ActionType::ActionType_MultiLayerClosure) continue;
        if (action.event == ActionType::ActionType_Arc) {
            // The arc's closing action repeats it two indices later.
            if (action.index == arc_index + 2) {
                arc_index = 0;
                continue;
            }
            arc_index = action.index;
        }
        actions.push_back(action);
        id = action.index;
    }
    return actions;
}

// reversed is cleared first and again on failure, so after a false return it is empty.
bool reversedWeldActions(const std::vector<Action>& actions, std::vector<Action>& reversed) {
    reversed.clear();
    for (auto it = actions.rbegin(); it != actions.rend(); ++it) {
        reversed.push_back(*it);
        if (it->event != ActionType::ActionType_Arc) continue;
        auto& points = reversed.back().roadpoints;
        if (points.size() < 3) {
            reversed.clear();
            return false;
        }
        // Exchanging the first and third road points while leaving the via point in the middle
        // traces the same arc backwards.
        std::swap(points[0], points[2]);
    }
    return true;
}

// x stays 0, so a bead is offset only sideways and in height, plus its two angles. For example, y
// = 2 mm becomes 0.002 m and A = 90 degrees becomes pi/2 rad.
multipass::Offset beadOffset(const ChannelParameter& bead) {
    multipass::Offset offset;
    offset.x = 0.0;
    offset.y = bead.y * kMetresPerMillimetre;
    offset.z = bead.z * kMetresPerMillimetre;
    offset.a = bead.A * kPi / 180.0;
    offset.b = bead.B * kPi / 180.0;
    return offset;
}

// The motion values go through assignSkillMotion, and each welder value is copied field by field.
// No value is checked or converted, and 0 is the only return.
int parameterAssignment2(Action& action, const CraftParam& craftParam) {
    const CraftParam& s = craftParam;
    weldingbusiness::assignSkillMotion(action.motion_param, s);

    WelderParam& w = action.welder_param;
    w.current = s.current;
    w.voltage = s.voltage;
    w.arc_voltage = s.arc_voltage;
    w.arc_current = s.arc_current;
    w.starting_arc_time = s.starting_arc_time;
    w.off_voltage = s.off_voltage;
    w.off_current = s.off_current;
    w.arc_extinguishing_time = s.arc_extinguishing_time;
    w.delivery_time = s.delivery_time;
    return 0;
}

}  // namespace weldingprocess
