#pragma once
// The parameter types of the service's remote methods. Records of the weld
// data model decode through their own readers (IO recipe, external-control
// event, welding curve); the service's own decoding is here: the stop
// parameters and the power-source model name. A method that takes one of
// these types gets its codec just by naming the type in its operation.

#include <string>

#include "common/metatype/json_parsing.h"
#include "common/metatype/metatype.h"
#include "welding_service/jsonrpc_params.h"

namespace welding_service {

// The weld flow is only checked to be an object until its reader is built.
using WeldFlowParam = JsonObjectParam;

// Reads "line_number" (-1), "rebound_distance" (0.0), "tcp_pose" and "q"
// (six zeros) with those defaults for absent keys. A restart point must never
// become a made-up pose: a value of the wrong type or a pose or joint list
// that is not six numbers refuses the call (-32602), after the diagnostic
// line on standard error for a type error.
StopParameters decodeStopParameters(const nlohmann::json& x);

template <>
struct ParamCodec<StopParameters> : ParamCodec<JsonObjectParam> {
    static StopParameters decode(const nlohmann::json& x) { return decodeStopParameters(x); }
};

// A model name; a name not in the table reads as M500.
template <>
struct ParamCodec<WeldingMachineModelType>
    : ExactTypeCodec<WeldingMachineModelType, nlohmann::json::value_t::string> {};

}  // namespace welding_service
