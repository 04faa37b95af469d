#pragma once
// JSON form of weld flows, nodes, points and multi-layer layouts.

#include <nlohmann/json.hpp>

#include <string>

#include "common/metatype/read_check.h"
#include "common/metatype/weld_flow.h"

namespace weld_json {
class JsonTextReader;
}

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
// The flow object at the reader's position, read from the text node by node:
// the same record, problems and error text as from_json on the object's value
// within a ReadCheck that refuses damage (kRefusing: nodes after the first
// problems are left unread), without the whole flow ever becoming one value tree.
// Throws NotPlainJson (json_text_reader.h) for what the reader leaves to the
// JSON library.
TextRead<WeldFlowInfo> readWeldFlow(weld_json::JsonTextReader& in);

// The point at the reader's position: the same point, and the same problems
// noted, as from_json on its value. Throws NotPlainJson (json_text_reader.h)
// for what the reader leaves to the JSON library.
void readRoadPoint(weld_json::JsonTextReader& in, RoadPointSimple& point);

// The role-to-point-id map as an array of [role text, point id] pairs, also
// used by actions.
nlohmann::json pointIdsToJson(const std::map<RoadPointType, std::string>& ids);
// Clears `ids`, then fills it; the first pair of a repeated role wins.
void pointIdsFromJson(const nlohmann::json& j, std::map<RoadPointType, std::string>& ids);

// The compact text of each record's JSON value, written straight into `out`
// (byte for byte what dumping to_json's value gives; json_text_writer.h).
// Nodes are written as to_json writes them by default (arc-welding skills).
void appendJson(std::string& out, const RoadPointSimple& point);
void appendJson(std::string& out, const ChannelParameter& pass);
void appendJson(std::string& out, const LayersParameter& layout);
void appendJson(std::string& out, const MultiChannelParameters& params);
void appendJson(std::string& out, const WeldNodeInfo& node);
void appendJson(std::string& out, const WeldFlowInfo& flow);
// The role-to-point-id map as pointIdsToJson gives it.
void appendPointIds(std::string& out, const std::map<RoadPointType, std::string>& ids);
