/*
 * Decodes the records that refuse damage: a damaged record ends the call with -32602, naming its
 * label and problems. Stop parameters are filled in first. A weld flow already read with the
 * request text is taken from its holder.
 */
#include "welding_service/service_param_codecs.h"

namespace welding_service {

void refuseDamagedRecord(const char* label, const ReadProblems& problems) {
    throw JsonRpcException(jsonrpc_code::kInvalidParams,
                           std::string("invalid parameter: ") + label + ": " + problems.text());
}

StopParameters ParamCodec<StopParameters>::decode(const nlohmann::json& x) {
    nlohmann::json filled = x;
    // Only absent keys get six zeros. A present but damaged pose still reaches the refusing reader
    // and fails there.
    for (const char* key : {"tcp_pose", "q"})
        if (!filled.contains(key)) filled[key] = std::vector<double>(6, 0.0);
    return RefusingRecordCodec<StopParameters, kStopParametersLabel>::decode(filled);
}


WeldFlowInfo ParamCodec<WeldFlowInfo>::take(std::any& decoded) {
    auto& read = std::any_cast<TextRead<WeldFlowInfo>&>(decoded);
    // What reading the flow's value here would have written and noted.
    if (!read.error_text.empty()) writeReadError(read.error_text);
    // The read error is written before refusing, so it is still noted when the call ends with
    // -32602.
    if (read.problems.count > 0) refuseDamagedRecord(kWeldFlowLabel, read.problems);
    return std::move(read.value);
}

}  // namespace welding_service
