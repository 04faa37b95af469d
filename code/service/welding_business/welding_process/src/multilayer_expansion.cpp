/*
 * Multi-layer expansion checks that the entries are bracketed by a multi-layer start and end. It
 * then reads the bead layout from the start action, collects the weld actions between the
 * brackets, and builds a reversed copy when return mode is on. A planner is chosen from the
 * layout's weld type. For each bead, that one planner is re-initialised, offsets the seam into a
 * list of actions, and the weld-flow state machine turns those actions into instructions. The
 * passes are appended in bead order.
 */
#include "welding_process/multilayer_expansion.h"

#include "logger/logger.h"
#include "weldingbusiness/weld_flow_state_machine.h"

namespace weldingprocess {

namespace {

// Only V-groove and fillet weld types get a planner. Any other type yields null, which makes the
// whole result empty.
multipass::MultiPassPlannerPtr plannerFor(int path_weldtype) {
    switch (path_weldtype) {
        case VGrooveWeld:
            return creatMultipassPlanner(multipass::PA_BUTT);
        case FilletWeld:
            return creatMultipassPlanner(multipass::PB_FILLET);
        default:
            return nullptr;
    }
}

// The emptiness test comes first, so front() and back() are only read on a non-empty list.
bool bracketsMultiLayer(const std::vector<InstructionEntry>& ins) {
    return !ins.empty() && std::get<Action>(ins.front()).event == ActionType::ActionType_MultiLayerStartup &&
           std::get<Action>(ins.back()).event == ActionType::ActionType_MultiLayerClosure;
}

}  // namespace

std::vector<MetaInstruction> generateMultiLayerWeldInstruction(const std::vector<InstructionEntry>& ins) {
    LOG_INFO(">> generateMultiLayerWeldInstruction start");
    if (!bracketsMultiLayer(ins)) return {};
    const MultiChannelParameters& mcp = std::get<Action>(ins.front()).multi_channel_parameters;
    const std::vector<Action> actions = weldActionsOf(ins);
    std::vector<Action> actions_return;
    // The reversed seam is built only in return mode. If that reversal fails, the whole result is
    // empty.
    if (mcp.mp_is_return_mode && !reversedWeldActions(actions, actions_return)) return {};
    if (!mcp.layers_parameter_ptr) return {};
    const LayersParameter& layout = *mcp.layers_parameter_ptr;
    const multipass::MultiPassPlannerPtr planner = plannerFor(layout.path_weldtype);
    if (!planner || layout.channel_parameter.empty()) return {};

    std::vector<MetaInstruction> result;
    for (std::size_t w = 0; w < layout.channel_parameter.size(); ++w) {
        const ChannelParameter& bead = layout.channel_parameter[w];
        // The planner is re-initialised before the enable check, so a disabled bead still resets
        // it, and a failed set-up on that bead aborts everything.
        if (initPBMultiPassPlanner(planner, mcp, layout.transition_radius) != 0) return {};
        if (!bead.enable || !bead.skill_ptr) continue;
        // Odd entries of the layout (skipped ones counted) run backwards.
        const std::vector<Action>& seam = mcp.mp_is_return_mode && w % 2 == 1 ? actions_return : actions;
        std::vector<Action> actions_q;
        pathOrganization(planner, seam, actions_q, *bead.skill_ptr, beadOffset(bead), mcp,
                         mcp.mp_o_point.tcp_offset);
        // pathOrganization signals failure only by leaving actions_q empty, so a pass that fails
        // discards every pass built before it.
        if (actions_q.empty()) return {};
        const std::vector<MetaInstruction> pass = weldingbusiness::generateMetaInstruction(actions_q);
        result.insert(result.end(), pass.begin(), pass.end());
    }
    LOG_INFO("<< generateMultiLayerWeldInstruction end");
    return result;
}

}  // namespace weldingprocess
