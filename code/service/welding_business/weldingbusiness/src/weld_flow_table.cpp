// The rows of the weld-flow state machine: for each state and action kind,
// the state that follows and the primitives appended, as data. The engine
// that runs them is weld_flow_state_machine.cpp.

#include "weld_flow_table.h"

namespace weldingbusiness {

namespace {

using T = MetaInstructionType;
using A = ActionType;

// The move field is filled with Nop; of the three kinds, only Weave names a move.
InstructionStep plain(std::vector<T> types) {
    return {InstructionStep::Kind::Plain, std::move(types), Nop};
}
// The instruction carries a copy of the action with a standing time of 1000.
InstructionStep sleepCopy(std::vector<T> types) {
    // Like plain, the move field is Nop; the difference is only in how the action is copied into
    // the instruction.
    return {InstructionStep::Kind::SleepCopy, std::move(types), Nop};
}
// `prefix`, then the weave choice on the move primitive, in one instruction.
InstructionStep weave(std::vector<T> prefix, T move) {
    // The prefix may be empty: the Arc rows pass {} and put the arc's lead-in in a separate plain
    // step just before.
    return {InstructionStep::Kind::Weave, std::move(prefix), move};
}

// Approach from free space: joint move to the ready point, air line move, wait for arrival, then
// update the welder parameters and strike the arc. The Idle Line and Arc rows share it, and
// trackingRows copies the Idle Arc row, so an edit here reaches all three.
std::vector<T> arcStartFromAfar() {
    return {Set_Lable,         Robot_MoveJointToReadyPoint, Robot_AirMoveLine,
            Robot_WaitArrival, Welder_UpdateParameter,      Welder_ArcOn};
}
// The second instruction of every LaserSeek row, including the Tracking copy. It collects until a
// timeout or a find, then stops collecting and closes the laser that the preceding SleepCopy step
// opened.
std::vector<T> seekEnd() {
    return {Collect_Start, WaitTimeoutOrFound, Collect_Stop, LineLaser_Close};
}
// Joint move to the point, wait, open the laser, sleep, start collecting. It leaves collection
// running, so a later LaserUntilEnd, LaserTrackEnd or Tracking row has to stop it. The ArcStarting
// rows write the same tail out by hand after the arc-off and wrap it in plain rather than
// sleepCopy.
std::vector<T> sensorOnAtPoint() {
    return {Set_Lable, Robot_MoveJoint, Robot_WaitArrival, LineLaser_Open, Sleep, Collect_Start};
}
// A line move that waits for arrival or a find, then stops collecting and closes the laser. The
// same list is used unchanged from Idle, ArcStarting and ArcNotStarted.
std::vector<T> untilEnd() {
    return {Set_Lable, Robot_MoveLine, Robot_WaitArrivalOrFound, Collect_Stop, LineLaser_Close};
}
// Stops tracking, collection and the laser, in that order. The Tracking LaserTrackEnd row uses it,
// and closeSensorThen puts it ahead of every copied Idle row.
std::vector<T> closeSensor() { return {Track_Stop, Collect_Stop, LineLaser_Close}; }

// Eighteen rows, one per action kind, from a state with no arc lit. Line, Movep and Arc light the
// arc and go to ArcStarting. The two stitch kinds only approach and go to ArcNotStarted.
// LaserTrackStart goes to Tracking, and the rest stay Idle. TackWeld strikes, sleeps and
// extinguishes within one instruction, so it stays Idle. trackingRows copies twelve of these rows,
// so editing one of those kinds here also changes its Tracking row.
std::vector<TableRow> idleRows() {
    return {
        {State_Idle, A::ActionType_AirMove, State_Idle, {plain({Set_Lable, Robot_MoveJoint})}},
        {State_Idle, A::ActionType_Line, State_ArcStarting, {plain(arcStartFromAfar())}},
        {State_Idle,
         A::ActionType_Movep,
         State_ArcStarting,
         {plain({Set_Lable, Robot_MoveJointToReadyPoint, Robot_MoveP, Robot_WaitArrival,
                 Welder_UpdateParameter, Welder_ArcOn})}},
        {State_Idle,
         A::ActionType_Arc,
         State_ArcStarting,
         {plain(arcStartFromAfar()), weave({}, Robot_MoveArc)}},
        {State_Idle,
         A::ActionType_TackWeld,
         State_Idle,
         {plain({Set_Lable, Robot_MoveJointToReadyPoint, Robot_AirMoveLine, Robot_WaitArrival,
                 Welder_UpdateParameter, Welder_ArcOn, Sleep, Welder_ArcOff,
                 Robot_MoveLineToReadyPoint})}},
        {State_Idle,
         A::ActionType_LineStitchWeld,
         State_ArcNotStarted,
         {plain({Set_Lable, Robot_MoveJointToReadyPoint, Robot_AirMoveLine})}},
        {State_Idle,
         A::ActionType_ArcStitchWeld,
         State_ArcNotStarted,
         {plain({Set_Lable, Robot_MoveJointToReadyPoint, Robot_AirMoveLine}),
          plain({Robot_MoveStitchWeld})}},
        {State_Idle,
         A::ActionType_LaserSeek,
         State_Idle,
         {sleepCopy({Set_Lable, Robot_AirMoveLine, Robot_WaitArrival, Sleep, LineLaser_Open}),
          plain(seekEnd())}},
        {State_Idle,
         A::ActionType_Intersection,
         State_Idle,
         {plain({Robot_WaitArrival, Set_Lable, Calculate_Intersection})}},
        {State_Idle,
         A::ActionType_Offset,
         State_Idle,
         {plain({Robot_WaitArrival, Set_Lable, Calculate_Offset})}},
        {State_Idle, A::ActionType_LaserUntilStart, State_Idle, {sleepCopy(sensorOnAtPoint())}},
        {State_Idle, A::ActionType_LaserUntilEnd, State_Idle, {plain(untilEnd())}},
        {State_Idle, A::ActionType_LaserTrackStart, State_Tracking, {sleepCopy(sensorOnAtPoint())}},
        {State_Idle,
         A::ActionType_LaserTrackEnd,
         State_Idle,
         {plain({Set_Lable, Track_Stop, Collect_Stop, LineLaser_Close})}},
        {State_Idle,
         A::ActionType_MultiLayerStartup,
         State_Idle,
         {plain({Set_Lable, MultiLayer_Start})}},
        {State_Idle,
         A::ActionType_MultiLayerClosure,
         State_Idle,
         {plain({Set_Lable, MultiLayer_Stop})}},
        {State_Idle, A::ActionType_GoHome, State_Idle, {plain({})}},
        {State_Idle, A::ActionType_End, State_Idle, {plain({})}},
    };
}

// Eighteen rows with the arc burning. Line, Movep and Arc keep welding with updated parameters and
// stay in ArcStarting. Every other row except LaserUntilEnd and MultiLayerClosure opens with
// Robot_WaitArrival before Welder_ArcOffPra. That way the arc-off step is queued only after the
// running move reports arrival.
std::vector<TableRow> arcStartingRows() {
    const State S = State_ArcStarting;
    return {
        {S,
         A::ActionType_AirMove,
         State_Idle,
         {plain({Robot_WaitArrival, Set_Lable, Welder_ArcOffPra, Robot_MoveLineToReadyPoint,
                 Robot_MoveJoint})}},
        {S,
         A::ActionType_Line,
         State_ArcStarting,
         {weave({Set_Lable, Welder_UpdateParameter}, Robot_MoveLine)}},
        {S, A::ActionType_Movep, State_ArcStarting, {weave({Welder_UpdateParameter}, Robot_MoveP)}},
        {S,
         A::ActionType_Arc,
         State_ArcStarting,
         {plain({Set_Lable, Robot_MoveLine, Welder_UpdateParameter}), weave({}, Robot_MoveArc)}},
        {S,
         A::ActionType_TackWeld,
         State_Idle,
         {plain({Robot_WaitArrival, Set_Lable, Welder_ArcOffPra, Robot_MoveLineToReadyPoint,
                 Robot_MoveJointToReadyPoint, Robot_AirMoveLine, Robot_WaitArrival,
                 Welder_UpdateParameter, Welder_ArcOn, Sleep, Welder_ArcOff,
                 Robot_MoveLineToReadyPoint})}},
        {S,
         A::ActionType_LineStitchWeld,
         State_ArcNotStarted,
         {plain({Robot_WaitArrival, Welder_ArcOffPra, Robot_MoveStitchWeld})}},
        {S,
         A::ActionType_ArcStitchWeld,
         State_ArcNotStarted,
         {plain({Robot_WaitArrival, Welder_ArcOffPra, Robot_MoveLine, Robot_MoveStitchWeld}),
          plain({Robot_MoveStitchWeld})}},
        {S,
         A::ActionType_LaserSeek,
         State_Idle,
         {sleepCopy({Robot_WaitArrival, Set_Lable, Welder_ArcOffPra, Robot_MoveLineToReadyPoint,
                     Robot_AirMoveLine, Robot_WaitArrival, Sleep, LineLaser_Open}),
          plain(seekEnd())}},
        {S,
         A::ActionType_Intersection,
         State_Idle,
         {plain({Robot_WaitArrival, Set_Lable, Welder_ArcOffPra, Calculate_Intersection})}},
        {S,
         A::ActionType_Offset,
         State_Idle,
         {plain({Robot_WaitArrival, Set_Lable, Welder_ArcOffPra, Calculate_Offset})}},
        {S,
         A::ActionType_LaserUntilStart,
         State_Idle,
         {plain({Robot_WaitArrival, Set_Lable, Welder_ArcOffPra, Robot_MoveLineToReadyPoint,
                 Robot_MoveJoint, Robot_WaitArrival, LineLaser_Open, Sleep, Collect_Start})}},
        {S, A::ActionType_LaserUntilEnd, State_Idle, {plain(untilEnd())}},
        {S,
         A::ActionType_LaserTrackStart,
         State_Tracking,
         {plain({Robot_WaitArrival, Set_Lable, Welder_ArcOffPra, Robot_MoveLineToReadyPoint,
                 Robot_MoveJoint, Robot_WaitArrival, LineLaser_Open, Sleep, Collect_Start})}},
        {S,
         A::ActionType_LaserTrackEnd,
         State_Idle,
         {plain({Robot_WaitArrival, Set_Lable, Welder_ArcOffPra, Track_Stop, Collect_Stop,
                 LineLaser_Close})}},
        {S,
         A::ActionType_MultiLayerStartup,
         State_Idle,
         {plain({Robot_WaitArrival, Set_Lable, Welder_ArcOffPra, Robot_MoveLineToReadyPoint,
                 MultiLayer_Start})}},
        {S, A::ActionType_MultiLayerClosure, State_Idle, {plain({Set_Lable, MultiLayer_Stop})}},
        {S,
         A::ActionType_GoHome,
         State_Idle,
         {plain({Robot_WaitArrival, Set_Lable, Welder_ArcOffPra, Robot_MoveLineToReadyPoint,
                 Robot_MoveJoint})}},
        {S,
         A::ActionType_End,
         State_Idle,
         {plain({Robot_WaitArrival, Set_Lable, Welder_ArcOffPra, Robot_MoveLineToReadyPoint})}},
    };
}

// Eighteen rows after a stitch weld, with no arc lit. None of them appends Welder_ArcOffPra. Line
// and Movep strike the arc with `light` and then weave the move. Arc first air-moves to its start.
std::vector<TableRow> arcNotStartedRows() {
    const State S = State_ArcNotStarted;
    // Strikes the arc where the robot already stands, without the ready-point approach that
    // arcStartFromAfar makes from Idle.
    const std::vector<T> light = {Robot_WaitArrival, Set_Lable, Welder_UpdateParameter,
                                  Welder_ArcOn};
    return {
        {S,
         A::ActionType_AirMove,
         State_Idle,
         {plain({Set_Lable, Robot_MoveLineToReadyPoint, Robot_MoveJoint})}},
        {S, A::ActionType_Line, State_ArcStarting, {plain(light), weave({}, Robot_MoveLine)}},
        {S, A::ActionType_Movep, State_ArcStarting, {plain(light), weave({}, Robot_MoveP)}},
        {S,
         A::ActionType_Arc,
         State_ArcStarting,
         {plain({Set_Lable, Robot_AirMoveLine, Robot_WaitArrival, Welder_UpdateParameter,
                 Welder_ArcOn}),
          weave({}, Robot_MoveArc)}},
        {S,
         A::ActionType_TackWeld,
         State_Idle,
         {plain({Set_Lable, Robot_MoveLineToReadyPoint, Robot_MoveJointToReadyPoint,
                 Robot_AirMoveLine, Robot_WaitArrival, Welder_UpdateParameter, Welder_ArcOn, Sleep,
                 Welder_ArcOff, Robot_MoveLineToReadyPoint})}},
        {S,
         A::ActionType_LineStitchWeld,
         State_ArcNotStarted,
         {plain({Set_Lable, Robot_MoveStitchWeld})}},
        {S,
         A::ActionType_ArcStitchWeld,
         State_ArcNotStarted,
         {plain({Set_Lable, Robot_AirMoveLine, Robot_MoveStitchWeld})}},
        {S,
         A::ActionType_LaserSeek,
         State_Idle,
         {sleepCopy({Set_Lable, Robot_AirMoveLine, Robot_WaitArrival, Sleep, LineLaser_Open}),
          plain(seekEnd())}},
        {S,
         A::ActionType_Intersection,
         State_Idle,
         {plain({Robot_WaitArrival, Set_Lable, Calculate_Intersection})}},
        {S,
         A::ActionType_Offset,
         State_Idle,
         {plain({Robot_WaitArrival, Set_Lable, Calculate_Offset})}},
        {S, A::ActionType_LaserUntilStart, State_Idle, {sleepCopy(sensorOnAtPoint())}},
        {S, A::ActionType_LaserUntilEnd, State_Idle, {plain(untilEnd())}},
        {S, A::ActionType_LaserTrackStart, State_Tracking, {sleepCopy(sensorOnAtPoint())}},
        {S,
         A::ActionType_LaserTrackEnd,
         State_Idle,
         {plain({Set_Lable, Track_Stop, Collect_Stop, LineLaser_Close})}},
        {S,
         A::ActionType_MultiLayerStartup,
         State_Idle,
         {plain({Robot_WaitArrival, Set_Lable, Robot_MoveLineToReadyPoint, MultiLayer_Start})}},
        {S, A::ActionType_MultiLayerClosure, State_Idle, {plain({Set_Lable, MultiLayer_Stop})}},
        {S,
         A::ActionType_GoHome,
         State_Idle,
         {plain({Set_Lable, Robot_MoveLineToReadyPoint, Robot_MoveJoint})}},
        {S, A::ActionType_End, State_Idle, {plain({Set_Lable, Robot_MoveLineToReadyPoint})}},
    };
}

// While the sensor waits for a tracked weld, only a line or move-p starts
// that weld. Any other step first closes the sensor (as a track end would)
// and then runs as it would from idle: a weld, seek or sensor step after a
// track start is never dropped and never leaves the sensor collecting.
TableRow closeSensorThen(const TableRow& idle_row) {
    // A copy of the Idle row, so the next state and the steps after the sensor close are exactly
    // the Idle ones.
    TableRow row = idle_row;
    // Only the from-state changes. For example, the Idle LaserTrackStart row (Idle to Tracking)
    // becomes Tracking to Tracking: close the sensor, then reopen it at the new point.
    row.state = State_Tracking;
    // The close goes first, as its own instruction. An Arc after a track start becomes three
    // instructions: closeSensor, arcStartFromAfar, then the weave on Robot_MoveArc.
    row.steps.insert(row.steps.begin(), plain(closeSensor()));
    return row;
}

// Six rows are written out and twelve are derived from `idle`, which must be the list from
// idleRows. Line and Movep start the weld at the target and put Track_Start after Welder_ArcOn.
// AirMove, GoHome and End close the sensor before their moves.
std::vector<TableRow> trackingRows(const std::vector<TableRow>& idle) {
    const State S = State_Tracking;
    std::vector<TableRow> rows = {
        {S,
         A::ActionType_AirMove,
         State_Idle,
         {plain({Set_Lable, Track_Stop, Collect_Stop, LineLaser_Close, Robot_MoveLineToReadyPoint,
                 Robot_MoveJoint})}},
        {S,
         A::ActionType_Line,
         State_ArcStarting,
         {plain({Set_Lable, Robot_MoveLine, Robot_WaitArrival, Welder_UpdateParameter, Welder_ArcOn,
                 Track_Start})}},
        {S,
         A::ActionType_Movep,
         State_ArcStarting,
         {plain({Set_Lable, Robot_MoveP, Robot_WaitArrival, Welder_UpdateParameter, Welder_ArcOn,
                 Track_Start})}},
        {S, A::ActionType_LaserTrackEnd, State_Idle, {plain(closeSensor())}},
        {S,
         A::ActionType_GoHome,
         State_Idle,
         {plain({Set_Lable, Track_Stop, Collect_Stop, LineLaser_Close, Robot_MoveLineToReadyPoint,
                 Robot_MoveJoint})}},
        {S,
         A::ActionType_End,
         State_Idle,
         {plain(
             {Set_Lable, Track_Stop, Collect_Stop, LineLaser_Close, Robot_MoveLineToReadyPoint})}},
    };
    // These are the twelve kinds not written above, so Tracking ends up with one row per kind,
    // eighteen in all. The order of this list is the order the copies are appended in.
    for (const A kind :
         {A::ActionType_Arc, A::ActionType_TackWeld, A::ActionType_LineStitchWeld,
          A::ActionType_ArcStitchWeld, A::ActionType_LaserSeek, A::ActionType_Intersection,
          A::ActionType_Offset, A::ActionType_LaserUntilStart, A::ActionType_LaserUntilEnd,
          A::ActionType_LaserTrackStart, A::ActionType_MultiLayerStartup,
          A::ActionType_MultiLayerClosure}) {
        // A linear scan of `idle` for each kind. A kind absent from `idle` would yield no Tracking
        // row, and a duplicate would yield two.
        for (const TableRow& row : idle)
            if (row.kind == kind) rows.push_back(closeSensorThen(row));
    }
    return rows;
}

}  // namespace

// Concatenates the Idle, ArcStarting, ArcNotStarted and Tracking blocks in that order, eighteen
// rows each: 72.
std::vector<TableRow> weldFlowRows() {
    // Built once and used both as the Idle block and as the source of the Tracking copies, so the
    // two cannot drift apart.
    const std::vector<TableRow> idle = idleRows();
    std::vector<TableRow> rows = idle;
    // Each part is built by value here and then appended to the end.
    for (auto&& part : {arcStartingRows(), arcNotStartedRows(), trackingRows(idle)})
        rows.insert(rows.end(), part.begin(), part.end());
    return rows;
}

}  // namespace weldingbusiness
