#pragma once
// Stitch welds expanded into their pieces: the seam (two road points: line,
// three: arc) is cut into welded pieces and arc-off gaps. A gap becomes one air
// move; a welded piece waits for arrival, sets the welding parameters, strikes
// the arc, moves along the piece (plainly, with the controller's weave, or
// through the crescent/zigzag weave expansion) and puts the arc out.
//
// Units: intermittent_weld_length and intermittent_non_weld_length in mm,
// other values as in weave_expansion.h. The expansions work on a copy of the
// action and append only when every piece could be expanded. No state; run
// on the caller's thread.

#include <vector>

#include "common/metatype/meta_instruction.h"

namespace weldingprocess {

// The stitch expansion for the action's shape; empty for another count of
// road points or when the expansion fails.
std::vector<MetaInstruction> generateStitchWeldInstruction(const Action& action);

bool generateLineStitchWeld(Action action, std::vector<MetaInstruction>& instructions);
bool generateArcStitchWeld(Action action, std::vector<MetaInstruction>& instructions);

}  // namespace weldingprocess
