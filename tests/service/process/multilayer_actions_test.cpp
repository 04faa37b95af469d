/*
 * Tests the helpers that pick the weld actions of a multi-layer instruction block, reverse them,
 * turn bead and skill settings into offsets and action parameters, and classify a segment as
 * straight. weldActionsOf reads the entries between a multi-layer start and end and keeps actions
 * according to their type and index. reversedWeldActions builds the run in reverse order.
 * beadOffset and parameterAssignment2 convert parameters, and linearDistance with
 * isStraightLineSegment classify segments. The entry and action builders come from the fixtures
 * header.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "multilayer_fixtures.h"

namespace {

using namespace process_test;
using namespace weldingprocess;

constexpr ActionType kLine = ActionType::ActionType_Line;
constexpr ActionType kArc = ActionType::ActionType_Arc;
constexpr ActionType kAir = ActionType::ActionType_AirMove;
constexpr ActionType kEnd = ActionType::ActionType_MultiLayerClosure;

TEST(WeldActionsOf, KeepsTheSeamBetweenStartAndEnd) {
    struct Step {
        ActionType event;
        std::size_t index;
    };
    struct Case {
        const char* what;
        std::vector<Step> middle;
        std::vector<std::size_t> kept;
    };
    // A repeated index is dropped, even when the action between the repeats was itself dropped.
    // Closure actions inside the block are dropped. An arc followed by another arc two indices
    // later keeps only the first, while arcs three apart are both kept. Air moves are kept.
    const std::vector<Case> cases{
        {"lines", {{kLine, 2}, {kLine, 3}, {kLine, 4}}, {2, 3, 4}},
        {"repeat of the previous index", {{kLine, 2}, {kLine, 2}, {kLine, 3}}, {2, 3}},
        {"a repeat after a dropped action", {{kLine, 2}, {kEnd, 3}, {kLine, 2}, {kLine, 3}}, {2, 3}},
        {"end action inside", {{kLine, 2}, {kEnd, 3}, {kLine, 4}}, {2, 4}},
        {"arc closed two indices later", {{kLine, 2}, {kArc, 5}, {kArc, 7}, {kLine, 8}}, {2, 5, 8}},
        {"arcs three indices apart", {{kArc, 5}, {kArc, 8}, {kLine, 9}}, {5, 8, 9}},
        {"air moves kept", {{kLine, 2}, {kAir, 3}, {kLine, 4}}, {2, 3, 4}},
        {"nothing between", {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<InstructionEntry> ins{entry(multiLayerStart({}, false))};
        for (const Step& s : c.middle) ins.push_back(entry(weldAction(s.event, s.index)));
        ins.push_back(entry(multiLayerEnd(99)));
        std::vector<std::size_t> kept;
        for (const Action& a : weldActionsOf(ins)) kept.push_back(a.index);
        EXPECT_EQ(kept, c.kept) << c.what;
    }
    // Empty input, or input without a multi-layer start, yields no actions.
    EXPECT_TRUE(weldActionsOf({}).empty());
    EXPECT_TRUE(weldActionsOf({entry(lineAt(2, {}))}).empty());
}

TEST(ReversedWeldActions, RunsBackwardsWithEveryArcTurnedRound) {
    const Six a{1, 0, 0, 0, 0, 0}, b{2, 0, 0, 0, 0, 0}, c{3, 1, 0, 0, 0, 0}, d{4, 0, 0, 0, 0, 0};
    const std::vector<Action> seam{lineAt(2, a), weldAction(kArc, 5, {b, c, d}), lineAt(6, a)};
    std::vector<Action> reversed;
    // The actions come back last to first, and each arc's road points are reversed: b, c, d become
    // d, c, b. The joint values move together with their pose.
    ASSERT_TRUE(reversedWeldActions(seam, reversed));
    ASSERT_EQ(reversed.size(), 3u);
    EXPECT_EQ(reversed[0].index, 6u);
    EXPECT_EQ(reversed[2].index, 2u);
    const auto& arc = reversed[1].roadpoints;
    EXPECT_EQ(arc[0].tcp_pose, d);
    EXPECT_EQ(arc[1].tcp_pose, c);
    EXPECT_EQ(arc[2].tcp_pose, b);
    EXPECT_EQ(arc[0].q, seam[1].roadpoints[2].q);
}

TEST(ReversedWeldActions, RefusesAnArcWithoutThreePoints) {
    // An arc with fewer than three road points makes reversal fail, and the output comes back
    // empty even though it held an action before the call.
    for (std::size_t points : {0u, 1u, 2u}) {
        std::vector<Six> poses(points, Six{1, 0, 0, 0, 0, 0});
        std::vector<Action> reversed{lineAt(1, {})};
        EXPECT_FALSE(reversedWeldActions({lineAt(2, {}), weldAction(kArc, 5, poses)}, reversed)) << points;
        EXPECT_TRUE(reversed.empty());
    }
}

TEST(BeadOffset, MillimetresAndDegreesBecomeMetresAndRadians) {
    ChannelParameter b;
    b.y = 2;
    b.z = 3;
    b.A = 30;
    b.B = -15;
    // Millimetres become metres (2 -> 0.002) and degrees become radians (30 -> pi/6, -15 ->
    // -pi/12); x is left at 0.
    const multipass::Offset o = beadOffset(b);
    EXPECT_EQ(o.x, 0.0);
    EXPECT_DOUBLE_EQ(o.y, 0.002);
    EXPECT_DOUBLE_EQ(o.z, 0.003);
    EXPECT_DOUBLE_EQ(o.a, M_PI / 6);
    EXPECT_DOUBLE_EQ(o.b, -M_PI / 12);
}

TEST(ParameterAssignment2, CopiesTheSkillUnconvertedWithASpotWeldTimeAsTheDwell) {
    CraftParam s;
    s.welding_speed = 6;
    s.weave = WeaveType_Crescent;
    s.frequency = 1.5;
    s.amplitude = 3;
    s.standing_time = 0.2;
    s.angle = 0.3;
    s.intermittent_weld_length = 20;
    s.current = 180;
    s.voltage = 21;
    s.delivery_time = 0.4;
    for (double spot : {0.0, 0.5}) {
        // A nonzero spot_weld_time replaces standing_time as the dwell; with 0, the standing_time
        // of 0.2 is kept. The other fields are copied without unit conversion.
        s.spot_weld_time = spot;
        Action a;
        EXPECT_EQ(parameterAssignment2(a, s), 0);
        EXPECT_EQ(a.motion_param.welding_speed, 6);
        EXPECT_EQ(a.motion_param.weave, WeaveType_Crescent);
        EXPECT_EQ(a.motion_param.amplitude, 3);
        EXPECT_EQ(a.motion_param.angle, 0.3);
        EXPECT_EQ(a.motion_param.intermittent_weld_length, 20);
        EXPECT_EQ(a.motion_param.standing_time, spot != 0.0 ? 0.5 : 0.2);
        EXPECT_EQ(a.welder_param.current, 180);
        EXPECT_EQ(a.welder_param.voltage, 21);
        EXPECT_EQ(a.welder_param.delivery_time, 0.4);
    }
}

TEST(StraightLineSegment, LengthAgainstThreshold) {
    struct Case {
        bool line;
        Six end;
        double threshold;
        double distance;
        bool straight;
    };
    // A line counts as straight when its start-to-end position distance reaches the threshold. A
    // 3-4-5 end gives 0.5, and its angle fields are ignored. 0.00005 falls short of 1e-4, while
    // 0.0001 equals it and passes. An arc reports distance 0, so it passes only with threshold 0.
    for (const Case& c : {Case{true, {0.3, 0.4, 0, 9, 9, 9}, 1e-4, 0.5, true},
                          Case{true, {0.00005, 0, 0, 0, 0, 0}, 1e-4, 0.00005, false},
                          Case{true, {0.0001, 0, 0, 0, 0, 0}, 1e-4, 0.0001, true},
                          Case{false, {1, 0, 0, 0, 0, 0}, 1e-4, 0.0, false},
                          Case{false, {1, 0, 0, 0, 0, 0}, 0.0, 0.0, true}}) {
        multipass::LineArcSegment s;
        s.line = c.line;
        s.end = c.end;
        EXPECT_DOUBLE_EQ(linearDistance(s), c.distance);
        EXPECT_EQ(isStraightLineSegment(s, c.threshold), c.straight) << c.end[0];
    }
}

}  // namespace
