// The state cache: subscriptions, frame handlers and RPC refreshes. Values are
// decoded and read into locals first; the lock is taken only to compare and
// store; refreshes, signals and the track callback run after it is released.

#include "rigport/realtime_robot_state.h"

#include <QString>
#include <algorithm>
#include <utility>

#include "life_guard.h"
#include "orvo/orvo_exception.h"
#include "qt_log.h"

namespace telm::orvo_sdk {
namespace {

using common_interface::OrvoException;
using Lock = std::lock_guard<std::mutex>;

// Channel numbers requested for the three subscription groups. configSubscribe subscribes on
// whatever channel setTopic returns, not on these numbers directly.
constexpr int kStateChannel = 0;
constexpr int kElectricChannel = 1;
constexpr int kIoChannel = 2;
// Frame rates in Hz. kStateRate also turns a track-record interval into a frame count in
// startTrackRecord.
constexpr double kStateRate = 50.0;
constexpr double kElectricRate = 1.0;
constexpr double kIoRate = 10.0;
// Request timeout used only while fetching Modbus signal names; updateModbusSignalNames puts the
// normal timeout back afterwards.
constexpr int kModbusNamesTimeoutMs = 2000;

// Field lists of the three groups. Global fields come first in a frame, then each robot's fields
// in list order. The handlers pop values in exactly that order, so editing a list needs the
// matching edit in its handler.
const auto kStateGlobal = {"runtime_state", "runtime_context"};
const auto kStateRobot = {"is_simulation_enabled", "target_speed_fraction",
                          "actual_payload",        "actual_q",
                          "actual_current",        "robot_mode",
                          "safety_mode",           "actual_TCP_pose",
                          "actual_TCP_speed",      "actual_tool_pose"};
const auto kElectricRobot = {"actual_joint_voltage", "joint_temperatures",
                             "joint_mode",           "actual_main_voltage",
                             "actual_robot_voltage", "actual_robot_current"};
const auto kIoGlobal = {"modbus_signals", "modbus_signals_errors"};
const auto kIoRobot = {"collision_level",          "masterboard_temperature",
                       "controlbox_humidity",      "standard_digital_input_bits",
                       "tool_digital_input_bits",  "configurable_digital_input_bits",
                       "link_digital_input_bits",  "standard_digital_output_bits",
                       "tool_digital_output_bits", "configurable_digital_output_bits",
                       "link_digital_output_bits", "standard_analog_input_values",
                       "tool_analog_input_values", "standard_analog_output_values",
                       "tool_analog_output_values"};

// Builds a topic: the global names unchanged, then each robot field prefixed by its 1-based robot
// number. With robots = 2 and kElectricRobot this yields R1_actual_joint_voltage through
// R1_actual_robot_current, then the same six under R2_. Slots stay 0-based, so R1 is slot 0.
std::vector<std::string> topicList(std::initializer_list<const char*> global,
                                   std::initializer_list<const char*> robot, int robots) {
    std::vector<std::string> names(global.begin(), global.end());
    for (int n = 1; n <= robots; ++n) {
        for (const char* segment : robot) names.push_back("R" + std::to_string(n) + "_" + segment);
    }
    return names;
}

// Unpacks the low count bits of word, least significant first. For example, word 5 with count 4
// gives {true, false, true, false}.
std::vector<bool> bitsOf(std::uint64_t word, int count) {
    std::vector<bool> bits(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) bits[static_cast<std::size_t>(k)] = ((word >> k) & 1U) != 0;
    return bits;
}

// Modes treated as powered. After login, a slot in one of these modes also gets the power-on
// refresh.
bool isPoweredMode(RobotModeType mode) {
    switch (mode) {
        case RobotModeType::Idle:
        case RobotModeType::Running:
        case RobotModeType::PowerOn:
        case RobotModeType::BrakeReleasing:
        case RobotModeType::Maintaince:
            return true;
        default:
            return false;
    }
}

// One robot's values of a 50 Hz frame.
struct StateValues {
    bool simulation = false;
    double speed_fraction = 0.0;
    Payload payload;
    std::vector<double> q, current, tcp_pose, tcp_speed, tool_pose;
    // These defaults stay in slots past the robot count; those slots are never stored or emitted.
    RobotModeType robot_mode = RobotModeType::NoController;
    SafetyModeType safety_mode = SafetyModeType::Undefined;
};

// One robot's values of a 1 Hz electric frame.
struct ElectricValues {
    std::vector<double> voltages, temperatures;
    std::vector<JointStateType> joint_mode;
    double main_voltage = 0, robot_voltage = 0, robot_current = 0;
};

// One robot's values of a 10 Hz I/O frame, with digital words already unpacked to one bool per
// bit.
struct IoValues {
    int collision = 0;
    double temperature = 0, humidity = 0;
    std::vector<bool> std_in, tool_in, conf_in, link_in, std_out, tool_out, conf_out, link_out;
    std::vector<double> std_ain, tool_ain, std_aout, tool_aout;
};

}  // namespace

// The clients are shared with the proxy. The guard is created here so every subscription handler
// can capture it.
RealtimeRobotState::RealtimeRobotState(RpcClientPtr rpc_client, RtdeClientPtr rtde_client)
    : rpc_client_(std::move(rpc_client)),
      rtde_client_(std::move(rtde_client)),
      guard_(std::make_shared<LifeGuard>()) {
    // Queued connections need these types registered before the first emit from a receive thread.
    registerRigportMetaTypes();
}

RealtimeRobotState::~RealtimeRobotState() {
    // The clients are shared and may outlive this object: no handler reaches it from here on.
    guard_->close();
    // Both shared clients are logged out and disconnected here, so any other holder finds them
    // down after this object is gone.
    rtde_client_->logout();
    rtde_client_->disconnect();
    rpc_client_->logout();
    rpc_client_->disconnect();
    RIGPORT_LOG(debug) << "~RealtimeRobotState()";
}

// True only while both links are connected. Otherwise handleStateFrame reports every robot as
// NoController with Undefined safety.
bool RealtimeRobotState::linksUp() const {
    return rtde_client_->hasConnected() && rpc_client_->hasConnected();
}

// Maps a slot index to its robot name, with -1 standing for the selected robot. It returns -1 and
// leaves name untouched when the index is negative, not below kSlots, or past the known names
// (index 2 with two names, for example).
int RealtimeRobotState::resolveSlot(int index, std::string& name) {
    Lock lock(rtde_mtx_);
    if (index == -1) index = robot_index_;
    if (index < 0 || index >= kSlots || index >= static_cast<int>(names_.size())) return -1;
    name = names_[static_cast<std::size_t>(index)];
    return index;
}

// ---- subscriptions and handlers ----

int RealtimeRobotState::configSubscribe() {
    // The robot count is fixed at subscription time. Each handler keeps this value, so the layout
    // it parses matches the topics requested even if names_ changes later.
    int robots;
    {
        Lock lock(rtde_mtx_);
        // Robots past kSlots are left out of the topics, so their fields are never requested.
        robots = std::min(static_cast<int>(names_.size()), kSlots);
    }
    struct Group {
        std::vector<std::string> topic;
        double rate;
        int channel;
        void (RealtimeRobotState::*handler)(InputParser&, int);
    };
    const Group groups[] = {
        {topicList(kStateGlobal, kStateRobot, robots), kStateRate, kStateChannel,
         &RealtimeRobotState::handleStateFrame},
        {topicList({}, kElectricRobot, robots), kElectricRate, kElectricChannel,
         &RealtimeRobotState::handleElectricFrame},
        {topicList(kIoGlobal, kIoRobot, robots), kIoRate, kIoChannel,
         &RealtimeRobotState::handleIoFrame},
    };
    for (const Group& group : groups) {
        const int channel = rtde_client_->setTopic(false, group.topic, group.rate, group.channel);
        if (channel < 0) continue;  // refused: the group's fields keep their values
        const auto handler = group.handler;
        // The handler captures the guard by value, so the guard stays valid after this object
        // dies. The member runs only while the guard is open.
        const auto subscribed = rtde_client_->subscribe(
            channel, [this, guard = guard_, handler, robots](InputParser& p) {
                guard->run([&] { (this->*handler)(p, robots); });
            });
        // A failed subscription is only logged; the function returns 0 for every outcome.
        if (subscribed != 0) {
            RIGPORT_LOG(critical) << "Subscribe to realtime state FAILED";
        }
    }
    return 0;
}

void RealtimeRobotState::handleStateFrame(InputParser& parser, int robots) {
    // Pops must follow the topic order: the two global fields, then each robot's ten fields in
    // kStateRobot order.
    const RuntimeState state = parser.popRuntimeState();
    const std::vector<int> context = parser.popVectorInt();
    std::array<StateValues, kSlots> values;
    for (int i = 0; i < robots && i < kSlots; ++i) {
        StateValues& v = values[static_cast<std::size_t>(i)];
        v.simulation = parser.popBool();
        v.speed_fraction = parser.popDouble();
        v.payload = parser.popPayload();
        v.q = parser.popVectorDouble();
        v.current = parser.popVectorDouble();
        v.robot_mode = parser.popRobotModeType();
        v.safety_mode = parser.popSafetyModeType();
        v.tcp_pose = parser.popVectorDouble();
        v.tcp_speed = parser.popVectorDouble();
        v.tool_pose = parser.popVectorDouble();
    }
    if (!linksUp()) {  // probed without the lock: a lost link raises its event on this thread
        for (StateValues& v : values) {
            v.safety_mode = SafetyModeType::Undefined;
            v.robot_mode = RobotModeType::NoController;
        }
    }

    bool runtime_changed = false;
    std::array<bool, kSlots> safety_changed{};
    std::array<bool, kSlots> mode_changed{};
    // old_mode holds each changed slot's previous mode; refreshOnRobotModeChange picks its refresh
    // from the old and new pair.
    std::array<RobotModeType, kSlots> old_mode{};
    TrackRecordCallback track;
    std::vector<double> track_q, track_pose;
    {
        Lock lock(rtde_mtx_);
        if (state != runtime_state_) {
            runtime_state_ = state;
            runtime_changed = true;
        }
        // A context with fewer than two entries leaves the last thread id and line unchanged.
        if (context.size() >= 2) {
            tid_ = context[0];
            line_ = context[1];
        }
        for (int i = 0; i < robots && i < kSlots; ++i) {
            StateValues& v = values[static_cast<std::size_t>(i)];
            RobotInfo& info = info_[static_cast<std::size_t>(i)];
            info.simulation_enabled_ = v.simulation;
            info.speed_fraction_ = v.speed_fraction;
            info.actual_payload_ = std::move(v.payload);
            info.actual_q_ = std::move(v.q);
            info.actual_current_ = std::move(v.current);
            info.actual_TCP_pose_ = std::move(v.tcp_pose);
            info.actual_TCP_speed_ = std::move(v.tcp_speed);
            info.actual_tool_pose_ = std::move(v.tool_pose);
            // Only a change sets a flag. While the links are down, the forced Undefined and
            // NoController values produce one signal per robot on the first such frame, then none
            // until the values differ again.
            if (v.safety_mode != info.safety_mode_) {
                info.safety_mode_ = v.safety_mode;
                safety_changed[static_cast<std::size_t>(i)] = true;
            }
            if (v.robot_mode != info.robot_mode_) {
                old_mode[static_cast<std::size_t>(i)] = info.robot_mode_;
                info.robot_mode_ = v.robot_mode;
                mode_changed[static_cast<std::size_t>(i)] = true;
            }
        }
        // While recording is on, every frame advances the counter. At the cnt-th frame the counter
        // resets, and the selected robot's joint and TCP values (slot 0 if none is selected) are
        // copied for the callback. With cnt 10 at 50 Hz the callback runs every 0.2 s.
        if (track_record_sample_cnt_ != 0 &&
            ++track_record_sample_index_ == track_record_sample_cnt_ && track_record_callback_) {
            track_record_sample_index_ = 0;
            const RobotInfo& info = info_[static_cast<std::size_t>(
                robot_index_ >= 0 && robot_index_ < kSlots ? robot_index_ : 0)];
            track = track_record_callback_;
            track_q = info.actual_q_;
            track_pose = info.actual_TCP_pose_;
        }
    }

    if (runtime_changed) Q_EMIT runtimeStateChanged(state);
    for (int i = 0; i < robots && i < kSlots; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        if (safety_changed[slot]) Q_EMIT safetyModeChanged(i, values[slot].safety_mode);
        if (!mode_changed[slot]) continue;
        // The refresh runs on this receive thread before robotModeChanged is emitted, and it may
        // make blocking RPC calls.
        refreshOnRobotModeChange(*this, i, old_mode[slot], values[slot].robot_mode);
        Q_EMIT robotModeChanged(i, values[slot].robot_mode);
    }
    // The callback gets copies and runs outside the lock, so it may call startTrackRecord or
    // stopTrackRecord itself.
    if (track) track(track_q, track_pose);
}

// Electric frames carry no global fields, only six per robot in kElectricRobot order. No signal is
// emitted for them.
void RealtimeRobotState::handleElectricFrame(InputParser& parser, int robots) {
    std::array<ElectricValues, kSlots> values;
    for (int i = 0; i < robots && i < kSlots; ++i) {
        ElectricValues& v = values[static_cast<std::size_t>(i)];
        v.voltages = parser.popVectorDouble();
        v.temperatures = parser.popVectorDouble();
        v.joint_mode = parser.popVectorJointStateType();
        v.main_voltage = parser.popDouble();
        v.robot_voltage = parser.popDouble();
        v.robot_current = parser.popDouble();
    }
    // The lock is held only while the decoded values are moved in.
    Lock lock(rtde_mtx_);
    for (int i = 0; i < robots && i < kSlots; ++i) {
        ElectricValues& v = values[static_cast<std::size_t>(i)];
        RobotInfo& info = info_[static_cast<std::size_t>(i)];
        info.joint_voltages_ = std::move(v.voltages);
        info.joint_temperatures_ = std::move(v.temperatures);
        info.joint_mode_ = std::move(v.joint_mode);
        info.actual_main_voltage_ = v.main_voltage;
        info.actual_robot_voltage_ = v.robot_voltage;
        info.actual_robot_current_ = v.robot_current;
    }
}

// The two global Modbus vectors come first, then each robot's fifteen fields in kIoRobot order.
void RealtimeRobotState::handleIoFrame(InputParser& parser, int robots) {
    std::vector<int> modbus = parser.popVectorInt();
    std::vector<int> modbus_errors = parser.popVectorInt();
    std::array<IoValues, kSlots> values;
    // Digital words arrive as integers: the 64-bit words unpack to 64 bools each, the link words
    // to 32.
    const auto word64 = [&parser] {
        return bitsOf(static_cast<std::uint64_t>(parser.popInt64()), 64);
    };
    const auto word32 = [&parser] {
        return bitsOf(static_cast<std::uint32_t>(parser.popInt32()), 32);
    };
    for (int i = 0; i < robots && i < kSlots; ++i) {
        IoValues& v = values[static_cast<std::size_t>(i)];
        v.collision = parser.popInt32();
        v.temperature = parser.popDouble();
        v.humidity = parser.popDouble();
        v.std_in = word64();
        v.tool_in = word64();
        v.conf_in = word64();
        v.link_in = word32();
        v.std_out = word64();
        v.tool_out = word64();
        v.conf_out = word64();
        v.link_out = word32();
        v.std_ain = parser.popVectorDouble();
        v.tool_ain = parser.popVectorDouble();
        v.std_aout = parser.popVectorDouble();
        v.tool_aout = parser.popVectorDouble();
    }
    // The Modbus vectors replace the previous ones whole. I/O frames emit no signal.
    Lock lock(rtde_mtx_);
    modbus_signals_ = std::move(modbus);
    modbus_signals_errors_ = std::move(modbus_errors);
    for (int i = 0; i < robots && i < kSlots; ++i) {
        IoValues& v = values[static_cast<std::size_t>(i)];
        RobotInfo& info = info_[static_cast<std::size_t>(i)];
        info.collision_level_ = v.collision;
        info.cb_temperature_ = v.temperature;
        info.cb_humidity_ = v.humidity;
        info.standard_digital_input_data_ = std::move(v.std_in);
        info.tool_digital_input_data_ = std::move(v.tool_in);
        info.configurable_digital_input_data_ = std::move(v.conf_in);
        info.link_digital_input_data_ = std::move(v.link_in);
        info.standard_digital_output_data_ = std::move(v.std_out);
        info.tool_digital_output_data_ = std::move(v.tool_out);
        info.configurable_digital_output_data_ = std::move(v.conf_out);
        info.link_digital_output_data_ = std::move(v.link_out);
        info.standard_analog_input_data_ = std::move(v.std_ain);
        info.tool_analog_input_data_ = std::move(v.tool_ain);
        info.standard_analog_output_data_ = std::move(v.std_aout);
        info.tool_analog_output_data_ = std::move(v.tool_aout);
    }
}

// ---- RPC refreshes ----

namespace {

// Reads one value over RPC (no lock held) and stores it in slot `slot` under the lock.
struct Refresher {
    std::mutex& mutex;
    RobotInfo& info;
    template <class T, class Read>
    void operator()(T RobotInfo::*field, Read read) {
        // Each field is read and stored separately, with one lock per field. A read that throws
        // leaves its field as it was and propagates, which ends the caller's sequence with the
        // earlier fields already stored.
        T value = read();
        Lock lock(mutex);
        info.*field = std::move(value);
    }
};

// Runs a sequence of reads; an SDK error ends it with a debug line, any other error silently.
template <class Reads>
void readAll(const char* what, Reads reads) {
    // Since readAll stops at the first throw, the fields after a failing read keep their old
    // values.
    try {
        reads();
    } catch (const OrvoException& e) {
        RIGPORT_LOG(debug) << what << e.what();
    } catch (const std::exception&) {
    }
}

}  // namespace

// Reads the values fetched once per login for one robot. Order matters: a throw ends the sequence,
// so the robot and safety modes at the end are refreshed only when every earlier read succeeded.
void RealtimeRobotState::readLoginValues(const std::string& name, RobotInfo& info) {
    auto robot = rpc_client_->getRobotInterface(name);
    auto state = robot->getRobotState();
    auto config = robot->getRobotConfig();
    auto manage = robot->getRobotManage();
    auto io = robot->getIoControl();
    Refresher set{rtde_mtx_, info};
    set(&RobotInfo::dof_, [&] { return config->getDof(); });
    set(&RobotInfo::dh_, [&] { return config->getKinematicsParam(true); });
    set(&RobotInfo::threory_dh_, [&] { return config->getKinematicsParam(false); });
    set(&RobotInfo::operational_mode_, [&] { return manage->getOperationalMode(); });
    set(&RobotInfo::link_mode_, [&] { return manage->isLinkModeEnabled(); });
    set(&RobotInfo::freedrive_enabled_, [&] { return manage->isFreedriveEnabled(); });
    set(&RobotInfo::robot_type_, [&] { return config->getRobotType(); });
    set(&RobotInfo::robot_subtype_, [&] { return config->getRobotSubType(); });
    set(&RobotInfo::cb_type_, [&] { return config->getControlBoxType(); });
    set(&RobotInfo::mb_uuid_, [&] { return state->getMasterBoardUniqueId(); });
    set(&RobotInfo::sb_uuid_, [&] { return state->getSlaveBoardUniqueId(); });
    set(&RobotInfo::m_ifb_fw_, [&] { return state->getMasterBoardFirmwareVersion(); });
    set(&RobotInfo::m_ifb_hw_, [&] { return state->getMasterBoardHardwareVersion(); });
    set(&RobotInfo::s_ifb_fw_, [&] { return state->getSlaveBoardFirmwareVersion(); });
    set(&RobotInfo::s_ifb_hw_, [&] { return state->getSlaveBoardHardwareVersion(); });
    set(&RobotInfo::slow_down_level_, [&] { return state->getSlowDownLevel(); });
    set(&RobotInfo::standardDigitalInputNum_, [&] { return io->getStandardDigitalInputNum(); });
    set(&RobotInfo::configurableDigitalInputNum_,
        [&] { return io->getConfigurableDigitalInputNum(); });
    set(&RobotInfo::standardDigitalOutputNum_, [&] { return io->getStandardDigitalOutputNum(); });
    set(&RobotInfo::configurableDigitalOutputNum_,
        [&] { return io->getConfigurableDigitalOutputNum(); });
    set(&RobotInfo::standardAnalogInputNum_, [&] { return io->getStandardAnalogInputNum(); });
    set(&RobotInfo::standardAnalogOutputNum_, [&] { return io->getStandardAnalogOutputNum(); });
    set(&RobotInfo::staticLinkInputNum_, [&] { return io->getStaticLinkInputNum(); });
    set(&RobotInfo::staticLinkOutputNum_, [&] { return io->getStaticLinkOutputNum(); });
    set(&RobotInfo::tcp_max_speeds_, [&] { return config->getTcpMaxSpeeds(); });
    set(&RobotInfo::tcp_max_accelerations_, [&] { return config->getTcpMaxAccelerations(); });
    set(&RobotInfo::toolDigitalOutputNum_, [&] { return io->getToolDigitalOutputNum(); });
    set(&RobotInfo::toolDigitalInputNum_, [&] { return io->getToolDigitalInputNum(); });
    set(&RobotInfo::toolAnalogInputNum_, [&] { return io->getToolAnalogInputNum(); });
    set(&RobotInfo::toolAnalogOutputNum_, [&] { return io->getToolAnalogOutputNum(); });
    set(&RobotInfo::robot_mode_, [&] { return state->getRobotModeType(); });
    set(&RobotInfo::safety_mode_, [&] { return state->getSafetyModeType(); });
}

// Refreshes the robot names, the runtime state and every slot's login values. The first two calls
// sit outside readAll, so their exceptions reach the caller. Per-robot SDK failures are logged and
// the loop goes on; otherwise the result is 0.
int RealtimeRobotState::updateRobotInformationOnLogin() {
    std::vector<std::string> names = rpc_client_->getRobotNames();
    const RuntimeState runtime = rpc_client_->getRuntimeMachine()->getStatus();
    {
        Lock lock(rtde_mtx_);
        // names_ is replaced before the per-slot reads, so resolveSlot in the power-on refresh
        // sees the new list.
        names_ = names;
        runtime_state_ = runtime;
    }
    // Robots past kSlots are named but get no slot and no reads.
    const int robots = std::min(static_cast<int>(names.size()), kSlots);
    for (int i = 0; i < robots; ++i) {
        readAll("", [&] {
            readLoginValues(names[static_cast<std::size_t>(i)], info_[static_cast<std::size_t>(i)]);
        });
        // The mode tested is the one just read at login, or the earlier cached one if that read
        // failed. A robot in a powered mode also gets the power-on values.
        if (isPoweredMode(cachedRobotMode(i))) updateRobotInformationOnPoweron(i);
    }
    return 0;
}

// Reads the values that are available only with power on, for slot index (-1 for the selected
// robot). An unresolved index or a failing read returns 0, the same as success.
int RealtimeRobotState::updateRobotInformationOnPoweron(int index) {
    std::string name;
    const int slot = resolveSlot(index, name);
    if (slot < 0) return 0;
    readAll("", [&] {
        auto robot = rpc_client_->getRobotInterface(name);
        auto state = robot->getRobotState();
        auto config = robot->getRobotConfig();
        // Slot and name were resolved before the reads, so a selection change in the meantime does
        // not redirect them.
        Refresher set{rtde_mtx_, info_[static_cast<std::size_t>(slot)]};
        set(&RobotInfo::dof_, [&] { return config->getDof(); });
        set(&RobotInfo::threory_dh_, [&] { return config->getKinematicsParam(false); });
        set(&RobotInfo::dh_, [&] { return config->getKinematicsParam(true); });
        set(&RobotInfo::joint_uuids_, [&] { return state->getJointUniqueIds(); });
        set(&RobotInfo::tool_uuid_, [&] { return state->getToolUniqueId(); });
        set(&RobotInfo::joint_fw_, [&] { return state->getJointFirmwareVersions(); });
        set(&RobotInfo::joint_hw_, [&] { return state->getJointHardwareVersions(); });
        set(&RobotInfo::joint_max_positions_, [&] { return config->getJointMaxPositions(); });
        set(&RobotInfo::joint_min_positions_, [&] { return config->getJointMinPositions(); });
        set(&RobotInfo::joint_max_speeds_, [&] { return config->getJointMaxSpeeds(); });
        set(&RobotInfo::joint_max_accelerations_,
            [&] { return config->getJointMaxAccelerations(); });
        set(&RobotInfo::tool_fw_, [&] { return state->getToolFirmwareVersion(); });
        set(&RobotInfo::tool_hw_, [&] { return state->getToolHardwareVersion(); });
        set(&RobotInfo::pedestal_uuid_, [&] { return state->getPedestalUniqueId(); });
        set(&RobotInfo::pedestal_fw_, [&] { return state->getPedestalFirmwareVersion(); });
        set(&RobotInfo::pedestal_hw_, [&] { return state->getPedestalHardwareVersion(); });
        set(&RobotInfo::gravity_, [&] { return config->getGravity(); });
    });
    return 0;
}

// Refreshes degrees of freedom and both kinematic parameter sets after a robot type change. Every
// std::exception, from the SDK or not, is swallowed without a log line.
int RealtimeRobotState::updateHDParamOnRobotTypeChanged(int index) {
    std::string name;
    const int slot = resolveSlot(index, name);
    if (slot < 0) return 0;
    try {
        // Failures of getRobotInterface itself are caught here as well.
        auto config = rpc_client_->getRobotInterface(name)->getRobotConfig();
        Refresher set{rtde_mtx_, info_[static_cast<std::size_t>(slot)]};
        set(&RobotInfo::dof_, [&] { return config->getDof(); });
        set(&RobotInfo::dh_, [&] { return config->getKinematicsParam(true); });
        set(&RobotInfo::threory_dh_, [&] { return config->getKinematicsParam(false); });
    } catch (const std::exception&) {
    }
    return 0;
}

namespace {

// A single refresh of slot `index`: `read` gets the robot interface.
template <class T, class Read>
int refreshOne(std::mutex& mutex, const std::string& name, RobotInfo& info, RpcClientPtr& rpc,
               T RobotInfo::*field, const char* what, Read read) {
    // Only SDK exceptions are caught; other exceptions propagate to the update method's caller. A
    // null robot interface stores nothing and still returns 0.
    try {
        auto robot = rpc->getRobotInterface(name);
        if (!robot) return 0;
        T value = read(*robot);
        Lock lock(mutex);
        info.*field = std::move(value);
    } catch (const OrvoException& e) {
        RIGPORT_LOG(debug) << what << e.what();
    }
    return 0;
}

}  // namespace

// An index outside 0-3, or one that names no robot, refreshes nothing.
#define RIGPORT_RESOLVE_OR_RETURN(index)       \
    std::string name;                          \
    if (index < 0) return 0;                   \
    const int slot = resolveSlot(index, name); \
    if (slot < 0) return 0;                    \
    RobotInfo& info = info_[static_cast<std::size_t>(slot)]

// Unlike updateRobotInformationOnPoweron, these refreshes return at once for -1, so they never
// fall back to the selected robot.
int RealtimeRobotState::updateOperationMode(int index) {
    RIGPORT_RESOLVE_OR_RETURN(index);
    return refreshOne(rtde_mtx_, name, info, rpc_client_, &RobotInfo::operational_mode_,
                      "get operation mode error:", [](auto& robot) {
                          return robot.getRobotManage()->getOperationalMode();
                      });
}

int RealtimeRobotState::updateIsLinkModeEnabled(int index) {
    RIGPORT_RESOLVE_OR_RETURN(index);
    return refreshOne(rtde_mtx_, name, info, rpc_client_, &RobotInfo::link_mode_,
                      "get link mode error:", [](auto& robot) {
                          return robot.getRobotManage()->isLinkModeEnabled();
                      });
}

int RealtimeRobotState::updateGravity(int index) {
    RIGPORT_RESOLVE_OR_RETURN(index);
    return refreshOne(
        rtde_mtx_, name, info, rpc_client_, &RobotInfo::gravity_,
        "get gravity error: ", [](auto& robot) { return robot.getRobotConfig()->getGravity(); });
}
#undef RIGPORT_RESOLVE_OR_RETURN

// Does nothing unless the RPC client is logged in. The longer timeout covers this one call, and
// request_timeout_ms_ is put back after success or an SDK error.
void RealtimeRobotState::updateModbusSignalNames() {
    if (!rpc_client_->hasLogined()) return;
    rpc_client_->setRequestTimeout(kModbusNamesTimeoutMs);
    try {
        std::vector<std::string> names = rpc_client_->getRegisterControl()->modbusGetSignalNames();
        Lock lock(rtde_mtx_);
        modbus_names_ = std::move(names);
    } catch (const OrvoException& e) {
        RIGPORT_LOG(debug) << e.what();
    }
    rpc_client_->setRequestTimeout(request_timeout_ms_);
}

// ---- selection, writes of the proxy, track recorder ----

int RealtimeRobotState::selectRobot(int index) {
    // Returns -1 with a warning for an index outside the known names. Selecting the robot whose
    // name is already current returns 0 and changes nothing.
    Lock lock(rtde_mtx_);
    if (index < 0 || index >= static_cast<int>(names_.size())) {
        RIGPORT_LOG(warning) << "RobotProxy select robot of " << index << " out of range(0, "
                             << names_.size() << ")";
        return -1;
    }
    const std::string& name = names_[static_cast<std::size_t>(index)];
    if (name_ == name) return 0;
    name_ = name;
    if (robot_index_ != index) {
        RIGPORT_LOG(debug) << "Robot index changed from " << robot_index_ << " to " << index;
        robot_index_ = index;
    }
    return 0;
}

// Clears the selection and marks the runtime as stopped. runtimeStateChanged is emitted only when
// the state actually changed, and only after the lock is released.
void RealtimeRobotState::reset() {
    bool stopped = false;
    {
        Lock lock(rtde_mtx_);
        name_.clear();
        if (robot_index_ != -1) {
            RIGPORT_LOG(debug) << "Reset robot index.";
            robot_index_ = -1;
        }
        if (runtime_state_ != RuntimeState::Stopped) {
            runtime_state_ = RuntimeState::Stopped;
            stopped = true;
        }
    }
    if (stopped) Q_EMIT runtimeStateChanged(RuntimeState::Stopped);
}

// Sets how many state frames pass between track samples: interval times 50, truncated. So 0.2 s
// gives 10 frames, while an interval under 0.02 s gives 0, which handleStateFrame treats as
// recording off.
int RealtimeRobotState::startTrackRecord(TrackRecordCallback callback, double interval) {
    Lock lock(rtde_mtx_);
    track_record_sample_cnt_ = static_cast<int>(interval * kStateRate);
    track_record_sample_index_ = 0;
    track_record_callback_ = std::move(callback);
    return 0;
}

// A zero count stops handleStateFrame from advancing the counter or copying samples.
int RealtimeRobotState::stopTrackRecord() {
    Lock lock(rtde_mtx_);
    track_record_sample_cnt_ = 0;
    track_record_sample_index_ = 0;
    track_record_callback_ = nullptr;
    return 0;
}

namespace {
// Bounds only by the slot count, not by the names known, so the setters below store into any slot
// in range.
bool isSlot(int index) { return index >= 0 && index < RealtimeRobotState::kSlots; }
}  // namespace

// Writes made by the proxy's message handling; an index outside the slots is ignored.
void RealtimeRobotState::setRobotModes(int index, RobotModeType robot_mode,
                                       SafetyModeType safety_mode) {
    if (!isSlot(index)) return;
    Lock lock(rtde_mtx_);
    info_[static_cast<std::size_t>(index)].robot_mode_ = robot_mode;
    info_[static_cast<std::size_t>(index)].safety_mode_ = safety_mode;
}

// Each setter expands to the same range-checked, locked store of a single field.
#define RIGPORT_SLOT_SETTER(Name, Type, field)                \
    void RealtimeRobotState::Name(int index, Type value) {    \
        if (!isSlot(index)) return;                           \
        Lock lock(rtde_mtx_);                                 \
        info_[static_cast<std::size_t>(index)].field = value; \
    }
RIGPORT_SLOT_SETTER(setSafetyMode, SafetyModeType, safety_mode_)
RIGPORT_SLOT_SETTER(setOperationalMode, OperationalModeType, operational_mode_)
RIGPORT_SLOT_SETTER(setLinkMode, bool, link_mode_)
RIGPORT_SLOT_SETTER(setFreedriveEnabled, bool, freedrive_enabled_)
RIGPORT_SLOT_SETTER(setSlowDownLevel, int, slow_down_level_)
#undef RIGPORT_SLOT_SETTER

void RealtimeRobotState::setRobotTypes(int index, const std::string& type,
                                       const std::string& subtype) {
    if (!isSlot(index)) return;
    Lock lock(rtde_mtx_);
    info_[static_cast<std::size_t>(index)].robot_type_ = type;
    info_[static_cast<std::size_t>(index)].robot_subtype_ = subtype;
}

// Stores mode and returns the mode it replaced in one locked step, so a caller can tell the
// transition without a separate read. Outside the slots it stores nothing and returns
// NoController.
RobotModeType RealtimeRobotState::exchangeRobotMode(int index, RobotModeType mode) {
    if (!isSlot(index)) return RobotModeType::NoController;
    Lock lock(rtde_mtx_);
    return std::exchange(info_[static_cast<std::size_t>(index)].robot_mode_, mode);
}

// Chooses the RPC refresh for a mode transition. Entering Running refreshes gravity, leaving
// Disconnected reruns the full login refresh, and PowerOn to Idle rereads the power-on values.
// Disconnected to Running does both the gravity and the login refresh. Failures, including those
// the login refresh lets through, are logged at debug and swallowed.
void refreshOnRobotModeChange(RealtimeRobotState& state, int index, RobotModeType old_mode,
                              RobotModeType new_mode) {
    try {
        if (new_mode == RobotModeType::Running) state.updateGravity(index);
        if (old_mode == RobotModeType::Disconnected && new_mode != RobotModeType::Disconnected) {
            state.updateRobotInformationOnLogin();
        } else if (old_mode == RobotModeType::PowerOn && new_mode == RobotModeType::Idle) {
            state.updateRobotInformationOnPoweron(index);
        }
    } catch (const std::exception& e) {
        RIGPORT_LOG(debug) << "refresh on robot mode change failed: " << e.what();
    }
}

// An index outside the slots reads NoController, which isPoweredMode treats as unpowered.
RobotModeType RealtimeRobotState::cachedRobotMode(int index) {
    if (!isSlot(index)) return RobotModeType::NoController;
    Lock lock(rtde_mtx_);
    return info_[static_cast<std::size_t>(index)].robot_mode_;
}

}  // namespace telm::orvo_sdk
