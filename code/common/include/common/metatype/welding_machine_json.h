#pragma once
// JSON names of the power-source models.

#include <nlohmann/json.hpp>

#include "common/metatype/welding_machine.h"

void to_json(nlohmann::json& j, const WeldingMachineModelType& model);
// A value matching no model name (other case, a number, null) reads as M500;
// an open ReadCheck records it.
void from_json(const nlohmann::json& j, WeldingMachineModelType& model);
