#pragma once
// A skill's set current and voltage as the analog output voltages that drive
// the power source, through the conversion curve selected on the
// welding-machine page.

#include "welder/welder_manager.h"

namespace weldingbusiness {

class AnalogSetValues {
public:
    virtual ~AnalogSetValues() = default;
    // Analog voltage of a set current (A) or voltage (V). Throws WeldSeamError
    // when no curve is selected or the value lies outside the curve; a set
    // value of 0 means "not used" and gives 0 V when the curve does not hold it.
    virtual double current(double amperes) = 0;
    virtual double voltage(double volts) = 0;
};

// Over the welder manager's selected curve; never lets a sentinel through.
class CurveAnalogSetValues : public AnalogSetValues {
public:
    explicit CurveAnalogSetValues(welding_service::WelderManager& welder) : welder_(welder) {}

    double current(double amperes) override;
    double voltage(double volts) override;

private:
    welding_service::WelderManager& welder_;
};

}  // namespace weldingbusiness
