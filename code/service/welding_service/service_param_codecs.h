#pragma once
// The parameter types of the service's remote methods. Records of the weld
// data model decode through their own readers; where the service's decoding
// differs (defaults, names) its codec lives here.

#include "welding_service/jsonrpc_params.h"

namespace welding_service {

// Until the weld data model is part of the build, records are only checked
// to be objects (and the model name to be a string).
using WeldFlowParam = JsonObjectParam;
using StopParametersParam = JsonObjectParam;
using WeldingCurveParam = JsonObjectParam;
using IoRecipeParam = JsonObjectParam;
using ProgramEventParam = JsonObjectParam;
using WeldingMachineModelParam = std::string;

}  // namespace welding_service
