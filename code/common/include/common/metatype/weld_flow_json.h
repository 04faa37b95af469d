#pragma once
// JSON form of weld flows, nodes, points and multi-layer layouts.

#include <nlohmann/json.hpp>

#include "common/metatype/weld_flow.h"

void to_json(nlohmann::json& j, const WeldNodeType& type);
void from_json(const nlohmann::json& j, WeldNodeType& type);
void to_json(nlohmann::json& j, const RoadPointType& type);
void from_json(const nlohmann::json& j, RoadPointType& type);

// A point's tool offset travels under "tcp". A point whose "tcp_pose", "q"
// or "tcp" is missing or short reads with all four arrays zero; an open
// ReadCheck records it.
void to_json(nlohmann::json& j, const RoadPointSimple& point);
void from_json(const nlohmann::json& j, RoadPointSimple& point);

void to_json(nlohmann::json& j, const ChannelParameter& pass);
// Reports a damaged pass on the standard error stream.
void from_json(const nlohmann::json& j, ChannelParameter& pass);
void to_json(nlohmann::json& j, const LayersParameter& layout);
// Appends to the passes the layout already holds.
void from_json(const nlohmann::json& j, LayersParameter& layout);
void to_json(nlohmann::json& j, const MultiChannelParameters& params);
void from_json(const nlohmann::json& j, MultiChannelParameters& params);

// isArcWelding selects the skill's welder variant (true: arc welding).
void to_json(nlohmann::json& j, const WeldNodeInfo& node, bool isArcWelding = true);
// Pose lists of any length are read as they stand; an open ReadCheck records
// one that is neither empty nor six values long, and a node read only in part.
void from_json(const nlohmann::json& j, WeldNodeInfo& node);
void to_json(nlohmann::json& j, const WeldFlowInfo& flow);
void from_json(const nlohmann::json& j, WeldFlowInfo& flow);

// The role-to-point-id map as an array of [role text, point id] pairs, also
// used by actions.
nlohmann::json pointIdsToJson(const std::map<RoadPointType, std::string>& ids);
// Clears `ids`, then fills it; the first pair of a repeated role wins.
void pointIdsFromJson(const nlohmann::json& j, std::map<RoadPointType, std::string>& ids);
