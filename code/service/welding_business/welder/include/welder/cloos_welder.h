/*
 * Built with the base's one-argument constructor, so the driver has an empty signal map and an
 * empty list of supported links, and setCommMode therefore finds no mode it can accept.
 */
#pragma once
// Cloos power sources: no link is supported yet, so every control answers 0
// and does nothing.

#include "welder/abstract_welder.h"

class CloosWelder : public AbstractWelder {
public:
    CloosWelder() : AbstractWelder(WelderType_Cloos) {}

    int setWorkingMode(const WelderWorkingMode&) override { return ErrorCode_OK; }
    // Leaves the out-parameter untouched, so the caller reads back whatever it passed in; the
    // other getters of this class behave the same way, so a caller cannot tell a live reading from
    // its own initial value.
    int getWorkingMode(WelderWorkingMode&) override { return ErrorCode_OK; }
    int robotReady(bool) override { return ErrorCode_OK; }
    int robotIsReady(bool&) override { return ErrorCode_OK; }
    int startWelding() override { return ErrorCode_OK; }
    int stopWelding() override { return ErrorCode_OK; }
    int arcStable(bool&) override { return ErrorCode_OK; }
    int startGas() override { return ErrorCode_OK; }
    int stopGas() override { return ErrorCode_OK; }
    int gasDetection(bool&) override { return ErrorCode_OK; }
    int startWireFeed() override { return ErrorCode_OK; }
    int stopWireFeed() override { return ErrorCode_OK; }
    int wireFeedDetection(bool&) override { return ErrorCode_OK; }
    int startWireFeedBack() override { return ErrorCode_OK; }
    int stopWireFeedBack() override { return ErrorCode_OK; }
    int wireFeedBackDetection(bool&) override { return ErrorCode_OK; }
    int FeedbackCurrent(const double&) override { return ErrorCode_OK; }
    int FeedbackVoltage(const double&) override { return ErrorCode_OK; }
    int SetCurrent(double&) override { return ErrorCode_OK; }
    int SetVoltage(double&) override { return ErrorCode_OK; }
    int sourceErrorReset() override { return ErrorCode_OK; }
    int emerStop(const bool&) override { return ErrorCode_OK; }
    // Both vectors are ignored, so no status member of this driver ever changes after
    // construction.
    void setModbusValue(const std::vector<int>&, const std::vector<int>&) override {}
    // Returns 0.0 for any input; the voltage conversion below does the same.
    double convertCurrentToAnalogVoltage(const double&) override { return 0.0; }
    double convertVoltageToAnalogVoltage(const double&) override { return 0.0; }
};
