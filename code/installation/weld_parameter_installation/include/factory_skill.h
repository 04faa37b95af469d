#pragma once
// The factory default welding skill, and the repair of stored skills that lack keys.

#include <nlohmann/json.hpp>

#include "common/metatype/craft_param.h"

namespace welding {

// The factory default skill (empty name and uuid): 10 mm/s, 180 A, 23 V, no weaving.
CraftParam factoryDefaultSkill();

// Completes a stored skill object ({"motion", "name", "uuid", "welder"}) before it is read: every
// motion or welder key it lacks is taken from the factory default skill, so that an older or
// hand-made entry reads in stored units rather than the reader's own defaults. A missing
// "arc_voltage" or "arc_current" is left out, so that the reader makes it follow the skill's own
// voltage or current. Values of the wrong kind and anything that is not an object stay as they are.
void fillMissingSkillKeys(nlohmann::json& skill);

}  // namespace welding
