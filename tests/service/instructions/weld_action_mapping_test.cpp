/*
 * Tests WeldActionMapping, which turns weld nodes into actions: it groups nodes by kind, folding
 * three arc nodes into one arc action, copies each skill with its set values converted, and, when
 * the stop line names a node of the seam, rewrites the node list so the program restarts from a
 * backed-off pose solved by inverse kinematics. The fixture uses FakeSetValues (current / 100,
 * voltage / 10, refused above 1000) and FakeRobot (ik answers qnear + pose), so every expected
 * number can be worked by hand. initAction takes the nodes by reference, and the restart tests
 * inspect the trimmed list afterwards. Refusals are WeldSeamError: BadSeam for a faulty seam,
 * NotAvailable when the robot link is missing or fails.
 */
#include "weldingbusiness/weld_action_mapping.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fake_links.h"
#include "seam_builder.h"
#include "weldingbusiness/weld_seam_error.h"

using namespace weldingbusiness;
using namespace instructions_test;
using A = ActionType;
using N = WeldNodeType;

namespace {

constexpr double kDeg = M_PI / 180.0;

class MappingTest : public ::testing::Test {
protected:
    FakeSetValues set_values;
    FakeRobot robot;
    // Declared after set_values and robot, so both exist before the mapping is built from them.
    WeldActionMapping mapping{set_values, &robot};

    // The nodes are taken by value, so initAction can rewrite this copy without touching the
    // caller's list.
    std::vector<Action> map(std::vector<WeldNodeInfo> nodes, StopParameters stop = {}) {
        return mapping.initAction(nodes, stop);
    }

    // The refusal text, or "" when the nodes were mapped.
    std::string refusal(std::vector<WeldNodeInfo> nodes, StopParameters stop = {},
                        WeldSeamError::Kind kind = WeldSeamError::Kind::BadSeam) {
        try {
            mapping.initAction(nodes, stop);
        } catch (const WeldSeamError& e) {
            EXPECT_EQ(e.kind(), kind) << e.what();
            return e.what();
        }
        return "";
    }
};

// Action kinds in order, so a whole mapping can be compared in one expectation.
std::vector<A> kinds(const std::vector<Action>& actions) {
    std::vector<A> result;
    for (const Action& a : actions) result.push_back(a.event);
    return result;
}

// StopParameters for a restart: the stop line, the stop pose and the back-off distance.
StopParameters stopAt(int line, std::vector<double> pose, double back_off) {
    StopParameters stop;
    stop.line_number = line;
    stop.tcp_pose = std::move(pose);
    stop.rebound_distance = back_off;
    return stop;
}

// Quarter arc of radius 0.5 about the origin at z 0.3: start at 0 deg, via at
// 45 deg, end at 90 deg.
WeldNodeInfo arcNode(std::size_t line, double deg) {
    return weldNode(N::ArcNode, line, 0.5 * std::cos(deg * kDeg), 0.5 * std::sin(deg * kDeg));
}
std::vector<double> onArc(double deg) {
    return {0.5 * std::cos(deg * kDeg), 0.5 * std::sin(deg * kDeg), 0.3, 3.14, 0, 0};
}

// Only x and y are checked: every arc point here lies at z 0.3.
void expectAt(const std::vector<double>& pose, double deg) {
    ASSERT_EQ(pose.size(), 6u);
    EXPECT_NEAR(pose[0], 0.5 * std::cos(deg * kDeg), 1e-9);
    EXPECT_NEAR(pose[1], 0.5 * std::sin(deg * kDeg), 1e-9);
}

}  // namespace

TEST_F(MappingTest, GroupsNodesIntoActionsOfTheirKind) {
    auto stitch = weldNode(N::LineNode, 4, 0.3);
    stitch.skill_param_ptr->is_intermittent_welding = true;
    auto arc_stitch = arcNode(7, 90);
    // Sharing the stitch's skill pointer makes the arc's end node intermittent too, which turns
    // the whole arc into an arc stitch weld.
    arc_stitch.skill_param_ptr = stitch.skill_param_ptr;
    struct Case {
        const char* what;
        std::vector<WeldNodeInfo> nodes;
        std::vector<A> kinds;
        std::vector<std::size_t> indices;
        std::vector<std::size_t> way_points;
    };
    const Case cases[] = {
        {"air, line, line",
         {node(N::AirMoveNode, 2), weldNode(N::LineNode, 3, 0.1), weldNode(N::LineNode, 4, 0.2)},
         {A::ActionType_AirMove, A::ActionType_Line, A::ActionType_Line},
         {2, 3, 4},
         {1, 1, 1}},
        {"line, arc of three",
         {weldNode(N::LineNode, 3, 0.5), arcNode(4, 0), arcNode(5, 45), arcNode(6, 90)},
         {A::ActionType_Line, A::ActionType_Arc},
         {3, 6},
         {1, 3}},
        {"a stitch line turns the plain line before it into one",
         {node(N::AirMoveNode, 2), weldNode(N::LineNode, 3, 0.1), stitch},
         {A::ActionType_AirMove, A::ActionType_LineStitchWeld, A::ActionType_LineStitchWeld},
         {2, 3, 4},
         {1, 1, 1}},
        {"arc stitch",
         {arcNode(5, 0), arcNode(6, 45), arc_stitch},
         {A::ActionType_ArcStitchWeld},
         {7},
         {3}},
        {"every other mapped kind",
         {node(N::TackWeldNode, 1), node(N::MultiLayerStartup, 2), node(N::MultiLayerClosure, 3),
          node(N::LaserSeek, 4), node(N::LaserUntilStart, 5), node(N::LaserUntilEnd, 6),
          node(N::LaserTrackStart, 7), node(N::LaserTrackEnd, 8), node(N::LaserIntersectionCalc, 9),
          node(N::MovepNode, 10), node(N::IntersectionNode, 11), node(N::OffsetNode, 12)},
         {A::ActionType_TackWeld, A::ActionType_MultiLayerStartup, A::ActionType_MultiLayerClosure,
          A::ActionType_LaserSeek, A::ActionType_LaserUntilStart, A::ActionType_LaserUntilEnd,
          A::ActionType_LaserTrackStart, A::ActionType_LaserTrackEnd,
          A::ActionType_LaserIntersectionCalc, A::ActionType_Movep, A::ActionType_Intersection,
          A::ActionType_Offset},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto actions = map(c.nodes);
        EXPECT_EQ(kinds(actions), c.kinds);
        ASSERT_EQ(actions.size(), c.indices.size());
        for (std::size_t i = 0; i < actions.size(); ++i) {
            EXPECT_EQ(actions[i].index, c.indices[i]);
            EXPECT_EQ(actions[i].roadpoints.size(), c.way_points[i]);
        }
    }
}

// Through FakeSetValues 200 A and 20 V both become 2.0, 150 A becomes 1.5, 18 V 1.8, 100 A 1.0 and
// 16 V 1.6.
TEST_F(MappingTest, CopiesTheSkillWithConvertedSetValues) {
    auto line = weldNode(N::LineNode, 3, 0.1);
    CraftParam& s = *line.skill_param_ptr;
    s.arc_current = 150;
    s.arc_voltage = 18;
    s.off_current = 100;
    s.off_voltage = 16;
    s.weave = WeaveType_Sine;
    s.frequency = 2.0;
    s.amplitude = 0.002;
    s.standing_time = 0.2;
    s.spot_weld_time = 0.5;
    s.starting_arc_time = 0.3;
    const auto actions = map({line});
    ASSERT_EQ(actions.size(), 1u);
    const WelderParam& w = actions[0].welder_param;
    EXPECT_DOUBLE_EQ(w.current, 2.0);
    EXPECT_DOUBLE_EQ(w.voltage, 2.0);
    EXPECT_DOUBLE_EQ(w.arc_current, 1.5);
    EXPECT_DOUBLE_EQ(w.arc_voltage, 1.8);
    EXPECT_DOUBLE_EQ(w.off_current, 1.0);
    EXPECT_DOUBLE_EQ(w.off_voltage, 1.6);
    EXPECT_DOUBLE_EQ(w.starting_arc_time, 0.3);
    const MotionParam& m = actions[0].motion_param;
    EXPECT_EQ(m.weave, WeaveType_Sine);
    EXPECT_DOUBLE_EQ(m.frequency, 2.0);
    // standing_time 0.2 is replaced by spot_weld_time 0.5.
    EXPECT_DOUBLE_EQ(m.standing_time, 0.5);  // the spot-weld time wins
    EXPECT_DOUBLE_EQ(m.welding_speed, 0.01);

    line.laser_param.laser_seek_holdtime = 3.0;  // the hold time wins over both
    // map works on a copy, so the same node is mapped again with only the hold time changed.
    EXPECT_DOUBLE_EQ(map({line})[0].motion_param.standing_time, 3.0);
}

// A weld node with a stored laser point gets a reference road point (type and uuid, zero pose)
// even with its tcp_pose cleared; a LaserSeek node keeps its own pose, joints and offset as a
// Common point.
TEST_F(MappingTest, WayPointIsAStoredLaserPointOnlyForNodesThatUseOne) {
    auto line = weldNode(N::LineNode, 3, 0.1);
    line.laser_point_ids = {{Laser_Target_Point, "P1"}};
    line.tcp_pose.clear();  // not needed: the point comes from the sensor
    auto seek = node(N::LaserSeek, 4, 0.7);
    seek.laser_point_ids = {{Laser_Target_Point, "P2"}};
    const auto actions = map({line, seek});
    const RoadPointSimple& ref = actions[0].roadpoints[0];
    EXPECT_EQ(ref.type, Laser_Target_Point);
    EXPECT_EQ(ref.uuid, "P1");
    EXPECT_EQ(ref.tcp_pose[0], 0.0);
    const RoadPointSimple& own = actions[1].roadpoints[0];
    EXPECT_EQ(own.type, Common);
    EXPECT_EQ(own.uuid, "");
    EXPECT_DOUBLE_EQ(own.tcp_pose[0], 0.7);
    EXPECT_DOUBLE_EQ(own.q[0], 4.0);
    EXPECT_DOUBLE_EQ(own.tcp_offset[2], 0.2);
    EXPECT_EQ(actions[0].laser_point_ids.at(Laser_Target_Point), "P1");
}

// The startup node's layout is copied before conversion: 300 A and 30 V become 3.0 and 3.0 in the
// copy, the pass without a skill stays null, and the request's layout keeps 300 A.
TEST_F(MappingTest, PassSkillsAreConvertedOnACopyOfTheLayout) {
    auto startup = node(N::MultiLayerStartup, 2);
    auto layout = std::make_shared<LayersParameter>();
    layout->channel_parameter.resize(2);
    layout->channel_parameter[0].skill_ptr = skill(300, 30);
    startup.multi_channel_parameters.layers_parameter_ptr = layout;
    startup.multi_channel_parameters.mp_o_point.name = "O";
    const auto actions = map({startup});
    const auto& converted = actions[0].multi_channel_parameters.layers_parameter_ptr;
    ASSERT_TRUE(converted);
    EXPECT_NE(converted.get(), layout.get());
    EXPECT_DOUBLE_EQ(converted->channel_parameter[0].skill_ptr->current, 3.0);
    EXPECT_DOUBLE_EQ(converted->channel_parameter[0].skill_ptr->voltage, 3.0);
    EXPECT_FALSE(converted->channel_parameter[1].skill_ptr);
    EXPECT_EQ(actions[0].multi_channel_parameters.mp_o_point.name, "O");
    EXPECT_DOUBLE_EQ(layout->channel_parameter[0].skill_ptr->current,
                     300.0);  // the request's stays as sent
}

// getActionGroup maps the flow's nodes and carries its shared values: the offset 20 is sent as
// -20, the blend radius and the laser point table unchanged.
TEST_F(MappingTest, GroupCarriesTheFlowsSharedValuesWithTheOffsetNegated) {
    WeldFlowInfo flow;
    flow.nodes = {node(N::AirMoveNode, 2)};
    flow.shared_parameters.offset_distance = 20.0F;
    flow.shared_parameters.blend_radius = 7.0F;
    flow.laser_points_db["P1"].name = "seen";
    const WeldAction group = mapping.getActionGroup(flow, {});
    EXPECT_EQ(group.action.size(), 1u);
    EXPECT_FLOAT_EQ(group.shared_parameters.offset_distance, -20.0F);
    EXPECT_FLOAT_EQ(group.shared_parameters.blend_radius, 7.0F);
    EXPECT_EQ(group.laser_points_db.at("P1").name, "seen");
}

TEST_F(MappingTest, RefusesSeamsThatCannotBecomeAProgram) {
    auto short_pose = weldNode(N::LineNode, 3, 0.1);
    short_pose.tcp_pose.pop_back();
    auto long_q = node(N::AirMoveNode, 5);
    long_q.q.push_back(0.0);
    auto hot = weldNode(N::LineNode, 6, 0.1);
    hot.skill_param_ptr->current = 1200;
    auto hot_pass = node(N::MultiLayerStartup, 8);
    hot_pass.multi_channel_parameters.layers_parameter_ptr = std::make_shared<LayersParameter>();
    hot_pass.multi_channel_parameters.layers_parameter_ptr->channel_parameter.resize(1);
    // bead 2 is what the refusal names as "pass 2", though the pass sits at index 0.
    hot_pass.multi_channel_parameters.layers_parameter_ptr->channel_parameter[0].bead = 2;
    hot_pass.multi_channel_parameters.layers_parameter_ptr->channel_parameter[0].skill_ptr =
        skill(100, 2000);
    struct Case {
        std::vector<WeldNodeInfo> nodes;
        const char* message;
    };
    // Start and change-area-end nodes have no mapping; a pose of 5 values, joints of 7, an arc cut
    // short or broken by a line, and set values above FakeSetValues' 1000 limit are refused.
    const Case cases[] = {
        {{node(N::AirMoveNode, 2), node(N::StartNode, 3)},
         "the node at line 3 (StartNode): Invalid WeldNodeType StartNode"},
        {{node(N::ChangeAreaEndNode, 4)},
         "the node at line 4 (ChangeAreaEndNode): Invalid WeldNodeType ChangeAreaEndNode"},
        {{short_pose}, "the node at line 3 (LineNode): its tcp_pose holds 5 values, not 6"},
        {{long_q}, "the node at line 5 (AirMoveNode): its q holds 7 values, not 6"},
        {{arcNode(4, 0), arcNode(5, 45)},
         "the node at line 4 (ArcNode) begins an arc, but the seam ends before its via and end "
         "nodes"},
        {{arcNode(4, 0), arcNode(5, 45), weldNode(N::LineNode, 6, 0.1)},
         "the node at line 4 (ArcNode) begins an arc, but the node at line 6 (LineNode) is not an "
         "arc node"},
        {{hot}, "the skill of the action at line 6, current: 1200 is outside the curve"},
        {{hot_pass},
         "the node at line 8 (MultiLayerStartup): the skill of pass 2, voltage: 2000 is outside "
         "the curve"},
    };
    for (const Case& c : cases) EXPECT_EQ(refusal(c.nodes), c.message);
}

TEST_F(MappingTest, NoRestartWithoutAStopLineOfThisSeam) {
    const std::vector<WeldNodeInfo> nodes = {node(N::AirMoveNode, 2), weldNode(N::LineNode, 3, 0.1),
                                             weldNode(N::LineNode, 4, 0.5)};
    for (int line : {-1, 1, 99}) {
        SCOPED_TRACE(line);
        const auto actions = map(nodes, stopAt(line, {0.3, 0, 0.3, 0, 0, 0}, 0.05));
        EXPECT_EQ(actions.size(), 3u);
        EXPECT_DOUBLE_EQ(actions[1].roadpoints[0].tcp_pose[0], 0.1);
    }
    EXPECT_EQ(robot.ik_calls, 0);
}

TEST_F(MappingTest, RestartOnALineBacksOffTheSegmentStart) {
    std::vector<WeldNodeInfo> nodes = {node(N::AirMoveNode, 2, 0.0), weldNode(N::LineNode, 3, 0.1),
                                       weldNode(N::LineNode, 4, 0.5), node(N::AirMoveNode, 5, 0.6)};
    const auto actions = mapping.initAction(nodes, stopAt(4, {0.3, 0.01, 0.3, 1, 1, 1}, 0.05));
    EXPECT_EQ(kinds(actions),
              (std::vector<A>{A::ActionType_Line, A::ActionType_Line, A::ActionType_AirMove}));
    ASSERT_EQ(nodes.size(), 3u);
    // The backed-off point lies on the segment, so the stop's y 0.01 does not carry over; the
    // orientation is FakeRobot's marker from interpolatePose.
    const std::vector<double> backed_off = {0.25, 0.0, 0.3, 0.5, 0.25, 0.125};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(nodes[0].tcp_pose[i], backed_off[i], 1e-12) << i;
    // Solved near the segment start's own joints (3, 0.1, ...).
    EXPECT_NEAR(nodes[0].q[0], 3.0 + 0.25, 1e-12);
    EXPECT_NEAR(nodes[0].q[5], 0.5 + 0.125, 1e-12);
    EXPECT_NEAR(robot.last_alpha, 0.375, 1e-12);
    EXPECT_EQ(actions[0].index, 3u);
    EXPECT_NEAR(actions[0].roadpoints[0].q[0], 3.25, 1e-12);
}

// Radius 0.5 and back-off 0.5 * 10 deg in radians, about 0.087, move the start from the stop at 60
// deg back to 50 deg; the via then lands at 55 deg, halfway between the new start and the stop.
// With no back-off the start is the stop and the via lands at 75 deg, halfway between the stop and
// the end.
TEST_F(MappingTest, RestartOnAnArcBacksOffItsStartAndVia) {
    struct Case {
        const char* what;
        double stop_deg;
        double back_off;
        std::vector<double> expected_start;  // empty: the stop pose itself
        double via_deg;
    };
    const double r = 0.5;
    const Case cases[] = {
        {"back along the arc", 60.0, r * 10.0 * kDeg, onArc(50.0), 55.0},
        {"no back-off: from the stop through the middle of the rest", 60.0, 0.0, {}, 75.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<WeldNodeInfo> nodes = {node(N::AirMoveNode, 2), arcNode(3, 0), arcNode(4, 45),
                                           arcNode(5, 90), node(N::AirMoveNode, 6)};
        const auto stop_pose = onArc(c.stop_deg);
        const auto actions = mapping.initAction(nodes, stopAt(5, stop_pose, c.back_off));
        EXPECT_EQ(kinds(actions), (std::vector<A>{A::ActionType_Arc, A::ActionType_AirMove}));
        ASSERT_EQ(nodes.size(), 4u);
        // With a back-off the new start is 10 deg before the stop; without one it is the stop
        // itself.
        expectAt(nodes[0].tcp_pose, c.stop_deg - (c.back_off == 0.0 ? 0.0 : 10.0));
        expectAt(nodes[1].tcp_pose, c.via_deg);
        EXPECT_NEAR(nodes[0].q[0], 3.0 + nodes[0].tcp_pose[0],
                    1e-12);  // seeded with the start's joints
        EXPECT_NEAR(nodes[1].q[0], 4.0 + nodes[1].tcp_pose[0], 1e-12);  // and the via's
        expectAt(nodes[2].tcp_pose, 90.0);
        EXPECT_EQ(actions[0].index, 5u);
    }
}

// The segment starts at the arc's end (0, 0.5); stopping at y 1.0 and backing off 0.1 puts the
// restart point at y 0.9, and the arc itself is not run again.
TEST_F(MappingTest, RestartOnALineAfterAnArcStartsFromTheArcsEnd) {
    std::vector<WeldNodeInfo> nodes = {arcNode(3, 0), arcNode(4, 45), arcNode(5, 90),
                                       weldNode(N::LineNode, 6, 0.0, 1.5)};
    // Segment from (0, 0.5) to (0, 1.5); stopped at y 1.0, backed off 0.1.
    const auto actions = mapping.initAction(nodes, stopAt(6, {0, 1.0, 0.3, 0, 0, 0}, 0.1));
    EXPECT_EQ(kinds(actions), (std::vector<A>{A::ActionType_Line, A::ActionType_Line}));
    EXPECT_NEAR(actions[0].roadpoints[0].tcp_pose[1], 0.9, 1e-12);
}

// Restarting on the first node, on an arc node other than the end, at the arc's end with no
// back-off, with a 5-value stop pose, or with a negative back-off is a BadSeam refusal.
TEST_F(MappingTest, RefusesARestartThatCannotBeMadeRight) {
    const std::vector<WeldNodeInfo> line_seam = {weldNode(N::LineNode, 3, 0.1),
                                                 weldNode(N::LineNode, 4, 0.5)};
    const std::vector<WeldNodeInfo> arc_seam = {node(N::AirMoveNode, 2), arcNode(3, 0),
                                                arcNode(4, 45), arcNode(5, 90)};
    EXPECT_EQ(refusal(line_seam, stopAt(3, onArc(0), 0.01)),
              "the restart at line 3 names the seam's first node: there is no move before it to "
              "back off along");
    EXPECT_EQ(refusal(arc_seam, stopAt(4, onArc(30), 0.01)),
              "the restart at line 4 names an arc node that is not the end of an arc of three arc "
              "nodes: the arc's "
              "start and via point are missing");
    EXPECT_EQ(refusal(arc_seam, stopAt(5, onArc(90), 0.0)),
              "the restart at line 5: the stop lies at or past the end of the arc, nothing is left "
              "to weld on it");
    EXPECT_EQ(refusal(line_seam, stopAt(4, {0.3, 0, 0.3, 0, 0}, 0.01)),
              "the restart at line 4: the stop's tcp_pose holds 5 values, not 6");
    EXPECT_EQ(refusal(line_seam, stopAt(4, onArc(0), -0.01)),
              "the restart at line 4: the back-off distance must be a number of at least 0");

    // A non-zero ik code from the robot becomes a NotAvailable refusal that quotes the code.
    robot.ik_code = -7;
    EXPECT_EQ(refusal(line_seam, stopAt(4, {0.3, 0, 0.3, 0, 0, 0}, 0.01),
                      WeldSeamError::Kind::NotAvailable),
              "the node at line 3 (LineNode): the backed-off pose cannot be reached (inverse "
              "kinematics code -7)");

    // Without a robot link a restart is refused as NotAvailable, while a seam without a restart
    // still maps.
    WeldActionMapping unlinked(set_values, nullptr);
    std::vector<WeldNodeInfo> nodes = line_seam;
    try {
        unlinked.initAction(nodes, stopAt(4, {0.3, 0, 0.3, 0, 0, 0}, 0.01));
        ADD_FAILURE();
    } catch (const WeldSeamError& e) {
        EXPECT_EQ(e.kind(), WeldSeamError::Kind::NotAvailable);
        EXPECT_EQ(std::string(e.what()),
                  "the restart at line 4 needs the robot controller (inverse kinematics), which is "
                  "not linked");
    }
    // Reassigned so the second call sees the two-node seam whatever the refused call left in the
    // list.
    nodes = line_seam;
    // Empty StopParameters mean no restart, so no inverse kinematics is needed.
    EXPECT_EQ(unlinked.initAction(nodes, {}).size(), 2u);  // without a restart no link is needed
}

// RobotKinematicsOf adapts any type whose ik and interpolatePose members match the calls the
// mapping makes.
TEST_F(MappingTest, TheRobotLinkPlugsInThroughTheAdapter) {
    // Shaped like the service's robot link: plain members, no base class.
    struct LinkLike {
        std::vector<double> last_qnear;
        int ik(const std::vector<double>& qnear, const std::vector<double>& pose,
               std::vector<double>& target_q) {
            last_qnear = qnear;
            target_q = pose;
            return 0;
        }
        std::vector<double> interpolatePose(const std::vector<double>& p1,
                                            const std::vector<double>&, double) {
            return p1;
        }
    } link;
    RobotKinematicsOf<LinkLike> adapter(link);
    WeldActionMapping linked(set_values, &adapter);
    std::vector<WeldNodeInfo> nodes = {weldNode(N::LineNode, 3, 0.1),
                                       weldNode(N::LineNode, 4, 0.5)};
    linked.initAction(nodes, stopAt(4, {0.3, 0, 0.3, 0, 0, 0}, 0.05));
    // The solve is seeded with the line-3 node's joints, which the segment start always carries.
    EXPECT_EQ(link.last_qnear, (std::vector<double>{3, 0.1, 0.2, 0.3, 0.4, 0.5}));
    // This link answers the pose itself as joints, so q[0] is the backed-off x: 0.3 - 0.05 = 0.25.
    EXPECT_NEAR(nodes[0].q[0], 0.25, 1e-12);
}
