/*
 * Holds the current welder driver, the curve store and a copy of the selected curve. The selected
 * curve converts actual current and voltage to analog voltages. The curve methods pass through to
 * SimulationCurveIo and keep the selected copy in step after an update. instance() gives access to
 * the most recently constructed manager.
 */
#include "welder/welder_manager.h"

#include "logger/logger.h"
#include "welder/welder_factory.h"

namespace welding_service {
namespace {

// Set by each constructor, and cleared only by the destructor of the manager it points to.
WelderManager* s_instance = nullptr;

}  // namespace

WelderManager::WelderManager() { s_instance = this; }

WelderManager::WelderManager(SimulationCurveIo curves) : simulation_curveio_(std::move(curves)) { s_instance = this; }

WelderManager::~WelderManager() {
    if (s_instance == this) s_instance = nullptr;
}

WelderManager* WelderManager::instance() { return s_instance; }

// Returns 1 on success and 0 for an unknown name; an unknown name keeps the previous selection.
int WelderManager::setWeldingMachineType(const std::string& name) {
    WeldingCurve curve = simulation_curveio_.readWeldingCurve(name);
    if (curve.welder_name.empty()) return 0;
    welding_curve_ = std::move(curve);
    return 1;
}

// Returns kNoCurveSelected when no curve is selected and kValueOutOfRange when no piece covers the
// value.
double WelderManager::convert(const ConversionConfig& conversion, double value) const {
    if (welding_curve_.welder_name.empty()) {
        LOG_INFO("No valid type of welding machine!");
        return kNoCurveSelected;
    }
    // The first piece that holds the value wins, also at a shared end.
    for (const auto& piece : conversion.data_curves)
        if (piece.value_min <= value && value <= piece.value_max) return value * piece.k + piece.b;
    LOG_INFO("The value : {} is not within the welder configuration range", value);
    return kValueOutOfRange;
}

double WelderManager::convertCurrentToAnalogVoltage(const double& actual_current) {
    return convert(welding_curve_.actual_current_to_sim_voltage, actual_current);
}

double WelderManager::convertVoltageToAnalogVoltage(const double& actual_voltage) {
    return convert(welding_curve_.actual_voltage_to_sim_voltage, actual_voltage);
}

std::vector<std::pair<ConverterMode, std::string>> WelderManager::getWeldingParameterControlMethod() {
    std::vector<std::pair<ConverterMode, std::string>> methods;
    for (const auto& curve : simulation_curveio_.getAllWeldingCurve()) methods.emplace_back(curve.mode, curve.welder_name);
    return methods;
}

// The status is always 0, and the names come from the merged list.
std::pair<int, std::vector<std::string>> WelderManager::getAllWeldingMachineModel() {
    std::vector<std::string> names;
    for (const auto& curve : simulation_curveio_.getAllWeldingCurve()) names.push_back(curve.welder_name);
    return {0, std::move(names)};
}

bool WelderManager::updateWeldingCurve(const WeldingCurve& curve) {
    if (!simulation_curveio_.addWeldingCurve(curve)) return false;
    // After the store, the selected copy is read again, so the stored external version replaces
    // it.
    if (curve.welder_name == welding_curve_.welder_name) {
        setWeldingMachineType(curve.welder_name);
        LOG_INFO("Reset the welding curve");
    }
    return true;
}

bool WelderManager::deleteWeldingCurve(const std::string& name) { return simulation_curveio_.delWeldingCurve(name); }

// Unlike the model list, this returns only external curves.
std::vector<WeldingCurve> WelderManager::getAllWeldingCurve() { return simulation_curveio_.getExternalWeldingCurve(); }

bool WelderManager::renameWeldingCurve(const std::string& old_name, const std::string& name) {
    return simulation_curveio_.renameWeldingCurve(old_name, name);
}

WelderType WelderManager::type() const { return welder_ ? welder_->type() : WelderType_Unknown; }

// For a type the factory does not know, welder_ becomes null and the previous driver is released.
int WelderManager::setWelderType(WelderType type) {
    // The previous driver goes only once the new one is in place.
    AbstractWelderPtr driver = WelderFactory::createWelder(type);
    welder_.swap(driver);
    return welder_ ? AbstractWelder::ErrorCode_OK : AbstractWelder::ErrorCode_InvalidDeviceType;
}

}  // namespace welding_service
