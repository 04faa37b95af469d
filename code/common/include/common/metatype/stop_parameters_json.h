#pragma once
// JSON form of the restart point of an interrupted run.

#include <nlohmann/json.hpp>

#include "common/metatype/stop_parameters.h"

void to_json(nlohmann::json& j, const StopParameters& params);
// Starts from the default record; reports a damaged value on the standard
// error stream, and to an open ReadCheck also a restart point (line number 0
// or above) whose pose or joint positions are missing or not six values long.
void from_json(const nlohmann::json& j, StopParameters& params);
