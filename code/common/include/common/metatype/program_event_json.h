#pragma once
// JSON form of external-control events and of the IO recipe.

#include <nlohmann/json.hpp>

#include "common/metatype/program_event.h"

void to_json(nlohmann::json& j, const ProgramEventType& type);
void from_json(const nlohmann::json& j, ProgramEventType& type);
void to_json(nlohmann::json& j, const ProgramEvent& event);
void from_json(const nlohmann::json& j, ProgramEvent& event);

void to_json(nlohmann::json& j, const IoWaypointPort& ports);
// A port the recipe does not name stays -1 (unused), so that an incomplete
// recipe never arms an input or output by default; an open ReadCheck
// records every missing or damaged port.
void from_json(const nlohmann::json& j, IoWaypointPort& ports);
