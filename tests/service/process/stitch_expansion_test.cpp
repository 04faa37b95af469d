/*
 * Tests generateStitchWeldInstruction on line and arc seams split into welded pieces and gaps. The
 * expected pieces come from LineStitchPath with the same lengths in metres. Each gap must become
 * an air move and each welded piece a block that strikes the arc, moves, and switches the arc off,
 * with joints solved from the end of the piece before. Weave type and frequency decide whether a
 * piece is moved plainly, woven by the controller, or expanded into woven points. The refusal
 * cases check that bad road point counts, an unknown stitch mode or weave, and an unreachable
 * point all give no instructions.
 */
#include "welding_process/stitch_expansion.h"

#include <gtest/gtest.h>

#include "instructions/instruction_text.h"
#include "weave_fixtures.h"

namespace {

using namespace process_test;
using instructions_test::asText;
using weldingprocess::generateStitchWeldInstruction;
using Types = std::vector<MetaInstructionType>;

// 20 mm welded, 10 mm gaps, welded pieces centred: on the 100 mm seam
// gap, welded, gap, welded, gap, welded, gap.
Action stitched(Action action, WeaveType weave, double frequency) {
    action.motion_param.weave = weave;
    action.motion_param.frequency = frequency;
    // Mode 0 uses 20 mm welded pieces and 10 mm gaps. linePieces and arcPieces ask LineStitchPath
    // for the same split in metres.
    action.motion_param.is_intermittent_welding = true;
    action.motion_param.intermittent_mode = 0;
    action.motion_param.intermittent_weld_length = 20;
    action.motion_param.intermittent_non_weld_length = 10;
    return action;
}

std::vector<weldpath::LineSegment> linePieces() {
    weldpath::LineSegment line;
    line.start = kSeamStart;
    line.end = kSeamEnd;
    // 0.01 and 0.02 are the 10 mm and 20 mm lengths in metres, with mode 0. This split gives the
    // seven pieces the line tests assert.
    return LineStitchPath().getLineSegments(line, 0.01, 0.02, 0);
}

std::vector<weldpath::ArcSegment> arcPieces() {
    weldpath::ArcSegment arc;
    arc.start = kSeamStart;
    arc.via = kArcVia;
    arc.end = kSeamEnd;
    // The arc split takes one more argument, passed as 0.
    return LineStitchPath().getArcSegments(arc, 0.01, 0.02, 0, 0);
}

std::vector<MetaInstruction> expandStitch(const Action& action) {
    testing::internal::CaptureStdout();  // the arc generators' diagnostics
    auto instructions = generateStitchWeldInstruction(action);
    testing::internal::GetCapturedStdout();
    return instructions;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    // Puts " | " only between parts, matching the separator asText places between instructions.
    for (const std::string& p : parts) text += (text.empty() ? "" : " | ") + p;
    return text;
}

// Weld block for a piece that is moved plainly.
const std::string kPlainWeld =
    "Robot_WaitArrival Welder_UpdateParameter Welder_ArcOn Robot_MoveLine Robot_WaitArrival Welder_ArcOff";
// The same block, with the move wrapped in a controller weave start and end.
const std::string kControllerWeave =
    "Robot_WaitArrival Welder_UpdateParameter Welder_ArcOn Robot_WeaveStart Robot_MoveLine Robot_WeaveEnd "
    "Robot_WaitArrival Welder_ArcOff";

// There are seven pieces, starting with a gap. Each gap is one air move, and each welded piece is
// a single instruction, either plain or woven by the controller.
TEST(LineStitch, GapsAreAirMovesAndWeldedPiecesOneWeldBlockToTheirEnd) {
    const auto pieces = linePieces();
    ASSERT_EQ(pieces.size(), 7u);
    ASSERT_FALSE(pieces.front().on);
    struct Case {
        WeaveType weave;
        double frequency;
        std::string welded;
    };
    // Sine at frequency 0 and Zigzag at 0.005 still give the plain block. Sine and Spiral at
    // frequency 2 give the controller weave.
    for (const Case& c : {Case{WeaveType_None, 2, kPlainWeld}, Case{WeaveType_Sine, 0, kPlainWeld},
                          Case{WeaveType_Zigzag, 0.005, kPlainWeld}, Case{WeaveType_Sine, 2, kControllerWeave},
                          Case{WeaveType_Spiral, 2, kControllerWeave}}) {
        KinematicsScope link;
        const auto instructions = expandStitch(stitched(lineAction(c.weave), c.weave, c.frequency));
        std::vector<std::string> expected;
        for (const auto& piece : pieces) expected.push_back(piece.on ? c.welded : "Robot_AirMoveLine");
        EXPECT_EQ(asText(instructions), joined(expected)) << int(c.weave) << " at " << c.frequency;
        ASSERT_EQ(instructions.size(), pieces.size());
        // Each piece's end is solved from the end of the piece before it.
        Six q = kStartJoints;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const auto& points = instructions[i].action_.roadpoints;
            ASSERT_EQ(points.size(), 1u);
            EXPECT_EQ(points[0].tcp_pose, pieces[i].end);
            q = SeedRevealingKinematics::solution(q, pieces[i].end);
            EXPECT_EQ(points[0].q, q) << i;
            // Every piece keeps the action's current, 3.5.
            EXPECT_EQ(instructions[i].action_.welder_param.current, 3.5);
        }
        // There is one kinematics request per piece, because only piece ends are solved.
        EXPECT_EQ(link->requests.size(), pieces.size());
    }
}

// Splits the instructions at every arc strike and arc-off.
struct WeldBlock {
    std::size_t on = 0;   // the strike's instruction
    std::size_t off = 0;  // the arc-off's instruction
};

// Opens a block at each instruction whose types are exactly wait, update and arc on, and closes
// the latest open block at the next wait and arc off. off stays 0 if no arc-off follows.
std::vector<WeldBlock> weldBlocks(const std::vector<MetaInstruction>& instructions) {
    std::vector<WeldBlock> blocks;
    for (std::size_t i = 0; i < instructions.size(); ++i) {
        if (instructions[i].types_ == Types{Robot_WaitArrival, Welder_UpdateParameter, Welder_ArcOn})
            blocks.push_back({i, 0});
        if (instructions[i].types_ == Types{Robot_WaitArrival, Welder_ArcOff} && !blocks.empty())
            blocks.back().off = i;
    }
    return blocks;
}

// Zigzag and crescent at frequency 1 are expanded into woven points. Each welded piece becomes an
// arc-on instruction, the woven moves, and then an arc-off instruction that carries the piece end.
TEST(LineStitch, EveryWeldedPieceIsWovenBetweenItsOwnArcOnAndArcOff) {
    for (WeaveType weave : {WeaveType_Zigzag, WeaveType_Crescent}) {
        KinematicsScope link;
        const auto pieces = linePieces();
        const auto instructions = expandStitch(stitched(lineAction(weave), weave, 1));
        const auto blocks = weldBlocks(instructions);
        ASSERT_EQ(blocks.size(), 3u) << asText(instructions);

        Six q_before = kStartJoints;  // joints at the end of the piece before
        std::size_t next = 0;
        for (const auto& piece : pieces) {
            if (!piece.on) {
                // A gap is a single air move, and its joints seed the next piece.
                ASSERT_EQ(instructions[next].types_, Types{Robot_AirMoveLine});
                q_before = instructions[next].action_.roadpoints[0].q;
                ++next;
                continue;
            }
            const WeldBlock& block = *std::find_if(blocks.begin(), blocks.end(),
                                                   [&](const WeldBlock& b) { return b.on == next; });
            // There must be at least one move between arc on and arc off.
            ASSERT_GT(block.off, block.on + 1);
            const std::vector<MetaInstruction> moves(instructions.begin() + block.on + 1,
                                                     instructions.begin() + block.off);
            for (const auto& m : moves) {
                EXPECT_NE(m.types_.front(), Robot_AirMoveLine);
                EXPECT_NE(m.types_.front(), Robot_WeaveStart);
            }
            // The weave starts from the piece start solved near the joints of
            // the piece before, and ends at the piece end.
            const Six q_start = SeedRevealingKinematics::solution(q_before, piece.start);
            const RoadPointSimple& first = moves.front().action_.roadpoints.front();
            EXPECT_EQ(first.q, SeedRevealingKinematics::solution(q_start, first.tcp_pose));
            EXPECT_EQ(moves.back().action_.roadpoints.back().tcp_pose, piece.end);
            const RoadPointSimple& end = instructions[block.off].action_.roadpoints.at(0);
            EXPECT_EQ(end.tcp_pose, piece.end);
            // The arc-off point is solved from q_before, the joints before the piece, not from the
            // last woven point.
            EXPECT_EQ(end.q, SeedRevealingKinematics::solution(q_before, piece.end));
            q_before = end.q;
            next = block.off + 1;
        }
        // Every instruction has been accounted for by a gap or a weld block.
        EXPECT_EQ(next, instructions.size());
    }
}

// Each arc piece becomes one arc move with three solved points. All three are seeded by the solved
// end of the previous piece.
TEST(ArcStitch, PiecesAreArcMovesSolvedFromThePreviousPieceEnd) {
    KinematicsScope link;
    const auto pieces = arcPieces();
    ASSERT_GE(pieces.size(), 3u);
    const auto instructions = expandStitch(stitched(arcAction(WeaveType_None), WeaveType_None, 0));
    ASSERT_EQ(instructions.size(), pieces.size());
    // The first piece is seeded by the seam's end joints, as the action's last road point.
    Six seed = kOtherJoints;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::string expected =
            pieces[i].on ? "Robot_WaitArrival Welder_UpdateParameter Welder_ArcOn Robot_MoveArc Robot_WaitArrival "
                           "Welder_ArcOff"
                         : "Robot_AirMoveArc";
        EXPECT_EQ(asText({instructions[i]}), expected) << i;
        const auto& points = instructions[i].action_.roadpoints;
        ASSERT_EQ(points.size(), 3u);
        const Six* poses[] = {&pieces[i].start, &pieces[i].via, &pieces[i].end};
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(points[k].tcp_pose, *poses[k]);
            EXPECT_EQ(points[k].q, SeedRevealingKinematics::solution(seed, *poses[k])) << i << "/" << k;
        }
        // The solved end of this piece seeds every point of the next piece.
        seed = points[2].q;
    }
}

// Woven arcs give one weld block per welded piece, each with moves inside, and one air arc per
// gap.
TEST(ArcStitch, WovenPiecesAreAllExpanded) {
    for (WeaveType weave : {WeaveType_Zigzag, WeaveType_Crescent}) {
        KinematicsScope link;
        const auto pieces = arcPieces();
        const auto welded = std::count_if(pieces.begin(), pieces.end(), [](const auto& p) { return p.on; });
        const auto instructions = expandStitch(stitched(arcAction(weave), weave, 1));
        const auto blocks = weldBlocks(instructions);
        ASSERT_EQ(static_cast<long>(blocks.size()), welded) << asText(instructions);
        for (const WeldBlock& b : blocks) EXPECT_GT(b.off, b.on + 1);
        EXPECT_EQ(std::count_if(instructions.begin(), instructions.end(),
                                [](const MetaInstruction& m) { return m.types_ == Types{Robot_AirMoveArc}; }),
                  static_cast<long>(pieces.size()) - welded);
    }
}

// Every refusal, including an inverse kinematics failure partway through, yields an empty
// instruction list.
TEST(StitchExpansion, RefusalsAppendNothing) {
    struct Case {
        const char* what;
        Action action;
        int fail_request;
    };
    Action one_point = stitched(lineAction(WeaveType_None), WeaveType_None, 0);
    one_point.roadpoints.resize(1);
    Action four_points = stitched(arcAction(WeaveType_None), WeaveType_None, 0);
    four_points.roadpoints.push_back(roadPoint(kSeamEnd));
    Action no_line_pieces = stitched(lineAction(WeaveType_None), WeaveType_None, 0);
    // Stitch mode 7 produces no line pieces.
    no_line_pieces.motion_param.intermittent_mode = 7;
    Action no_arc_pieces = stitched(arcAction(WeaveType_None), WeaveType_None, 0);
    no_arc_pieces.motion_param.intermittent_mode = 7;
    // A weave value outside the listed types, with a non-zero frequency.
    const Action unknown_weave = stitched(lineAction(WeaveType_None), static_cast<WeaveType>(9), 2);
    for (const Case& c : {Case{"one road point", one_point, -1}, Case{"four road points", four_points, -1},
                          Case{"no line pieces", no_line_pieces, -1}, Case{"no arc pieces", no_arc_pieces, -1},
                          Case{"unknown weave", unknown_weave, -1},
                          Case{"unreachable line piece", stitched(lineAction(WeaveType_None), WeaveType_None, 0), 4},
                          Case{"unreachable arc piece", stitched(arcAction(WeaveType_None), WeaveType_None, 0), 5},
                          Case{"unreachable weave point",
                               stitched(lineAction(WeaveType_Zigzag), WeaveType_Zigzag, 1), 6}}) {
        KinematicsScope link;
        link->fail_request = c.fail_request;
        EXPECT_EQ(asText(expandStitch(c.action)), "") << c.what;
        // With an injected failure, expansion stops at that request, making fail_request + 1
        // requests in total.
        if (c.fail_request >= 0) {
            EXPECT_EQ(link->requests.size(), static_cast<std::size_t>(c.fail_request + 1)) << c.what;
        }
    }
}

}  // namespace
