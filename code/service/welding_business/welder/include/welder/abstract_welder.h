#pragma once
// The power-source driver interface. A driver turns control requests (robot
// ready, arc, gas, wire feed and retract, error reset, set-points, working
// mode) into writes through the robot link: Modbus TCP signals registered in
// the controller, or the robot's own digital and analog outputs. Status comes
// back only through setModbusValue.
//
// Thread safety: control and status members are atomic; a packed register
// value is computed from whatever they hold at that moment.

#include "common/metatype/welding_machine.h"
#include "robot/robot.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class AbstractWelder {
public:
    // Results of every driver operation.
    enum ErrorCode {
        ErrorCode_OK = 0,
        ErrorCode_InvalidDeviceType = -1,
        ErrorCode_NoObjectCreated = -2,
        ErrorCode_ConnectionFailure = -3,
        ErrorCode_Unconnected = -4,
        ErrorCode_ModbusSendError = -5,
        ErrorCode_UnknownMode = -6,
        ErrorCode_WrongValue = -7,
        ErrorCode_UnsupportedCommMode = -8,
        ErrorCode_IOReadError = -9,
        ErrorCode_IOWriteError = -10,
        ErrorCode_CreateModbusSignal = -11,
    };

    // The 17 signals of a power source, in registration order.
    enum Signal {
        WorkingMode, ReadyControl, WeldingControl, GasControl, WireFeedControl, WireFeedBackControl,
        GivenCurrent, GivenVoltage, ErrorReset, EmerStop, ReadyState, WeldingState, GasState,
        WireFeedState, WireFeedBackState, WeldingCurrent, WeldingVoltage, kSignalCount
    };
    // Where a signal lives on the power source; address -1: the family has none.
    struct SignalSpec {
        int address = -1;
        Robot::ModbusSignalType kind = Robot::ModbusSignalType_Holding;
    };
    using SignalMap = std::array<SignalSpec, kSignalCount>;

    // The name a signal is registered under in the controller.
    static const char* signalName(Signal signal);

    // Logs the service's extension directory, where the driver's files live.
    // A family without signals or supported links.
    explicit AbstractWelder(const WelderType& type);
    AbstractWelder(const WelderType& type, const SignalMap& signals, std::vector<WelderCommMode> modes,
                   WelderCommMode current);
    virtual ~AbstractWelder() = default;
    AbstractWelder(const AbstractWelder&) = delete;
    AbstractWelder& operator=(const AbstractWelder&) = delete;

    WelderType type() const { return type_; }
    const std::string& workspace() const { return workspace_; }

    std::vector<WelderCommMode> getCommModeList() const { return comm_mode_list_; }
    WelderCommMode currentCommMode() const { return current_comm_mode_; }
    std::string device() const;
    int modbusId() const { return modbus_id_; }
    // 0, or -8 (nothing changes) for a mode the family does not support.
    int setCommMode(const WelderCommMode& mode, const std::string& device, const int& modbus_id);
    // True outside Modbus TCP; else the controller's view of the device (the
    // device text keeps "," rewritten as ":").
    bool isConnected();
    // Registers the family's signals in the controller: 0; -3 without a
    // device or a unit id in 1..247; -11 at the first refused signal.
    int connect();

    virtual int setWorkingMode(const WelderWorkingMode& mode) = 0;
    virtual int getWorkingMode(WelderWorkingMode& mode) = 0;
    virtual int robotReady(bool ready) = 0;
    virtual int robotIsReady(bool& ready) = 0;
    virtual int startWelding() = 0;
    virtual int stopWelding() = 0;
    virtual int arcStable(bool& stable) = 0;
    virtual int startGas() = 0;
    virtual int stopGas() = 0;
    virtual int gasDetection(bool& on) = 0;
    virtual int startWireFeed() = 0;
    virtual int stopWireFeed() = 0;
    virtual int wireFeedDetection(bool& on) = 0;
    virtual int startWireFeedBack() = 0;
    virtual int stopWireFeedBack() = 0;
    virtual int wireFeedBackDetection(bool& on) = 0;
    // Set-points sent to the power source.
    virtual int FeedbackCurrent(const double& current) = 0;
    virtual int FeedbackVoltage(const double& voltage) = 0;
    // Measured values last decoded.
    virtual int SetCurrent(double& current) = 0;
    virtual int SetVoltage(double& voltage) = 0;
    virtual int sourceErrorReset() = 0;
    virtual int emerStop(const bool& stop) = 0;
    // Decodes the status signals from the values and error flags of all the
    // controller's Modbus signals, in the order of its signal-name list.
    virtual void setModbusValue(const std::vector<int>& values, const std::vector<int>& errors) = 0;
    virtual double convertCurrentToAnalogVoltage(const double& current) = 0;
    virtual double convertVoltageToAnalogVoltage(const double& voltage) = 0;

protected:
    // Writes one Modbus signal: 0, or -5 when the controller refuses.
    int writeSignal(Signal signal, int value);
    // Calls decode(value) for each listed signal the controller reports
    // without error; the others keep their state.
    template <typename Decode>
    void decodeSignals(const std::vector<int>& values, const std::vector<int>& errors,
                       std::initializer_list<Signal> order, Decode&& decode);

    // Shared getters of the status members.
    int readState(const std::atomic<bool>& state, bool& out) const {
        out = state;
        return ErrorCode_OK;
    }

    std::atomic<int> working_mode_{WelderWorkingMode_Standard};
    std::atomic<bool> ready_control_{false}, welding_control_{false}, gas_control_{false},
        wire_feed_control_{false}, wire_feed_back_control_{false}, error_reset_{false}, emer_stop_control_{false};
    std::atomic<int> given_current_{0}, given_voltage_{0};
    std::atomic<bool> ready_state_{false}, welding_state_{false}, gas_state_{false}, wire_feed_state_{false},
        wire_feed_back_state_{false};
    std::atomic<double> welding_current_{0.0}, welding_voltage_{0.0};

private:
    mutable std::mutex device_mutex_;
    std::string device_;
    std::atomic<int> modbus_id_{0};
    std::string workspace_;
    std::vector<WelderCommMode> comm_mode_list_;
    std::atomic<WelderCommMode> current_comm_mode_;
    SignalMap signals_;
    WelderType type_;
};

template <typename Decode>
void AbstractWelder::decodeSignals(const std::vector<int>& values, const std::vector<int>& errors,
                                   std::initializer_list<Signal> order, Decode&& decode) {
    Robot& robot = Robot::instance();
    robot.getSignalNames();
    for (const Signal signal : order) {
        int index = -1;
        robot.getSignalIndex(signalName(signal), index);
        if (index < 0 || static_cast<std::size_t>(index) >= values.size() ||
            static_cast<std::size_t>(index) >= errors.size() || errors[index] != 0)
            continue;
        decode(signal, values[index]);
    }
}

using AbstractWelderPtr = std::shared_ptr<AbstractWelder>;
