#pragma once
// JSON form of the seam-sensor configuration (written only).

#include <nlohmann/json.hpp>

#include "common/metatype/laser_device_config.h"

void to_json(nlohmann::json& j, const LaserDeviceConfig& config);
void to_json(nlohmann::json& j, const Connect& conn);
void to_json(nlohmann::json& j, const Addresses& addrs);
void to_json(nlohmann::json& j, const LaserOffset& offset);
