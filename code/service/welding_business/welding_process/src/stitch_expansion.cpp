/*
 * Expands a stitch weld action into meta instructions. The seam, a line from two road points or an
 * arc from three, is cut by LineStitchPath into welded and unwelded pieces. expandPieces hands
 * each piece to a place lambda that solves its joints into the action copy, then appendPiece emits
 * either an air move or arc on, weld moves and arc off. Those weld moves either leave the weave to
 * the controller or come from the crescent or zigzag expansions. Instructions collect in a local
 * buffer and reach the caller only when every piece succeeds.
 */
#include "welding_process/stitch_expansion.h"

#include "logger/logger.h"
#include "swing/linestitchpath.h"
#include "welding_process/road_point_ik.h"
#include "welding_process/weave_expansion.h"
#include "weldingbusiness/weld_flow_state_machine.h"
#include "welding_process/units.h"

namespace weldingprocess {

namespace {

using weldingbusiness::addInstruction;
using Expansion = bool (*)(Action, std::vector<MetaInstruction>&);

// Below this frequency a weave is no weave.
constexpr double kLeastWeaveFrequency = 0.01;

// The moves of one seam shape.
struct SeamMoves {
    // Move for a piece with the arc off.
    MetaInstructionType gap;
    MetaInstructionType weld;
    // Expansions that build an expanded weave; they receive the piece's weave points as the
    // action's road points.
    Expansion crescent;
    Expansion zigzag;
};

const SeamMoves kLineMoves{Robot_AirMoveLine, Robot_MoveLine, generateLineCrescentWeaveWeld,
                           generateLineJaggedWeaveWeld};
const SeamMoves kArcMoves{Robot_AirMoveArc, Robot_MoveArc, generateArcCrescentWeaveWeld,
                          generateArcJaggedWeaveWeld};

// None welds plainly, Controller brackets the move with weave start and end, Expanded builds the
// weave path here, Unknown fails the whole expansion.
enum class PieceWeave { None, Controller, Expanded, Unknown };

PieceWeave pieceWeave(const MotionParam& m) {
    // The negated comparison also treats a NaN frequency as no weave; a Zigzag weave at frequency
    // 0.005 likewise welds plainly.
    if (m.weave == WeaveType_None || !(m.frequency >= kLeastWeaveFrequency)) return PieceWeave::None;
    switch (m.weave) {
        case WeaveType_Sine:
        case WeaveType_Spiral:
            return PieceWeave::Controller;
        case WeaveType_Crescent:
        case WeaveType_Zigzag:
            return PieceWeave::Expanded;
        default:
            return PieceWeave::Unknown;
    }
}

// Arrival is awaited before welder parameters are updated and the arc lit.
const std::vector<MetaInstructionType> kArcOn{Robot_WaitArrival, Welder_UpdateParameter, Welder_ArcOn};
const std::vector<MetaInstructionType> kArcOff{Robot_WaitArrival, Welder_ArcOff};

// `a` is taken by value, so the shared constant lists are never changed.
std::vector<MetaInstructionType> join(std::vector<MetaInstructionType> a, const std::vector<MetaInstructionType>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One piece whose end the copy's road points already hold. weave_points: the
// road points (piece start first) an expanded weave runs along.
bool appendPiece(const SeamMoves& moves, const Action& copy, bool welded,
                 const std::vector<RoadPointSimple>& weave_points, std::vector<MetaInstruction>& out) {
    // An unwelded piece is one air move to the end the copy already holds.
    if (!welded) {
        addInstruction({moves.gap}, copy, out);
        return true;
    }
    switch (pieceWeave(copy.motion_param)) {
        case PieceWeave::None:
            addInstruction(join(join(kArcOn, {moves.weld}), kArcOff), copy, out);
            return true;
        case PieceWeave::Controller:
            addInstruction(join(join(kArcOn, {Robot_WeaveStart, moves.weld, Robot_WeaveEnd}), kArcOff), copy, out);
            return true;
        case PieceWeave::Expanded: {
            // Arc on goes into `out` before the expansion; if the expansion fails, expandPieces
            // drops `out` and this partial sequence is never appended.
            addInstruction(kArcOn, copy, out);
            Action weave = copy;
            weave.roadpoints = weave_points;
            // Expanded covers only Crescent and Zigzag, so anything that is not Crescent takes the
            // zigzag expansion.
            const Expansion expand = copy.motion_param.weave == WeaveType_Crescent ? moves.crescent : moves.zigzag;
            if (!expand(weave, out)) return false;
            addInstruction(kArcOff, copy, out);
            return true;
        }
        case PieceWeave::Unknown:
            break;
    }
    return false;
}

// Stitch lengths in the motion parameters are given in millimetres, while the path cutter takes
// metres.
double metres(double millimetres) { return millimetres * kMetresPerMillimetre; }

// Runs every piece through `place`, which solves the piece's road points into
// the copy (and those an expanded weave runs along), then appends its
// instructions. Nothing is appended unless every piece succeeds.
template <typename Piece, typename Place>
bool expandPieces(Action& action, const std::vector<Piece>& pieces, const SeamMoves& moves, Place place,
                  std::vector<MetaInstruction>& instructions) {
    // A seam that yields no pieces is a failure, and nothing is appended.
    if (pieces.empty()) return false;
    std::vector<MetaInstruction> out;
    for (const Piece& piece : pieces) {
        std::vector<RoadPointSimple> weave_points;
        // place runs first so the copy's road points already hold this piece's end when
        // appendPiece builds its instructions.
        if (!place(piece, weave_points) || !appendPiece(moves, action, piece.on, weave_points, out)) return false;
    }
    // Committed only after every piece has placed and appended.
    instructions.insert(instructions.end(), out.begin(), out.end());
    return true;
}

}  // namespace

bool generateLineStitchWeld(Action action, std::vector<MetaInstruction>& instructions) {
    // A line seam needs exactly its start and end road points.
    if (action.roadpoints.size() != 2) return false;
    const MotionParam& m = action.motion_param;
    const weldpath::LineSegment line{action.roadpoints[0].tcp_pose, action.roadpoints[1].tcp_pose, false};
    const auto pieces = LineStitchPath().getLineSegments(line, metres(m.intermittent_non_weld_length),
                                                         metres(m.intermittent_weld_length), m.intermittent_mode);
    // The weave kind holds for the whole seam, so it is decided once.
    const bool expanded = pieceWeave(m) == PieceWeave::Expanded;
    const auto place = [&](const weldpath::LineSegment& piece, std::vector<RoadPointSimple>& weave_points) {
        // Seeded by the end of the piece before (the seam start for the first).
        const SixValues qref = action.roadpoints[0].q;
        // The piece start is solved only when an expanded weave must run along the piece;
        // otherwise the move needs just its end.
        if (piece.on && expanded) {
            RoadPointSimple start_point;
            start_point.tcp_pose = piece.start;
            if (ik(qref, start_point) != 0) return false;
            weave_points.push_back(start_point);
        }
        RoadPointSimple end_point;
        end_point.tcp_pose = piece.end;
        if (ik(qref, end_point) != 0) return false;
        weave_points.push_back(end_point);
        // Leaving only the end point both feeds appendPiece and makes it the seed of the next
        // piece.
        action.roadpoints = {end_point};
        return true;
    };
    return expandPieces(action, pieces, kLineMoves, place, instructions);
}

bool generateArcStitchWeld(Action action, std::vector<MetaInstruction>& instructions) {
    // An arc seam needs start, via and end road points.
    if (action.roadpoints.size() != 3) return false;
    const MotionParam& m = action.motion_param;
    const auto& p = action.roadpoints;
    const weldpath::ArcSegment arc{p[0].tcp_pose, p[1].tcp_pose, p[2].tcp_pose, false};
    const auto pieces = LineStitchPath().getArcSegments(arc, metres(m.intermittent_non_weld_length),
                                                        metres(m.intermittent_weld_length), m.intermittent_mode, 0);
    const auto place = [&](const weldpath::ArcSegment& piece, std::vector<RoadPointSimple>& weave_points) {
        // ArcSegment2Action seeds with the copy's last road point: the seam's third point for the
        // first piece, afterwards the previous piece's end.
        if (!ArcSegment2Action(piece, action)) return false;
        // The piece's start, via and end, already solved, are what an expanded weave runs along.
        weave_points = action.roadpoints;
        return true;
    };
    return expandPieces(action, pieces, kArcMoves, place, instructions);
}

// Dispatches on the road point count; any other count, or a failed expansion, returns an empty
// list.
std::vector<MetaInstruction> generateStitchWeldInstruction(const Action& action) {
    LOG_INFO(">> generateStitchWeldInstruction start");
    std::vector<MetaInstruction> instructions;
    if (action.roadpoints.size() == 2) generateLineStitchWeld(action, instructions);
    if (action.roadpoints.size() == 3) generateArcStitchWeld(action, instructions);
    LOG_INFO("<< generateStitchWeldInstruction end");
    return instructions;
}

}  // namespace weldingprocess
