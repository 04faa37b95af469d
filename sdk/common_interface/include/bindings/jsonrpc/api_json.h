/*
 * Converts the robot API's enums and records to and from JSON for the JSON-RPC binding. The enums
 * map both ways through nlohmann's enum tables. The records sent to the controller have to_json
 * functions. A received robot message is read by a from_json that never throws. All of these live
 * in the types' namespace, so nlohmann finds them by argument-dependent lookup when a value is
 * assigned to a json or read with get.
 */
#pragma once
// Wire forms of the robot API's enums and records. Enums travel as their
// enumerator names through one (value, text) table each: the first row is the
// fallback in both directions and, where two rows share a value, the earlier
// row gives the text. Every enumerator the controller may send has a row
// (a stepping runtime or an idle axis must not read as another state).

#include <nlohmann/json.hpp>

#include "orvo/api_types.h"

namespace telm {
namespace common_interface {

// Each table is matched by exact comparison, so an unlisted or differently cased text reads as the
// first row. That is Running here, NoController for robot modes, Undefined for safety modes,
// Poweroff for joint states and FATAL for trace levels. A non-string value reads the same way and
// never throws.
NLOHMANN_JSON_SERIALIZE_ENUM(RuntimeState, {
    {RuntimeState::Running, "Running"}, {RuntimeState::Retracting, "Retracting"},
    {RuntimeState::Pausing, "Pausing"}, {RuntimeState::Paused, "Paused"},
    {RuntimeState::Stepping, "Stepping"}, {RuntimeState::Stopping, "Stopping"}, {RuntimeState::Stopped, "Stopped"},
    {RuntimeState::Aborting, "Aborting"}})

NLOHMANN_JSON_SERIALIZE_ENUM(RobotModeType, {
    {RobotModeType::NoController, "NoController"}, {RobotModeType::Disconnected, "Disconnected"},
    {RobotModeType::ConfirmSafety, "ConfirmSafety"}, {RobotModeType::Booting, "Booting"},
    {RobotModeType::PowerOff, "PowerOff"}, {RobotModeType::PowerOn, "PowerOn"},
    {RobotModeType::Idle, "Idle"}, {RobotModeType::BrakeReleasing, "BrakeReleasing"},
    {RobotModeType::BackDrive, "BackDrive"}, {RobotModeType::Running, "Running"},
    {RobotModeType::Maintaince, "Maintaince"}, {RobotModeType::Error, "Error"},
    {RobotModeType::PowerOffing, "PowerOffing"}})

NLOHMANN_JSON_SERIALIZE_ENUM(AxisModeType, {
    {AxisModeType::NoController, "NoController"}, {AxisModeType::Disconnected, "Disconnected"},
    {AxisModeType::PowerOff, "PowerOff"}, {AxisModeType::BrakeReleasing, "BrakeReleasing"},
    {AxisModeType::Idle, "Idle"}, {AxisModeType::Running, "Running"}, {AxisModeType::Fault, "Fault"}})

NLOHMANN_JSON_SERIALIZE_ENUM(SafetyModeType, {
    {SafetyModeType::Undefined, "Undefined"}, {SafetyModeType::Normal, "Normal"},
    {SafetyModeType::ReducedMode, "ReducedMode"}, {SafetyModeType::Recovery, "Recovery"},
    {SafetyModeType::Violation, "Violation"}, {SafetyModeType::ProtectiveStop, "ProtectiveStop"},
    {SafetyModeType::SafeguardStop, "SafeguardStop"},
    {SafetyModeType::SystemEmergencyStop, "SystemEmergencyStop"},
    {SafetyModeType::RobotEmergencyStop, "RobotEmergencyStop"}, {SafetyModeType::Fault, "Fault"}})

NLOHMANN_JSON_SERIALIZE_ENUM(OperationalModeType, {
    {OperationalModeType::Disabled, "Disabled"}, {OperationalModeType::Automatic, "Automatic"},
    {OperationalModeType::Manual, "Manual"}})

NLOHMANN_JSON_SERIALIZE_ENUM(RobotControlModeType, {
    {RobotControlModeType::Unknown, "Unknown"}, {RobotControlModeType::Position, "Position"},
    {RobotControlModeType::Speed, "Speed"}, {RobotControlModeType::Servo, "Servo"},
    {RobotControlModeType::Freedrive, "Freedrive"}, {RobotControlModeType::Force, "Force"},
    {RobotControlModeType::Torque, "Torque"}, {RobotControlModeType::Collision, "Collision"}})

NLOHMANN_JSON_SERIALIZE_ENUM(JointServoModeType, {
    {JointServoModeType::Unknown, "Unknown"}, {JointServoModeType::Open, "Open"},
    {JointServoModeType::Current, "Current"}, {JointServoModeType::Velocity, "Velocity"},
    {JointServoModeType::Position, "Position"}, {JointServoModeType::Torque, "Torque"}})

NLOHMANN_JSON_SERIALIZE_ENUM(JointStateType, {
    {JointStateType::Poweroff, "Poweroff"}, {JointStateType::Idle, "Idle"},
    {JointStateType::Fault, "Fault"}, {JointStateType::Running, "Running"},
    {JointStateType::Bootload, "Bootload"}})

NLOHMANN_JSON_SERIALIZE_ENUM(StandardOutputRunState, {
    {StandardOutputRunState::None, "None"},
    {StandardOutputRunState::Handguiding, "Handguiding"},
    {StandardOutputRunState::PowerOn, "PowerOn"},
    {StandardOutputRunState::StopLow, "StopLow"},
    {StandardOutputRunState::StopHigh, "StopHigh"},
    {StandardOutputRunState::RunningHigh, "RunningHigh"},
    {StandardOutputRunState::PausedHigh, "PausedHigh"},
    {StandardOutputRunState::AtHome, "AtHome"},
    {StandardOutputRunState::InternalEmergencyStop, "InternalEmergencyStop"},
    {StandardOutputRunState::ExternalEmergencyStop, "ExternalEmergencyStop"},
    {StandardOutputRunState::RobotEmergencyStop, "RobotEmergencyStop"},
    {StandardOutputRunState::SystemEmergencyStop, "SystemEmergencyStop"},
    {StandardOutputRunState::SystemError, "SystemError"},
    {StandardOutputRunState::NotSystemError, "NotSystemError"},
    {StandardOutputRunState::RobotOperable, "RobotOperable"}})

NLOHMANN_JSON_SERIALIZE_ENUM(StandardInputAction, {
    {StandardInputAction::Default, "Default"}, {StandardInputAction::Handguide, "Handguide"},
    {StandardInputAction::PowerOn, "PowerOn"}, {StandardInputAction::StartProgram, "StartProgram"},
    {StandardInputAction::StopProgram, "StopProgram"},
    {StandardInputAction::PauseProgram, "PauseProgram"},
    {StandardInputAction::ResumeProgram, "ResumeProgram"},
    {StandardInputAction::SlowDown1, "SlowDown1"}, {StandardInputAction::SlowDown2, "SlowDown2"},
    {StandardInputAction::xSlowDown1, "xSlowDown1"}, {StandardInputAction::xSlowDown2, "xSlowDown2"},
    {StandardInputAction::SafeStop, "SafeStop"}, {StandardInputAction::RunningGuard, "RunningGuard"},
    {StandardInputAction::PowerOff, "PowerOff"},
    {StandardInputAction::MoveToFirstPoint, "MoveToFirstPoint"},
    {StandardInputAction::PopupDismiss, "PopupDismiss"}, {StandardInputAction::GoHome, "GoHome"}})

NLOHMANN_JSON_SERIALIZE_ENUM(TaskFrameType, {
    {NONE, "NONE"}, {FRAME_FORCE, "FRAME_FORCE"}, {POINT_FORCE, "POINT_FORCE"},
    {MOTION_FORCE, "MOTION_FORCE"}, {TOOL_FORCE, "TOOL_FORCE"}})

NLOHMANN_JSON_SERIALIZE_ENUM(EnvelopingShape, {{Cube, "Cube"}, {Column, "Column"}, {Stl, "Stl"}})

NLOHMANN_JSON_SERIALIZE_ENUM(PayloadIdentifyMoveAxis, {
    {Joint_2_6, "Joint_2_6"}, {Joint_3_6, "Joint_3_6"}, {Joint_4_6, "Joint_4_6"},
    {Joint_4_5_6, "Joint_4_5_6"}})

NLOHMANN_JSON_SERIALIZE_ENUM(TraceLevel, {
    {FATAL, "FATAL"}, {ERROR, "ERROR"}, {WARNING, "WARNING"}, {INFO, "INFO"}, {DEBUG, "DEBUG"}})

NLOHMANN_JSON_SERIALIZE_ENUM(SafeguedStopType, {
    {None, "None"}, {SafeguedStopIOInput, "SafeguedStopIOInput"},
    {SafeguedStop3PE, "SafeguedStop3PE"}, {SafeguedStopOperational, "SafeguedStopOperational"}})

// ---- records sent to the controller ----

inline void to_json(nlohmann::json& j, const WObjectData& d) {
    // The keys are the wire names the controller reads; renaming one changes the message. Each
    // field goes through its own conversion.
    j = nlohmann::json{{"remote_tool", d.remote_tool},
                       {"attach_frame", d.attach_frame},
                       {"user_coord", d.user_coord},
                       {"obj_coord", d.obj_coord}};
}

inline void to_json(nlohmann::json& j, const CircleParameters& c) {
    // Ten keys, written whatever the motion uses; nothing is left out for defaults.
    j = nlohmann::json{{"pose_via", c.pose_via}, {"pose_to", c.pose_to},
                       {"a", c.a},               {"v", c.v},
                       {"blend_radius", c.blend_radius}, {"duration", c.duration},
                       {"helix", c.helix},       {"spiral", c.spiral},
                       {"direction", c.direction}, {"loop_times", c.loop_times}};
}

inline void to_json(nlohmann::json& j, const SpiralParameters& s) {
    // Five keys; frame and plane are passed through their own conversions.
    j = nlohmann::json{{"frame", s.frame}, {"plane", s.plane}, {"angle", s.angle},
                       {"spiral", s.spiral}, {"helix", s.helix}};
}

inline void to_json(nlohmann::json& j, const Enveloping& e) {
    // shape goes through the EnvelopingShape table, so it travels as "Cube", "Column" or "Stl",
    // and an unlisted value is written as "Cube".
    j = nlohmann::json{{"shape", e.shape}, {"ep_args", e.ep_args}, {"stl_path", e.stl_path}};
}

inline void to_json(nlohmann::json& j, const TrajConfig& t) {
    // Each enveloping is written with the Enveloping to_json above, and move_axis as its table
    // text.
    j = nlohmann::json{{"envelopings", t.envelopings},
                       {"move_axis", t.move_axis},
                       {"init_joint", t.init_joint},
                       {"upper_joint_bound", t.upper_joint_bound},
                       {"lower_joint_bound", t.lower_joint_bound},
                       {"max_velocity", t.max_velocity},
                       {"max_acceleration", t.max_acceleration}};
}

namespace detail {

// Not a to_json overload, so a LimitSet has no JSON conversion of its own. It writes the eighteen
// limits of one set, for the safety range writer only.
inline nlohmann::json limitSetJson(const RobotSafetyParameterRange::LimitSet& s) {
    return nlohmann::json{{"power", s.power},
                {"momentum", s.momentum},
                {"stop_time", s.stop_time},
                {"stop_distance", s.stop_distance},
                {"reduced_entry_time", s.reduced_entry_time},
                {"reduced_entry_distance", s.reduced_entry_distance},
                {"tcp_speed", s.tcp_speed},
                {"elbow_speed", s.elbow_speed},
                {"tcp_force", s.tcp_force},
                {"elbow_force", s.elbow_force},
                {"qmin", s.qmin},
                {"qmax", s.qmax},
                {"qdmax", s.qdmax},
                {"joint_torque", s.joint_torque},
                {"tool_orientation", s.tool_orientation},
                {"tool_deviation", s.tool_deviation},
                {"planes", s.planes},
                {"restrict_elbow", s.restrict_elbow}};
}

}  // namespace detail

// Every entry of the fixed-size tables is written, in use or not. The two
// reduced-mode entry limits travel too: a safety limit the caller set is
// never dropped on the way to the controller.
inline void to_json(nlohmann::json& j, const RobotSafetyParameterRange& r) {
    nlohmann::json params = nlohmann::json::array();
    // The array keeps the order of r.params, so element i on the wire is r.params[i].
    for (const auto& s : r.params) params.push_back(detail::limitSetJson(s));
    nlohmann::json trigger_planes = nlohmann::json::array();
    for (const auto& t : r.trigger_planes)
        trigger_planes.push_back({{"plane", t.plane}, {"restrict_elbow", t.restrict_elbow}});
    nlohmann::json cubic = nlohmann::json::array();
    for (const auto& c : r.cubic)
        cubic.push_back({{"orig", c.orig}, {"size", c.size}, {"restrict_elbow", c.restrict_elbow}});

    // nlohmann::json objects sort their keys, so the wire order is alphabetical, not the order of
    // the assignments below.
    nlohmann::json out = nlohmann::json::object();
    // The checksum is passed on as given; it is not computed here.
    out["crc32"] = r.crc32;
    out["params"] = std::move(params);
    out["trigger_planes"] = std::move(trigger_planes);
    out["cubic"] = std::move(cubic);
    out["tools"] = r.tools;
    out["tool_inclination"] = r.tool_inclination;
    out["tool_azimuth"] = r.tool_azimuth;
    out["safety_home"] = r.safety_home;
    // The eighteen IO words, nine inputs and nine outputs, are each copied as uint32_t. A new word
    // needs only a row here.
    const std::pair<const char*, uint32_t> words[] = {
        {"safety_input_emergency_stop", r.safety_input_emergency_stop},
        {"safety_input_safeguard_stop", r.safety_input_safeguard_stop},
        {"safety_input_safeguard_reset", r.safety_input_safeguard_reset},
        {"safety_input_auto_safeguard_stop", r.safety_input_auto_safeguard_stop},
        {"safety_input_auto_safeguard_reset", r.safety_input_auto_safeguard_reset},
        {"safety_input_three_position_switch", r.safety_input_three_position_switch},
        {"safety_input_operational_mode", r.safety_input_operational_mode},
        {"safety_input_reduced_mode", r.safety_input_reduced_mode},
        {"safety_input_handguide", r.safety_input_handguide},
        {"safety_output_emergency_stop", r.safety_output_emergency_stop},
        {"safety_output_not_emergency_stop", r.safety_output_not_emergency_stop},
        {"safety_output_robot_moving", r.safety_output_robot_moving},
        {"safety_output_robot_steady", r.safety_output_robot_steady},
        {"safety_output_reduced_mode", r.safety_output_reduced_mode},
        {"safety_output_not_reduced_mode", r.safety_output_not_reduced_mode},
        {"safety_output_safe_home", r.safety_output_safe_home},
        {"safety_output_robot_not_stopping", r.safety_output_robot_not_stopping},
        {"safety_output_safetyguard_stop", r.safety_output_safetyguard_stop},
    };
    for (const auto& [key, value] : words) out[key] = value;
    out["tp_3pe_for_handguide"] = r.tp_3pe_for_handguide;
    out["allow_manual_high_speed"] = r.allow_manual_high_speed;
    // j is replaced as a whole, so nothing it held before survives.
    j = std::move(out);
}

// A message that cannot be read (missing key, wrong kind) keeps what was read
// before the failure and gets code -1; nothing is thrown.
inline void from_json(const nlohmann::json& j, RobotMsg& m) {
    // Fields are read in the order level, timestamp, code, source, args. If "source" is missing,
    // level and timestamp are set, code is read and then replaced by -1, and source and args keep
    // whatever m held before.
    try {
        m.level = j.at("level").get<TraceLevel>();
        const auto& timestamp = j.at("timestamp");  // a number or a boolean
        // A boolean timestamp becomes 0 or 1; a string throws, and the message gets code -1.
        m.timestamp = timestamp.is_boolean() ? uint64_t(timestamp.get<bool>()) : timestamp.get<uint64_t>();
        m.code = j.at("code").get<int>();
        m.source = j.at("source").get<std::string>();
        // Every element must be a string; a single number in the list fails the whole message.
        m.args = j.at("args").get<std::vector<std::string>>();
    } catch (const nlohmann::json::exception&) {
        // at() throws out_of_range for a missing key and get throws type_error for a wrong kind;
        // both derive from json::exception and end here.
        m.code = -1;
    }
}

}  // namespace common_interface
}  // namespace telm
