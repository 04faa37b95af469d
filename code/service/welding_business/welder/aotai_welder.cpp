/*
 * Drives the AoTai welder over Modbus TCP only. Control bits live in atomic fields and each
 * control write sends the whole shared register, rebuilt by combine_2000 or combine_2001 from
 * those fields; set-points are scaled to 0..65535 before writing, and register values passed to
 * setModbusValue are decoded into state fields.
 */
#include "welder/aotai_welder.h"

#include <cmath>
#include <thread>

namespace {

AbstractWelder::SignalMap aotaiSignals() {
    using W = AbstractWelder;
    // The controls are written as holding registers and the status read as
    // input registers; three controls share register 2000 and four 2001.
    constexpr auto H = Robot::ModbusSignalType_Holding;
    constexpr auto IR = Robot::ModbusSignalType_Input;
    W::SignalMap m;
    m[W::WorkingMode] = {2000, H};
    m[W::ReadyControl] = {2000, H};
    m[W::WeldingControl] = {2000, H};
    m[W::GasControl] = {2001, H};
    m[W::WireFeedControl] = {2001, H};
    m[W::WireFeedBackControl] = {2001, H};
    m[W::GivenCurrent] = {2004, H};
    m[W::GivenVoltage] = {2005, H};
    m[W::ErrorReset] = {2001, H};
    m[W::ReadyState] = {1000, IR};
    m[W::WeldingState] = {1000, IR};
    m[W::GasState] = {1002, IR};
    m[W::WireFeedState] = {1002, IR};
    m[W::WireFeedBackState] = {1002, IR};
    m[W::WeldingCurrent] = {1004, IR};
    m[W::WeldingVoltage] = {1005, IR};
    return m;
}

bool within(double value, double low, double high) { return value >= low && value <= high; }

}  // namespace

AoTaiWelder::AoTaiWelder()
    : SwitchingWelder(WelderType_AoTai, aotaiSignals(), {WelderCommMode_ModbusTcp}, WelderCommMode_ModbusTcp) {}

int AoTaiWelder::combine_2000() const {
    // Bit 0 welding, bit 1 ready, bit 2 pulsed-arc mode, bit 3 job mode; other modes set neither
    // mode bit. Example: ready and welding on in pulsed-arc mode gives 0x7.
    int value = (welding_control_ ? 0x1 : 0) | (ready_control_ ? 0x2 : 0);
    if (working_mode_ == WelderWorkingMode_PulsedArc) value |= 0x4;
    if (working_mode_ == WelderWorkingMode_JobMode) value |= 0x8;
    return value;
}

int AoTaiWelder::combine_2001() const {
    return (gas_control_ ? 0x1 : 0) | (wire_feed_control_ ? 0x2 : 0) | (wire_feed_back_control_ ? 0x4 : 0) |
           (error_reset_ ? 0x8 : 0);
}

int AoTaiWelder::control(std::atomic<bool>& state, bool on, Signal signal) {
    state = on;
    // Writing one control of a shared register must carry the others' current values, so the field
    // is updated first and the whole word is rebuilt from all fields.
    const bool first_register = signal == WorkingMode || signal == ReadyControl || signal == WeldingControl;
    return writeSignal(signal, first_register ? combine_2000() : combine_2001());
}

int AoTaiWelder::setWorkingMode(const WelderWorkingMode& mode) {
    working_mode_ = mode;
    return writeSignal(WorkingMode, combine_2000());
}

int AoTaiWelder::robotReady(bool ready) { return control(ready_control_, ready, ReadyControl); }

// A reset is a pulse: the bit is released again after a hold, so that later
// writes of register 2001 do not keep the source in reset and the next reset
// makes a new edge.
int AoTaiWelder::sourceErrorReset() {
    const int raised = control(error_reset_, true, ErrorReset);
    std::this_thread::sleep_for(kErrorResetHold);
    const int released = control(error_reset_, false, ErrorReset);
    // A failed raise is reported ahead of the release result, but the release is still attempted.
    return raised != ErrorCode_OK ? raised : released;
}

// Only stopping acts; releasing the stop returns OK without writing.
int AoTaiWelder::emerStop(const bool& stop) { return stop ? stopWelding() : ErrorCode_OK; }

int AoTaiWelder::FeedbackCurrent(const double& current) {
    if (!within(current, 0.0, 500.0)) return ErrorCode_WrongValue;
    // Example: 250 gives floor(32767.5) = 32767 and 500 gives 65535; values outside 0..500 are
    // refused without writing.
    return writeSignal(GivenCurrent, static_cast<int>(std::floor(current * 65535.0 / 500.0)));
}

int AoTaiWelder::FeedbackVoltage(const double& voltage) {
    double value = 0.0;
    switch (working_mode_.load()) {
        case WelderWorkingMode_Standard:
            if (!within(voltage, -5.0, 5.0)) return ErrorCode_WrongValue;
            // Standard mode maps -5..5 onto 0..65535 around 32767.5: -5 gives 0, 0 gives 32767, 5
            // gives 65535.
            value = voltage * 65535.0 / 10.0 + 32767.5;
            break;
        case WelderWorkingMode_Separation:
            if (!within(voltage, 0.0, 50.0)) return ErrorCode_WrongValue;
            // Separation mode maps 0..50 onto 0..65535: 25 gives 32767.
            value = voltage * 65535.0 / 50.0;
            break;
        default:
            // Other modes have no voltage scale, so nothing is written.
            return ErrorCode_UnknownMode;
    }
    return writeSignal(GivenVoltage, static_cast<int>(std::floor(value)));
}

void AoTaiWelder::setModbusValue(const std::vector<int>& values, const std::vector<int>& errors) {
    decodeSignals(values, errors,
                  {ReadyState, WeldingState, GasState, WireFeedState, WireFeedBackState, WeldingCurrent,
                   WeldingVoltage},
                  [this](Signal signal, int v) {
                      switch (signal) {
                          // Ready needs both bits 0x02 and 0x20: 0x23 reads as ready, 0x20 does
                          // not.
                          case ReadyState: ready_state_ = (v & 0x22) == 0x22; break;
                          case WeldingState: welding_state_ = (v & 0x1) != 0; break;
                          case GasState: gas_state_ = (v >> 5) & 1; break;
                          case WireFeedState: wire_feed_state_ = (v >> 3) & 1; break;
                          case WireFeedBackState: wire_feed_back_state_ = (v >> 4) & 1; break;
                          // Full scale 65535 reads as 1000 here and as 100 for the voltage below.
                          case WeldingCurrent: welding_current_ = v * 1000.0 / 65535.0; break;
                          case WeldingVoltage: welding_voltage_ = v * 100.0 / 65535.0; break;
                          default: break;
                      }
                  });
}
