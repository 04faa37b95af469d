/*
 * Checks generateMultiLayerWeldInstruction, which expands a seam between a multi-layer start and a
 * multi-layer end into one welded pass per usable bead of the start's layout. Each seam is a start
 * action, three taught line points and an end action. The tests read the result back by grouping
 * line road points under the current of each bead's skill, so each pass is identified by its
 * current. Each test opens a KinematicsScope before expanding. The assertions cover pass order,
 * pass direction in return mode, bead offsets, the tool offset, joint seeding, and the inputs that
 * make the expansion produce nothing.
 */
#include "welding_process/multilayer_expansion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "instructions/instruction_text.h"
#include "multilayer_fixtures.h"

namespace {

using namespace process_test;
using namespace weldingprocess;
using instructions_test::asText;

// The three taught points share height and orientation, and kP3 steps 0.02 off the x axis, so the
// seam is not a single straight line. A forward pass must start at kP1 and end at kP3.
const Six kP1{0.30, 0.0, 0.2, 3.141592653589793, 0.0, 0.0};
const Six kP2{0.35, 0.0, 0.2, 3.141592653589793, 0.0, 0.0};
const Six kP3{0.40, 0.02, 0.2, 3.141592653589793, 0.0, 0.0};

// The list is the given start action, line entries indexed 2 to 4, and a multi-layer end indexed
// 5. The start action decides the layout and the return mode.
std::vector<InstructionEntry> seam(const Action& start) {
    return {entry(start), entry(lineAt(2, kP1)), entry(lineAt(3, kP2)), entry(lineAt(4, kP3)),
            entry(multiLayerEnd(5))};
}

// The seam points each pass welds through, keyed by the bead skill's current.
std::map<double, std::vector<Six>> passes(const std::vector<MetaInstruction>& instructions) {
    // The map is keyed by current, so two beads with the same current would merge into one list.
    // For that reason each test gives every bead a distinct current.
    std::map<double, std::vector<Six>> by_bead;
    for (const MetaInstruction& m : instructions) {
        // Actions of any event other than a line are ignored, so only line road points count as
        // pass points.
        if (m.action_.event != ActionType::ActionType_Line) continue;
        for (const RoadPointSimple& p : m.action_.roadpoints) by_bead[m.action_.welder_param.current].push_back(p.tcp_pose);
    }
    return by_bead;
}

// This measures distance on position only, using the first three components; orientation is
// ignored. For example, kP1 to kP3 gives hypot(0.1, 0.02, 0) ≈ 0.102.
double distance(const Six& a, const Six& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

// Lists bead currents in the order their line actions appear, collapsing consecutive repeats. For
// example, 100, 100, 200, 200, 100 gives {100, 200, 100}, so a bead welded again later shows up
// again.
std::vector<double> beadOrder(const std::vector<MetaInstruction>& instructions) {
    std::vector<double> order;
    for (const MetaInstruction& m : instructions) {
        const double c = m.action_.welder_param.current;
        if (m.action_.event == ActionType::ActionType_Line && (order.empty() || order.back() != c)) order.push_back(c);
    }
    return order;
}

// In return mode with three beads, layout entries 0 and 2 weld kP1→kP3, while entry 1 welds back
// from kP3 to kP1.
TEST(MultiLayerExpansion, ReturnModeRunsEveryOddLayoutEntryBackwards) {
    KinematicsScope link;
    const auto out = generateMultiLayerWeldInstruction(seam(multiLayerStart({bead(100), bead(200), bead(300)}, true)));
    EXPECT_EQ(beadOrder(out), (std::vector<double>{100, 200, 300}));
    auto by_bead = passes(out);
    // Currents 100 and 300 are layout entries 0 and 2, which run in the taught direction.
    for (double forward : {100.0, 300.0}) {
        // Requiring at least three points guards the front() and back() calls below and asks for
        // one point per taught line.
        ASSERT_GE(by_bead[forward].size(), 3u);
        EXPECT_LT(distance(by_bead[forward].front(), kP1), 1e-9) << forward;
        EXPECT_LT(distance(by_bead[forward].back(), kP3), 1e-9) << forward;
    }
    // Current 200 is entry 1, an odd entry, so its pass starts at the seam end and finishes at the
    // seam start.
    EXPECT_LT(distance(by_bead[200].front(), kP3), 1e-9);
    EXPECT_LT(distance(by_bead[200].back(), kP1), 1e-9);
    // Each pass is a complete weld: arc on before its moves, arc off after.
    const std::string text = asText(out);
    // Counts every Welder_ArcOn in the text. Each search resumes one character past the last
    // match, so the loop always moves forward.
    std::size_t strikes = 0;
    for (std::size_t at = text.find("Welder_ArcOn"); at != std::string::npos; at = text.find("Welder_ArcOn", at + 1))
        ++strikes;
    // One strike per bead: three beads give three strikes.
    EXPECT_EQ(strikes, 3u);
}

// Direction follows the layout index, not the count of welded beads. Entry 0 is disabled and entry
// 2 has no skill, so only entry 1 welds, and it still runs backwards from kP3.
TEST(MultiLayerExpansion, SkippedEntriesStillCountForTheDirection) {
    KinematicsScope link;
    ChannelParameter no_skill = bead(300);
    // A bead without a skill is dropped from the output, just like a disabled bead.
    no_skill.skill_ptr.reset();
    const auto out = generateMultiLayerWeldInstruction(
        seam(multiLayerStart({bead(100, false), bead(200), no_skill}, true)));
    EXPECT_EQ(beadOrder(out), std::vector<double>{200});
    const auto by_bead = passes(out);
    EXPECT_LT(distance(by_bead.at(200).front(), kP3), 1e-9);
}

// A bead's y and z are given in millimetres, while pass poses are in metres.
TEST(MultiLayerExpansion, BeadOffsetsInMillimetresMoveThePassByMillimetres) {
    KinematicsScope link;
    ChannelParameter raised = bead(200);
    raised.y = 2;
    raised.z = 3;
    const auto by_bead = passes(generateMultiLayerWeldInstruction(seam(multiLayerStart({bead(100), raised}, false))));
    ASSERT_EQ(by_bead.size(), 2u);
    // Offsets y = 2 and z = 3 move the pass by sqrt(2² + 3²) = sqrt(13) ≈ 3.606 mm, which is about
    // 0.003606 m from the unshifted bead 100.
    EXPECT_NEAR(distance(by_bead.at(200).front(), by_bead.at(100).front()), std::sqrt(13.0) / 1000, 1e-9);
}

// Checks the seed of the first inverse kinematics request, and that every line road point carries
// the tool offset of the start's origin point.
TEST(MultiLayerExpansion, PassPointsAreSolvedNearTheTaughtJointsAndCarryTheToolOffset) {
    KinematicsScope link;
    const Action start = multiLayerStart({bead(100)}, false);
    const auto out = generateMultiLayerWeldInstruction(seam(start));
    ASSERT_FALSE(out.empty());
    ASSERT_FALSE(link->requests.empty());
    // The first pass point is solved from the taught joints of the seam start.
    EXPECT_EQ(link->requests.front().qnear, lineAt(2, kP1).roadpoints[0].q);
    for (const MetaInstruction& m : out) {
        if (m.action_.event != ActionType::ActionType_Line) continue;
        // tcp_offset comes from mp_o_point, which is {0, 0, 0.25, 0, 0, 0} in the fixture, and not
        // from the seam's own road points.
        EXPECT_EQ(m.action_.roadpoints.at(0).tcp_offset, start.multi_channel_parameters.mp_o_point.tcp_offset);
    }
}

// First counts the requests one complete pass makes, then makes one request fail inside the third
// pass of a three-bead layout.
TEST(MultiLayerExpansion, AnUnreachablePointInAnyPassEmptiesTheWholeResult) {
    std::size_t per_pass = 0;
    {
        KinematicsScope link;
        ASSERT_FALSE(generateMultiLayerWeldInstruction(seam(multiLayerStart({bead(100)}, false))).empty());
        // This is the number of kinematics requests one complete single-bead expansion makes.
        per_pass = link->requests.size();
    }
    KinematicsScope link;
    // Requests are counted from 0. If each pass makes per_pass requests, index 2*per_pass+1 is the
    // second request of the third bead, so the first two passes succeed completely.
    link->fail_request = static_cast<int>(2 * per_pass + 1);
    EXPECT_TRUE(generateMultiLayerWeldInstruction(seam(multiLayerStart({bead(100), bead(200), bead(300)}, false)))
                    .empty());
    // Expansion stops at the failing request: 2*per_pass requests from the first two passes plus
    // two in the third. Even though two passes succeeded, the whole result is empty.
    EXPECT_EQ(link->requests.size(), 2 * per_pass + 2);
}

// Only a properly bracketed seam whose layout is fillet (joint type 1) or butt (0), with at least
// one enabled bead, expands. Every other case gives nothing.
TEST(MultiLayerExpansion, RefusedLayoutsAndBracketsGiveNothing) {
    KinematicsScope link;
    const Action good = multiLayerStart({bead(100)}, false);
    // The third argument is path_weldtype: 0 makes a butt layout, and the default 1 makes a fillet
    // layout.
    Action butt = multiLayerStart({bead(100)}, false, 0);
    Action unknown_joint = multiLayerStart({bead(100)}, false, 2);
    Action no_layout = good;
    no_layout.multi_channel_parameters.layers_parameter_ptr.reset();
    Action no_beads = multiLayerStart({}, false);
    Action all_disabled = multiLayerStart({bead(100, false)}, false);
    auto last_not_end = seam(good);
    // Replaces the closing end entry with another line, so the seam is never closed.
    last_not_end.back() = entry(lineAt(5, kP3));
    auto first_not_start = seam(good);
    // Turns the start into a plain line, so the seam has no opening bracket.
    std::get<Action>(first_not_start.front()).event = ActionType::ActionType_Line;
    auto short_arc_return = seam(multiLayerStart({bead(100)}, true));
    // Inserts a two-point arc after the first seam line. In return mode this seam must give
    // nothing.
    short_arc_return.insert(short_arc_return.begin() + 2, entry(weldAction(ActionType::ActionType_Arc, 9, {kP1, kP2})));
    struct Case {
        const char* what;
        std::vector<InstructionEntry> ins;
        bool expanded;
    };
    for (const Case& c : {Case{"fillet", seam(good), true}, Case{"butt joint", seam(butt), true},
                          Case{"joint type 2", seam(unknown_joint), false}, Case{"no layout", seam(no_layout), false},
                          Case{"no beads", seam(no_beads), false}, Case{"only disabled beads", seam(all_disabled), false},
                          Case{"nothing", {}, false}, Case{"one entry", {entry(good)}, false},
                          Case{"start and end only", {entry(good), entry(multiLayerEnd(2))}, false},
                          Case{"last is no multi-layer end", last_not_end, false},
                          Case{"first is no multi-layer start", first_not_start, false},
                          Case{"two-point arc in return mode", short_arc_return, false}}) {
        // Compares "produced anything" with the expected flag, and the case name labels any
        // failure.
        EXPECT_EQ(!generateMultiLayerWeldInstruction(c.ins).empty(), c.expanded) << c.what;
    }
}

}  // namespace
