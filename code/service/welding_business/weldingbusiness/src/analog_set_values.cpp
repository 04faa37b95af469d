/*
 * Turns a seam's current and voltage set values into the power source's analog voltages through
 * the welder manager's selected curve, and refuses values that curve cannot convert. Both public
 * methods share one checked path. It first needs a selected curve, then needs the value inside one
 * of the conversion's pieces, and only then calls the manager's conversion. A value of exactly
 * zero counts as unused and comes back as 0 when either check fails, so an unset field never
 * blocks a program.
 */
#include "weldingbusiness/analog_set_values.h"

#include <sstream>

#include "weldingbusiness/weld_seam_error.h"

namespace weldingbusiness {

namespace {

// True when some piece's closed range holds the value. Pieces 0–100 and 100–300 both hold 100. An
// empty piece list holds nothing.
bool holds(const ConversionConfig& conversion, double value) {
    for (const WeldingDataCurve& piece : conversion.data_curves)
        if (piece.value_min <= value && value <= piece.value_max) return true;
    return false;
}

// For messages: 350 with "A" gives "350 A".
std::string describe(double value, const char* unit) {
    std::ostringstream text;
    text << value << ' ' << unit;
    return text.str();
}

// The manager answers -2 without a curve and -1 outside it; both would reach
// the power source as set values, so they are refused here.
template <typename Convert>
double checkedConversion(const welding_service::WelderManager& welder,
                         const ConversionConfig& conversion, double value, const char* unit,
                         Convert convert) {
    const WeldingCurve& curve = welder.selectedCurve();
    const bool not_used = value == 0.0;
    // An empty welder name is how an unselected curve shows. It is reported as NotAvailable, while
    // an out-of-range value below stays a BadSeam.
    if (curve.welder_name.empty()) {
        if (not_used) return 0.0;
        throw WeldSeamError(describe(value, unit) +
                                " cannot be converted: no conversion curve is selected "
                                "(\"Welder.setWeldingMachineType\" selects one)",
                            WeldSeamError::Kind::NotAvailable);
    }
    if (!holds(conversion, value)) {
        if (not_used) return 0.0;
        throw WeldSeamError(describe(value, unit) + " lies outside the conversion curve \"" +
                            curve.welder_name + "\"");
    }
    return convert(value);
}

}  // namespace

double CurveAnalogSetValues::current(double amperes) {
    return checkedConversion(welder_, welder_.selectedCurve().actual_current_to_sim_voltage,
                             amperes, "A",
                             [this](double v) { return welder_.convertCurrentToAnalogVoltage(v); });
}

double CurveAnalogSetValues::voltage(double volts) {
    return checkedConversion(welder_, welder_.selectedCurve().actual_voltage_to_sim_voltage, volts,
                             "V",
                             [this](double v) { return welder_.convertVoltageToAnalogVoltage(v); });
}

}  // namespace weldingbusiness
