#include "welding_service/service_param_codecs.h"

namespace welding_service {

void refuseDamagedRecord(const char* label, const std::vector<std::string>& problems) {
    std::string message = std::string("invalid parameter: ") + label + ": ";
    for (std::size_t i = 0; i < problems.size(); ++i) message += (i ? "; " : "") + problems[i];
    throw JsonRpcException(jsonrpc_code::kInvalidParams, message);
}

StopParameters ParamCodec<StopParameters>::decode(const nlohmann::json& x) {
    nlohmann::json filled = x;
    for (const char* key : {"tcp_pose", "q"})
        if (!filled.contains(key)) filled[key] = std::vector<double>(6, 0.0);
    return RefusingRecordCodec<StopParameters, kStopParametersLabel>::decode(filled);
}

}  // namespace welding_service
