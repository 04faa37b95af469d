// The nine "Welder." remote methods, bound to the welder manager. The method
// table checks and decodes the parameters by the operations' argument types.

#include "common/metatype/welding_curve_json.h"
#include "welder/welder_manager.h"
#include "welding_service/method_groups.h"

namespace welding_service {

// Registers the nine Welder methods. The name lists give the JSON parameter names in argument
// order.
void registerWelderMethods(JsonRpcDispatcher& table, WelderManager* welder) {
    // Without a manager (a table filled for its names alone) every method
    // answers that it is not available.
    const auto manager = [welder](const char* method) -> WelderManager& {
        // throwMethodUnavailable is called with the method name before the manager is used.
        if (!welder) throwMethodUnavailable(method);
        return *welder;
    };

    constexpr const char* kSetType = "Welder.setWeldingMachineType";
    constexpr const char* kCurrent = "Welder.convertCurrentToAnalogVoltage";
    constexpr const char* kVoltage = "Welder.convertVoltageToAnalogVoltage";
    constexpr const char* kControl = "Welder.getWeldingParameterControlMethod";
    constexpr const char* kModels = "Welder.getAllWeldingMachineModel";
    constexpr const char* kUpdate = "Welder.updateWeldingCurve";
    constexpr const char* kDelete = "Welder.deleteWeldingCurve";
    constexpr const char* kCurves = "Welder.getAllWeldingCurve";
    constexpr const char* kRename = "Welder.renameWeldingCurve";

    // Answers 1 when the curve name is known and 0 otherwise.
    table.addMethod(kSetType, {"type"},
                    [=](const std::string& type) { return manager(kSetType).setWeldingMachineType(type); });
    // The answer may be one of the manager's sentinels for no selected curve or a value out of
    // range.
    table.addMethod(kCurrent, {"actual_current"},
                    [=](double current) { return manager(kCurrent).convertCurrentToAnalogVoltage(current); });
    table.addMethod(kVoltage, {"actual_voltage"},
                    [=](double voltage) { return manager(kVoltage).convertVoltageToAnalogVoltage(voltage); });
    table.addMethod(kControl, {}, [=] { return manager(kControl).getWeldingParameterControlMethod(); });
    table.addMethod(kModels, {}, [=] { return manager(kModels).getAllWeldingMachineModel(); });
    table.addMethod(kUpdate, {"curve"},
                    [=](const WeldingCurve& curve) { return manager(kUpdate).updateWeldingCurve(curve); });
    table.addMethod(kDelete, {"name"},
                    [=](const std::string& name) { return manager(kDelete).deleteWeldingCurve(name); });
    // Returns only external curves, while the models method also lists built-in ones.
    table.addMethod(kCurves, {}, [=] { return manager(kCurves).getAllWeldingCurve(); });
    // old_name is the first parameter and name the second.
    table.addMethod(kRename, {"old_name", "name"}, [=](const std::string& old_name, const std::string& name) {
        return manager(kRename).renameWeldingCurve(old_name, name);
    });
}

}  // namespace welding_service
