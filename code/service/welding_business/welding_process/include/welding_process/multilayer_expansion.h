#pragma once
// Multi-layer welds expanded pass by pass: the weld actions between a
// multi-layer start and a multi-layer end form a seam of line and arc
// segments; for every enabled bead of the start action's layer layout the
// multi-pass planner offsets that seam, the offset points get joints from the
// robot link, the bead's skill is copied into the new actions, and the pass
// runs through the weld-flow state machine.
//
// Units: the layout's transition_radius and bead offsets y, z in mm, bead
// angles A, B in degrees (converted here for the planner, which takes m and
// rad); poses in m and rad, joints in rad.
//
// Any failure makes the whole result empty. No state beyond a call; runs on
// the caller's thread. Exceptions of the robot link and of the state machine
// (weldingbusiness::WeldSeamError) pass out.

#include <array>
#include <tuple>
#include <vector>

#include "common/metatype/meta_instruction.h"
#include "multipass/multipassplanner.h"

namespace weldingprocess {

using InstructionEntry = std::tuple<MetaInstructionType, Action>;

// The instructions of every pass, in bead order; only the actions of `ins` are
// read. Empty unless ins runs from a multi-layer start to a multi-layer end,
// or when anything fails.
std::vector<MetaInstruction> generateMultiLayerWeldInstruction(const std::vector<InstructionEntry>& ins);

// The weld actions between the first and the last entry: repeats of the
// previous index, multi-layer ends and the second action of an arc pair
// dropped.
std::vector<Action> weldActionsOf(const std::vector<InstructionEntry>& ins);

// The same actions from last to first, every arc's start and end exchanged.
// False when an arc holds fewer than three road points.
bool reversedWeldActions(const std::vector<Action>& actions, std::vector<Action>& reversed);

// A bead's offset in the seam frame (m, rad).
multipass::Offset beadOffset(const ChannelParameter& bead);

// Resets the planner and sets it up for one bead: taught frame unless the
// frame is derived automatically, automatic corner blend of
// transition_radius (mm), path optimisation. 0, or -1 on any failure.
int initPBMultiPassPlanner(multipass::MultiPassPlannerPtr PB_multi_pass_planner,
                           const MultiChannelParameters& multi_channel_parameters, const double& transition_radius);

// Appends the actions of one pass along execute_actions: each stretch of weld
// actions between air moves becomes offset line and arc actions with the skill
// craft_param, road points carrying tcp_offset; air moves are copied. On any
// failure actions_q is left empty.
void pathOrganization(multipass::MultiPassPlannerPtr PB_multi_pass_planner, const std::vector<Action>& execute_actions,
                      std::vector<Action>& actions_q, const CraftParam& craft_param, const multipass::Offset& offset,
                      const MultiChannelParameters& multi_channel_parameters,
                      const std::array<double, 6>& tcp_offset);

// Copies the skill's motion and welder values into the action, unconverted
// (a spot-weld time, when set, is the dwell). Returns 0.
int parameterAssignment2(Action& action, const CraftParam& craftParam);

// Distance between a straight segment's end positions; 0 for an arc.
double linearDistance(const multipass::LineArcSegment& segment);
bool isStraightLineSegment(const multipass::LineArcSegment& segment, double threshold);

}  // namespace weldingprocess
