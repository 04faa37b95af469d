// "getWeldSeamInstruction" and "calibrateHandEye" in the service's method
// table. A seam that cannot become a correct program is answered with an
// error naming the cause: -32602 for a fault of the request, -32603 when the
// service cannot serve it now (no curve selected, controller unreachable).

#include <memory>
#include <stdexcept>

#include "common/metatype/json_parsing.h"
#include "common/metatype/meta_instruction_json.h"
#include "robot/robot.h"
#include "welder/welder_manager.h"
#include "welding_service/method_groups.h"
#include "welding_service/service_param_codecs.h"
#include "weldingbusiness/hand_eye_method.h"
#include "weldingbusiness/weld_seam_error.h"
#include "weldingbusiness/weld_seam_instruction.h"

namespace welding_service {

namespace {

using nlohmann::json;
using weldingbusiness::WeldSeamError;

WeldingMachineModelType decodeModel(const std::string& name) {
    for (int value = 0; value <= static_cast<int>(WeldingMachineModelType::UNKNOWN); ++value) {
        const auto model = static_cast<WeldingMachineModelType>(value);
        if (WeldingMachineModelToString(model) == name) return model;
    }
    throw JsonRpcException(jsonrpc_code::kInvalidParams,
                           "invalid parameter: unknown welding machine model \"" + name +
                               "\" for parameter \"welding_machine_brand\"");
}

// The service's own link to the controller, once start-up has plugged in its
// controller calls; a link set through setRobotKinematics takes precedence.
weldingbusiness::RobotKinematics* serviceRobotLink() {
    static weldingbusiness::RobotKinematicsOf<Robot> robot_link(Robot::instance());
    return Robot::instance().linked() ? &robot_link : nullptr;
}

// The reply of a long seam runs to megabytes: it is written as text straight
// into the reply rather than built as one JSON value first.
StreamedResult weldSeamInstruction(WeldFlowInfo weld_flow_info, const StopParameters& stop,
                                   const std::string& brand) {
    WelderManager* welder = WelderManager::instance();
    if (!welder) throw std::runtime_error("getWeldSeamInstruction is not available");
    const WeldingMachineModelType model = decodeModel(brand);
    try {
        std::shared_ptr<weldingbusiness::RobotKinematics> link = weldingbusiness::robotKinematics();
        auto reply = std::make_shared<WeldSeamInstructions>(weldingbusiness::getWeldSeamInstruction(
            std::move(weld_flow_info), stop, model, *welder, link ? link.get() : serviceRobotLink()));
        return {[reply](std::string& out) { appendWeldSeamInstructions(out, *reply); }};
    } catch (const WeldSeamError& e) {
        if (e.kind() == WeldSeamError::Kind::BadSeam)
            throw JsonRpcException(jsonrpc_code::kInvalidParams,
                                   std::string("invalid parameter: ") + e.what());
        throw JsonRpcException(jsonrpc_code::kInternalError,
                               std::string("internal server error: ") + e.what());
    }
}

}  // namespace

void registerWeldSeamMethods(JsonRpcDispatcher& table) {
    using Points = std::vector<std::vector<double>>;
    table.addMethod("getWeldSeamInstruction",
                    {"weld_flow_info", "stop_parameters", "welding_machine_brand"},
                    weldSeamInstruction);
    table.addMethod(
        "calibrateHandEye",
        {"handeye_type", "sensor_type", "fp_in_base", "robot_pose_list", "sensor_point_list"},
        [](int handeye_type, int sensor_type, const std::vector<double>& fp_in_base,
           const Points& robot_pose_list, const Points& sensor_point_list) {
            return weldingbusiness::calibrateHandEye(handeye_type, sensor_type, fp_in_base,
                                                     robot_pose_list, sensor_point_list);
        });
}

}  // namespace welding_service
