/*
 * Drives a Megmeet power source through the SwitchingWelder base, with Modbus TCP and robot IO as
 * its two communication modes. megmeetSignals gives each abstract signal a Modbus address and
 * table. In Modbus TCP mode the control methods first record their flag in a member and then write
 * one coil or register. The working-mode register is written as a word that combine_0 packs from
 * those flags, so the order of flag updates matters. In IO mode controls go to robot outputs whose
 * numbers come from the welder configuration. setModbusValue turns polled values back into state
 * flags and measured current and voltage.
 */
#include "welder/megmeet_welder.h"

#include <cstdint>
#include <thread>

#include "config/config.h"
#include "polyfit/polyfit.h"

namespace {

// Address and table for each signal. ReadyState, GasState, WireFeedState and WireFeedBackState all
// use discrete input 1. Address 0 serves the working-mode holding register, the welding coil and
// the welding-state input, each in its own table.
AbstractWelder::SignalMap megmeetSignals() {
    using W = AbstractWelder;
    constexpr auto H = Robot::ModbusSignalType_Holding;
    constexpr auto C = Robot::ModbusSignalType_Coil;
    constexpr auto DI = Robot::ModbusSignalType_DiscreteInput;
    constexpr auto IR = Robot::ModbusSignalType_Input;
    W::SignalMap m;
    m[W::WorkingMode] = {0, H};
    m[W::ReadyControl] = {1, C};
    m[W::WeldingControl] = {0, C};
    m[W::GasControl] = {8, C};
    m[W::WireFeedControl] = {9, C};
    m[W::WireFeedBackControl] = {10, C};
    m[W::GivenCurrent] = {2, H};
    m[W::GivenVoltage] = {3, H};
    m[W::ErrorReset] = {11, C};
    m[W::ReadyState] = {1, DI};
    m[W::WeldingState] = {0, DI};
    m[W::GasState] = {1, DI};
    m[W::WireFeedState] = {1, DI};
    m[W::WireFeedBackState] = {1, DI};
    m[W::WeldingCurrent] = {3, IR};
    m[W::WeldingVoltage] = {2, IR};
    return m;
}

// Each call fetches the welder configuration through the Config singleton, so the IO numbers
// follow the current configuration.
WelderConfig& welderConfig() { return *Config::instance()->getWelderConfigPtr(); }

// The robot output of a control in IO mode.
int outputOf(AbstractWelder::Signal signal) {
    const WelderConfig& c = welderConfig();
    switch (signal) {
        case AbstractWelder::WeldingControl: return c.getWeldingControlIO();
        case AbstractWelder::GasControl: return c.getGasControlIO();
        case AbstractWelder::WireFeedControl: return c.getWireFeedControlIO();
        case AbstractWelder::WireFeedBackControl: return c.getWireFeedBackControlIO();
        // The two set-point signals use the configuration's feedback current and voltage outputs.
        case AbstractWelder::GivenCurrent: return c.getFeedbackCurrentIO();
        case AbstractWelder::GivenVoltage: return c.getFeedbackVoltageIO();
        case AbstractWelder::EmerStop: return c.getEmerStopIO();
        // Any other signal, such as ReadyControl or ErrorReset, gets -1.
        default: return -1;
    }
}

// Maps a bool result from the robot IO calls to the welder error codes.
int ioResult(bool written) { return written ? AbstractWelder::ErrorCode_OK : AbstractWelder::ErrorCode_IOWriteError; }

}  // namespace

MegmeetWelder::MegmeetWelder()
    : SwitchingWelder(WelderType_Megmeet, megmeetSignals(), {WelderCommMode_ModbusTcp, WelderCommMode_IO},
                     WelderCommMode_ModbusTcp) {}

// Packs the working-mode register. Bit 0 is welding, bit 1 is ready, the mode code comes from
// kModeBits, then gas 0x10, wire feed 0x20, wire back-feed 0x40 and error reset 0x800. For
// example, mode 2 with ready and gas on gives 0x2 + 0x8 + 0x10 = 0x1A.
int MegmeetWelder::combine_0() const {
    static constexpr int kModeBits[] = {0x0, 0x4, 0x8, 0x10, 0xC};
    const int mode = working_mode_;
    int value = (welding_control_ ? 0x1 : 0) | (ready_control_ ? 0x2 : 0);
    // A mode outside 0 to 4 adds no mode bits.
    if (mode >= 0 && mode < 5) value += kModeBits[mode];
    if (gas_control_) value += 0x10;
    if (wire_feed_control_) value += 0x20;
    if (wire_feed_back_control_) value += 0x40;
    if (error_reset_) value += 0x800;
    return value;
}

// The mode is stored before the write, so combine_0 already includes it. In IO mode the call does
// nothing and reports success.
int MegmeetWelder::setWorkingMode(const WelderWorkingMode& mode) {
    switch (currentCommMode()) {
        case WelderCommMode_ModbusTcp:
            working_mode_ = mode;
            return writeSignal(WorkingMode, combine_0());
        case WelderCommMode_IO: return ErrorCode_OK;
        default: return ErrorCode_UnknownMode;
    }
}

// Outside Modbus TCP this reports success without touching ready_control_. The stored flag sets
// bit 1 of later working-mode words.
int MegmeetWelder::robotReady(bool ready) {
    if (currentCommMode() != WelderCommMode_ModbusTcp) return ErrorCode_OK;
    ready_control_ = ready;
    return writeSignal(ReadyControl, ready ? 1 : 0);
}

// Shared body of the on/off controls. In Modbus TCP the given state member is updated before the
// coil write, so it keeps the new value even when the write fails.
int MegmeetWelder::control(std::atomic<bool>& state, bool on, Signal signal) {
    switch (currentCommMode()) {
        case WelderCommMode_ModbusTcp:
            state = on;
            return writeSignal(signal, on ? 1 : 0);
        case WelderCommMode_IO: return ioResult(Robot::instance().setStandardDigitalOutput(outputOf(signal), on));
        default: return ErrorCode_OK;
    }
}

// Modbus TCP scales the value linearly onto 0 to 65535 over full_scale. IO mode converts it
// through the matching polynomial fit and sets the analog output.
int MegmeetWelder::setPoint(Signal signal, double value, double full_scale) {
    switch (currentCommMode()) {
        // The negated range test also turns NaN away with ErrorCode_WrongValue.
        case WelderCommMode_ModbusTcp:
            // The register holds 0..full scale; anything else would wrap
            // into a wrong set-point.
            if (!(value >= 0.0 && value <= full_scale)) return ErrorCode_WrongValue;
            // The cast truncates: 275 A with a full scale of 550 gives 32767.5, written as 32767.
            return writeSignal(signal, static_cast<int>(value * 65535.0 / full_scale));
        case WelderCommMode_IO: {
            const auto mapping =
                signal == GivenCurrent ? Polyfit::FeedbackCurrentPloyfit() : Polyfit::givenVotlagePloyfit();
            return ioResult(Robot::instance().setStandardAnalogOutput(outputOf(signal), mapping->getX(value)));
        }
        default: return ErrorCode_OK;
    }
}

// Current set-points span 0 to 550.
int MegmeetWelder::FeedbackCurrent(const double& current) { return setPoint(GivenCurrent, current, 550.0); }

// Voltage set-points span 0 to 50, so 25 V is written as 32767.
int MegmeetWelder::FeedbackVoltage(const double& voltage) { return setPoint(GivenVoltage, voltage, 50.0); }

// In Modbus TCP mode this stops welding whatever stop holds. In IO mode the output is driven to
// the inverse of stop, so a stop request sets it low.
int MegmeetWelder::emerStop(const bool& stop) {
    switch (currentCommMode()) {
        case WelderCommMode_ModbusTcp: return stopWelding();
        case WelderCommMode_IO: return ioResult(Robot::instance().setStandardDigitalOutput(outputOf(EmerStop), !stop));
        default: return ErrorCode_OK;
    }
}

// All controls off and ready on, the working-mode register cleared, then the
// reset coil raised with the mode restored. The reset is released again after
// a hold, so that the coil and bit 11 do not stay set and the next reset
// makes a new edge.
int MegmeetWelder::sourceErrorReset() {
    if (currentCommMode() != WelderCommMode_ModbusTcp) return ErrorCode_OK;
    // The flags are set first because the setWorkingMode calls below write combine_0. That word
    // then has ready and reset set and every control bit clear.
    error_reset_ = true;
    ready_control_ = true;
    welding_control_ = false;
    gas_control_ = false;
    wire_feed_control_ = false;
    wire_feed_back_control_ = false;
    // Only a failure of this write or of raising the reset coil ends the reset early.
    if (writeSignal(WorkingMode, 0) != ErrorCode_OK) return ErrorCode_ModbusSendError;
    std::this_thread::sleep_for(kResetPause);
    // The results of robotReady and of the two setWorkingMode calls do not affect the return
    // value.
    robotReady(true);
    if (writeSignal(ErrorReset, 1) != ErrorCode_OK) return ErrorCode_ModbusSendError;
    // With mode 1 this writes 0x2 + 0x4 + 0x800 = 0x806.
    setWorkingMode(static_cast<WelderWorkingMode>(working_mode_.load()));
    std::this_thread::sleep_for(kErrorResetHold);
    error_reset_ = false;
    const int released = writeSignal(ErrorReset, 0);
    // error_reset_ is clear again, so mode 1 now writes 0x6.
    setWorkingMode(static_cast<WelderWorkingMode>(working_mode_.load()));
    return released;
}

// The first pass sets the ready, welding, gas and wire flags from the values decoded for the
// listed signals. Only bit 0 of the welding value counts; the other flags need a value of exactly
// 1.
void MegmeetWelder::setModbusValue(const std::vector<int>& values, const std::vector<int>& errors) {
    decodeSignals(values, errors, {ReadyControl, WeldingState, GasControl, WireFeedControl, WireFeedBackControl},
                  [this](Signal signal, int v) {
                      switch (signal) {
                          case ReadyControl: ready_state_ = v == 1; break;
                          case WeldingState: welding_state_ = (v & 0x1) != 0; break;
                          case GasControl: gas_state_ = v == 1; break;
                          case WireFeedControl: wire_feed_state_ = v == 1; break;
                          case WireFeedBackControl: wire_feed_back_state_ = v == 1; break;
                          default: break;
                      }
                  });
    // While not welding, current and voltage are forced to zero and the measured registers are not
    // decoded.
    if (!welding_state_) {
        welding_current_ = 0.0;
        welding_voltage_ = 0.0;
        return;
    }
    decodeSignals(values, errors, {WeldingCurrent, WeldingVoltage}, [this](Signal signal, int v) {
        // The low 16 bits are read as signed, so 0xFFFF gives -1. A raw value of 6553 gives about
        // 100.0 A, or 10.0 V for the voltage register.
        const double raw = static_cast<std::int16_t>(v & 0xFFFF);
        if (signal == WeldingCurrent) welding_current_ = raw / 65535.0 * 1000.0;
        else welding_voltage_ = raw / 65535.0 * 1000.0 / 10.0;
    });
}
