#pragma once
// Aotai power sources over Modbus TCP: the controls are packed into the
// holding registers 2000 (arc, ready, working mode) and 2001 (gas, wire feed,
// retract, error reset); status comes from the registers 1000 to 1005.

#include <chrono>

#include "welder/switching_welder.h"

class AoTaiWelder : public SwitchingWelder {
public:
    // How long an error reset is held before it is released again.
    static constexpr std::chrono::milliseconds kErrorResetHold{500};

    AoTaiWelder();

    int setWorkingMode(const WelderWorkingMode& mode) override;
    int robotReady(bool ready) override;
    int FeedbackCurrent(const double& current) override;
    int FeedbackVoltage(const double& voltage) override;
    int sourceErrorReset() override;
    int emerStop(const bool& stop) override;
    void setModbusValue(const std::vector<int>& values, const std::vector<int>& errors) override;

    // The packed values of the two control registers.
    int combine_2000() const;
    int combine_2001() const;

protected:
    // Stores a control and writes the register that carries it.
    int control(std::atomic<bool>& state, bool on, Signal signal) override;
};
