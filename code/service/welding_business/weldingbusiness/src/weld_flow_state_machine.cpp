#include "weldingbusiness/weld_flow_state_machine.h"

#include <array>
#include <cstddef>
#include <unordered_map>
#include <utility>

#include "logger/logger.h"
#include "weld_flow_table.h"
#include "weldingbusiness/weld_seam_error.h"

namespace weldingbusiness {

namespace {

constexpr double kSeekSleepStandingTime = 1000.0;

using TransitionTable = std::unordered_map<State, std::unordered_map<ActionType, Transition>>;

std::string lineOf(const Action& action) {
    return "the action at line " + std::to_string(action.index);
}

// The weave choice on a move primitive. A weave value the controller does not
// know would weld without the asked-for weave: refused.
std::vector<MetaInstructionType> weaveChoice(const Action& action, MetaInstructionType move) {
    const MotionParam& motion = action.motion_param;
    if (motion.weave == WeaveType_None || motion.frequency < 0.01) return {move};
    switch (motion.weave) {
        case WeaveType_Sine:
        case WeaveType_Spiral:
            return {Robot_WeaveStart, move, Robot_WeaveEnd};
        case WeaveType_Crescent:
        case WeaveType_Zigzag:
            return {Robot_MoveWeave};
        default:
            throw WeldSeamError(lineOf(action) + " has the unknown weave value " +
                                std::to_string(static_cast<int>(motion.weave)) +
                                " (known: 0 to 4)");
    }
}

Transition::Callback runSteps(std::vector<InstructionStep> steps) {
    return [steps = std::move(steps)](const Action& action, std::vector<MetaInstruction>& out) {
        for (const InstructionStep& step : steps) {
            switch (step.kind) {
                case InstructionStep::Kind::Plain:
                    addInstruction(step.types, action, out);
                    break;
                case InstructionStep::Kind::SleepCopy: {
                    Action sleeping = action;
                    sleeping.motion_param.standing_time = kSeekSleepStandingTime;
                    addInstruction(step.types, sleeping, out);
                    break;
                }
                case InstructionStep::Kind::Weave: {
                    std::vector<MetaInstructionType> types = step.types;
                    for (MetaInstructionType t : weaveChoice(action, step.move)) types.push_back(t);
                    addInstruction(types, action, out);
                    break;
                }
            }
        }
    };
}

TransitionTable buildTable() {
    TransitionTable table;
    for (TableRow& row : weldFlowRows())
        table[row.state].emplace(row.kind, Transition(row.next, runSteps(std::move(row.steps))));
    return table;
}

// Filled during static initialisation, read-only afterwards.
const TransitionTable table_ = buildTable();

constexpr std::array<const char*, 22> kActionTypeNames = {
    "ActionType_AirMove",
    "ActionType_Line",
    "ActionType_Arc",
    "ActionType_TackWeld",
    "ActionType_LineStitchWeld",
    "ActionType_ArcStitchWeld",
    "ActionType_GoHome",
    "ActionType_End",
    "ActionType_MultiLayerStartup",
    "ActionType_MultiLayerClosure",
    "ActionType_Arcing",
    "ActionType_ArcStitchWelding",
    "ActionType_LaserSeek",
    "ActionType_LaserUntilStart",
    "ActionType_LaserUntilEnd",
    "ActionType_LaserTrackStart",
    "ActionType_LaserTrackEnd",
    "ActionType_LaserIntersectionCalc",
    "ActionType_Movep",
    "ActionType_Intersection",
    "ActionType_Offset",
    "Undefined",
};

// Where the first `type` stands among the instructions from `from` on.
struct Found {
    MetaInstruction* instruction = nullptr;
    std::ptrdiff_t position = 0;
};
Found findAppended(std::vector<MetaInstruction>& out, std::size_t from, MetaInstructionType type) {
    for (std::size_t i = from; i < out.size(); ++i) {
        const auto& list = out[i].types_;
        for (std::size_t k = 0; k < list.size(); ++k)
            if (list[k] == type) return {&out[i], static_cast<std::ptrdiff_t>(k)};
    }
    return {};
}

void insertTypes(const Found& at, std::ptrdiff_t offset, const std::vector<MetaInstructionType>& types) {
    auto& list = at.instruction->types_;
    list.insert(list.begin() + at.position + offset, types.begin(), types.end());
}

// A tracked weld begins with Track_Start and is meant to end with a track
// end. A step that leaves the weld without one (an air move, a seek, going
// home, the seam's end, ...) closes the sensor itself, just after the arc goes
// off, as the track end would: the robot must not go on following the sensor
// away from the seam, nor the sensor go on collecting. A step that already
// closes collection and laser only gets the Track_Stop before it; a step that
// does not switch the arc off closes the sensor first. Returns whether the
// tracked weld is still open after the step.
bool followTrackedWeld(bool open, State next, const Action& action,
                       std::vector<MetaInstruction>& out, std::size_t from) {
    if (findAppended(out, from, Track_Start).instruction) return true;
    if (!open || findAppended(out, from, Track_Stop).instruction) return false;
    if (next == State_ArcStarting) return true;  // the weld goes on
    const std::vector<MetaInstructionType> close = {Track_Stop, Collect_Stop, LineLaser_Close};
    if (const Found arc_off = findAppended(out, from, Welder_ArcOffPra); arc_off.instruction)
        insertTypes(arc_off, 1, close);
    else if (const Found collect_stop = findAppended(out, from, Collect_Stop); collect_stop.instruction)
        insertTypes(collect_stop, 0, {Track_Stop});
    else
        out.insert(out.begin() + static_cast<std::ptrdiff_t>(from), MetaInstruction(close, action));
    return false;
}

}  // namespace

Transition::Transition(State next, Callback callback)
    : next_state(next), callback(std::move(callback)) {}

Transition::Transition(const Transition& other) { copyOthertoSelf(other); }

Transition& Transition::operator=(const Transition& other) {
    if (this != &other) copyOthertoSelf(other);
    return *this;
}

void Transition::copyOthertoSelf(const Transition& other) {
    next_state = other.next_state;
    callback = other.callback;
}

std::string actionTypeName(ActionType kind) {
    const auto value = static_cast<int>(kind);
    if (value >= 0 && value < static_cast<int>(kActionTypeNames.size()))
        return kActionTypeNames[value];
    return "ActionType(" + std::to_string(value) + ")";
}

std::string stateName(State state) {
    static const std::array<const char*, 4> names = {"State_Idle", "State_ArcStarting",
                                                     "State_ArcNotStarted", "State_Tracking"};
    if (state < names.size()) return names[state];
    return "State(" + std::to_string(static_cast<std::uint32_t>(state)) + ")";
}

const Transition* findTransition(State state, ActionType kind) {
    const auto rows = table_.find(state);
    if (rows == table_.end()) return nullptr;
    const auto row = rows->second.find(kind);
    return row == rows->second.end() ? nullptr : &row->second;
}

void addInstruction(const std::vector<MetaInstructionType>& types, const Action& action,
                    std::vector<MetaInstruction>& instructions) {
    instructions.emplace_back(types, action);
}

bool handleActionType(const Action& action, State& state, std::vector<MetaInstruction>& instructions) {
    const Transition* row = findTransition(state, action.event);
    if (!row) return false;
    row->callback(action, instructions);
    state = row->next_state;
    return true;
}

std::vector<MetaInstruction> generateMetaInstruction(const std::vector<Action>& actions) {
    LOG_INFO(">> generateMetaInstruction start");
    std::vector<MetaInstruction> instructions;
    instructions.reserve(2 * actions.size() + 1);
    State current_state = State_Idle;
    bool tracked_weld = false;
    const auto step = [&](const Action& action) {
        const std::size_t from = instructions.size();
        if (!handleActionType(action, current_state, instructions)) return false;
        tracked_weld = followTrackedWeld(tracked_weld, current_state, action, instructions, from);
        return true;
    };
    for (const Action& action : actions) {
        if (!step(action))
            throw WeldSeamError(lineOf(action) + " is of kind " + actionTypeName(action.event) +
                                ", which the instruction generation does not support");
    }
    if (current_state != State_Idle) {
        Action end;  // zero set values: the end rows only switch off and retreat
        end.index = 1;
        end.event = ActionType::ActionType_End;
        end.roadpoints = actions.back().roadpoints;
        step(end);
    }
    LOG_INFO("<< generateMetaInstruction end");
    return instructions;
}

}  // namespace weldingbusiness
