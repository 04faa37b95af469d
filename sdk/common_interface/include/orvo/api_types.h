/*
 * Plain value types shared by the interface classes: controller-numbered enums, fixed-length array
 * aliases, tuple aliases for multi-part results, and records the API either sends or receives.
 * Every scalar member has a default initializer, so a default-constructed record holds zeros (or
 * its enum's named first enumerator) except tp_3pe_for_handguide, which starts at 1. Vectors start
 * empty and carry no fixed length, while std::array members fix their count in the type.
 */
#pragma once
// Records, enums and fixed aliases of the robot API (no JSON here: see
// bindings/jsonrpc/api_json.h for their wire forms).

#include <array>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace telm {
namespace common_interface {

// ---- enums (values as the controller defines them) ----
enum class RuntimeState : int {
    // Scoped, with contiguous values 0 to 7; an int from the wire becomes one by static_cast, and
    // a number outside 0 to 7 still yields a value, just one with no name.
    Running = 0, Retracting = 1, Pausing = 2, Paused = 3, Stepping = 4, Stopping = 5, Stopped = 6,
    Aborting = 7
};
// NoController is the only negative value, so the int underneath must stay signed for -1 to
// survive the conversion.
enum class RobotModeType : int {
    NoController = -1, Disconnected = 0, ConfirmSafety = 1, Booting = 2, PowerOff = 3, PowerOn = 4,
    Idle = 5, BrakeReleasing = 6, BackDrive = 7, Running = 8, Maintaince = 9, Error = 10,
    PowerOffing = 11
};
enum class AxisModeType : int {
    NoController = -1, Disconnected = 0, PowerOff = 1, BrakeReleasing = 2, Idle = 3, Running = 4,
    Fault = 5
};
enum class SafetyModeType : int {
    Undefined = 0, Normal = 1, ReducedMode = 2, Recovery = 3, Violation = 4, ProtectiveStop = 5,
    SafeguardStop = 6, SystemEmergencyStop = 7, RobotEmergencyStop = 8, Fault = 9
};
enum class OperationalModeType : int { Disabled = 0, Automatic = 1, Manual = 2 };
enum class RobotControlModeType : int {
    Unknown = 0, Position = 1, Speed = 2, Servo = 3, Freedrive = 4, Force = 5, Torque = 6,
    Collision = 7
};
// Unknown is -1 here as well, so this enum also needs a signed underlying type.
enum class JointServoModeType : int {
    Unknown = -1, Open = 0, Current = 1, Velocity = 2, Position = 3, Torque = 4
};
// No enumerator has the value 1, so casting 1 gives an unnamed value that a switch over the named
// cases does not match.
enum class JointStateType : int { Poweroff = 0, Idle = 2, Fault = 3, Running = 4, Bootload = 5 };
enum class StandardOutputRunState : int {
    None = 0, StopLow = 1, StopHigh = 2, RunningHigh = 3, PausedHigh = 4, AtHome = 5,
    Handguiding = 6, PowerOn = 7, RobotEmergencyStop = 8, SystemEmergencyStop = 9,
    // InternalEmergencyStop and ExternalEmergencyStop reuse 8 and 9, so they compare equal to
    // RobotEmergencyStop and SystemEmergencyStop. A switch may list only one name per value, and
    // the number 8 cannot tell which of its two names was meant.
    InternalEmergencyStop = 8, ExternalEmergencyStop = 9, SystemError = 10, NotSystemError = 11,
    RobotOperable = 12
};
enum class StandardInputAction : int {
    Default = 0, Handguide = 1, GoHome = 2, StartProgram = 3, StopProgram = 4, PauseProgram = 5,
    PopupDismiss = 6, PowerOn = 7, PowerOff = 8, ResumeProgram = 9, SlowDown1 = 10, SlowDown2 = 11,
    SafeStop = 12, RunningGuard = 13, MoveToFirstPoint = 14, xSlowDown1 = 15, xSlowDown2 = 16
};
enum class SafetyInputAction : int {
    Unassigned = 0, EmergencyStop = 1, SafeguardStop = 2, SafeguardReset = 3,
    ThreePositionSwitch = 4, OperationalMode = 5, HandGuide = 6, ReducedMode = 7,
    AutomaticModeSafeguardStop = 8, AutomaticModeSafeguardReset = 9
};
enum class SafetyOutputRunState : int {
    Unassigned = 0, SystemEmergencyStop = 1, NotSystemEmergencyStop = 2, RobotMoving = 3,
    RobotNotMoving = 4, ReducedMode = 5, NotReducedMode = 6, SafeHome = 7, RobotNotStopping = 8
};
// Unscoped, like the enums below it: the enumerators are names in common_interface itself and
// convert to their integer implicitly, whereas the scoped enums above need static_cast.
enum TaskFrameType : unsigned int {
    NONE = 0, POINT_FORCE = 1, FRAME_FORCE = 2, MOTION_FORCE = 3, TOOL_FORCE = 4
};
enum EnvelopingShape : int { Cube = 1, Column = 2, Stl = 3 };
enum PayloadIdentifyMoveAxis : int { Joint_2_6 = 0, Joint_3_6 = 1, Joint_4_6 = 2, Joint_4_5_6 = 3 };
// Same numbers as LogLevel's first five levels (FATAL 0 through DEBUG 4), so a value maps to a
// LogLevel by its number; LOGLEVEL_BACKTRACE (5) has no counterpart here.
enum TraceLevel : unsigned int { FATAL = 0, ERROR = 1, WARNING = 2, INFO = 3, DEBUG = 4 };
enum SafeguedStopType : int {
    None = 0, SafeguedStopIOInput = 1, SafeguedStop3PE = 2, SafeguedStopOperational = 3
};

// ---- fixed aliases ----
using Vector3d = std::array<double, 3>;
using Vector4d = std::array<double, 4>;
using Vector3f = std::array<float, 3>;
using Vector4f = std::array<float, 4>;
using Vector6f = std::array<float, 6>;

using ResultWithErrno = std::tuple<std::vector<double>, int>;
using ResultWithErrno1 = std::tuple<std::vector<std::vector<double>>, int>;
// mass, centre of gravity, aom, inertia
using Payload = std::tuple<double, std::vector<double>, std::vector<double>, std::vector<double>>;
// force offset, centre of mass, mass, angle, calibration error
using ForceSensorCalibResultWithError =
    std::tuple<std::vector<double>, std::vector<double>, double, std::vector<double>, double>;

// ---- records ----

/// The controller's safety configuration (sent only).
struct RobotSafetyParameterRange {
    struct LimitSet {
        float power = 0, momentum = 0, stop_time = 0, stop_distance = 0, reduced_entry_time = 0,
              reduced_entry_distance = 0, tcp_speed = 0, elbow_speed = 0, tcp_force = 0,
              elbow_force = 0;
        // These four vectors start empty; their lengths are set by whoever fills the record, not
        // by the type.
        std::vector<float> qmin, qmax, qdmax, joint_torque;
        Vector3f tool_orientation{};
        float tool_deviation = 0;
        std::array<Vector4f, 8> planes{};
        std::array<int, 8> restrict_elbow{};
    };
    struct TriggerPlane {
        Vector4f plane{};
        int restrict_elbow = 0;
    };
    struct Cubic {
        Vector6f orig{};
        Vector3f size{};
        int restrict_elbow = 0;
    };

    uint32_t crc32 = 0;
    // Exactly two limit sets, fixed by the array; the {} value-initialises each one, so every
    // member inside starts at its own default.
    std::array<LimitSet, 2> params{};
    std::array<TriggerPlane, 8> trigger_planes{};
    std::array<Cubic, 10> cubic{};
    std::array<Vector4f, 3> tools{};
    float tool_inclination = 0;
    float tool_azimuth = 0;
    std::vector<float> safety_home;
    uint32_t safety_input_emergency_stop = 0, safety_input_safeguard_stop = 0,
             safety_input_safeguard_reset = 0, safety_input_auto_safeguard_stop = 0,
             safety_input_auto_safeguard_reset = 0, safety_input_three_position_switch = 0,
             safety_input_operational_mode = 0, safety_input_reduced_mode = 0,
             safety_input_handguide = 0;
    uint32_t safety_output_emergency_stop = 0, safety_output_not_emergency_stop = 0,
             safety_output_robot_moving = 0, safety_output_robot_steady = 0,
             safety_output_reduced_mode = 0, safety_output_not_reduced_mode = 0,
             safety_output_safe_home = 0, safety_output_robot_not_stopping = 0,
             safety_output_safetyguard_stop = 0;
    int tp_3pe_for_handguide = 1;
    int allow_manual_high_speed = 0;
};

/// A work-object setting (sent only).
struct WObjectData {
    bool remote_tool = false;
    std::string attach_frame;
    std::vector<double> user_coord;
    std::vector<double> obj_coord;
};

/// Parameters of a circular move (sent only).
struct CircleParameters {
    std::vector<double> pose_via;
    std::vector<double> pose_to;
    double a = 0, v = 0, blend_radius = 0, duration = 0, helix = 0, spiral = 0, direction = 0;
    int loop_times = 0;
};

/// Parameters of a spiral move (sent only).
struct SpiralParameters {
    std::vector<double> frame;
    int plane = 0;
    double angle = 0, spiral = 0, helix = 0;
};

/// One enveloping body of a payload-identification trajectory (sent only).
struct Enveloping {
    // Defaults to Cube, whose value is 1; EnvelopingShape has no zero enumerator, so a zero-filled
    // shape would name no shape.
    EnvelopingShape shape = Cube;
    std::vector<double> ep_args;
    std::string stl_path;
};

/// Configuration of a payload-identification trajectory (sent only).
struct TrajConfig {
    std::vector<Enveloping> envelopings;
    PayloadIdentifyMoveAxis move_axis = Joint_2_6;
    std::vector<double> init_joint;
    std::vector<double> upper_joint_bound;
    std::vector<double> lower_joint_bound;
    std::vector<double> max_velocity;
    std::vector<double> max_acceleration;
};

/// One robot message from the controller (received only).
struct RobotMsg {
    uint64_t timestamp = 0;
    // Defaults to FATAL because that is the zero value, so a message whose level was never filled
    // in reads as fatal.
    TraceLevel level = FATAL;
    int code = 0;
    std::string source;
    std::vector<std::string> args;
};

}  // namespace common_interface
}  // namespace telm
