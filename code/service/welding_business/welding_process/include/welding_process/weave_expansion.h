#pragma once
// Crescent and zigzag (jagged) weaving expanded into plain straight and arc
// moves, one instruction per move, each road point solved by the robot link
// seeded by the previous solution.
//
// Units of the action's motion_param: amplitude and hold_distance in mm,
// welding_speed in mm/s, frequency in weave periods per second, angle (the
// weave plane's tilt) in rad for straight and arc seams alike. Poses in m and
// rad, joints in rad.
//
// The expansions work on a copy of the action. They append only when the
// whole weave could be expanded: a wrong count of road points, a path that
// cannot be made or a way point the robot cannot reach appends nothing and
// returns false. No state; run on the caller's thread.

#include <vector>

#include "common/metatype/meta_instruction.h"

namespace weldingprocess {

// The expansion the action's shape (two road points: line, three: arc) and
// weave (crescent or zigzag) ask for; empty for any other action or when the
// expansion fails.
std::vector<MetaInstruction> generateWeaveWeldInstruction(const Action& action);

bool generateLineJaggedWeaveWeld(Action action, std::vector<MetaInstruction>& instructions);
bool generateLineCrescentWeaveWeld(Action action, std::vector<MetaInstruction>& instructions);
bool generateArcJaggedWeaveWeld(Action action, std::vector<MetaInstruction>& instructions);
bool generateArcCrescentWeaveWeld(Action action, std::vector<MetaInstruction>& instructions);

// The travel speed along the weave: welding_speed becomes
// 4 f sqrt((v / (4 f))^2 + a^2), a quarter period's path length times the
// quarter periods per second (v welding_speed, f frequency, a amplitude, in
// their stored units). Unchanged unless f is a positive finite number.
void calculateActualSpeed(Action& action);

}  // namespace weldingprocess
