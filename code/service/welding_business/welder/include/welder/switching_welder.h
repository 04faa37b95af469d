/*
 * Start and stop pairs both go through a single pure virtual control call, each call naming the
 * control member and signal it affects, so a family writes its switching logic only once. The
 * detection getters copy atomic status members and always return 0. They report the initial false
 * or zero until a decode changes those members.
 */
#pragma once
// What the Aotai and Megmeet drivers share: each on/off control goes through
// one family operation, and the status getters report the members that
// setModbusValue decoded last.

#include "welder/abstract_welder.h"

class SwitchingWelder : public AbstractWelder {
public:
    using AbstractWelder::AbstractWelder;

    // Casts the stored int back to the enum without a range check, so it returns whatever value
    // was last stored.
    int getWorkingMode(WelderWorkingMode& mode) override {
        mode = static_cast<WelderWorkingMode>(working_mode_.load());
        return ErrorCode_OK;
    }
    int robotIsReady(bool& ready) override { return readState(ready_state_, ready); }
    // Start and stop differ only in the on flag. The member and the signal must stay paired,
    // because control writes the signal that carries that member.
    int startWelding() override { return control(welding_control_, true, WeldingControl); }
    int stopWelding() override { return control(welding_control_, false, WeldingControl); }
    int arcStable(bool& stable) override { return readState(welding_state_, stable); }
    int startGas() override { return control(gas_control_, true, GasControl); }
    int stopGas() override { return control(gas_control_, false, GasControl); }
    int gasDetection(bool& on) override { return readState(gas_state_, on); }
    int startWireFeed() override { return control(wire_feed_control_, true, WireFeedControl); }
    int stopWireFeed() override { return control(wire_feed_control_, false, WireFeedControl); }
    int wireFeedDetection(bool& on) override { return readState(wire_feed_state_, on); }
    int startWireFeedBack() override { return control(wire_feed_back_control_, true, WireFeedBackControl); }
    int stopWireFeedBack() override { return control(wire_feed_back_control_, false, WireFeedBackControl); }
    int wireFeedBackDetection(bool& on) override { return readState(wire_feed_back_state_, on); }
    // Loads the atomic measured welding current once, not a set-point, and cannot fail.
    int SetCurrent(double& current) override {
        current = welding_current_;
        return ErrorCode_OK;
    }
    int SetVoltage(double& voltage) override {
        voltage = welding_voltage_;
        return ErrorCode_OK;
    }
    // Both conversions ignore their input and return 0.0 for the Aotai and Megmeet drivers alike.
    double convertCurrentToAnalogVoltage(const double&) override { return 0.0; }
    double convertVoltageToAnalogVoltage(const double&) override { return 0.0; }

protected:
    // Switches one control of the source on or off.
    virtual int control(std::atomic<bool>& state, bool on, Signal signal) = 0;
};
