/*
 * Builds small sample records for the codec tests, each fully filled with values distinct from
 * their defaults. Higher-level factories are composed from lower ones: skill, point, layout,
 * multiChannel and laser feed node, flowWithEveryKind and action. Every call returns fresh values,
 * and every skill or layout behind a shared pointer is made anew with make_shared. Two calls
 * therefore compare equal under record_equality but never share an object. node() fills only the
 * members that match its kind, so a node written and read back can still compare equal.
 */
#pragma once
// Small, fully filled records for the codec tests. Values are chosen so that
// every field differs from its default and from the readers' defaults.

#include <memory>
#include <string>

#include "common/metatype/metatype.h"

namespace samples {

// Leaves power, las_frequency, ramp_time, slow_descent_time, stay_on_left_time and
// stay_on_right_time as CraftParam constructs them. Every other field gets a set value.
inline CraftParam skill() {
    CraftParam s;
    s.uuid = "sk-1";
    s.name = "Fillet 6";
    s.plate_thickness = 0.006;
    s.welding_speed = 0.008;
    s.current = 180000.0;
    s.voltage = 22.5;
    s.weave = WeaveType_Sine;
    s.frequency = 2.5;
    s.amplitude = 0.003;
    s.standing_time = 0.25;
    s.left_standing_time = 0.1;
    s.right_standing_time = 0.2;
    s.hold_distance = 0.001;
    s.angle = 0.5;
    s.direction = WeaveDirection_Down;
    s.arc_voltage = 21.0;
    s.arc_current = 150000.0;
    s.starting_arc_time = 0.3;
    s.off_voltage = 18.0;
    s.off_current = 120000.0;
    s.arc_extinguishing_time = 0.4;
    s.delivery_time = 0.6;
    s.spot_weld_time = 1.5;
    s.is_intermittent_welding = true;
    s.intermittent_mode = 2;
    s.intermittent_weld_length = 0.05;
    s.intermittent_non_weld_length = 0.03;
    s.attenuation_ratio = 7;
    s.weld_type = 3;
    return s;
}

// The uuid follows the name: for example, point("T1") has uuid "u-T1". The four poses are the same
// for every name, so two sample points differ only in type, name and uuid.
inline RoadPointSimple point(const std::string& name, RoadPointType type = Laser_Target_Point) {
    RoadPointSimple p;
    p.type = type;
    p.name = name;
    p.uuid = "u-" + name;
    p.tcp_pose = {0.4, -0.1, 0.3, 3.14, 0.0, 1.57};
    p.q = {0.1, -0.2, 1.2, 0.3, 1.5, -0.4};
    p.tcp_offset = {0.0, 0.0, 0.2, 0.0, 0.0, 0.0};
    p.pose_offset = {0.001, 0.002, 0.003, 0.0, 0.0, 0.01};
    return p;
}

inline LayersParameter layout() {
    // Value-initialised with {}, so the members not set below are zeroed rather than left
    // undetermined.
    LayersParameter l{};
    l.uuid = "ly-1";
    l.name = "V 3 pass";
    l.transition_radius = 2.5;
    l.path_weldtype = FilletWeld;
    ChannelParameter first;
    first.y = 0.5;
    first.z = 1.5;
    first.A = 10.0;
    first.B = -5.0;
    first.weld_parameter = 4;
    // Only the first pass owns a skill, and the second keeps a null skill_ptr. This way a layout
    // covers both the object form and the null form of a pass skill.
    first.skill_ptr = std::make_shared<CraftParam>(skill());
    // Apart from bead and enable, the second pass keeps ChannelParameter's constructed values.
    ChannelParameter second;
    second.bead = 2;
    second.enable = false;
    l.channel_parameter = {first, second};
    return l;
}

inline MultiChannelParameters multiChannel() {
    MultiChannelParameters m;
    m.mp_is_auto_mode = true;
    m.mp_is_return_mode = true;
    m.mp_is_h_plane = false;
    m.mp_o_point = point("O", Common);
    m.mp_p_point = point("P", Common);
    m.mp_is_auto_optimize = true;
    // Each call makes a new layout, and that layout owns a new skill through its first pass.
    m.layers_parameter_ptr = std::make_shared<LayersParameter>(layout());
    return m;
}

inline LaserParam laser() {
    LaserParam l;
    l.laser_channel_ = 3;
    l.laser_seek_holdtime = 0.5;
    l.laser_until_speed = 0.02;
    l.laser_track_compensation_period = 0.04;
    return l;
}

// A node of the given kind with the settings that kind carries on the wire.
inline WeldNodeInfo node(WeldNodeType type, std::size_t line) {
    // For example, node(LineNode, 3) is named "n3" and has line_no 3.
    WeldNodeInfo n;
    n.node_type = type;
    n.line_no = line;
    n.name = "n" + std::to_string(line);
    // Only lines and arcs get joints, poses and a skill, so nodes of other kinds keep empty pose
    // vectors and a null skill pointer.
    if (type == WeldNodeType::LineNode || type == WeldNodeType::ArcNode) {
        n.q = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6};
        n.tcp_pose = {0.5, 0.0, 0.25, 3.14, 0.0, 0.0};
        n.tcp_offset = {0.0, 0.0, 0.2, 0.0, 0.0, 0.0};
        n.skill_param_ptr = std::make_shared<CraftParam>(skill());
    }
    if (type == WeldNodeType::MultiLayerStartup) n.multi_channel_parameters = multiChannel();
    if (isLaserType(type)) {
        n.laser_param = laser();
        n.laser_point_ids = {{Laser_Target_Point, "T1"}, {Laser_Photo_Point, "P1"}};
    }
    if (type == WeldNodeType::IntersectionNode) {
        n.intersection_ref_lines = {{"ref_line1", {"A", "B"}}, {"ref_line2", {"C", "D"}}};
        // This runs after the laser branch, so for an intersection node this single pair replaces
        // any ids that branch set.
        n.laser_point_ids = {{Intersection_OutPut_Point, "X1"}};
    }
    if (type == WeldNodeType::OffsetNode) n.offset_ref_pts = {{"ref_pt1", "A"}, {"ref_pt2", "B"}};
    return n;
}

// One node of each of the nineteen kinds, in kind order, plus points and shared values.
inline WeldFlowInfo flowWithEveryKind() {
    WeldFlowInfo f;
    f.name = "Seam_1";
    // Casts the numbers 0 to 18, so node k has kind k, line number k and name "nk".
    for (int k = 0; k <= 18; ++k)
        f.nodes.push_back(node(static_cast<WeldNodeType>(k), static_cast<std::size_t>(k)));
    // Keyed by point name. T1 and X1 match the point ids the laser and intersection nodes carry.
    f.laser_points_db = {{"T1", point("T1")}, {"X1", point("X1", Intersection_OutPut_Point)}};
    // Positional brace list: the four values follow ShareMotionParameters' member order.
    f.shared_parameters.share_motion_parameters = {1.5F, 2.5F, 0.25F, 1.25F};
    f.shared_parameters.offset_distance = 0.02F;
    f.shared_parameters.blend_radius = 0.005F;
    f.shared_parameters.back_off_distance = 0.01F;
    return f;
}

inline Action action() {
    Action a;
    a.index = 7;
    a.event = ActionType::ActionType_Line;
    // The start and end points S and E are Common, unlike the laser target that point() uses by
    // default.
    a.roadpoints = {point("S", Common), point("E", Common)};
    // The motion and welder values are positional brace lists, so they depend on the member order
    // of MotionParam and WelderParam.
    a.motion_param = {0.008, WeaveType_Sine, 2.5, 0.003, 0.25, 0.1, 0.2, 0.001, 0.5,
                      1,     true,           2,   0.05,  0.03};
    a.welder_param = {4.5, 3.25, 3.0, 4.0, 0.3, 2.0, 2.5, 0.4, 0.6};
    a.multi_channel_parameters = multiChannel();
    a.laser_point_ids = {{Laser_Target_Point, "T1"}};
    a.laser_param = laser();
    a.intersection_ref_lines = {{"ref_line1", {"A", "B"}}};
    a.offset_ref_pts = {{"ref_pt1", "A"}};
    return a;
}

inline WeldingCurve curve() {
    WeldingCurve c;
    c.file_source_type = EXTERNAL_FILE;
    c.welder_name = "M500 user";
    c.mode = ConverterMode::UNIFIED;
    // Fills two of the four conversions in part. actual_voltage_to_sim_voltage stays empty, so a
    // round trip also covers empty conversion configs.
    c.sim_voltage_to_actual_current.data_points = {{1.0, 50.0}, {5.0, 250.0}};
    c.sim_voltage_to_actual_current.data_curves = {{5.0, 1.0, 50.0, 0.0}};
    c.sim_voltage_to_actual_voltage.data_points = {{1.0, 15.0}};
    c.actual_current_to_sim_voltage.data_curves = {{250.0, 50.0, 0.02, 0.0}};
    return c;
}

}  // namespace samples
