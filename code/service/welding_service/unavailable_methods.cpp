// Placeholders for the method groups whose areas are not built in yet. Each
// group moves to its own area's registration function when that area lands.

#include <stdexcept>

#include "welding_service/service_param_codecs.h"
#include "welding_service/unavailable_method.h"

namespace welding_service {

void throwMethodUnavailable(const char* method) {
    throw std::runtime_error(std::string(method) + " is not available");
}

void registerWeldSeamMethods(JsonRpcDispatcher& table) {
    using Points = std::vector<std::vector<double>>;
    addUnavailableMethod<WeldFlowParam, StopParameters, WeldingMachineModelType>(
        table, "getWeldSeamInstruction", {"weld_flow_info", "stop_parameters", "welding_machine_brand"});
    addUnavailableMethod<int, int, std::vector<double>, Points, Points>(
        table, "calibrateHandEye",
        {"handeye_type", "sensor_type", "fp_in_base", "robot_pose_list", "sensor_point_list"});
}

}  // namespace welding_service
