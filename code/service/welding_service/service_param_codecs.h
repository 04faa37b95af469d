#pragma once
// The parameter types of the service's remote methods. Records decode through
// the weld data model's readers; a method gets the right codec just by naming
// the type in its operation.
//
// The weld flow and the stop parameters carry poses and joint positions that
// reach the robot. Their readers report damage (a value of the wrong type, a
// pose that is not six numbers) instead of making up zeros; the service
// refuses such a call with -32602. The other records keep their readers'
// lenient behaviour (defaults, unused ports).

#include <any>
#include <string>
#include <vector>

#include "common/metatype/json_parsing.h"
#include "common/metatype/metatype.h"
#include "common/metatype/stop_parameters_json.h"
#include "common/metatype/weld_flow_json.h"
#include "welding_service/jsonrpc_params.h"

namespace welding_service {

// -32602 "invalid parameter: <label>: <problem>; <problem>...", the first
// problems named (see ReadProblems::text).
[[noreturn]] void refuseDamagedRecord(const char* label, const ReadProblems& problems);

template <typename T, const char* kLabel>
struct RefusingRecordCodec : ParamCodec<JsonObjectParam> {
    static T decode(const nlohmann::json& x) {
        ReadCheck check(ReadCheck::kRefusing);
        T value = x.get<T>();
        if (!check.ok()) refuseDamagedRecord(kLabel, check.found());
        return value;
    }
};

inline constexpr char kWeldFlowLabel[] = "weld_flow_info";
inline constexpr char kStopParametersLabel[] = "stop_parameters";

// A long seam's flow is read while the request text is read (request_text.h)
// and taken from there.
template <>
struct ParamCodec<WeldFlowInfo> : RefusingRecordCodec<WeldFlowInfo, kWeldFlowLabel> {
    static WeldFlowInfo take(std::any& decoded);
};
// Absent "tcp_pose" and "q" read as six zeros, as the service has always
// read them; present but damaged ones refuse the call.
template <>
struct ParamCodec<StopParameters> : ParamCodec<JsonObjectParam> {
    static StopParameters decode(const nlohmann::json& x);
};

// A model name; a name not in the table reads as M500.
template <>
struct ParamCodec<WeldingMachineModelType>
    : ExactTypeCodec<WeldingMachineModelType, nlohmann::json::value_t::string> {};

}  // namespace welding_service
