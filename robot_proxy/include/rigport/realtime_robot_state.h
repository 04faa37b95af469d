#pragma once
// RealtimeRobotState: the cache of robot state that the pendant and the
// plug-in read without a network call. One record per robot slot (the first
// four robots), filled from three realtime topic groups (50 Hz, 1 Hz, 10 Hz)
// and from RPC reads at login, at power-on, on a type change and on request.
// Getters answer for the selected robot; with none selected they answer the
// documented defaults.
//
// Thread safety: every member may be called from any thread. The handlers run
// on the realtime client's receive thread. The lock guards only the reading
// and storing of fields: RPC refreshes, signal emissions and the track-record
// callback run without it, so a getter never waits for the network, and a
// handler whose RPC call finds the link lost (which raises the disconnection
// event on that thread) cannot deadlock.

#include <QObject>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "orvo/api_types.h"
#include "orvo/rpc.h"
#include "orvo_sdk/rtde.h"
#include "rigport/meta_types.h"

namespace telm::orvo_sdk {

class LifeGuard;
using RpcClientPtr = std::shared_ptr<RpcClient>;
using RtdeClientPtr = std::shared_ptr<RtdeClient>;
using common_interface::JointStateType;
using common_interface::OperationalModeType;
using common_interface::RobotModeType;
using common_interface::RuntimeState;
using common_interface::SafetyModeType;
using common_interface::StandardOutputRunState;
using DhParameters = std::unordered_map<std::string, std::vector<double>>;

// One robot's record.
struct RobotInfo {
    std::string robot_type_;
    std::string robot_subtype_;
    std::string cb_type_;
    int dof_ = 6;
    Payload actual_payload_{0.0, std::vector<double>(3, 0.0), std::vector<double>(3, 0.0),
                            std::vector<double>(9, 0.0)};
    std::vector<double> actual_q_ = std::vector<double>(6, 0.0);
    std::vector<double> actual_current_ = std::vector<double>(6, 0.0);
    std::vector<double> actual_TCP_pose_ = std::vector<double>(6, 0.0);
    std::vector<double> actual_TCP_speed_ = std::vector<double>(6, 0.0);
    std::vector<double> actual_tool_pose_ = std::vector<double>(6, 0.0);
    std::vector<double> joint_voltages_ = std::vector<double>(6, 0.0);
    std::vector<double> joint_temperatures_ = std::vector<double>(6, 0.0);
    std::vector<JointStateType> joint_mode_ = std::vector<JointStateType>(6, JointStateType::Idle);
    RobotModeType robot_mode_ = RobotModeType::NoController;
    SafetyModeType safety_mode_ = SafetyModeType::Normal;
    OperationalModeType operational_mode_ = OperationalModeType::Disabled;
    bool link_mode_ = false;
    bool freedrive_enabled_ = false;
    double actual_main_voltage_ = 0.0;
    double actual_robot_voltage_ = 0.0;
    double actual_robot_current_ = 0.0;
    double cb_temperature_ = 0.0;
    double cb_humidity_ = 0.0;
    int collision_level_ = 0;
    int slow_down_level_ = 0;
    std::string tool_uuid_;
    std::string mb_uuid_;
    std::string sb_uuid_;
    std::string pedestal_uuid_;
    std::vector<std::string> joint_uuids_;
    std::vector<int> joint_fw_;
    std::vector<int> joint_hw_;
    int tool_fw_ = 0;
    int tool_hw_ = 0;
    int m_ifb_fw_ = 0;
    int m_ifb_hw_ = 0;
    int s_ifb_fw_ = 0;
    int s_ifb_hw_ = 0;
    int pedestal_fw_ = 0;
    int pedestal_hw_ = 0;
    int standardDigitalInputNum_ = 0;
    int toolDigitalInputNum_ = 0;
    int configurableDigitalInputNum_ = 0;
    int standardDigitalOutputNum_ = 0;
    int toolDigitalOutputNum_ = 0;
    int configurableDigitalOutputNum_ = 0;
    int standardAnalogInputNum_ = 0;
    int toolAnalogInputNum_ = 0;
    int standardAnalogOutputNum_ = 0;
    int toolAnalogOutputNum_ = 0;
    int staticLinkInputNum_ = 0;
    int staticLinkOutputNum_ = 0;
    DhParameters dh_;
    DhParameters threory_dh_;
    std::vector<bool> standard_digital_input_data_ = std::vector<bool>(64, false);
    std::vector<bool> tool_digital_input_data_ = std::vector<bool>(64, false);
    std::vector<bool> configurable_digital_input_data_ = std::vector<bool>(64, false);
    std::vector<bool> link_digital_input_data_ = std::vector<bool>(64, false);
    std::vector<bool> standard_digital_output_data_ = std::vector<bool>(64, false);
    std::vector<bool> tool_digital_output_data_ = std::vector<bool>(64, false);
    std::vector<bool> configurable_digital_output_data_ = std::vector<bool>(64, false);
    std::vector<bool> link_digital_output_data_ = std::vector<bool>(64, false);
    std::vector<double> standard_analog_input_data_;
    std::vector<double> tool_analog_input_data_;
    std::vector<double> standard_analog_output_data_;
    std::vector<double> tool_analog_output_data_;
    std::vector<double> joint_max_positions_ = std::vector<double>(6, 0.0);
    std::vector<double> joint_min_positions_ = std::vector<double>(6, 0.0);
    std::vector<double> joint_max_speeds_ = std::vector<double>(6, 0.0);
    std::vector<double> joint_max_accelerations_ = std::vector<double>(6, 0.0);
    std::vector<double> tcp_max_speeds_ = std::vector<double>(6, 0.0);
    std::vector<double> tcp_max_accelerations_ = std::vector<double>(6, 0.0);
    std::vector<double> gravity_ = {0.0, 0.0, -9.81};
    bool simulation_enabled_ = false;
    double speed_fraction_ = 0.0;
};

class RealtimeRobotState;
// The refreshes a change of a robot's mode calls for: a gravity read on
// Running; the login refresh when it leaves Disconnected; the power-on refresh
// from PowerOn to Idle. Failures are logged at debug level.
void refreshOnRobotModeChange(RealtimeRobotState& state, int index, RobotModeType old_mode,
                              RobotModeType new_mode);

class RealtimeRobotState : public QObject {
    Q_OBJECT

public:
    static constexpr int kSlots = 4;  // robots with a record; later robots are not followed
    using TrackRecordCallback =
        std::function<void(const std::vector<double>& q, const std::vector<double>& pose)>;

    RealtimeRobotState(RpcClientPtr rpc_client, RtdeClientPtr rtde_client);
    ~RealtimeRobotState() override;

    // RPC refreshes; each returns 0. An index of -1 means the selected robot.
    int updateRobotInformationOnLogin();
    int updateRobotInformationOnPoweron(int index);
    int updateHDParamOnRobotTypeChanged(int index);
    int updateOperationMode(int index);
    int updateIsLinkModeEnabled(int index);
    int updateGravity(int index);
    void updateModbusSignalNames();
    // The link's usual request time-out, put back after the longer wait of the
    // signal-name read.
    void setRequestTimeout(int ms) { request_timeout_ms_ = ms; }

    // The three realtime groups; returns 0.
    int configSubscribe();
    int selectRobot(int index);
    void reset();
    int startTrackRecord(TrackRecordCallback callback, double interval);
    int stopTrackRecord();

    // Writes of the proxy (robot messages, disconnection) into slot `index` (0-3; others are
    // ignored).
    void setRobotModes(int index, RobotModeType robot_mode, SafetyModeType safety_mode);
    void setSafetyMode(int index, SafetyModeType mode);
    void setOperationalMode(int index, OperationalModeType mode);
    void setLinkMode(int index, bool enabled);
    void setFreedriveEnabled(int index, bool enabled);
    void setRobotTypes(int index, const std::string& type, const std::string& subtype);
    void setSlowDownLevel(int index, int level);
    // The cached robot mode of slot `index` (NoController outside 0-3).
    RobotModeType cachedRobotMode(int index);
    // Stores `mode` in slot `index` and returns the mode it replaced (NoController outside 0-3).
    RobotModeType exchangeRobotMode(int index, RobotModeType mode);

    // The frame handlers of the three groups (public for the benchmark); `robots` values per robot.
    void handleStateFrame(InputParser& parser, int robots);
    void handleElectricFrame(InputParser& parser, int robots);
    void handleIoFrame(InputParser& parser, int robots);

    // Controller-wide values.
    std::vector<std::string> getRobotNames();
    int getLineNumber();
    int getThreadID();
    RuntimeState getRuntimeState();
    std::vector<std::string> getModbusSignalNames();
    std::vector<int> getModbusSignalValues();
    std::vector<int> getModbusSignalErrors();

    // The selected robot's values (defaults when none is selected).
    std::string getRobotType();
    std::string getRobotSubType();
    std::string getControlBoxType();
    int getDof();
    Payload getPayload();
    std::vector<double> getJointPositions();
    std::vector<double> getJointCurrents();
    std::vector<double> getTcpPose();
    std::vector<double> getTcpSpeed();
    std::vector<double> getToolPose();
    std::vector<double> getJointVoltages();
    std::vector<double> getJointTemperatures();
    std::vector<JointStateType> getJointState();
    RobotModeType getRobotModeType();
    SafetyModeType getSafetyModeType();
    OperationalModeType getOperationalMode();
    bool isLinkModeEnabled();
    bool isFreedriveEnabled();
    double getMainVoltage();
    double getRobotVoltage();
    double getRobotCurrent();
    double getMainCurrent();
    double getControlBoxTemperature();
    double getControlBoxHumidity();
    int getCollisionLevel();
    int getSlowDownLevel();
    std::string getToolUniqueId();
    std::string getMasterBoardUniqueId();
    std::string getSlaveBoardUniqueId();
    std::string getPedestalUniqueId();
    std::vector<std::string> getJointUniqueIds();
    std::vector<int> getJointFirmwareVersions();
    std::vector<int> getJointHardwareVersions();
    int getToolFirmwareVersion();
    int getToolHardwareVersion();
    int getMasterBoardFirmwareVersion();
    int getMasterBoardHardwareVersion();
    int getSlaveBoardFirmwareVersion();
    int getSlaveBoardHardwareVersion();
    int getPedestalFirmwareVersion();
    int getPedestalHardwareVersion();
    int getStandardDigitalInputNum();
    int getToolDigitalInputNum();
    int getConfigurableDigitalInputNum();
    int getStandardDigitalOutputNum();
    int getToolDigitalOutputNum();
    int getConfigurableDigitalOutputNum();
    int getStandardAnalogInputNum();
    int getToolAnalogInputNum();
    int getStandardAnalogOutputNum();
    int getToolAnalogOutputNum();
    int getStaticLinkInputNum();
    int getStaticLinkOutputNum();
    DhParameters getRealDHParam();
    DhParameters getTheoryDHParam();
    bool getStandardDigitalInput(int index);
    bool getToolDigitalInput(int index);
    bool getConfigurableDigitalInput(int index);
    bool getStaticLinkInput(int index);
    bool getStandardDigitalOutput(int index);
    bool getToolDigitalOutput(int index);
    bool getConfigurableDigitalOutput(int index);
    bool getStaticLinkOutput(int index);
    double getStandardAnalogInput(int index);
    double getToolAnalogInput(int index);
    double getStandardAnalogOutput(int index);
    double getToolAnalogOutput(int index);
    std::vector<double> getJointMaxPositions();
    std::vector<double> getJointMinPositions();
    std::vector<double> getJointMaxSpeeds();
    std::vector<double> getJointMaxAccelerations();
    std::vector<double> getTcpMaxSpeeds();
    std::vector<double> getTcpMaxAccelerations();
    std::vector<double> getGravity();
    bool isSimulationEnabled();
    double getSpeedFraction();

    // Declared for callers of the full interface; not provided by this cache (each logs a warning).
    std::vector<double> getTcpForce();
    std::vector<double> getElbowPosistion();
    std::vector<double> getElbowVelocity();
    std::vector<double> getBaseForce();
    std::vector<double> getTcpTargetPose();
    std::vector<double> getTcpTargetSpeed();
    std::vector<double> getTcpTargetForce();
    std::vector<double> getJointSpeeds();
    std::vector<double> getJointAccelerations();
    std::vector<double> getJointTorqueSensors();
    std::vector<double> getBaseForceSensor();
    std::vector<double> getTcpForceSensors();
    std::vector<double> getJointTargetPositions();
    std::vector<double> getJointTargetSpeeds();
    std::vector<double> getJointTargetAccelerations();
    std::vector<double> getJointTargetTorques();
    std::vector<double> getJointTargetCurrents();
    std::vector<common_interface::JointServoModeType> getJointServoMode();
    int getConfigurableInputAction(int index);
    int getConfigurableOutputRunstate(int index);
    int getStandardDigitalInputAction(int index);
    int getToolDigitalInputAction(int index);
    int getConfigurableDigitalInputAction(int index);
    int getStandardDigitalOutputRunstate(int index);
    int getToolDigitalOutputRunstate(int index);
    int getConfigurableDigitalOutputRunstate(int index);
    int getStandardAnalogOutputRunstate(int index);
    int getToolAnalogOutputRunstate(int index);
    int setToolDigitalOutputRunstate(int index, StandardOutputRunState runstate);
    int setConfigurableDigitalOutputRunstate(int index, StandardOutputRunState runstate);
    int setToolAnalogOutputRunstate(int index, StandardOutputRunState runstate);
    int setToolAnalogInputDomain(int index, int domain);
    int setToolAnalogOutputDomain(int index, int domain);
    int setToolDigitalOutput(int index, bool value);
    int setConfigurableDigitalOutput(int index, bool value);
    int setToolAnalogOutput(int index, double value);
    int getStandardAnalogInputDomain(int index);
    int getToolAnalogInputDomain(int index);
    int getStandardAnalogOutputDomain(int index);
    int getToolAnalogOutputDomain(int index);

Q_SIGNALS:
    void runtimeStateChanged(telm::common_interface::RuntimeState state);
    void safetyModeChanged(int robot_index, telm::common_interface::SafetyModeType mode);
    void robotModeChanged(int robot_index, telm::common_interface::RobotModeType mode);

private:
    struct Impl;
    RpcClientPtr rpc_client_;
    std::atomic<int> request_timeout_ms_{100};  // RobotProxy::kRequestTimeoutMs
    RtdeClientPtr rtde_client_;
    std::mutex rtde_mtx_;
    std::vector<std::string> names_;
    std::string name_;
    int robot_index_ = -1;
    int tid_ = -1;
    int line_ = -1;
    RuntimeState runtime_state_ = RuntimeState::Stopped;
    std::vector<int> modbus_signals_;
    std::vector<int> modbus_signals_errors_;
    std::vector<std::string> modbus_names_;
    std::array<RobotInfo, kSlots> info_;
    TrackRecordCallback track_record_callback_;
    int track_record_sample_cnt_ = 0;
    int track_record_sample_index_ = 0;

    std::shared_ptr<LifeGuard>
        guard_;  // handlers on the receive thread reach this object through it

    // Reads `field` of the selected robot's record under the lock, or `none`.
    template <class T>
    T selected(T RobotInfo::*field, T none);
    bool linksUp() const;
    // Reads one robot's login values into `info` (no lock held).
    void readLoginValues(const std::string& name, RobotInfo& info);
    // The slot of `index` (-1: the selected robot) and its robot's name; -1 when it names no slot
    // 0-3.
    int resolveSlot(int index, std::string& name);
};

}  // namespace telm::orvo_sdk
