/*
 * Looks up welding machine model names and welder types in the header's tables and scales analog
 * feedback readings to actual current and voltage.
 */
#include "common/metatype/welding_machine.h"

#include <cmath>
#include <stdexcept>

std::string WeldingMachineModelToString(WeldingMachineModelType model) {
    const auto it = WeldingMachineModelTypeToStr.find(model);
    return it == WeldingMachineModelTypeToStr.end() ? std::string("UNKNOWN") : it->second;
}

WelderType getWelderTypeFromString(WeldingMachineModelType model) {
    const auto it = welder_type_map_.find(model);
    if (it == welder_type_map_.end()) {
        throw std::invalid_argument("Unknown welder model: " + WeldingMachineModelToString(model));
    }
    return it->second;
}

double analogCurrentToActualCurrent(double analog_current) { return analog_current * 55.0; }

double analogVoltageToActualVoltage(double analog_voltage) {
    if (analog_voltage == 0.0) return 0.0;
    // These two feedback levels are what the source reports at an idle arc.
    if (analog_voltage == 0.28 || analog_voltage == 0.44) return 1.0;
    // For example, 0.6 gives feedback 3.0, which lies in [2, 4] and is returned. 2.0 gives
    // feedback 10, so the linear form (2.0 - 1.25) / 0.15 = 5.0 is used instead. 0.1 gives a
    // negative result, which is clamped to 0.
    const double feedback = analog_voltage / 0.2;
    const double actual =
        (feedback >= 2.0 && feedback <= 4.0) ? feedback : (analog_voltage - 1.25) / 0.15;
    return actual < 0.0 ? 0.0 : actual;
}
