/*
 * Checks the weld-flow state machine one step at a time and over whole action lists.
 * `handleActionType` takes one action, the current state and an output vector; it appends
 * meta-instructions, moves the state on and returns false for kinds it has no row for.
 * `generateMetaInstruction` runs a list from `State_Idle` and adds an `End` step when the list
 * leaves a weld or track running. It also picks a weave variant and closes tracking that was never
 * ended, and it throws `WeldSeamError` rather than return a program for unknown kinds or weave
 * values. Each instruction is compared as text from `asText`: names separated by spaces,
 * instructions separated by " | ".
 */
#include "weldingbusiness/weld_flow_state_machine.h"

#include <gtest/gtest.h>

#include "instruction_text.h"
#include "weldingbusiness/weld_seam_error.h"

using namespace weldingbusiness;
using instructions_test::asText;
using A = ActionType;

namespace {

// Sets only `index` and `event`, so every other field keeps its default. The default index 7 is
// the value the table test expects on each appended instruction. Lead actions use 1, so an
// instruction that carried the wrong action would show up.
Action action(A kind, std::size_t index = 7) {
    Action a;
    a.index = index;
    a.event = kind;
    return a;
}

// Brings a run into the given state with one leading action.
std::vector<Action> leadInto(State state) {
    // One action from `State_Idle` is enough to reach each other state, as the `kRows` rows show:
    // `Line` leads to `ArcStarting`, `LineStitchWeld` to `ArcNotStarted`, and `LaserTrackStart` to
    // `Tracking`. `State_Idle` needs no lead, so it returns an empty list.
    switch (state) {
        case State_ArcStarting:
            return {action(A::ActionType_Line, 1)};
        case State_ArcNotStarted:
            return {action(A::ActionType_LineStitchWeld, 1)};
        case State_Tracking:
            return {action(A::ActionType_LaserTrackStart, 1)};
        default:
            return {};
    }
}

// One expected transition: the state the step starts in, the step's kind, the state it must leave,
// and the text that `asText` must give for only the instructions the step adds.
struct Row {
    State state;
    A kind;
    State next;
    const char* appended;
};

// The single instruction that starts an arc from idle. `kClose` is the tracking shutdown; many
// `Tracking` rows emit it as its own first instruction, before the " | ".
const char* const kIdleArcStart =
    "Set_Lable Robot_MoveJointToReadyPoint Robot_AirMoveLine Robot_WaitArrival "
    "Welder_UpdateParameter Welder_ArcOn";
const char* const kClose = "Track_Stop Collect_Stop LineLaser_Close";

// Every row of the table, written out independently of it. The tracking rows
// of weld, seek and sensor steps close the sensor first and then behave as
// from idle (see the state machine's table).
const Row kRows[] = {
    {State_Idle, A::ActionType_AirMove, State_Idle, "Set_Lable Robot_MoveJoint"},
    {State_Idle, A::ActionType_Line, State_ArcStarting, kIdleArcStart},
    {State_Idle, A::ActionType_Movep, State_ArcStarting,
     "Set_Lable Robot_MoveJointToReadyPoint Robot_MoveP Robot_WaitArrival Welder_UpdateParameter "
     "Welder_ArcOn"},
    {State_Idle, A::ActionType_Arc, State_ArcStarting,
     "Set_Lable Robot_MoveJointToReadyPoint Robot_AirMoveLine Robot_WaitArrival "
     "Welder_UpdateParameter Welder_ArcOn"
     " | Robot_MoveArc"},
    {State_Idle, A::ActionType_TackWeld, State_Idle,
     "Set_Lable Robot_MoveJointToReadyPoint Robot_AirMoveLine Robot_WaitArrival "
     "Welder_UpdateParameter Welder_ArcOn "
     "Sleep Welder_ArcOff Robot_MoveLineToReadyPoint"},
    {State_Idle, A::ActionType_LineStitchWeld, State_ArcNotStarted,
     "Set_Lable Robot_MoveJointToReadyPoint Robot_AirMoveLine"},
    {State_Idle, A::ActionType_ArcStitchWeld, State_ArcNotStarted,
     "Set_Lable Robot_MoveJointToReadyPoint Robot_AirMoveLine | Robot_MoveStitchWeld"},
    {State_Idle, A::ActionType_LaserSeek, State_Idle,
     "Set_Lable Robot_AirMoveLine Robot_WaitArrival Sleep LineLaser_Open | "
     "Collect_Start WaitTimeoutOrFound Collect_Stop LineLaser_Close"},
    {State_Idle, A::ActionType_Intersection, State_Idle,
     "Robot_WaitArrival Set_Lable Calculate_Intersection"},
    {State_Idle, A::ActionType_Offset, State_Idle, "Robot_WaitArrival Set_Lable Calculate_Offset"},
    {State_Idle, A::ActionType_LaserUntilStart, State_Idle,
     "Set_Lable Robot_MoveJoint Robot_WaitArrival LineLaser_Open Sleep Collect_Start"},
    {State_Idle, A::ActionType_LaserUntilEnd, State_Idle,
     "Set_Lable Robot_MoveLine Robot_WaitArrivalOrFound Collect_Stop LineLaser_Close"},
    {State_Idle, A::ActionType_LaserTrackStart, State_Tracking,
     "Set_Lable Robot_MoveJoint Robot_WaitArrival LineLaser_Open Sleep Collect_Start"},
    {State_Idle, A::ActionType_LaserTrackEnd, State_Idle,
     "Set_Lable Track_Stop Collect_Stop LineLaser_Close"},
    {State_Idle, A::ActionType_MultiLayerStartup, State_Idle, "Set_Lable MultiLayer_Start"},
    {State_Idle, A::ActionType_MultiLayerClosure, State_Idle, "Set_Lable MultiLayer_Stop"},
    {State_Idle, A::ActionType_GoHome, State_Idle, "[]"},
    {State_Idle, A::ActionType_End, State_Idle, "[]"},

    {State_ArcStarting, A::ActionType_AirMove, State_Idle,
     "Robot_WaitArrival Set_Lable Welder_ArcOffPra Robot_MoveLineToReadyPoint Robot_MoveJoint"},
    {State_ArcStarting, A::ActionType_Line, State_ArcStarting,
     "Set_Lable Welder_UpdateParameter Robot_MoveLine"},
    {State_ArcStarting, A::ActionType_Movep, State_ArcStarting,
     "Welder_UpdateParameter Robot_MoveP"},
    {State_ArcStarting, A::ActionType_Arc, State_ArcStarting,
     "Set_Lable Robot_MoveLine Welder_UpdateParameter | Robot_MoveArc"},
    {State_ArcStarting, A::ActionType_TackWeld, State_Idle,
     "Robot_WaitArrival Set_Lable Welder_ArcOffPra Robot_MoveLineToReadyPoint "
     "Robot_MoveJointToReadyPoint "
     "Robot_AirMoveLine Robot_WaitArrival Welder_UpdateParameter Welder_ArcOn Sleep Welder_ArcOff "
     "Robot_MoveLineToReadyPoint"},
    {State_ArcStarting, A::ActionType_LineStitchWeld, State_ArcNotStarted,
     "Robot_WaitArrival Welder_ArcOffPra Robot_MoveStitchWeld"},
    {State_ArcStarting, A::ActionType_ArcStitchWeld, State_ArcNotStarted,
     "Robot_WaitArrival Welder_ArcOffPra Robot_MoveLine Robot_MoveStitchWeld | "
     "Robot_MoveStitchWeld"},
    {State_ArcStarting, A::ActionType_LaserSeek, State_Idle,
     "Robot_WaitArrival Set_Lable Welder_ArcOffPra Robot_MoveLineToReadyPoint Robot_AirMoveLine "
     "Robot_WaitArrival "
     "Sleep LineLaser_Open | Collect_Start WaitTimeoutOrFound Collect_Stop LineLaser_Close"},
    {State_ArcStarting, A::ActionType_Intersection, State_Idle,
     "Robot_WaitArrival Set_Lable Welder_ArcOffPra Calculate_Intersection"},
    {State_ArcStarting, A::ActionType_Offset, State_Idle,
     "Robot_WaitArrival Set_Lable Welder_ArcOffPra Calculate_Offset"},
    {State_ArcStarting, A::ActionType_LaserUntilStart, State_Idle,
     "Robot_WaitArrival Set_Lable Welder_ArcOffPra Robot_MoveLineToReadyPoint Robot_MoveJoint "
     "Robot_WaitArrival "
     "LineLaser_Open Sleep Collect_Start"},
    {State_ArcStarting, A::ActionType_LaserUntilEnd, State_Idle,
     "Set_Lable Robot_MoveLine Robot_WaitArrivalOrFound Collect_Stop LineLaser_Close"},
    {State_ArcStarting, A::ActionType_LaserTrackStart, State_Tracking,
     "Robot_WaitArrival Set_Lable Welder_ArcOffPra Robot_MoveLineToReadyPoint Robot_MoveJoint "
     "Robot_WaitArrival "
     "LineLaser_Open Sleep Collect_Start"},
    {State_ArcStarting, A::ActionType_LaserTrackEnd, State_Idle,
     "Robot_WaitArrival Set_Lable Welder_ArcOffPra Track_Stop Collect_Stop LineLaser_Close"},
    {State_ArcStarting, A::ActionType_MultiLayerStartup, State_Idle,
     "Robot_WaitArrival Set_Lable Welder_ArcOffPra Robot_MoveLineToReadyPoint MultiLayer_Start"},
    {State_ArcStarting, A::ActionType_MultiLayerClosure, State_Idle, "Set_Lable MultiLayer_Stop"},
    {State_ArcStarting, A::ActionType_GoHome, State_Idle,
     "Robot_WaitArrival Set_Lable Welder_ArcOffPra Robot_MoveLineToReadyPoint Robot_MoveJoint"},
    {State_ArcStarting, A::ActionType_End, State_Idle,
     "Robot_WaitArrival Set_Lable Welder_ArcOffPra Robot_MoveLineToReadyPoint"},

    {State_ArcNotStarted, A::ActionType_AirMove, State_Idle,
     "Set_Lable Robot_MoveLineToReadyPoint Robot_MoveJoint"},
    {State_ArcNotStarted, A::ActionType_Line, State_ArcStarting,
     "Robot_WaitArrival Set_Lable Welder_UpdateParameter Welder_ArcOn | Robot_MoveLine"},
    {State_ArcNotStarted, A::ActionType_Movep, State_ArcStarting,
     "Robot_WaitArrival Set_Lable Welder_UpdateParameter Welder_ArcOn | Robot_MoveP"},
    {State_ArcNotStarted, A::ActionType_Arc, State_ArcStarting,
     "Set_Lable Robot_AirMoveLine Robot_WaitArrival Welder_UpdateParameter Welder_ArcOn | "
     "Robot_MoveArc"},
    {State_ArcNotStarted, A::ActionType_TackWeld, State_Idle,
     "Set_Lable Robot_MoveLineToReadyPoint Robot_MoveJointToReadyPoint Robot_AirMoveLine "
     "Robot_WaitArrival "
     "Welder_UpdateParameter Welder_ArcOn Sleep Welder_ArcOff Robot_MoveLineToReadyPoint"},
    {State_ArcNotStarted, A::ActionType_LineStitchWeld, State_ArcNotStarted,
     "Set_Lable Robot_MoveStitchWeld"},
    {State_ArcNotStarted, A::ActionType_ArcStitchWeld, State_ArcNotStarted,
     "Set_Lable Robot_AirMoveLine Robot_MoveStitchWeld"},
    {State_ArcNotStarted, A::ActionType_LaserSeek, State_Idle,
     "Set_Lable Robot_AirMoveLine Robot_WaitArrival Sleep LineLaser_Open | "
     "Collect_Start WaitTimeoutOrFound Collect_Stop LineLaser_Close"},
    {State_ArcNotStarted, A::ActionType_Intersection, State_Idle,
     "Robot_WaitArrival Set_Lable Calculate_Intersection"},
    {State_ArcNotStarted, A::ActionType_Offset, State_Idle,
     "Robot_WaitArrival Set_Lable Calculate_Offset"},
    {State_ArcNotStarted, A::ActionType_LaserUntilStart, State_Idle,
     "Set_Lable Robot_MoveJoint Robot_WaitArrival LineLaser_Open Sleep Collect_Start"},
    {State_ArcNotStarted, A::ActionType_LaserUntilEnd, State_Idle,
     "Set_Lable Robot_MoveLine Robot_WaitArrivalOrFound Collect_Stop LineLaser_Close"},
    {State_ArcNotStarted, A::ActionType_LaserTrackStart, State_Tracking,
     "Set_Lable Robot_MoveJoint Robot_WaitArrival LineLaser_Open Sleep Collect_Start"},
    {State_ArcNotStarted, A::ActionType_LaserTrackEnd, State_Idle,
     "Set_Lable Track_Stop Collect_Stop LineLaser_Close"},
    {State_ArcNotStarted, A::ActionType_MultiLayerStartup, State_Idle,
     "Robot_WaitArrival Set_Lable Robot_MoveLineToReadyPoint MultiLayer_Start"},
    {State_ArcNotStarted, A::ActionType_MultiLayerClosure, State_Idle, "Set_Lable MultiLayer_Stop"},
    {State_ArcNotStarted, A::ActionType_GoHome, State_Idle,
     "Set_Lable Robot_MoveLineToReadyPoint Robot_MoveJoint"},
    {State_ArcNotStarted, A::ActionType_End, State_Idle, "Set_Lable Robot_MoveLineToReadyPoint"},

    {State_Tracking, A::ActionType_AirMove, State_Idle,
     "Set_Lable Track_Stop Collect_Stop LineLaser_Close Robot_MoveLineToReadyPoint "
     "Robot_MoveJoint"},
    {State_Tracking, A::ActionType_Line, State_ArcStarting,
     "Set_Lable Robot_MoveLine Robot_WaitArrival Welder_UpdateParameter Welder_ArcOn Track_Start"},
    {State_Tracking, A::ActionType_Movep, State_ArcStarting,
     "Set_Lable Robot_MoveP Robot_WaitArrival Welder_UpdateParameter Welder_ArcOn Track_Start"},
    {State_Tracking, A::ActionType_Arc, State_ArcStarting,
     "Track_Stop Collect_Stop LineLaser_Close | Set_Lable Robot_MoveJointToReadyPoint "
     "Robot_AirMoveLine "
     "Robot_WaitArrival Welder_UpdateParameter Welder_ArcOn | Robot_MoveArc"},
    {State_Tracking, A::ActionType_TackWeld, State_Idle,
     "Track_Stop Collect_Stop LineLaser_Close | Set_Lable Robot_MoveJointToReadyPoint "
     "Robot_AirMoveLine "
     "Robot_WaitArrival Welder_UpdateParameter Welder_ArcOn Sleep Welder_ArcOff "
     "Robot_MoveLineToReadyPoint"},
    {State_Tracking, A::ActionType_LineStitchWeld, State_ArcNotStarted,
     "Track_Stop Collect_Stop LineLaser_Close | Set_Lable Robot_MoveJointToReadyPoint "
     "Robot_AirMoveLine"},
    {State_Tracking, A::ActionType_ArcStitchWeld, State_ArcNotStarted,
     "Track_Stop Collect_Stop LineLaser_Close | Set_Lable Robot_MoveJointToReadyPoint "
     "Robot_AirMoveLine | "
     "Robot_MoveStitchWeld"},
    {State_Tracking, A::ActionType_LaserSeek, State_Idle,
     "Track_Stop Collect_Stop LineLaser_Close | Set_Lable Robot_AirMoveLine Robot_WaitArrival "
     "Sleep LineLaser_Open | "
     "Collect_Start WaitTimeoutOrFound Collect_Stop LineLaser_Close"},
    {State_Tracking, A::ActionType_Intersection, State_Idle,
     "Track_Stop Collect_Stop LineLaser_Close | Robot_WaitArrival Set_Lable "
     "Calculate_Intersection"},
    {State_Tracking, A::ActionType_Offset, State_Idle,
     "Track_Stop Collect_Stop LineLaser_Close | Robot_WaitArrival Set_Lable Calculate_Offset"},
    {State_Tracking, A::ActionType_LaserUntilStart, State_Idle,
     "Track_Stop Collect_Stop LineLaser_Close | Set_Lable Robot_MoveJoint Robot_WaitArrival "
     "LineLaser_Open Sleep "
     "Collect_Start"},
    {State_Tracking, A::ActionType_LaserUntilEnd, State_Idle,
     "Track_Stop Collect_Stop LineLaser_Close | Set_Lable Robot_MoveLine Robot_WaitArrivalOrFound "
     "Collect_Stop "
     "LineLaser_Close"},
    {State_Tracking, A::ActionType_LaserTrackStart, State_Tracking,
     "Track_Stop Collect_Stop LineLaser_Close | Set_Lable Robot_MoveJoint Robot_WaitArrival "
     "LineLaser_Open Sleep "
     "Collect_Start"},
    {State_Tracking, A::ActionType_LaserTrackEnd, State_Idle, kClose},
    {State_Tracking, A::ActionType_MultiLayerStartup, State_Idle,
     "Track_Stop Collect_Stop LineLaser_Close | Set_Lable MultiLayer_Start"},
    {State_Tracking, A::ActionType_MultiLayerClosure, State_Idle,
     "Track_Stop Collect_Stop LineLaser_Close | Set_Lable MultiLayer_Stop"},
    {State_Tracking, A::ActionType_GoHome, State_Idle,
     "Set_Lable Track_Stop Collect_Stop LineLaser_Close Robot_MoveLineToReadyPoint "
     "Robot_MoveJoint"},
    {State_Tracking, A::ActionType_End, State_Idle,
     "Set_Lable Track_Stop Collect_Stop LineLaser_Close Robot_MoveLineToReadyPoint"},
};

}  // namespace

// Each row starts from a fresh `State_Idle` and an empty output, so no row depends on the one
// before it.
TEST(WeldFlowTable, EveryRowAppendsItsInstructionsAndMovesOn) {
    // Catches at compile time a row added or dropped. 72 is 4 states times the 18 kinds in each
    // state block.
    static_assert(sizeof(kRows) / sizeof(kRows[0]) == 72, "4 states x 18 action kinds");
    for (const Row& row : kRows) {
        // All 72 rows run inside one test, so the trace names the state and kind of a failing row.
        SCOPED_TRACE(stateName(row.state) + " / " + actionTypeName(row.kind));
        State state = State_Idle;
        std::vector<MetaInstruction> out;
        // The lead's instructions stay in `out` but are not compared. An `ASSERT` here or below
        // returns from the whole test, so the remaining rows are skipped.
        for (const Action& lead : leadInto(row.state))
            ASSERT_TRUE(handleActionType(lead, state, out));
        ASSERT_EQ(state, row.state);
        // Marks where the step's own instructions begin, so `asText(out, before)` renders only
        // what this step appended.
        const std::size_t before = out.size();

        const Action step = action(row.kind);
        ASSERT_TRUE(handleActionType(step, state, out));
        EXPECT_EQ(asText(out, before), row.appended);
        EXPECT_EQ(state, row.next);
        // Each appended instruction must carry a copy of the step's action: index 7 and the row's
        // kind. A loop over zero instructions checks nothing.
        for (std::size_t i = before; i < out.size(); ++i) {
            EXPECT_EQ(out[i].action_.index, 7u);
            EXPECT_EQ(out[i].action_.event, row.kind);
        }
    }
}

// Kinds outside the table must be refused in every state without side effects. The state stays
// unchanged and the output stays empty. This covers kinds that do have a name, `Undefined`, and
// the out-of-range value 99.
TEST(WeldFlowTable, KindsWithoutRowsAreRefusedInEveryState) {
    for (State state : {State_Idle, State_ArcStarting, State_ArcNotStarted, State_Tracking}) {
        for (A kind : {A::ActionType_Arcing, A::ActionType_ArcStitchWelding,
                       A::ActionType_LaserIntersectionCalc, A::Undefined, static_cast<A>(99)}) {
            State s = state;
            std::vector<MetaInstruction> out;
            EXPECT_FALSE(handleActionType(action(kind), s, out));
            EXPECT_EQ(s, state);
            EXPECT_TRUE(out.empty());
        }
    }
}

// With no actions the state never leaves idle, so no closing `End` step is added either.
TEST(WeldFlowRun, EmptyListGivesNoInstructions) {
    EXPECT_TRUE(generateMetaInstruction({}).empty());
}

// Case 1 ends in `ArcStarting`, and its tail equals the `ArcStarting`/`End` row. Case 2 ends in
// idle after the second `AirMove`, so nothing is added. Case 3 ends in `Tracking`, and case 4 in
// `ArcNotStarted`; each gets its own `End` row.
TEST(WeldFlowRun, ClosesWhateverIsLeftRunningWithASyntheticEnd) {
    struct Case {
        std::vector<A> kinds;
        const char* expected;
    };
    const Case cases[] = {
        {{A::ActionType_Line},
         "Set_Lable Robot_MoveJointToReadyPoint Robot_AirMoveLine Robot_WaitArrival "
         "Welder_UpdateParameter Welder_ArcOn | Robot_WaitArrival Set_Lable Welder_ArcOffPra "
         "Robot_MoveLineToReadyPoint"},
        {{A::ActionType_AirMove, A::ActionType_Line, A::ActionType_Line, A::ActionType_AirMove},
         "Set_Lable Robot_MoveJoint | Set_Lable Robot_MoveJointToReadyPoint Robot_AirMoveLine "
         "Robot_WaitArrival "
         "Welder_UpdateParameter Welder_ArcOn | Set_Lable Welder_UpdateParameter Robot_MoveLine | "
         "Robot_WaitArrival Set_Lable Welder_ArcOffPra Robot_MoveLineToReadyPoint Robot_MoveJoint"},
        {{A::ActionType_LaserTrackStart},
         "Set_Lable Robot_MoveJoint Robot_WaitArrival LineLaser_Open Sleep Collect_Start | "
         "Set_Lable Track_Stop Collect_Stop LineLaser_Close Robot_MoveLineToReadyPoint"},
        {{A::ActionType_LineStitchWeld},
         "Set_Lable Robot_MoveJointToReadyPoint Robot_AirMoveLine | Set_Lable "
         "Robot_MoveLineToReadyPoint"},
    };
    for (const Case& c : cases) {
        std::vector<Action> actions;
        for (A kind : c.kinds) {
            // The indexes run 10, 11, … and the road point counts 1, 2, …, so each action is
            // distinct. The checks below can then tell whose fields the closing step copied.
            actions.push_back(action(kind, 10 + actions.size()));
            actions.back().roadpoints.resize(actions.size());
        }
        const auto out = generateMetaInstruction(actions);
        EXPECT_EQ(asText(out), c.expected);
        const Action& last = out.back().action_;
        // Only an added `End` is checked. Case 2 ends on its own `AirMove`, so it skips this
        // block. The added step has index 1 rather than a following index, as many road points as
        // the last real action, and a welder current of zero.
        if (last.event == A::ActionType_End) {
            EXPECT_EQ(last.index, 1u);
            EXPECT_EQ(last.roadpoints.size(), actions.back().roadpoints.size());
            EXPECT_EQ(last.welder_param.current, 0.0);
        }
    }
}

// `WeaveType_None` gives a plain move. Sine and spiral wrap the move in `Robot_WeaveStart` and
// `Robot_WeaveEnd` unless the frequency is low: a sine at 0.009 falls back to a plain move, while
// a spiral at 0.01 still weaves. Crescent and zigzag replace the move with `Robot_MoveWeave`.
TEST(WeldFlowRun, WeaveChoiceFollowsTheWeaveTypeAndFrequency) {
    struct Case {
        WeaveType weave;
        double frequency;
        const char* line_in_arc;  // second line of a seam: weld continues
        const char* arc_move;     // the arc move instruction from idle
    };
    const Case cases[] = {
        {WeaveType_None, 2.0, "Set_Lable Welder_UpdateParameter Robot_MoveLine", "Robot_MoveArc"},
        {WeaveType_Sine, 2.0,
         "Set_Lable Welder_UpdateParameter Robot_WeaveStart Robot_MoveLine Robot_WeaveEnd",
         "Robot_WeaveStart Robot_MoveArc Robot_WeaveEnd"},
        {WeaveType_Spiral, 0.01,
         "Set_Lable Welder_UpdateParameter Robot_WeaveStart Robot_MoveLine Robot_WeaveEnd",
         "Robot_WeaveStart Robot_MoveArc Robot_WeaveEnd"},
        {WeaveType_Sine, 0.009, "Set_Lable Welder_UpdateParameter Robot_MoveLine", "Robot_MoveArc"},
        {WeaveType_Crescent, 2.0, "Set_Lable Welder_UpdateParameter Robot_MoveWeave",
         "Robot_MoveWeave"},
        {WeaveType_Zigzag, 2.0, "Set_Lable Welder_UpdateParameter Robot_MoveWeave",
         "Robot_MoveWeave"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.weave));
        Action weaving = action(A::ActionType_Line);
        weaving.motion_param.weave = c.weave;
        weaving.motion_param.frequency = c.frequency;
        // The first line starts the arc from idle with the default weave. The second line runs in
        // `ArcStarting` with the weave under test. The added `End` makes three instructions, so
        // `lines[1]` belongs to the weaving line.
        const auto lines = generateMetaInstruction({action(A::ActionType_Line), weaving});
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(asText({lines[1]}), c.line_in_arc);

        weaving.event = A::ActionType_Arc;
        // From idle, `Arc` gives the arc-start instruction and then its move, as in the
        // `Idle`/`Arc` row, plus the closing `End`, for three in all. `arc[1]` is the move.
        const auto arc = generateMetaInstruction({weaving});
        ASSERT_EQ(arc.size(), 3u);
        EXPECT_EQ(asText({arc[1]}), c.arc_move);
        // The arc-start and the move come from the same step, so both must carry the weaving
        // action's weave, not a default.
        EXPECT_EQ(arc[0].action_.motion_param.weave, c.weave);  // both carry the same action
        EXPECT_EQ(arc[1].action_.motion_param.weave, c.weave);
    }
}

// Each list must throw `WeldSeamError` of kind `BadSeam`, with a message naming the action's
// index, called its line. In the first and third cases a valid `Line` comes first, so the refusal
// must still happen after output has begun. No partial program is returned.
TEST(WeldFlowRun, RefusesInsteadOfReturningAWrongProgram) {
    Action unknown_weave = action(A::ActionType_Line, 12);
    // 5 lies just past the known weave values 0 to 4 that the expected message quotes.
    unknown_weave.motion_param.weave = static_cast<WeaveType>(5);
    unknown_weave.motion_param.frequency = 2.0;
    struct Case {
        std::vector<Action> actions;
        const char* message;
    };
    const Case cases[] = {
        {{action(A::ActionType_Line, 3), action(A::ActionType_LaserIntersectionCalc, 4)},
         "the action at line 4 is of kind ActionType_LaserIntersectionCalc, which the instruction "
         "generation "
         "does not support"},
        {{action(A::Undefined, 2)},
         "the action at line 2 is of kind Undefined, which the instruction generation does not "
         "support"},
        {{action(A::ActionType_Line, 3), unknown_weave},
         "the action at line 12 has the unknown weave value 5 (known: 0 to 4)"},
    };
    for (const Case& c : cases) {
        try {
            generateMetaInstruction(c.actions);
            // Reached only when nothing was thrown. An exception of any other type escapes the
            // `catch` and fails the test on its own.
            ADD_FAILURE() << "no refusal: " << c.message;
        } catch (const WeldSeamError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
            EXPECT_EQ(e.kind(), WeldSeamError::Kind::BadSeam);
        }
    }
}

// The `Idle`/`LaserSeek` row has two instructions. The first carries a copy of the action whose
// `standing_time` is 1000.0, while the second keeps the caller's 3.0, so the change must not leak
// into the shared action.
TEST(WeldFlowRun, SeekSleepsOnACopyWithTheLongStandingTime) {
    Action seek = action(A::ActionType_LaserSeek);
    seek.motion_param.standing_time = 3.0;
    const auto out = generateMetaInstruction({seek});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].action_.motion_param.standing_time, 1000.0);
    EXPECT_EQ(out[1].action_.motion_param.standing_time, 3.0);
}

// A tracked weld (track start, then a line or move-p that starts tracking)
// left without a track end is closed where it ends: right after the arc goes
// off, before the closing step's own work; an explicit track end is left as
// it is, and a weld that was never tracked gets nothing.
TEST(WeldFlowRun, TrackedWeldLeftWithoutATrackEndIsClosed) {
    // `LaserTrackStart` leads to `Tracking`, and then a `Line` leads to `ArcStarting` with
    // `Track_Start`. This leaves a weld running with tracking on. Each case appends further kinds,
    // and `generateMetaInstruction` runs over the whole list.
    const std::vector<A> tracked = {A::ActionType_LaserTrackStart, A::ActionType_Line};
    struct Case {
        const char* what;
        std::vector<A> lead;  // its instructions are not compared
        std::vector<A> rest;
        const char* expected;  // rest, closing end included
    };
    const Case cases[] = {
        {"air move", tracked, {A::ActionType_Line, A::ActionType_AirMove},
         "Set_Lable Welder_UpdateParameter Robot_MoveLine | Robot_WaitArrival Set_Lable "
         "Welder_ArcOffPra Track_Stop Collect_Stop LineLaser_Close Robot_MoveLineToReadyPoint "
         "Robot_MoveJoint"},
        {"end of the seam", tracked, {},
         "Robot_WaitArrival Set_Lable Welder_ArcOffPra Track_Stop Collect_Stop LineLaser_Close "
         "Robot_MoveLineToReadyPoint"},
        {"go home", tracked, {A::ActionType_GoHome},
         "Robot_WaitArrival Set_Lable Welder_ArcOffPra Track_Stop Collect_Stop LineLaser_Close "
         "Robot_MoveLineToReadyPoint Robot_MoveJoint"},
        {"seek: closed before the seek opens the sensor again", tracked, {A::ActionType_LaserSeek},
         "Robot_WaitArrival Set_Lable Welder_ArcOffPra Track_Stop Collect_Stop LineLaser_Close "
         "Robot_MoveLineToReadyPoint Robot_AirMoveLine Robot_WaitArrival Sleep LineLaser_Open | "
         "Collect_Start WaitTimeoutOrFound Collect_Stop LineLaser_Close"},
        {"until end closes collection itself", tracked, {A::ActionType_LaserUntilEnd},
         "Set_Lable Robot_MoveLine Robot_WaitArrivalOrFound Track_Stop Collect_Stop LineLaser_Close"},
        {"a step without arc off", tracked, {A::ActionType_MultiLayerClosure},
         "Track_Stop Collect_Stop LineLaser_Close | Set_Lable MultiLayer_Stop"},
        {"a new track start, itself closed at the end", tracked,
         {A::ActionType_LaserTrackStart, A::ActionType_Movep},
         "Robot_WaitArrival Set_Lable Welder_ArcOffPra Track_Stop Collect_Stop LineLaser_Close "
         "Robot_MoveLineToReadyPoint Robot_MoveJoint Robot_WaitArrival LineLaser_Open Sleep "
         "Collect_Start | Set_Lable Robot_MoveP Robot_WaitArrival Welder_UpdateParameter "
         "Welder_ArcOn Track_Start | Robot_WaitArrival Set_Lable Welder_ArcOffPra Track_Stop "
         "Collect_Stop LineLaser_Close Robot_MoveLineToReadyPoint"},
        {"explicit track end, nothing added", tracked,
         {A::ActionType_LaserTrackEnd, A::ActionType_AirMove},
         "Robot_WaitArrival Set_Lable Welder_ArcOffPra Track_Stop Collect_Stop LineLaser_Close | "
         "Set_Lable Robot_MoveJoint"},
        {"untracked weld, nothing added", {A::ActionType_Line}, {A::ActionType_AirMove},
         "Robot_WaitArrival Set_Lable Welder_ArcOffPra Robot_MoveLineToReadyPoint Robot_MoveJoint"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Action> actions;
        State state = State_Idle;
        std::vector<MetaInstruction> lead_out;
        // The lead is replayed through `handleActionType` only to count its instructions. This
        // relies on the whole-list run emitting the same number of instructions for those first
        // actions.
        for (A kind : c.lead) {
            actions.push_back(action(kind));
            ASSERT_TRUE(handleActionType(actions.back(), state, lead_out));
        }
        // `rest` has no lead run, so an empty `rest` compares only the added `End`.
        for (A kind : c.rest) actions.push_back(action(kind));
        const auto out = generateMetaInstruction(actions);
        // Compare with the rows: the close is spliced in after `Welder_ArcOffPra`, or before
        // `Collect_Stop` for until-end, or put in as its own first instruction when the step has
        // no arc off.
        EXPECT_EQ(asText(out, lead_out.size()), c.expected);
    }
}
