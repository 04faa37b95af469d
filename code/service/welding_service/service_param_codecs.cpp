#include "welding_service/service_param_codecs.h"

namespace welding_service {

void refuseDamagedRecord(const char* label, const std::vector<std::string>& problems) {
    std::string message = std::string("invalid parameter: ") + label + ": ";
    for (std::size_t i = 0; i < problems.size(); ++i) message += (i ? "; " : "") + problems[i];
    throw JsonRpcException(jsonrpc_code::kInvalidParams, message);
}

}  // namespace welding_service
