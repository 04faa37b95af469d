#pragma once
// Turns way points into instructions on a private copy of a weld action. Each
// way point becomes a fresh road point whose joints are solved seeded by the
// previous solution (the first by road point 0 of the action). Instructions
// are collected and handed over only once every point has been solved, so an
// expansion that fails appends nothing.

#include <vector>

#include "common/metatype/meta_instruction.h"
#include "welding_process/road_point_ik.h"

namespace weldingprocess {

class WayPointEmitter {
public:
    using Pose = std::vector<double>;

    // The action needs at least one road point.
    explicit WayPointEmitter(const Action& action);

    Action& action() { return action_; }

    // `move` alone, or followed by an arrival wait and a sleep when the
    // action dwells a whole number of seconds; in that case the copy's
    // standing_time becomes that number for this and every later instruction.
    std::vector<MetaInstructionType> dwellingMove(MetaInstructionType move);

    // Replaces the copy's road points by `poses`, solved in order, and
    // collects one instruction of `types`. False when a pose is not six values
    // or cannot be solved; a failed solution never seeds another request.
    bool emit(const std::vector<const Pose*>& poses, const std::vector<MetaInstructionType>& types);

    // Appends everything collected, in order.
    void handOver(std::vector<MetaInstruction>& instructions) const;

private:
    Action action_;
    int dwell_seconds_;
    SixValues qref_;
    std::vector<MetaInstruction> collected_;
};

// standing_time truncated toward zero to an int; 0 for NaN, saturated at the
// int range.
int wholeSeconds(double standing_time);

}  // namespace weldingprocess
