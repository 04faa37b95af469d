// The getters of the state cache: each answers from the selected robot's
// record under the lock, or the documented value when no robot is selected.
// Also the operations this cache declares but does not provide.

#include "qt_log.h"
#include "rigport/realtime_robot_state.h"

namespace telm::orvo_sdk {
namespace {

// Fallback DH table for when no robot is selected: each of the five keys a, d, alpha, theta and
// beta is set to six zeros, so a lookup of any of those keys for joints 0 to 5 finds 0.0 rather
// than a missing entry.
DhParameters zeroDh() {
    DhParameters dh;
    for (const char* key : {"a", "d", "alpha", "theta", "beta"})
        dh[key] = std::vector<double>(6, 0.0);
    return dh;
}

// Reads one element of a vector, or the value-initialized T (false for bool, 0.0 for double) when
// the index is outside the vector, so the indexed I/O getters below never read past the end.
template <class T>
T bounded(const std::vector<T>& values, int index) {
    // The size is cast to int and compared with the signed index. This way a negative index fails
    // the first test instead of being converted to a huge unsigned value. Example with an
    // 8-element vector: index 3 returns values[3], while index 8 and index -1 both return T{}.
    return index >= 0 && index < static_cast<int>(values.size())
               ? values[static_cast<std::size_t>(index)]
               : T{};
}

}  // namespace

// Shared body of the per-robot getters. It takes a pointer to a RobotInfo member and copies that
// member out of the selected robot's record. It returns the caller's none value when no robot is
// selected. An explicit template argument with a braced none of {} means the fallback is a
// value-initialized T.
template <class T>
T RealtimeRobotState::selected(T RobotInfo::*field, T none) {
    // The lock is held until the copy in the return statement is made, so the caller gets a
    // snapshot that a concurrent writer holding rtde_mtx_ cannot change halfway.
    std::lock_guard<std::mutex> lock(rtde_mtx_);
    // A valid selection lies in [0, kSlots). Any other index, such as -1 or kSlots itself, takes
    // the fallback instead of indexing info_.
    if (robot_index_ < 0 || robot_index_ >= kSlots) return none;
    return info_[static_cast<std::size_t>(robot_index_)].*field;
}

// These few getters read fields kept once for the whole cache, not per robot, so they answer the
// same way whether or not a robot is selected.
std::vector<std::string> RealtimeRobotState::getRobotNames() {
    std::lock_guard<std::mutex> lock(rtde_mtx_);
    return names_;
}

int RealtimeRobotState::getLineNumber() {
    std::lock_guard<std::mutex> lock(rtde_mtx_);
    return line_;
}

int RealtimeRobotState::getThreadID() {
    std::lock_guard<std::mutex> lock(rtde_mtx_);
    return tid_;
}

RuntimeState RealtimeRobotState::getRuntimeState() {
    std::lock_guard<std::mutex> lock(rtde_mtx_);
    return runtime_state_;
}

// Names, values and errors are copied by three separate calls, each taking the lock on its own. A
// caller reading all three may therefore get them from different updates.
std::vector<std::string> RealtimeRobotState::getModbusSignalNames() {
    std::lock_guard<std::mutex> lock(rtde_mtx_);
    return modbus_names_;
}

std::vector<int> RealtimeRobotState::getModbusSignalValues() {
    std::lock_guard<std::mutex> lock(rtde_mtx_);
    return modbus_signals_;
}

std::vector<int> RealtimeRobotState::getModbusSignalErrors() {
    std::lock_guard<std::mutex> lock(rtde_mtx_);
    return modbus_signals_errors_;
}

// The three type getters share the same fallback string, returned whenever no robot is selected.
std::string RealtimeRobotState::getRobotType() {
    return selected<std::string>(&RobotInfo::robot_type_, "unkown");
}
std::string RealtimeRobotState::getRobotSubType() {
    return selected<std::string>(&RobotInfo::robot_subtype_, "unkown");
}
std::string RealtimeRobotState::getControlBoxType() {
    return selected<std::string>(&RobotInfo::cb_type_, "unkown");
}
// With no robot selected the degree of freedom falls back to 6, not 0. This matches the six-entry
// fallbacks used elsewhere in this file.
int RealtimeRobotState::getDof() { return selected<int>(&RobotInfo::dof_, int{6}); }
// With no robot selected, the fallback payload has mass 0.0 and empty remaining parts.
Payload RealtimeRobotState::getPayload() {
    return selected<Payload>(&RobotInfo::actual_payload_, Payload{0.0, {}, {}, {}});
}
// Every vector getter of this kind answers an empty vector when no robot is selected, so a caller
// must check the size before indexing a joint.
std::vector<double> RealtimeRobotState::getJointPositions() {
    return selected<std::vector<double>>(&RobotInfo::actual_q_, {});
}
std::vector<double> RealtimeRobotState::getJointCurrents() {
    return selected<std::vector<double>>(&RobotInfo::actual_current_, {});
}
std::vector<double> RealtimeRobotState::getTcpPose() {
    return selected<std::vector<double>>(&RobotInfo::actual_TCP_pose_, {});
}
std::vector<double> RealtimeRobotState::getTcpSpeed() {
    return selected<std::vector<double>>(&RobotInfo::actual_TCP_speed_, {});
}
std::vector<double> RealtimeRobotState::getToolPose() {
    return selected<std::vector<double>>(&RobotInfo::actual_tool_pose_, {});
}
std::vector<double> RealtimeRobotState::getJointVoltages() {
    return selected<std::vector<double>>(&RobotInfo::joint_voltages_, {});
}
std::vector<double> RealtimeRobotState::getJointTemperatures() {
    return selected<std::vector<double>>(&RobotInfo::joint_temperatures_, {});
}
std::vector<JointStateType> RealtimeRobotState::getJointState() {
    return selected<std::vector<JointStateType>>(&RobotInfo::joint_mode_, {});
}
// The enum getters fall back to Disconnected, Undefined and Disabled respectively when no robot is
// selected.
RobotModeType RealtimeRobotState::getRobotModeType() {
    return selected<RobotModeType>(&RobotInfo::robot_mode_, RobotModeType::Disconnected);
}
SafetyModeType RealtimeRobotState::getSafetyModeType() {
    return selected<SafetyModeType>(&RobotInfo::safety_mode_, SafetyModeType::Undefined);
}
OperationalModeType RealtimeRobotState::getOperationalMode() {
    return selected<OperationalModeType>(&RobotInfo::operational_mode_,
                                         OperationalModeType::Disabled);
}
bool RealtimeRobotState::isLinkModeEnabled() {
    return selected<bool>(&RobotInfo::link_mode_, bool{false});
}
bool RealtimeRobotState::isFreedriveEnabled() {
    return selected<bool>(&RobotInfo::freedrive_enabled_, bool{false});
}
double RealtimeRobotState::getMainVoltage() {
    return selected<double>(&RobotInfo::actual_main_voltage_, double{0.0});
}
double RealtimeRobotState::getRobotVoltage() {
    return selected<double>(&RobotInfo::actual_robot_voltage_, double{0.0});
}
double RealtimeRobotState::getRobotCurrent() {
    return selected<double>(&RobotInfo::actual_robot_current_, double{0.0});
}
double RealtimeRobotState::getMainCurrent() {
    return selected<double>(&RobotInfo::actual_robot_current_, double{0.0});
}
double RealtimeRobotState::getControlBoxTemperature() {
    return selected<double>(&RobotInfo::cb_temperature_, double{0.0});
}
double RealtimeRobotState::getControlBoxHumidity() {
    return selected<double>(&RobotInfo::cb_humidity_, double{0.0});
}
int RealtimeRobotState::getCollisionLevel() {
    return selected<int>(&RobotInfo::collision_level_, int{0});
}
int RealtimeRobotState::getSlowDownLevel() {
    return selected<int>(&RobotInfo::slow_down_level_, int{0});
}
// Unique-id getters answer an empty string when no robot is selected.
std::string RealtimeRobotState::getToolUniqueId() {
    return selected<std::string>(&RobotInfo::tool_uuid_, {});
}
std::string RealtimeRobotState::getMasterBoardUniqueId() {
    return selected<std::string>(&RobotInfo::mb_uuid_, {});
}
std::string RealtimeRobotState::getSlaveBoardUniqueId() {
    return selected<std::string>(&RobotInfo::sb_uuid_, {});
}
std::string RealtimeRobotState::getPedestalUniqueId() {
    return selected<std::string>(&RobotInfo::pedestal_uuid_, {});
}
std::vector<std::string> RealtimeRobotState::getJointUniqueIds() {
    return selected<std::vector<std::string>>(&RobotInfo::joint_uuids_, {});
}
// Firmware and hardware version getters answer an empty vector or 0 when no robot is selected.
std::vector<int> RealtimeRobotState::getJointFirmwareVersions() {
    return selected<std::vector<int>>(&RobotInfo::joint_fw_, {});
}
std::vector<int> RealtimeRobotState::getJointHardwareVersions() {
    return selected<std::vector<int>>(&RobotInfo::joint_hw_, {});
}
int RealtimeRobotState::getToolFirmwareVersion() {
    return selected<int>(&RobotInfo::tool_fw_, int{0});
}
int RealtimeRobotState::getToolHardwareVersion() {
    return selected<int>(&RobotInfo::tool_hw_, int{0});
}
int RealtimeRobotState::getMasterBoardFirmwareVersion() {
    return selected<int>(&RobotInfo::m_ifb_fw_, int{0});
}
int RealtimeRobotState::getMasterBoardHardwareVersion() {
    return selected<int>(&RobotInfo::m_ifb_hw_, int{0});
}
int RealtimeRobotState::getSlaveBoardFirmwareVersion() {
    return selected<int>(&RobotInfo::s_ifb_fw_, int{0});
}
int RealtimeRobotState::getSlaveBoardHardwareVersion() {
    return selected<int>(&RobotInfo::s_ifb_hw_, int{0});
}
int RealtimeRobotState::getPedestalFirmwareVersion() {
    return selected<int>(&RobotInfo::pedestal_fw_, int{0});
}
int RealtimeRobotState::getPedestalHardwareVersion() {
    return selected<int>(&RobotInfo::pedestal_hw_, int{0});
}
// Channel counts fall back to 0. A loop bounded by one of these counts therefore runs no
// iterations when no robot is selected.
int RealtimeRobotState::getStandardDigitalInputNum() {
    return selected<int>(&RobotInfo::standardDigitalInputNum_, int{0});
}
int RealtimeRobotState::getToolDigitalInputNum() {
    return selected<int>(&RobotInfo::toolDigitalInputNum_, int{0});
}
int RealtimeRobotState::getConfigurableDigitalInputNum() {
    return selected<int>(&RobotInfo::configurableDigitalInputNum_, int{0});
}
int RealtimeRobotState::getStandardDigitalOutputNum() {
    return selected<int>(&RobotInfo::standardDigitalOutputNum_, int{0});
}
int RealtimeRobotState::getToolDigitalOutputNum() {
    return selected<int>(&RobotInfo::toolDigitalOutputNum_, int{0});
}
int RealtimeRobotState::getConfigurableDigitalOutputNum() {
    return selected<int>(&RobotInfo::configurableDigitalOutputNum_, int{0});
}
int RealtimeRobotState::getStandardAnalogInputNum() {
    return selected<int>(&RobotInfo::standardAnalogInputNum_, int{0});
}
int RealtimeRobotState::getToolAnalogInputNum() {
    return selected<int>(&RobotInfo::toolAnalogInputNum_, int{0});
}
int RealtimeRobotState::getStandardAnalogOutputNum() {
    return selected<int>(&RobotInfo::standardAnalogOutputNum_, int{0});
}
int RealtimeRobotState::getToolAnalogOutputNum() {
    return selected<int>(&RobotInfo::toolAnalogOutputNum_, int{0});
}
int RealtimeRobotState::getStaticLinkInputNum() {
    return selected<int>(&RobotInfo::staticLinkInputNum_, int{0});
}
int RealtimeRobotState::getStaticLinkOutputNum() {
    return selected<int>(&RobotInfo::staticLinkOutputNum_, int{0});
}
// zeroDh() is evaluated on every call, before selected runs, even when a robot is selected and the
// fallback is discarded.
DhParameters RealtimeRobotState::getRealDHParam() {
    return selected<DhParameters>(&RobotInfo::dh_, zeroDh());
}
DhParameters RealtimeRobotState::getTheoryDHParam() {
    return selected<DhParameters>(&RobotInfo::threory_dh_, zeroDh());
}
std::vector<double> RealtimeRobotState::getJointMaxPositions() {
    return selected<std::vector<double>>(&RobotInfo::joint_max_positions_, {});
}
std::vector<double> RealtimeRobotState::getJointMinPositions() {
    return selected<std::vector<double>>(&RobotInfo::joint_min_positions_, {});
}
std::vector<double> RealtimeRobotState::getJointMaxSpeeds() {
    return selected<std::vector<double>>(&RobotInfo::joint_max_speeds_, {});
}
std::vector<double> RealtimeRobotState::getJointMaxAccelerations() {
    return selected<std::vector<double>>(&RobotInfo::joint_max_accelerations_, {});
}
std::vector<double> RealtimeRobotState::getTcpMaxSpeeds() {
    return selected<std::vector<double>>(&RobotInfo::tcp_max_speeds_, {});
}
std::vector<double> RealtimeRobotState::getTcpMaxAccelerations() {
    return selected<std::vector<double>>(&RobotInfo::tcp_max_accelerations_, {});
}
// The fallback gravity vector is {0.0, 0.0, -9.81}, not an empty vector, unlike the other vector
// getters.
std::vector<double> RealtimeRobotState::getGravity() {
    return selected<std::vector<double>>(&RobotInfo::gravity_, {0.0, 0.0, -9.81});
}
bool RealtimeRobotState::isSimulationEnabled() {
    return selected<bool>(&RobotInfo::simulation_enabled_, bool{false});
}
double RealtimeRobotState::getSpeedFraction() {
    return selected<double>(&RobotInfo::speed_fraction_, double{0.0});
}

// The whole signal vector is copied under the lock, and the element is picked afterwards, outside
// it. Both "no robot selected" and "index out of range" answer false, so the caller cannot tell
// them apart from a low input.
bool RealtimeRobotState::getStandardDigitalInput(int index) {
    return bounded(selected<std::vector<bool>>(&RobotInfo::standard_digital_input_data_, {}),
                   index);
}
bool RealtimeRobotState::getToolDigitalInput(int index) {
    return bounded(selected<std::vector<bool>>(&RobotInfo::tool_digital_input_data_, {}), index);
}
bool RealtimeRobotState::getConfigurableDigitalInput(int index) {
    return bounded(selected<std::vector<bool>>(&RobotInfo::configurable_digital_input_data_, {}),
                   index);
}
bool RealtimeRobotState::getStaticLinkInput(int index) {
    return bounded(selected<std::vector<bool>>(&RobotInfo::link_digital_input_data_, {}), index);
}
bool RealtimeRobotState::getStandardDigitalOutput(int index) {
    return bounded(selected<std::vector<bool>>(&RobotInfo::standard_digital_output_data_, {}),
                   index);
}
bool RealtimeRobotState::getToolDigitalOutput(int index) {
    return bounded(selected<std::vector<bool>>(&RobotInfo::tool_digital_output_data_, {}), index);
}
bool RealtimeRobotState::getConfigurableDigitalOutput(int index) {
    return bounded(selected<std::vector<bool>>(&RobotInfo::configurable_digital_output_data_, {}),
                   index);
}
bool RealtimeRobotState::getStaticLinkOutput(int index) {
    return bounded(selected<std::vector<bool>>(&RobotInfo::link_digital_output_data_, {}), index);
}
// The analog getters work like the digital ones, answering 0.0 both for no selection and for an
// index past the end of the copied vector.
double RealtimeRobotState::getStandardAnalogInput(int index) {
    return bounded(selected<std::vector<double>>(&RobotInfo::standard_analog_input_data_, {}),
                   index);
}
double RealtimeRobotState::getToolAnalogInput(int index) {
    return bounded(selected<std::vector<double>>(&RobotInfo::tool_analog_input_data_, {}), index);
}
double RealtimeRobotState::getStandardAnalogOutput(int index) {
    return bounded(selected<std::vector<double>>(&RobotInfo::standard_analog_output_data_, {}),
                   index);
}
double RealtimeRobotState::getToolAnalogOutput(int index) {
    return bounded(selected<std::vector<double>>(&RobotInfo::tool_analog_output_data_, {}), index);
}

// ---- declared, not provided: each warns (texts as the pendant knows them) and answers a fixed
// value ----

namespace {
// Three warning tails that differ in leading space and wording. Each operation below passes the
// one its warning text takes. Because the method name is streamed right before the tail, kGlued
// makes the text follow the name with no space between them.
constexpr char kIs[] = " is not yet completed. ";
constexpr char kNot[] = " not yet completed. ";
constexpr char kGlued[] = "is not yet completed. ";

// Logs a warning naming the class and the method, then returns the fixed value unchanged. The
// value is chosen by each caller: six zeros, 0 or -1.
template <class T>
T notProvided(const char* name, const char* tail, T value) {
    // Each call logs again; there is no once-only guard, so a caller polling one of these methods
    // warns on every poll.
    RIGPORT_LOG(warning) << "RealtimeRobotState::" << name << tail;
    return value;
}
}  // namespace

// Defines a member taking no arguments that returns six zeros. #Name turns the method name into
// the string used in the warning, so the log names the exact method that was called.
#define RIGPORT_SIX_ZEROS(Name)                                      \
    std::vector<double> RealtimeRobotState::Name() {                 \
        return notProvided(#Name, kIs, std::vector<double>(6, 0.0)); \
    }
// Params is a parenthesized parameter list pasted right after the name. Its parameters are
// unnamed, so the arguments are ignored, and the return type is int.
#define RIGPORT_FIXED(Name, Params, tail, value) \
    int RealtimeRobotState::Name Params { return notProvided(#Name, tail, value); }

// Each of these methods reports nothing about the robot. The answer is always six zeros regardless
// of the selected robot, and a call logs a warning.
RIGPORT_SIX_ZEROS(getTcpForce)
RIGPORT_SIX_ZEROS(getElbowPosistion)
RIGPORT_SIX_ZEROS(getElbowVelocity)
RIGPORT_SIX_ZEROS(getBaseForce)
RIGPORT_SIX_ZEROS(getTcpTargetPose)
RIGPORT_SIX_ZEROS(getTcpTargetSpeed)
RIGPORT_SIX_ZEROS(getTcpTargetForce)
RIGPORT_SIX_ZEROS(getJointSpeeds)
RIGPORT_SIX_ZEROS(getJointAccelerations)
RIGPORT_SIX_ZEROS(getJointTorqueSensors)
RIGPORT_SIX_ZEROS(getBaseForceSensor)
RIGPORT_SIX_ZEROS(getTcpForceSensors)
RIGPORT_SIX_ZEROS(getJointTargetPositions)
RIGPORT_SIX_ZEROS(getJointTargetSpeeds)
RIGPORT_SIX_ZEROS(getJointTargetAccelerations)
RIGPORT_SIX_ZEROS(getJointTargetTorques)
RIGPORT_SIX_ZEROS(getJointTargetCurrents)

std::vector<common_interface::JointServoModeType> RealtimeRobotState::getJointServoMode() {
    // Written out by hand because its element type is not double. It answers six entries set to
    // Unknown.
    return notProvided("getJointServoMode", kIs,
                       std::vector<common_interface::JointServoModeType>(
                           6, common_interface::JointServoModeType::Unknown));
}

// The getters in this group answer 0 and the setters answer -1. Since no setter here stores
// anything, a caller must not expect a later getter to reflect a set.
RIGPORT_FIXED(getConfigurableInputAction, (int), kIs, 0)
RIGPORT_FIXED(getConfigurableOutputRunstate, (int), kIs, 0)
RIGPORT_FIXED(getStandardDigitalInputAction, (int), kIs, 0)
RIGPORT_FIXED(getToolDigitalInputAction, (int), kIs, 0)
RIGPORT_FIXED(getConfigurableDigitalInputAction, (int), kIs, 0)
RIGPORT_FIXED(getStandardDigitalOutputRunstate, (int), kIs, 0)
RIGPORT_FIXED(getToolDigitalOutputRunstate, (int), kIs, 0)
RIGPORT_FIXED(getConfigurableDigitalOutputRunstate, (int), kIs, 0)
RIGPORT_FIXED(getStandardAnalogOutputRunstate, (int), kIs, 0)
RIGPORT_FIXED(getToolAnalogOutputRunstate, (int), kIs, 0)
RIGPORT_FIXED(setToolDigitalOutputRunstate, (int, StandardOutputRunState), kIs, -1)
RIGPORT_FIXED(setConfigurableDigitalOutputRunstate, (int, StandardOutputRunState), kIs, -1)
RIGPORT_FIXED(setToolAnalogOutputRunstate, (int, StandardOutputRunState), kIs, -1)
RIGPORT_FIXED(setToolAnalogInputDomain, (int, int), kGlued, -1)
RIGPORT_FIXED(setToolAnalogOutputDomain, (int, int), kNot, -1)
RIGPORT_FIXED(setToolDigitalOutput, (int, bool), kNot, -1)
RIGPORT_FIXED(setConfigurableDigitalOutput, (int, bool), kNot, -1)
RIGPORT_FIXED(setToolAnalogOutput, (int, double), kNot, -1)
RIGPORT_FIXED(getStandardAnalogInputDomain, (int), kNot, -1)
RIGPORT_FIXED(getToolAnalogInputDomain, (int), kNot, -1)
RIGPORT_FIXED(getStandardAnalogOutputDomain, (int), kNot, -1)
RIGPORT_FIXED(getToolAnalogOutputDomain, (int), kNot, -1)
#undef RIGPORT_SIX_ZEROS
#undef RIGPORT_FIXED

}  // namespace telm::orvo_sdk
