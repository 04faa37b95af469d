#pragma once
// JSON form of skills, laser settings, flow-wide parameters and the motion
// and welder halves of an action.

#include <nlohmann/json.hpp>

#include <string>

#include "common/metatype/craft_param.h"

// The 17-member motion object of a skill; null if building fails.
nlohmann::json createMotionJson(const CraftParam& param);
// "plate_thickness" plus the arc members (isArcWelding) or the laser members.
nlohmann::json createWelderJson(const CraftParam& param, bool isArcWelding);
// {"motion", "name", "uuid", "welder"}; null if building fails.
nlohmann::json createWeldParameterJson(const CraftParam& param, bool isArcWelding);

void to_json(nlohmann::json& j, const CraftParam& param);
void from_json(const nlohmann::json& j, CraftParam& param);
void to_json(nlohmann::json& j, const LaserParam& laser_param);
void from_json(const nlohmann::json& j, LaserParam& laser_param);
void to_json(nlohmann::json& j, const ShareMotionParameters& share_motion_parameters);
void from_json(const nlohmann::json& j, ShareMotionParameters& share_motion_parameters);
void to_json(nlohmann::json& j, const SharedParameters& shared_parameters);
void from_json(const nlohmann::json& j, SharedParameters& shared_parameters);
void to_json(nlohmann::json& j, const MotionParam& p);
void from_json(const nlohmann::json& j, MotionParam& p);
void to_json(nlohmann::json& j, const WelderParam& p);
// Throws the JSON library's errors to the caller.
void from_json(const nlohmann::json& j, WelderParam& p);

// The compact text of each record's JSON value, written straight into `out`
// (byte for byte what dumping to_json's value gives; json_text_writer.h).
// A skill is written in its arc-welding form, as to_json writes it.
void appendJson(std::string& out, const CraftParam& param);
void appendJson(std::string& out, const LaserParam& p);
void appendJson(std::string& out, const SharedParameters& p);
void appendJson(std::string& out, const MotionParam& p);
void appendJson(std::string& out, const WelderParam& p);
