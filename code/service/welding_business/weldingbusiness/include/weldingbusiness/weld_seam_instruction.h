#pragma once
// The service's main road: one weld seam (its weld flow, the stop of an
// interrupted run and the power-source model) to its meta instructions and
// named laser points.

#include "common/metatype/meta_instruction.h"
#include "common/metatype/stop_parameters.h"
#include "common/metatype/welding_machine.h"
#include "welder/welder_manager.h"
#include "weldingbusiness/robot_kinematics.h"

namespace weldingbusiness {

// Selects the model's power-source driver family on the welder manager (when
// it differs), maps the flow to actions (restart included) and runs them
// through the state machine. The flow is the function's own copy (a caller
// that no longer needs its flow moves it in); the reply's point table is the
// flow's, which the mapping never changes. Throws WeldSeamError naming the
// cause when no correct program can be made (a model without a family among
// them); robot may be null when no restart is asked for.
WeldSeamInstructions getWeldSeamInstruction(WeldFlowInfo weld_flow_info,
                                            const StopParameters& stop_parameters,
                                            const WeldingMachineModelType& welding_machine_brand,
                                            welding_service::WelderManager& welder,
                                            RobotKinematics* robot);

}  // namespace weldingbusiness
