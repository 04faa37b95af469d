/*
 * Gives each weld data model record an equality operator that compares its fields one by one, so a
 * test can check that a record read back equals the one it wrote. Plain records get a `fields`
 * overload from the FIELDS macro, which returns a tuple of references through std::tie. Records
 * that hold shared pointers get a hand-written overload that wraps each pointer in a Pointee, so
 * the comparison looks at the objects and not at their addresses. RECORD_EQ then defines
 * operator== and operator!= as a comparison of two `fields` tuples. Nested records and containers
 * of records compare through these same operators, and a member left out of its list is never
 * compared.
 */
#pragma once
// Field-by-field equality of the weld data model's records, for round-trip
// tests. Shared pointers compare by what they point to.

#include <memory>
#include <tuple>

#include "common/metatype/metatype.h"

namespace record_equality {

// Compares what two shared pointers point to (both empty counts as equal).
template <class T>
struct Pointee {
    // A reference, not a copy, so a Pointee must not outlive the pointer it wraps. The tuples that
    // hold Pointees are built and compared within a single equality expression.
    const std::shared_ptr<T>& ptr;
};
template <class T>
bool operator==(const Pointee<T>& a, const Pointee<T>& b) {
    // If either side is empty, the two are equal only when both are empty. A filled pointer never
    // equals an empty one, and an empty pointer is never dereferenced.
    if (!a.ptr || !b.ptr) return !a.ptr && !b.ptr;
    // Both pointers are filled, so the pointees are compared with their own operator==. Two
    // distinct objects with equal fields count as equal.
    return *a.ptr == *b.ptr;
}
template <class T>
Pointee<T> pointee(const std::shared_ptr<T>& p) {
    // Wraps the caller's pointer by reference, so the argument must stay alive until the
    // comparison is done.
    return Pointee<T>{p};
}

// Defines fields(r) as std::tie over the listed member expressions. Tuple equality then compares
// them left to right and stops at the first difference.
#define FIELDS(Type, ...) \
    inline auto fields(const Type& r) { return std::tie(__VA_ARGS__); }

FIELDS(CraftParam, r.uuid, r.name, r.plate_thickness, r.welding_speed, r.current, r.voltage,
       r.weave, r.frequency, r.amplitude, r.standing_time, r.left_standing_time,
       r.right_standing_time, r.hold_distance, r.angle, r.direction, r.arc_voltage, r.arc_current,
       r.starting_arc_time, r.off_voltage, r.off_current, r.arc_extinguishing_time, r.delivery_time,
       r.power, r.las_frequency, r.ramp_time, r.slow_descent_time, r.spot_weld_time,
       r.is_intermittent_welding, r.intermittent_mode, r.intermittent_weld_length,
       r.intermittent_non_weld_length, r.attenuation_ratio, r.stay_on_left_time,
       r.stay_on_right_time, r.weld_type)
FIELDS(LaserParam, r.laser_channel_, r.laser_seek_holdtime, r.laser_until_speed,
       r.laser_track_compensation_period)
FIELDS(ShareMotionParameters, r.joint_speed, r.joint_acc, r.tool_speed, r.tool_acc)
FIELDS(SharedParameters, r.share_motion_parameters, r.offset_distance, r.blend_radius,
       r.back_off_distance)
FIELDS(MotionParam, r.welding_speed, r.weave, r.frequency, r.amplitude, r.standing_time,
       r.left_standing_time, r.right_standing_time, r.hold_distance, r.angle, r.direction,
       r.is_intermittent_welding, r.intermittent_mode, r.intermittent_weld_length,
       r.intermittent_non_weld_length)
FIELDS(WelderParam, r.current, r.voltage, r.arc_voltage, r.arc_current, r.starting_arc_time,
       r.off_voltage, r.off_current, r.arc_extinguishing_time, r.delivery_time)
FIELDS(RoadPointSimple, r.type, r.name, r.uuid, r.tcp_pose, r.q, r.tcp_offset, r.pose_offset)
FIELDS(LayersParameter, r.uuid, r.name, r.transition_radius, r.path_weldtype, r.channel_parameter)
FIELDS(WeldFlowInfo, r.name, r.nodes, r.shared_parameters, r.laser_points_db)
FIELDS(StopParameters, r.line_number, r.rebound_distance, r.tcp_pose, r.q)
FIELDS(MetaInstruction, r.types_, r.action_)
FIELDS(ProgramEvent, r.type, r.timestamp, r.uuid, r.code)
FIELDS(IoWaypointPort, r.air_move_port, r.line_port, r.arc_port, r.start_port, r.reset_port,
       r.stop_program_port, r.execution_successful, r.execution_failed)
FIELDS(WeldingDataPoint, r.machine_value, r.welder_value)
FIELDS(WeldingDataCurve, r.value_max, r.value_min, r.k, r.b)
FIELDS(ConversionConfig, r.data_points, r.data_curves)
FIELDS(WeldingCurve, r.file_source_type, r.welder_name, r.mode, r.sim_voltage_to_actual_current,
       r.sim_voltage_to_actual_voltage, r.actual_current_to_sim_voltage,
       r.actual_voltage_to_sim_voltage)
#undef FIELDS

// Records holding shared pointers compare the pointees.
inline auto fields(const ChannelParameter& r) {
    // make_tuple is used rather than tie because pointee() returns a temporary, which tie cannot
    // bind. The plain members are copied into the tuple for the duration of the comparison.
    return std::make_tuple(r.bead, r.y, r.z, r.A, r.B, r.weld_parameter, r.enable,
                           pointee(r.skill_ptr));
}
inline auto fields(const MultiChannelParameters& r) {
    // The layout pointer is compared by its pointee, so two parameter sets built by separate calls
    // that each make their own layout still compare equal.
    return std::make_tuple(r.mp_is_auto_mode, r.mp_is_return_mode, r.mp_is_h_plane, r.mp_o_point,
                           r.mp_p_point, r.mp_is_auto_optimize, pointee(r.layers_parameter_ptr));
}
inline auto fields(const WeldNodeInfo& r) {
    // Besides the skill pointee, multi_channel_parameters compares through its own operator==,
    // which in turn compares the layout pointee.
    return std::make_tuple(r.node_type, r.name, r.line_no, r.q, r.tcp_pose, r.tcp_offset,
                           pointee(r.skill_param_ptr), r.multi_channel_parameters, r.laser_param,
                           r.laser_point_ids, r.intersection_ref_lines, r.offset_ref_pts);
}
inline auto fields(const Action& r) {
    // Action holds no pointer of its own. It uses make_tuple like the records above, and its
    // multi-layer member still reaches the layout pointee through the nested operator.
    return std::make_tuple(r.index, r.event, r.roadpoints, r.motion_param, r.welder_param,
                           r.multi_channel_parameters, r.laser_point_ids, r.laser_param,
                           r.intersection_ref_lines, r.offset_ref_pts);
}

}  // namespace record_equality

// Equality operators live in the global namespace beside the records, so that
// containers of records compare through them.
#define RECORD_EQ(Type)                                                  \
    inline bool operator==(const Type& a, const Type& b) {               \
        return record_equality::fields(a) == record_equality::fields(b); \
    }                                                                    \
    inline bool operator!=(const Type& a, const Type& b) { return !(a == b); }
// Each record type with a `fields` overload needs a line here. Without one, any tuple or container
// that holds that type has no operator== to compare it with.
RECORD_EQ(CraftParam)
RECORD_EQ(LaserParam)
RECORD_EQ(ShareMotionParameters)
RECORD_EQ(SharedParameters)
RECORD_EQ(MotionParam)
RECORD_EQ(WelderParam)
RECORD_EQ(RoadPointSimple)
RECORD_EQ(ChannelParameter)
RECORD_EQ(LayersParameter)
RECORD_EQ(MultiChannelParameters)
RECORD_EQ(WeldNodeInfo)
RECORD_EQ(WeldFlowInfo)
RECORD_EQ(StopParameters)
RECORD_EQ(Action)
RECORD_EQ(MetaInstruction)
RECORD_EQ(ProgramEvent)
RECORD_EQ(IoWaypointPort)
RECORD_EQ(WeldingDataPoint)
RECORD_EQ(WeldingDataCurve)
RECORD_EQ(ConversionConfig)
RECORD_EQ(WeldingCurve)
#undef RECORD_EQ
