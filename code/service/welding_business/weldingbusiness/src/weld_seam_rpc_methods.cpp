// "getWeldSeamInstruction" and "calibrateHandEye" in the service's method
// table. A seam that cannot become a correct program is answered with an
// error naming the cause: -32602 for a fault of the request, -32603 when the
// service cannot serve it now (no curve selected, controller unreachable).

#include <stdexcept>

#include "common/metatype/json_parsing.h"
#include "welder/welder_manager.h"
#include "welding_service/method_groups.h"
#include "welding_service/service_param_codecs.h"
#include "weldingbusiness/weld_seam_error.h"
#include "weldingbusiness/weld_seam_instruction.h"

namespace welding_service {

namespace {

using nlohmann::json;
using weldingbusiness::WeldSeamError;

// The flow reader never fails and keeps defaults for what it cannot read, so
// a flow without its name or node list would silently become an empty seam.
WeldFlowInfo decodeWeldFlow(const json& x) {
    const auto name = x.find("name");
    const auto nodes = x.find("nodes");
    if (name == x.end() || !name->is_string() || nodes == x.end() || !nodes->is_array())
        throw JsonRpcException(
            jsonrpc_code::kInvalidParams,
            "invalid parameter: a weld flow needs \"name\" (string) and \"nodes\" (array) for "
            "parameter \"weld_flow_info\"");
    return x.get<WeldFlowInfo>();
}

WeldingMachineModelType decodeModel(const std::string& name) {
    for (int value = 0; value <= static_cast<int>(WeldingMachineModelType::UNKNOWN); ++value) {
        const auto model = static_cast<WeldingMachineModelType>(value);
        if (WeldingMachineModelToString(model) == name) return model;
    }
    throw JsonRpcException(jsonrpc_code::kInvalidParams,
                           "invalid parameter: unknown welding machine model \"" + name +
                               "\" for parameter \"welding_machine_brand\"");
}

json weldSeamInstruction(const JsonObjectParam& flow, const StopParameters& stop,
                         const std::string& brand) {
    WelderManager* welder = WelderManager::instance();
    if (!welder) throw std::runtime_error("getWeldSeamInstruction is not available");
    const WeldingMachineModelType model = decodeModel(brand);
    const WeldFlowInfo weld_flow_info = decodeWeldFlow(flow.value);
    try {
        const auto link = weldingbusiness::robotKinematics();
        return weldingbusiness::getWeldSeamInstruction(weld_flow_info, stop, model, *welder,
                                                       link.get());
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
        [](int, int, const std::vector<double>&, const Points&, const Points&) -> json {
            throw std::runtime_error("calibrateHandEye is not available");
        });
}

}  // namespace welding_service
