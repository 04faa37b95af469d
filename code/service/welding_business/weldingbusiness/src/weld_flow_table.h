#pragma once
// The state machine's rules as data: one row per (state, action kind).

#include <vector>

#include "weldingbusiness/weld_flow_state_machine.h"

namespace weldingbusiness {

// One appended instruction of a row.
struct InstructionStep {
    enum class Kind {
        Plain,      // `types`, with the action as it is
        SleepCopy,  // `types`, with the action's standing time set to 1000
        Weave,      // `types`, then the weave choice on `move`
    };
    Kind kind;
    std::vector<MetaInstructionType> types;
    MetaInstructionType move;
};

struct TableRow {
    State state;
    ActionType kind;
    State next;
    std::vector<InstructionStep> steps;
};

// All 72 rows.
std::vector<TableRow> weldFlowRows();

}  // namespace weldingbusiness
