/*
 * Tests pathOrganization and initPBMultiPassPlanner. pathOrganization builds line and arc segments
 * from one bead's seam actions, passes them to a multi-pass planner's pathOffset, and solves the
 * shifted points into pass actions; initPBMultiPassPlanner prepares that planner. ScriptedPlanner
 * records every call and adds the offset's y to each segment pose, so every expected pass point is
 * the taught point moved 2 mm along y. PassRun groups the planner, the parameters and the output,
 * and runs pathOrganization with that y offset. The tests cover segment building, minimum point
 * spacing, arcs, air moves splitting the seam, automatic framing, failures, and the order of
 * planner set-up calls.
 */
#include <gtest/gtest.h>

#include "multilayer_fixtures.h"
#include "scripted_planner.h"

namespace {

using namespace process_test;
using namespace weldingprocess;
using multipass::LineArcSegment;

constexpr ActionType kPassLine = ActionType::ActionType_Line;
constexpr ActionType kPassArc = ActionType::ActionType_Arc;
constexpr ActionType kPassAir = ActionType::ActionType_AirMove;

// kPassP3 lies 0.02 off the x axis. kVia sits between kPassP2 and kPassP3 in x and serves as an
// arc's middle point.
const Six kPassP1{0.30, 0.0, 0.2, 3.1, 0.0, 0.0};
const Six kPassP2{0.35, 0.0, 0.2, 3.1, 0.0, 0.0};
const Six kPassP3{0.40, 0.02, 0.2, 3.1, 0.0, 0.0};
const Six kP4{0.45, 0.0, 0.2, 3.1, 0.0, 0.0};
const Six kVia{0.375, 0.03, 0.2, 3.1, 0.0, 0.0};
// This tool offset is passed to pathOrganization, and every emitted pass road point must carry it.
const Six kToolOffset{0, 0, 0.25, 0, 0, 0};
// This y offset is handed to the planner, and the scripted planner adds it to every pose's y.
const double kShift = 0.002;  // m

// Builds the expected pass pose: the taught pose with kShift added to y, exactly what
// ScriptedPlanner::pathOffset returns.
Six shifted(Six pose) {
    pose[1] += kShift;
    return pose;
}

// Holds one pathOrganization call: its inputs and the actions_q it fills. The planner is shared,
// so tests can inspect the seams offered to it afterwards.
struct PassRun {
    std::shared_ptr<ScriptedPlanner> planner = std::make_shared<ScriptedPlanner>();
    MultiChannelParameters mcp;
    CraftParam craft;
    std::vector<Action> actions_q;

    // These craft values are what tests look for. Every pass action must carry current 150, and
    // spot_weld_time 0.5 must appear as the actions' standing_time, while standing_time 0.2 must
    // not.
    PassRun() {
        craft.current = 150;
        craft.standing_time = 0.2;
        craft.spot_weld_time = 0.5;
    }
    // Only y of the offset is set; every other field keeps its default.
    void run(const std::vector<Action>& seam) {
        multipass::Offset offset;
        offset.y = kShift;
        pathOrganization(planner, seam, actions_q, craft, offset, mcp, kToolOffset);
    }
};

// (event, tcp_poses) of every pass action.
struct Expected {
    ActionType event;
    std::vector<Six> poses;
};

// Asserts equal lengths first so the indexed loop stays in bounds. expectPoses compares each
// action's road point poses, labelled with the action index.
void expectPass(const std::vector<Action>& actions, const std::vector<Expected>& expected) {
    ASSERT_EQ(actions.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actions[i].event, expected[i].event) << i;
        expectPoses(actions[i].roadpoints, expected[i].poses, i);
    }
}

// Three taught lines give two line segments, P1→P2 and P2→P3, each with the taught joints of its
// end points, and three shifted line actions come back.
TEST(PathOrganization, LineActionsBecomeSegmentsBetweenNeighboursAndComeBackOffset) {
    KinematicsScope link;
    PassRun pass;
    const std::vector<Action> seam{lineAt(2, kPassP1), lineAt(3, kPassP2), lineAt(4, kPassP3)};
    pass.run(seam);

    // Without air moves, the whole seam is offered to pathOffset in a single call.
    ASSERT_EQ(pass.planner->offered.size(), 1u);
    const auto& src = pass.planner->offered[0];
    ASSERT_EQ(src.size(), 2u);
    EXPECT_TRUE(src[0].line && src[1].line);
    EXPECT_EQ(src[0].start, kPassP1);
    EXPECT_EQ(src[0].end, kPassP2);
    // Segment joints come from the neighbouring seam points: start_j from seam[0] and end_j from
    // seam[1].
    EXPECT_EQ(src[0].start_j, seam[0].roadpoints[0].q);
    EXPECT_EQ(src[0].end_j, seam[1].roadpoints[0].q);
    EXPECT_EQ(src[1].start, kPassP2);
    EXPECT_EQ(src[1].end, kPassP3);

    // There is one action per taught point, not one per segment, so the end shared by two
    // neighbouring segments is emitted once.
    expectPass(pass.actions_q, {{kPassLine, {shifted(kPassP1)}}, {kPassLine, {shifted(kPassP2)}}, {kPassLine, {shifted(kPassP3)}}});
    // Each point is solved near the taught joints of its own seam point.
    const Six* taught[] = {&seam[0].roadpoints[0].q, &seam[1].roadpoints[0].q, &seam[2].roadpoints[0].q};
    for (std::size_t i = 0; i < 3; ++i) {
        const RoadPointSimple& p = pass.actions_q[i].roadpoints[0];
        // The expected joints come from solving with that seam point's taught joints as the seed,
        // so a wrong seed makes this comparison fail.
        EXPECT_EQ(p.q, SeedRevealingKinematics::solution(*taught[i], p.tcp_pose)) << i;
        EXPECT_EQ(p.tcp_offset, kToolOffset);
        EXPECT_EQ(pass.actions_q[i].welder_param.current, 150);
        // standing_time on the pass comes from craft.spot_weld_time (0.5), not from
        // craft.standing_time (0.2).
        EXPECT_EQ(pass.actions_q[i].motion_param.standing_time, 0.5);
    }
}

// P1 and a point 0.05 mm from it form no segment, so only near_p1→P2 is offered.
TEST(PathOrganization, PointsCloserThanATenthOfAMillimetreAddNoSegment) {
    KinematicsScope link;
    PassRun pass;
    Six near_p1 = kPassP1;
    // 0.00005 m is 0.05 mm, below the tenth of a millimetre named in the test.
    near_p1[0] += 0.00005;
    pass.run({lineAt(2, kPassP1), lineAt(3, near_p1), lineAt(4, kPassP2)});
    ASSERT_EQ(pass.planner->offered.size(), 1u);
    ASSERT_EQ(pass.planner->offered[0].size(), 1u);
    // The remaining segment starts at the later of the two close points.
    EXPECT_EQ(pass.planner->offered[0][0].start, near_p1);
}

// An arc followed by two lines gives three segments: the arc, a joining line from the arc end to
// the first line point, and the line onward to kP4.
TEST(PathOrganization, ArcThenLinesGiveArcAndJoiningLine) {
    KinematicsScope link;
    PassRun pass;
    const std::vector<Action> seam{weldAction(kPassArc, 5, {kPassP1, kVia, kPassP2}), lineAt(6, kPassP3), lineAt(7, kP4)};
    pass.run(seam);
    ASSERT_EQ(pass.planner->offered.size(), 1u);
    const auto& src = pass.planner->offered[0];
    ASSERT_EQ(src.size(), 3u);
    EXPECT_FALSE(src[0].line);
    // The arc's via pose and joints come from its middle road point.
    EXPECT_EQ(src[0].via, kVia);
    EXPECT_EQ(src[0].via_j, seam[0].roadpoints[1].q);
    // The joining line runs from the arc end kPassP2 to kPassP3.
    EXPECT_EQ(src[1].start, kPassP2);
    EXPECT_EQ(src[1].end, kPassP3);
    // Four actions come back: the arc with all three points shifted, then one line action each for
    // kPassP2, kPassP3 and kP4. The arc end therefore appears again as a line point.
    expectPass(pass.actions_q, {{kPassArc, {shifted(kPassP1), shifted(kVia), shifted(kPassP2)}},
                                {kPassLine, {shifted(kPassP2)}},
                                {kPassLine, {shifted(kPassP3)}},
                                {kPassLine, {shifted(kP4)}}});
    const auto& arc = pass.actions_q[0].roadpoints;
    // Each arc point is solved with the taught joints of the road point at the same index as its
    // seed.
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(arc[k].q, SeedRevealingKinematics::solution(seam[0].roadpoints[k].q, arc[k].tcp_pose)) << k;
}

// When the seam ends with an arc, the arc stays the last offered segment and the last pass action.
TEST(PathOrganization, AnArcClosingTheSeamIsWelded) {
    KinematicsScope link;
    PassRun pass;
    pass.run({lineAt(2, kPassP1), weldAction(kPassArc, 5, {kPassP2, kVia, kPassP3})});
    ASSERT_EQ(pass.planner->offered.size(), 1u);
    ASSERT_EQ(pass.planner->offered[0].size(), 2u);
    EXPECT_FALSE(pass.planner->offered[0][1].line);
    expectPass(pass.actions_q, {{kPassLine, {shifted(kPassP1)}}, {kPassArc, {shifted(kPassP2), shifted(kVia), shifted(kPassP3)}}});
}

// An air move splits the seam into two stretches that are offered separately. The air move itself
// is copied through unshifted, in both manual and automatic mode.
TEST(PathOrganization, AirMovesSplitTheSeamAndAreCopied) {
    for (bool automatic : {false, true}) {
        KinematicsScope link;
        PassRun pass;
        pass.mcp.mp_is_auto_mode = automatic;
        Action air = weldAction(kPassAir, 4, {kP4});
        air.motion_param.welding_speed = 77;
        pass.run({lineAt(2, kPassP1), lineAt(3, kPassP2), air, lineAt(5, kPassP3), lineAt(6, kP4)});
        // The first stretch is P1→P2, a single segment; the second stretch begins at kPassP3,
        // after the air move.
        ASSERT_EQ(pass.planner->offered.size(), 2u);
        EXPECT_EQ(pass.planner->offered[0].size(), 1u);
        EXPECT_EQ(pass.planner->offered[1][0].start, kPassP3);
        expectPass(pass.actions_q, {{kPassLine, {shifted(kPassP1)}},
                                    {kPassLine, {shifted(kPassP2)}},
                                    {kPassAir, {kP4}},
                                    {kPassLine, {shifted(kPassP3)}},
                                    {kPassLine, {shifted(kP4)}}});
        // The air action's motion parameters pass through untouched, as the speed 77 set above
        // shows.
        EXPECT_EQ(pass.actions_q[2].motion_param.welding_speed, 77);
        // An automatic frame comes from the first stretch only, before its offset.
        if (automatic) {
            // In automatic mode, trySetRefFrame receives only the first stretch, still unshifted
            // (starting at kPassP1), and it must be called before any pathOffset.
            ASSERT_EQ(pass.planner->framed.size(), 1u);
            ASSERT_EQ(pass.planner->framed[0].size(), 1u);
            EXPECT_EQ(pass.planner->framed[0][0].start, kPassP1);
            const auto& calls = pass.planner->calls;
            // std::find returns end() for a missing call, so this also fails if trySetRefFrame
            // never ran while pathOffset did.
            EXPECT_LT(std::find(calls.begin(), calls.end(), "trySetRefFrame"),
                      std::find(calls.begin(), calls.end(), "pathOffset"));
        } else {
            EXPECT_TRUE(pass.planner->framed.empty());
        }
    }
}

// Every case pre-fills actions_q with one action and expects it to end up empty, so a failure must
// clear old output rather than keep it.
TEST(PathOrganization, FailuresLeaveThePassEmpty) {
    struct Case {
        const char* what;
        std::vector<Action> seam;
        bool automatic;
        std::string failing;
        int failing_ik;
    };
    // failing names the planner call that should answer -1, and failing_ik the index of the
    // kinematics request to fail; "" and -1 inject nothing, so those cases fail on their seam
    // alone. In the empty-first-stretch case, the single line before the air move forms no
    // segment, so trySetRefFrame receives an empty list, which the scripted planner answers with
    // -1.
    const std::vector<Case> cases{
        {"no actions", {}, false, "", -1},
        {"arc with two points", {lineAt(2, kPassP1), weldAction(kPassArc, 5, {kPassP2, kPassP3}), lineAt(6, kP4)}, false, "", -1},
        {"arc with four points", {weldAction(kPassArc, 5, {kPassP1, kVia, kPassP2, kPassP3}), lineAt(6, kP4)}, false, "", -1},
        {"closing arc with two points", {lineAt(2, kPassP1), weldAction(kPassArc, 5, {kPassP2, kPassP3})}, false, "", -1},
        {"line without a road point", {lineAt(2, kPassP1), weldAction(kPassLine, 3), lineAt(4, kPassP3)}, false, "", -1},
        {"arc followed by a line without a road point", {weldAction(kPassArc, 5, {kPassP1, kVia, kPassP2}), weldAction(kPassLine, 6)}, false, "", -1},
        {"no offset path", {lineAt(2, kPassP1), lineAt(3, kPassP2)}, false, "pathOffset", -1},
        {"automatic frame from an empty first stretch",
         {lineAt(2, kPassP1), weldAction(kPassAir, 3, {kPassP2}), lineAt(4, kPassP3), lineAt(5, kP4)},
         true,
         "",
         -1},
        {"automatic frame refused", {lineAt(2, kPassP1), lineAt(3, kPassP2)}, true, "trySetRefFrame", -1},
        {"unreachable start", {lineAt(2, kPassP1), lineAt(3, kPassP2), lineAt(4, kPassP3)}, false, "", 0},
        {"unreachable end", {lineAt(2, kPassP1), lineAt(3, kPassP2), lineAt(4, kPassP3)}, false, "", 2},
        {"unreachable arc via", {weldAction(kPassArc, 5, {kPassP1, kVia, kPassP2}), lineAt(6, kPassP3)}, false, "", 1},
    };
    for (const Case& c : cases) {
        KinematicsScope link;
        link->fail_request = c.failing_ik;
        PassRun pass;
        pass.mcp.mp_is_auto_mode = c.automatic;
        pass.planner->failing = c.failing;
        // This old content must be cleared by a failing run.
        pass.actions_q = {lineAt(1, kPassP1)};
        pass.run(c.seam);
        EXPECT_TRUE(pass.actions_q.empty()) << c.what;
    }
    KinematicsScope link;
    std::vector<Action> actions_q{lineAt(1, kPassP1)};
    // A null planner also leaves the output empty.
    pathOrganization(nullptr, {lineAt(2, kPassP1), lineAt(3, kPassP2)}, actions_q, CraftParam(), {}, {}, kToolOffset);
    EXPECT_TRUE(actions_q.empty());
}

// Manual mode sets the reference frame from the start's o and p points, while automatic mode never
// calls setRefFrame. Both modes then set the blender and path optimisation, in that order.
TEST(InitPlanner, ResetsAndSetsUpForOneBead) {
    for (bool automatic : {false, true}) {
        auto planner = std::make_shared<ScriptedPlanner>();
        const Action start = multiLayerStart({}, false);
        MultiChannelParameters mcp = start.multi_channel_parameters;
        mcp.mp_is_auto_mode = automatic;
        mcp.mp_is_h_plane = false;
        mcp.mp_is_auto_optimize = true;
        // The radius argument is in millimetres: 2.5 reaches the blender as 0.0025.
        EXPECT_EQ(initPBMultiPassPlanner(planner, mcp, 2.5), 0);
        const std::vector<std::string> expected =
            automatic ? std::vector<std::string>{"reset", "setBlender", "setAutoPathOptimization"}
                      : std::vector<std::string>{"reset", "setRefFrame", "setBlender", "setAutoPathOptimization"};
        EXPECT_EQ(planner->calls, expected);
        if (!automatic) {
            EXPECT_FALSE(planner->frame.h_plane);
            EXPECT_EQ(planner->frame.o, mcp.mp_o_point.tcp_pose);
            EXPECT_EQ(planner->frame.p, mcp.mp_p_point.tcp_pose);
        }
        EXPECT_EQ(planner->blender.type, multipass::BlendType::Auto);
        EXPECT_DOUBLE_EQ(planner->blender.blend_radius, 0.0025);
        EXPECT_TRUE(planner->auto_optimisation);
    }
}

// Set-up stops at the first call that answers -1. The failing call is the last one recorded, and
// the function returns -1.
TEST(InitPlanner, AnyRefusalStopsTheSetUp) {
    const MultiChannelParameters mcp = multiLayerStart({}, false).multi_channel_parameters;
    for (const char* failing : {"reset", "setRefFrame", "setBlender", "setAutoPathOptimization"}) {
        auto planner = std::make_shared<ScriptedPlanner>();
        planner->failing = failing;
        EXPECT_EQ(initPBMultiPassPlanner(planner, mcp, 2), -1) << failing;
        EXPECT_EQ(planner->calls.back(), failing);
    }
    // A null planner is refused with -1.
    EXPECT_EQ(initPBMultiPassPlanner(nullptr, mcp, 2), -1);
}

}  // namespace
