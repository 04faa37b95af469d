#pragma once
// The weld-flow state machine: actions in, meta instructions out. Which
// primitives an action produces depends on its kind and on what the actions
// before it left running (an arc, a stitch weld, an open sensor). The rules
// are one process-wide table of 4 states x 18 action kinds, filled before
// main runs and only read afterwards, so runs on any thread need no lock.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/metatype/meta_instruction.h"

namespace weldingbusiness {

enum State : std::uint32_t {
    State_Idle = 0,           // no arc, no stitch weld, no sensor pending
    State_ArcStarting = 1,    // arc on (or a weld move continues)
    State_ArcNotStarted = 2,  // after a stitch weld: the next weld move lights the arc
    State_Tracking = 3,       // sensor open and collecting, waiting for the tracked weld
};

// One row's outcome: the state after it and what it appends.
class Transition {
public:
    using Callback = std::function<void(const Action&, std::vector<MetaInstruction>&)>;

    Transition() = default;
    Transition(State next, Callback callback);
    Transition(const Transition& other);
    Transition& operator=(const Transition& other);

    State next_state = State_Idle;
    Callback callback;

private:
    void copyOthertoSelf(const Transition& other);
};

// Runs the actions through the table, starting idle, and closes whatever is
// left running with a synthetic end action (index 1, the last action's way
// points). A tracked weld that ends without a track end has its sensor closed
// where it ends (Track_Stop, Collect_Stop, LineLaser_Close). Throws
// WeldSeamError naming the action when its kind has no row or its weave value
// is unknown: a partial program is never returned.
std::vector<MetaInstruction> generateMetaInstruction(const std::vector<Action>& actions);

// One step: true after running the row of (state, action.event) and moving
// state on; false, with nothing changed, when there is no such row.
bool handleActionType(const Action& action, State& state, std::vector<MetaInstruction>& instructions);

// Appends one instruction (also with an empty type list).
void addInstruction(const std::vector<MetaInstructionType>& types, const Action& action,
                    std::vector<MetaInstruction>& instructions);

// The row of (state, kind); null when there is none.
const Transition* findTransition(State state, ActionType kind);

// "ActionType_Line", ...; "ActionType(<n>)" for a value outside the enum.
std::string actionTypeName(ActionType kind);
std::string stateName(State state);

}  // namespace weldingbusiness
