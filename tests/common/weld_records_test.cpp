// Defaults, copy and move semantics of the weld flow records.

#include <gtest/gtest.h>

#include <utility>

#include "common/metatype/metatype.h"
#include "record_equality.h"
#include "sample_records.h"

namespace {

const std::array<double, 6> kZero{};

TEST(WeldRecords, DefaultPointIsCommonWithZeroArrays) {
    const RoadPointSimple p;
    EXPECT_EQ(p.type, Common);
    EXPECT_TRUE(p.name.empty());
    EXPECT_TRUE(p.uuid.empty());
    EXPECT_EQ(p.tcp_pose, kZero);
    EXPECT_EQ(p.q, kZero);
    EXPECT_EQ(p.tcp_offset, kZero);
    EXPECT_EQ(p.pose_offset, kZero);
}

// Copy construction, copy assignment and move construction from a copy must each compare equal to
// the source; pose_offset is also checked by itself, in addition to operator==.
TEST(WeldRecords, PointCopiesCarryAllSevenFields) {
    const RoadPointSimple source = samples::point("A", Offset_Output);
    const RoadPointSimple constructed(source);
    RoadPointSimple assigned;
    assigned = source;
    RoadPointSimple temp(source);
    const RoadPointSimple moved(std::move(temp));
    // The cast gives the braced list one element type: &assigned is a non-const pointer while the
    // other two are const, and an initializer list needs a single type.
    for (const RoadPointSimple* copy :
         {&constructed, static_cast<const RoadPointSimple*>(&assigned), &moved}) {
        EXPECT_TRUE(*copy == source);
        EXPECT_EQ(copy->pose_offset, source.pose_offset);
    }
}

// Copying a node copies the shared_ptr and not the CraftParam, so both nodes point at one object
// and setting current through the copy shows through the source.
TEST(WeldRecords, CopiedNodeSharesItsSkill) {
    WeldNodeInfo source = samples::node(WeldNodeType::LineNode, 3);
    WeldNodeInfo copy = source;
    ASSERT_EQ(copy.skill_param_ptr.get(), source.skill_param_ptr.get());
    copy.skill_param_ptr->current = 99000.0;
    EXPECT_EQ(source.skill_param_ptr->current, 99000.0);
    // Value members are deep copies.
    copy.tcp_pose[0] = 9.0;
    EXPECT_NE(source.tcp_pose[0], 9.0);
}

// The moved-from source is read on purpose: its vectors must be empty and its skill pointer null
// after the move.
TEST(WeldRecords, MovedNodeLeavesSourceEmpty) {
    WeldNodeInfo source = samples::node(WeldNodeType::IntersectionNode, 1);
    // A fresh CraftParam makes the pointer non-null first, so the null check below proves that the
    // move took it, not that it was never set.
    source.skill_param_ptr = std::make_shared<CraftParam>();
    const WeldNodeInfo moved = std::move(source);
    EXPECT_EQ(moved.intersection_ref_lines.size(), 2U);
    EXPECT_TRUE(source.intersection_ref_lines.empty());  // NOLINT(bugprone-use-after-move)
    EXPECT_TRUE(source.laser_point_ids.empty());
    EXPECT_FALSE(source.skill_param_ptr);
}

TEST(WeldRecords, Defaults) {
    const MultiChannelParameters m;
    EXPECT_TRUE(m.mp_is_h_plane);
    EXPECT_FALSE(m.mp_is_auto_mode || m.mp_is_return_mode || m.mp_is_auto_optimize);
    EXPECT_FALSE(m.layers_parameter_ptr);

    const ChannelParameter c;
    EXPECT_EQ(c.bead, 1U);
    EXPECT_TRUE(c.enable);
    EXPECT_FALSE(c.skill_ptr);

    // The braces value-initialize the aggregate, so the checks below see the defaults for every
    // member.
    const LayersParameter l{};
    EXPECT_EQ(l.transition_radius, 0.0);
    EXPECT_EQ(l.path_weldtype, 0);
    EXPECT_TRUE(l.channel_parameter.empty());

    const CraftParam s;
    EXPECT_EQ(s.standing_time, -1.0);
    EXPECT_EQ(s.current, 0.0);

    const LaserParam laser;
    EXPECT_EQ(laser.laser_until_speed, 0.01);
    EXPECT_EQ(laser.laser_track_compensation_period, 0.01);

    const SharedParameters shared;
    EXPECT_EQ(shared.share_motion_parameters.joint_speed, 60.0F);
    EXPECT_EQ(shared.share_motion_parameters.joint_acc, 80.0F);
    EXPECT_EQ(shared.share_motion_parameters.tool_speed, 250.0F);
    EXPECT_EQ(shared.share_motion_parameters.tool_acc, 1200.0F);
    EXPECT_EQ(shared.offset_distance, 20.0F);
    EXPECT_EQ(shared.blend_radius, 20.0F);
    EXPECT_EQ(shared.back_off_distance, 10.0F);

    const StopParameters stop;
    EXPECT_EQ(stop.line_number, -1);
    EXPECT_EQ(stop.tcp_pose, std::vector<double>(6, 0.0));

    const IoWaypointPort ports;
    EXPECT_EQ(ports.air_move_port, -1);
    EXPECT_EQ(ports.execution_failed, -1);

    const Action a;
    EXPECT_EQ(a.index, 1U);
}

// Casts each value from 0 to 18 to WeldNodeType and expects isLaserType to be true for exactly 10
// through 15; streaming k names the value that fails.
TEST(WeldRecords, LaserKindsAreTenToFifteen) {
    for (int k = 0; k <= 18; ++k) {
        EXPECT_EQ(isLaserType(static_cast<WeldNodeType>(k)), k >= 10 && k <= 15) << k;
    }
}

}  // namespace
