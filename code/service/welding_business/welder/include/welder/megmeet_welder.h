#pragma once
// Megmeet power sources, over Modbus TCP (one holding register for the
// working mode, coils for each control, discrete inputs and input registers
// for the status) or over the robot's digital and analog outputs, whose
// numbers come from the welder configuration record.

#include <chrono>

#include "welder/switching_welder.h"

class MegmeetWelder : public SwitchingWelder {
public:
    // The pause of the error-reset sequence, and how long the reset is held.
    static constexpr std::chrono::milliseconds kResetPause{1000};
    static constexpr std::chrono::milliseconds kErrorResetHold{500};

    MegmeetWelder();

    int setWorkingMode(const WelderWorkingMode& mode) override;
    int robotReady(bool ready) override;
    int FeedbackCurrent(const double& current) override;
    int FeedbackVoltage(const double& voltage) override;
    int sourceErrorReset() override;
    int emerStop(const bool& stop) override;
    void setModbusValue(const std::vector<int>& values, const std::vector<int>& errors) override;

    // The packed working-mode register value.
    int combine_0() const;

protected:
    // One on/off control: its coil over Modbus, its digital output over IO.
    int control(std::atomic<bool>& state, bool on, Signal signal) override;

private:
    // Writes a set-point: scaled into its register over Modbus, through the
    // analog mapping onto its output over IO.
    int setPoint(Signal signal, double value, double full_scale);
};
