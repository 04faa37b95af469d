/*
 * Checks that generateWeaveWeldInstruction turns a straight or arc weld action with zigzag or
 * crescent weaving into motion instructions that follow the path LineStitchPath builds for the
 * same seam. Each expected move list is rebuilt from that path and compared primitive by primitive
 * and pose by pose. The joints are then checked to be chained through the fake kinematics from the
 * action's start joints. KinematicsScope installs the fake for one test and records its requests,
 * so tests can count solver calls and make a chosen request fail. Other tests cover the travel
 * speed calculateActualSpeed derives, the dwell prefix from standing time, which actions get
 * expanded at all, and rejection of unusable speed or frequency.
 */
#include "welding_process/weave_expansion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "weave_fixtures.h"

namespace {

using namespace process_test;
using weldingprocess::calculateActualSpeed;
using weldingprocess::generateWeaveWeldInstruction;
using Types = std::vector<MetaInstructionType>;
using Path = std::vector<LineStitchPath::Pose>;

// Travel along the weave for the fixture's values, matching the positive-frequency cases below:
// the cross-seam term is 4·a·f = 4·2·1 = 8, and sqrt(10² + 8²) = sqrt(164) = 4·sqrt(10.25) ≈
// 12.81.
const double kTravelSpeed = 4.0 * std::sqrt(10.25);  // v 10, f 1, a 2

// Every emitted road point was solved from the one before it, the first from
// the action's start joints: with the fake, q is the running sum of poses.
void expectChained(const std::vector<MetaInstruction>& instructions, Six q) {
    // q is taken by value and advanced once per point, so each expected joint set depends on every
    // pose before it; a point solved from the wrong seed breaks every comparison from there on.
    for (const RoadPointSimple& p : roadPointsOf(instructions)) {
        q = SeedRevealingKinematics::solution(q, p.tcp_pose);
        EXPECT_EQ(p.q, q);
    }
}

// The emitted moves: (primitives, poses) per instruction.
struct Move {
    // Motion primitives expected in that instruction's types_, in order.
    Types types;
    // Expected tcp poses of the instruction's road points: one for a straight move, three for an
    // arc piece.
    std::vector<Six> poses;
};

void expectMoves(const std::vector<MetaInstruction>& instructions, const std::vector<Move>& moves) {
    // ASSERT rather than EXPECT, so a length mismatch stops the test before instructions[i] or
    // moves[i] is indexed out of range.
    ASSERT_EQ(instructions.size(), moves.size());
    for (std::size_t i = 0; i < moves.size(); ++i) {
        EXPECT_EQ(instructions[i].types_, moves[i].types) << "instruction " << i;
        expectPoses(instructions[i].action_.roadpoints, moves[i].poses, i);
    }
}

// Arc seam path for a tilt given in degrees; only the pose list is kept, and the success flag in
// .first is dropped.
Path arcSawtooth(double tilt_degrees) {
    return LineStitchPath()
        .getCircularArcSawtoothSwingingPath(vec(kSeamStart), vec(kArcVia), vec(kSeamEnd), 0.001, 0.001, 0.01,
                                            tilt_degrees)
        .second;
}

Path arcCrescent(double tilt_degrees) {
    // The crescent arc generator prints to stdout; the captured text is discarded so test output
    // stays quiet.
    testing::internal::CaptureStdout();
    auto path = LineStitchPath()
                    .getCircularMoonSwingingPath(vec(kSeamStart), vec(kArcVia), vec(kSeamEnd), 0.001, 0.01,
                                                 tilt_degrees, 0.8)
                    .second;
    testing::internal::GetCapturedStdout();
    return path;
}

std::vector<MetaInstruction> expand(const Action& action) {
    testing::internal::CaptureStdout();  // the arc crescent's diagnostics
    auto instructions = generateWeaveWeldInstruction(action);
    testing::internal::GetCapturedStdout();
    return instructions;
}

// Beyond the fixture case: 10, 2, 0 has no sideways motion and keeps 10; 6, 0.5, 4 gives sqrt(36 +
// 8²) = 10; a zero, negative or NaN frequency leaves the speed untouched.
TEST(ActualSpeed, IsTheTravelAlongTheWeave) {
    struct Case {
        double v, f, a, expected;
    };
    for (const Case& c : {Case{10, 1, 2, 4 * std::sqrt(10.25)}, Case{10, 2, 0, 10}, Case{6, 0.5, 4, 10},
                          Case{10, 0, 2, 10}, Case{10, -1, 2, 10}, Case{10, NAN, 2, 10}}) {
        Action a;
        a.motion_param.welding_speed = c.v;
        a.motion_param.frequency = c.f;
        a.motion_param.amplitude = c.a;
        calculateActualSpeed(a);
        EXPECT_NEAR(a.motion_param.welding_speed, c.expected, 1e-12) << c.v << " " << c.f << " " << c.a;
    }
}

// Zigzag on a line gives one MoveLine per path point from index 1 on, with path[0], the seam
// start, getting no move. Each point costs one kinematics request, and the last lands on the seam
// end. Every instruction keeps the action's index, event, welder current and weave but carries the
// travel speed.
TEST(LineJaggedWeave, OneStraightMovePerWayPointAfterTheStartChainedFromTheStartJoints) {
    KinematicsScope link;
    const Action action = lineAction(WeaveType_Zigzag);
    const Path path =
        LineStitchPath().getStraightSawtoothSwingPath(vec(kSeamStart), vec(kSeamEnd), action.motion_param).second;
    ASSERT_GE(path.size(), 3u);

    const auto instructions = expand(action);
    std::vector<Move> moves;
    for (std::size_t k = 1; k < path.size(); ++k) moves.push_back({{Robot_MoveLine}, {six(path[k])}});
    expectMoves(instructions, moves);
    expectChained(instructions, kStartJoints);
    EXPECT_EQ(link->requests.size(), path.size() - 1);
    EXPECT_EQ(instructions.back().action_.roadpoints[0].tcp_pose, kSeamEnd);
    for (const MetaInstruction& ins : instructions) {
        EXPECT_DOUBLE_EQ(ins.action_.motion_param.welding_speed, kTravelSpeed);
        EXPECT_EQ(ins.action_.index, 42u);
        EXPECT_EQ(ins.action_.event, ActionType::ActionType_Line);
        EXPECT_EQ(ins.action_.welder_param.current, 3.5);
        EXPECT_EQ(ins.action_.motion_param.weave, WeaveType_Zigzag);
    }
}

TEST(WeaveDwell, WholeSecondsOfStandingTimeAddAWaitAndASleep) {
    struct Case {
        double standing_time;
        Types first;
        double carried;
    };
    const Types dwell{Robot_MoveLine, Robot_WaitArrival, Sleep};
    // Only whole seconds count: 0.9 adds no dwell and is carried as is. 2.7 adds MoveLine,
    // WaitArrival, Sleep and carries 2.0. Negative and NaN add nothing and are carried unchanged.
    // 1e12 is clamped to 2147483647, the largest 32-bit int.
    for (const Case& c : {Case{0.9, {Robot_MoveLine}, 0.9}, Case{2.7, dwell, 2.0}, Case{-0.5, {Robot_MoveLine}, -0.5},
                          Case{NAN, {Robot_MoveLine}, NAN}, Case{1e12, dwell, 2147483647.0}}) {
        for (WeaveType weave : {WeaveType_Zigzag, WeaveType_Crescent}) {
            KinematicsScope link;
            Action action = lineAction(weave);
            action.motion_param.standing_time = c.standing_time;
            const auto instructions = expand(action);
            ASSERT_FALSE(instructions.empty());
            // Only the first instruction is checked for the dwell prefix, while the carried
            // standing time is checked on every instruction.
            EXPECT_EQ(instructions.front().types_, c.first) << c.standing_time;
            for (const MetaInstruction& ins : instructions) {
                const double carried = ins.action_.motion_param.standing_time;
                if (std::isnan(c.carried)) {
                    EXPECT_TRUE(std::isnan(carried));
                } else {
                    EXPECT_EQ(carried, c.carried) << c.standing_time;
                }
            }
        }
    }
}

TEST(LineCrescentWeave, ArcPiecesShareTheirEndsAndTheLastReachesTheSeamEnd) {
    KinematicsScope link;
    Action action = lineAction(WeaveType_Crescent);
    // One whole second, so the move to p[0] and every arc piece carry WaitArrival and Sleep.
    action.motion_param.standing_time = 1.0;
    const Path p =
        LineStitchPath().getStraightCrescentSwingingPath(vec(kSeamStart), vec(kSeamEnd), action.motion_param).second;
    ASSERT_GE(p.size(), 6u);
    // A crescent line path is the start point plus pairs of points, so an even count lets the arc
    // pieces end exactly on the last point.
    ASSERT_EQ(p.size() % 2, 0u);

    const auto instructions = expand(action);
    const Types piece{Robot_MoveArc, Robot_WaitArrival, Sleep};
    std::vector<Move> moves{{{Robot_MoveLine, Robot_WaitArrival, Sleep}, {six(p[0])}}};
    // Pieces step by 2, so each starts where the previous one ended. For 6 points, j = 1 gives p1
    // p2 p3 and j = 3 gives p3 p4 p5, after which 5 + 2 < 6 fails.
    for (std::size_t j = 1; j + 2 < p.size(); j += 2) moves.push_back({piece, {six(p[j]), six(p[j + 1]), six(p[j + 2])}});
    expectMoves(instructions, moves);
    expectChained(instructions, kStartJoints);
    EXPECT_EQ(instructions.back().action_.roadpoints.back().tcp_pose, kSeamEnd);
    for (const MetaInstruction& ins : instructions)
        EXPECT_DOUBLE_EQ(ins.action_.motion_param.welding_speed, kTravelSpeed);
}

TEST(LineCrescentWeave, SeamShorterThanOnePeriodStillEndsAtTheSeamEnd) {
    KinematicsScope link;
    Action action = lineAction(WeaveType_Crescent);
    // Shortens the seam to 5 mm, less than the 10 mm that one period covers at 10 mm/s and 1 Hz.
    // The path degenerates to its two ends, and the expansion emits two plain straight moves.
    action.roadpoints[1].tcp_pose = {0.305, 0.0, 0.2, kPi, 0.0, 0.0};
    const auto path = LineStitchPath().getStraightCrescentSwingingPath(
        vec(action.roadpoints[0].tcp_pose), vec(action.roadpoints[1].tcp_pose), action.motion_param);
    ASSERT_TRUE(path.first);
    ASSERT_EQ(path.second.size(), 2u);

    const auto instructions = expand(action);
    expectMoves(instructions, {{{Robot_MoveLine}, {kSeamStart}}, {{Robot_MoveLine}, {action.roadpoints[1].tcp_pose}}});
    expectChained(instructions, kStartJoints);
}

TEST(ArcJaggedWeave, TiltInRadiansReachesTheArcPathInDegrees) {
    KinematicsScope link;
    const Path path = arcSawtooth(30.0);
    ASSERT_GE(path.size(), 3u);
    // The action holds the tilt as kPi / 6 radians; showing that this number read as degrees gives
    // a different path makes a match with the 30-degree path prove the expansion converted the
    // unit.
    ASSERT_NE(path, arcSawtooth(kPi / 6)) << "the tilt must shape the fixture's path";

    const auto instructions = expand(arcAction(WeaveType_Zigzag));
    std::vector<Move> moves;
    for (std::size_t k = 1; k < path.size(); ++k) moves.push_back({{Robot_MoveLine}, {six(path[k])}});
    expectMoves(instructions, moves);
    expectChained(instructions, kStartJoints);
    for (const MetaInstruction& ins : instructions)
        EXPECT_DOUBLE_EQ(ins.action_.motion_param.welding_speed, kTravelSpeed);
}

TEST(ArcCrescentWeave, StartMoveThenArcPiecesThenTheSeamEnd) {
    KinematicsScope link;
    const Path p = arcCrescent(30.0);
    ASSERT_GE(p.size(), 5u);
    // An arc crescent path holds the start, triples of arc points and the end, so its size mod 3
    // is 2.
    ASSERT_EQ(p.size() % 3, 2u);
    ASSERT_NE(p, arcCrescent(kPi / 6));

    const auto instructions = expand(arcAction(WeaveType_Crescent));
    std::vector<Move> moves{{{Robot_MoveLine}, {six(p[0])}}};
    // Arc pieces take disjoint triples. For 5 points, j = 1 gives p1 p2 p3, and j = 4 fails 6 <=
    // 3, leaving p4 for the closing straight move.
    for (std::size_t j = 1; j + 2 <= p.size() - 2; j += 3)
        moves.push_back({{Robot_MoveArc}, {six(p[j]), six(p[j + 1]), six(p[j + 2])}});
    moves.push_back({{Robot_MoveLine}, {six(p.back())}});
    expectMoves(instructions, moves);
    expectChained(instructions, kStartJoints);
    EXPECT_EQ(instructions.back().action_.roadpoints[0].tcp_pose, kSeamEnd);
    // The move to the seam start keeps the action's own 10 mm/s; only the weaving moves carry the
    // travel speed.
    EXPECT_DOUBLE_EQ(instructions.front().action_.motion_param.welding_speed, 10.0);
    for (std::size_t i = 1; i < instructions.size(); ++i)
        EXPECT_DOUBLE_EQ(instructions[i].action_.motion_param.welding_speed, kTravelSpeed) << i;
}

TEST(WeaveExpansion, OnlyCrescentAndZigzagOnTwoOrThreePointsAreExpanded) {
    struct Case {
        std::size_t points;
        WeaveType weave;
        bool expanded;
    };
    // Every action keeps the arc event; only the point count and weave vary, including the enum
    // value 9 that names no listed weave.
    for (const Case& c : {Case{2, WeaveType_Zigzag, true}, Case{2, WeaveType_Crescent, true},
                          Case{3, WeaveType_Zigzag, true}, Case{3, WeaveType_Crescent, true},
                          Case{1, WeaveType_Zigzag, false}, Case{4, WeaveType_Crescent, false},
                          Case{0, WeaveType_Zigzag, false}, Case{2, WeaveType_Sine, false},
                          Case{3, WeaveType_Spiral, false}, Case{2, WeaveType_None, false},
                          Case{2, static_cast<WeaveType>(9), false}}) {
        KinematicsScope link;
        Action action = arcAction(c.weave);
        // Extra points are filled with the seam end; a two-point action also has its via point
        // replaced, making it a straight seam.
        action.roadpoints.resize(c.points, roadPoint(kSeamEnd));
        if (c.points == 2) action.roadpoints[1].tcp_pose = kSeamEnd;
        EXPECT_EQ(!expand(action).empty(), c.expanded) << c.points << " points, weave " << int(c.weave);
        if (!c.expanded) {
            // A rejected action must be turned down before any kinematics request is made.
            EXPECT_TRUE(link->requests.empty());
        }
    }
}

std::vector<Action> allFourWeaves() {
    return {lineAction(WeaveType_Zigzag), lineAction(WeaveType_Crescent), arcAction(WeaveType_Zigzag),
            arcAction(WeaveType_Crescent)};
}

TEST(WeaveExpansion, AnUnreachableWayPointFailsTheWholeWeaveAndSeedsNothing) {
    for (const Action& action : allFourWeaves()) {
        // fail_request picks the request index that fails. Requests then number failing + 1, so
        // solving stops at the first failure; 4 places the failure past the first few points.
        for (int failing : {0, 1, 4}) {
            KinematicsScope link;
            link->fail_request = failing;
            EXPECT_TRUE(expand(action).empty()) << int(action.motion_param.weave) << " failing " << failing;
            EXPECT_EQ(link->requests.size(), static_cast<std::size_t>(failing + 1));
        }
    }
}

TEST(WeaveExpansion, NothingWithoutARobotLink) {
    // No KinematicsScope is set up, so there is no fake link to solve poses.
    for (const Action& action : allFourWeaves()) EXPECT_TRUE(expand(action).empty());
}

TEST(WeaveExpansion, UnusableSpeedOrFrequencyGivesNoPath) {
    struct Case {
        double speed, frequency;
    };
    // Zero, negative and infinite frequency, and NaN or zero speed, must each leave every weave
    // type with nothing emitted.
    for (const Case& c : {Case{10, 0}, Case{10, -1}, Case{NAN, 1}, Case{10, INFINITY}, Case{0, 1}}) {
        for (Action action : allFourWeaves()) {
            KinematicsScope link;
            action.motion_param.welding_speed = c.speed;
            action.motion_param.frequency = c.frequency;
            EXPECT_TRUE(expand(action).empty()) << c.speed << " mm/s " << c.frequency << " Hz, weave "
                                                << int(action.motion_param.weave);
        }
    }
}

TEST(WeaveExpansion, AppendsBehindWhatTheListHolds) {
    KinematicsScope link;
    // A Nop instruction already in the list must stay in front of the appended moves.
    std::vector<MetaInstruction> instructions(1, MetaInstruction({Nop}, Action()));
    ASSERT_TRUE(weldingprocess::generateLineJaggedWeaveWeld(lineAction(WeaveType_Zigzag), instructions));
    EXPECT_GT(instructions.size(), 2u);
    EXPECT_EQ(instructions.front().types_, Types{Nop});
    // Clearing the requests makes fail_request count from the second call, so that call's third
    // request fails part-way through.
    link->requests.clear();
    link->fail_request = 2;
    const std::size_t before = instructions.size();
    EXPECT_FALSE(weldingprocess::generateLineJaggedWeaveWeld(lineAction(WeaveType_Zigzag), instructions));
    // A failed expansion leaves the list at its earlier size, with none of the moves solved before
    // the failure appended.
    EXPECT_EQ(instructions.size(), before);
}

}  // namespace
