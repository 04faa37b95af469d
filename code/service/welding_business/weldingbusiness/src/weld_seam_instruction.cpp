/*
 * Turns a weld flow into its meta-instructions. It first makes the welder's driver match the
 * requested machine model, then maps the flow and stop parameters to an action group. That mapping
 * goes through analog set values bound to this welder. Finally it runs the group's actions through
 * the state machine generator. The flow's laser point database is moved into the result alongside
 * the instructions.
 */
#include "weldingbusiness/weld_seam_instruction.h"

#include "logger/logger.h"
#include "weldingbusiness/analog_set_values.h"
#include "weldingbusiness/weld_action_mapping.h"
#include "weldingbusiness/weld_flow_state_machine.h"
#include "weldingbusiness/weld_seam_error.h"

namespace weldingbusiness {

namespace {

// The driver family follows the model. A model without a family would leave
// whatever driver is in use, so the seam is refused rather than welded on a
// guess.
void selectDriver(WeldingMachineModelType model, welding_service::WelderManager& welder) {
    const auto family = welder_type_map_.find(model);
    if (family == welder_type_map_.end()) {
        LOG_ERROR(">> Wrong welding machine model {}", WeldingMachineModelToString(model));
        throw WeldSeamError(
            "the welding machine model " + WeldingMachineModelToString(model) +
            " has no power-source family (known: M500, M350, AOTAI500, AOTAI350, CLOOSM500)");
    }
    // The driver already belongs to the right family, so no switch is made.
    if (welder.type() == family->second) return;
    // A failed switch is only logged; the seam is still built with whichever driver remains in
    // use.
    if (welder.setWelderType(family->second) != 0)
        LOG_ERROR(">> Wrong welding machine model {}", WeldingMachineModelToString(model));
}

}  // namespace

WeldSeamInstructions getWeldSeamInstruction(WeldFlowInfo weld_flow_info, const StopParameters& stop_parameters,
                                            const WeldingMachineModelType& welding_machine_brand,
                                            welding_service::WelderManager& welder,
                                            RobotKinematics* robot) {
    LOG_INFO(">> getWeldSeamInstruction start");
    selectDriver(welding_machine_brand, welder);
    CurveAnalogSetValues set_values(welder);
    WeldActionMapping mapping(set_values, robot);
    const WeldAction group = mapping.getActionGroup(weld_flow_info, stop_parameters);
    return {generateMetaInstruction(group.action), std::move(weld_flow_info.laser_points_db)};
}

}  // namespace weldingbusiness
