#pragma once
// Welding skills and the motion, welder, laser and flow-wide parameters
// derived from them. Plain values; their JSON form is in craft_param_json.h.

#include <cstdint>
#include <string>

// Weave pattern; travels in JSON as its number.
enum WeaveType : std::uint8_t {
    WeaveType_None = 0,
    WeaveType_Sine = 1,
    WeaveType_Spiral = 2,
    WeaveType_Crescent = 3,
    WeaveType_Zigzag = 4,
};

// Side on which weaving starts; travels in JSON as its number.
enum WeaveDirection : std::uint8_t {
    WeaveDirection_Up = 0,
    WeaveDirection_Down = 1,
};

// One welding skill. SI units, except that currents are held in milliamperes.
struct CraftParam {
    std::string uuid;
    std::string name;
    double plate_thickness = 0.0;
    double welding_speed = 0.0;
    double current = 0.0;
    double voltage = 0.0;
    std::uint8_t weave = 0;
    double frequency = 0.0;
    double amplitude = 0.0;
    double standing_time = -1.0;
    double left_standing_time = 0.0;
    double right_standing_time = 0.0;
    double hold_distance = 0.0;
    double angle = 0.0;
    std::uint8_t direction = 0;
    double arc_voltage = 0.0;
    double arc_current = 0.0;
    double starting_arc_time = 0.0;
    double off_voltage = 0.0;
    double off_current = 0.0;
    double arc_extinguishing_time = 0.0;
    double delivery_time = 0.0;
    double power = 0.0;
    double las_frequency = 0.0;
    double ramp_time = 0.0;
    double slow_descent_time = 0.0;
    double spot_weld_time = 0.0;
    bool is_intermittent_welding = false;
    int intermittent_mode = 0;
    double intermittent_weld_length = 0.0;
    double intermittent_non_weld_length = 0.0;
    std::uint8_t attenuation_ratio = 0;
    double stay_on_left_time = 0.0;   // in memory only, never in JSON
    double stay_on_right_time = 0.0;  // in memory only, never in JSON
    std::uint8_t weld_type = 0;
};

// Seam-sensor settings of one weld node.
struct LaserParam {
    std::uint8_t laser_channel_ = 0;
    double laser_seek_holdtime = 0.0;
    double laser_until_speed = 0.01;
    double laser_track_compensation_period = 0.01;
};

// Move speeds and accelerations of a weld flow (rad/s, rad/s², m/s, m/s²).
struct ShareMotionParameters {
    float joint_speed = 60.0F;
    float joint_acc = 80.0F;
    float tool_speed = 250.0F;
    float tool_acc = 1200.0F;
};

// Flow-wide values of a weld flow.
struct SharedParameters {
    ShareMotionParameters share_motion_parameters;
    float offset_distance = 20.0F;
    float blend_radius = 20.0F;
    float back_off_distance = 10.0F;
};

// Motion half of an action, filled from the node's skill.
struct MotionParam {
    double welding_speed = 0.0;
    WeaveType weave = WeaveType_None;
    double frequency = 0.0;
    double amplitude = 0.0;
    double standing_time = 0.0;
    double left_standing_time = 0.0;
    double right_standing_time = 0.0;
    double hold_distance = 0.0;
    double angle = 0.0;
    std::uint8_t direction = 0;
    bool is_intermittent_welding = false;
    int intermittent_mode = 0;
    double intermittent_weld_length = 0.0;
    double intermittent_non_weld_length = 0.0;
};

// Welder half of an action: analog output voltages for the set values, times in s.
struct WelderParam {
    double current = 0.0;
    double voltage = 0.0;
    double arc_voltage = 0.0;
    double arc_current = 0.0;
    double starting_arc_time = 0.0;
    double off_voltage = 0.0;
    double off_current = 0.0;
    double arc_extinguishing_time = 0.0;
    double delivery_time = 0.0;
};
