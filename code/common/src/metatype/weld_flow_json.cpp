#include "common/metatype/weld_flow_json.h"

#include <iostream>

#include "common/metatype/craft_param_json.h"
#include "common/metatype/read_check.h"
#include "json_read.h"
#include "name_table.h"

using weld_json::json;
using weld_json::NameRow;
using weld_json::numberOr;
using weld_json::required;

namespace {

constexpr NameRow<WeldNodeType> kNodeTypeNames[] = {
    {WeldNodeType::StartNode, "StartNode"},
    {WeldNodeType::EndNode, "EndNode"},
    {WeldNodeType::ChangeAreaStartNode, "ChangeAreaStartNode"},
    {WeldNodeType::ChangeAreaEndNode, "ChangeAreaEndNode"},
    {WeldNodeType::AirMoveNode, "AirMoveNode"},
    {WeldNodeType::LineNode, "LineNode"},
    {WeldNodeType::ArcNode, "ArcNode"},
    {WeldNodeType::TackWeldNode, "TackWeldNode"},
    {WeldNodeType::MultiLayerStartup, "MultiLayerStartup"},
    {WeldNodeType::MultiLayerClosure, "MultiLayerClosure"},
    {WeldNodeType::LaserSeek, "LaserSeek"},
    {WeldNodeType::LaserUntilStart, "LaserUntilStart"},
    {WeldNodeType::LaserUntilEnd, "LaserUntilEnd"},
    {WeldNodeType::LaserTrackStart, "LaserTrackStart"},
    {WeldNodeType::LaserTrackEnd, "LaserTrackEnd"},
    {WeldNodeType::LaserIntersectionCalc, "LaserIntersectionCalc"},
    {WeldNodeType::MovepNode, "MovepNode"},
    {WeldNodeType::IntersectionNode, "IntersectionNode"},
    {WeldNodeType::OffsetNode, "OffsetNode"},
};

constexpr NameRow<RoadPointType> kPointTypeNames[] = {
    {Common, "Common"},
    {Laser_Target_Point, "Laser_Target_Point"},
    {Laser_Photo_Point, "Laser_Photo_Point"},
    {Intersection_OutPut_Point, "Intersection_OutPut_Point"},
    {Intersection_OutPut_Global_Point, "Intersection_OutPut_Global_Point"},
    {Offset_Output, "Offset_Output"},
};

void noteFailure(const std::string& what, const std::exception& e) {
    if (ReadCheck::active()) ReadCheck::note(what + ": " + e.what());
}

json sixToJson(const std::array<double, 6>& a) {
    json out = json::array();
    out.get_ref<json::array_t&>().assign(a.begin(), a.end());
    return out;
}

json listToJson(const std::vector<double>& v) {
    json out = json::array();
    out.get_ref<json::array_t&>().assign(v.begin(), v.end());
    return out;
}

// Elements 0 to 5 of an array of at least six numbers; the target changes
// only when all six were read.
void readSix(const json& v, std::array<double, 6>& target) {
    weld_json::array(v);
    if (v.size() < 6) {
        throw json::out_of_range::create(
            401,
            "array index " + std::to_string(v.size()) + " is out of range (a pose needs 6 values)",
            &v);
    }
    std::array<double, 6> tmp;
    for (std::size_t i = 0; i < 6; ++i) tmp[i] = weld_json::number(v[i]);
    target = tmp;
}

// A node's pose lists are empty until taught and six values long after; any
// other length is read as it stands but must not pass unnoticed.
void notePartialPose(const std::string& node, const char* key, const std::vector<double>& values) {
    if (!values.empty() && values.size() != 6 && ReadCheck::active()) {
        ReadCheck::note("node \"" + node + "\": \"" + key + "\" has " +
                        std::to_string(values.size()) + " values, not 6");
    }
}

void zeroPoses(RoadPointSimple& p) {
    p.tcp_pose.fill(0.0);
    p.q.fill(0.0);
    p.tcp_offset.fill(0.0);
    p.pose_offset.fill(0.0);
}

void readSkill(const json& j, std::shared_ptr<CraftParam>& skill) {
    const auto it = j.find("craft_param");
    if (it != j.end() && !it->is_null()) {
        skill = std::make_shared<CraftParam>();
        from_json(*it, *skill);
    } else {
        skill.reset();
    }
}

json skillToJson(const std::shared_ptr<CraftParam>& skill, bool isArcWelding) {
    return skill ? createWeldParameterJson(*skill, isArcWelding) : json(nullptr);
}

}  // namespace

void to_json(json& j, const WeldNodeType& type) { j = weld_json::nameOf(kNodeTypeNames, type); }
void from_json(const json& j, WeldNodeType& type) { type = weld_json::valueOf(kNodeTypeNames, j); }
void to_json(json& j, const RoadPointType& type) { j = weld_json::nameOf(kPointTypeNames, type); }
void from_json(const json& j, RoadPointType& type) {
    type = weld_json::valueOf(kPointTypeNames, j);
}

json pointIdsToJson(const std::map<RoadPointType, std::string>& ids) {
    json out = json::array();
    for (const auto& [role, id] : ids) out.push_back(json::array({json(role), json(id)}));
    return out;
}

void pointIdsFromJson(const json& j, std::map<RoadPointType, std::string>& ids) {
    weld_json::array(j);
    ids.clear();
    for (const auto& pair : j) {
        weld_json::array(pair);
        ids.emplace(weld_json::valueOf(kPointTypeNames, pair.at(0)), weld_json::text(pair.at(1)));
    }
}

void to_json(json& j, const RoadPointSimple& p) {
    try {
        json o = json::object();
        o["tcp_pose"] = sixToJson(p.tcp_pose);
        o["q"] = sixToJson(p.q);
        o["tcp"] = sixToJson(p.tcp_offset);
        o["pose_offset"] = sixToJson(p.pose_offset);
        o["type"] = p.type;
        o["name"] = p.name;
        o["uuid"] = p.uuid;
        j = std::move(o);
    } catch (...) {
    }
}

void from_json(const json& j, RoadPointSimple& p) {
    p = RoadPointSimple();
    try {
        readSix(required(j, "tcp_pose"), p.tcp_pose);
        readSix(required(j, "q"), p.q);
        readSix(required(j, "tcp"), p.tcp_offset);
        if (const json* v = weld_json::member(j, "pose_offset")) readSix(*v, p.pose_offset);
        if (const json* v = weld_json::member(j, "type")) from_json(*v, p.type);
        p.name = weld_json::textOr(j, "name", "");
        if (const json* v = weld_json::member(j, "uuid")) p.uuid = weld_json::text(*v);
    } catch (const std::exception& e) {
        zeroPoses(p);
        noteFailure("point \"" + p.name + "\" read with a zero pose", e);
    } catch (...) {
        zeroPoses(p);
    }
}

void to_json(json& j, const ChannelParameter& c) {
    try {
        json o = json::object();
        o["bead"] = c.bead;
        o["y"] = c.y;
        o["z"] = c.z;
        o["A"] = c.A;
        o["B"] = c.B;
        o["weld_parameter"] = c.weld_parameter;
        o["enable"] = c.enable;
        try {
            o["craft_param"] = skillToJson(c.skill_ptr, true);
        } catch (...) {
            o["craft_param"] = nullptr;
        }
        j = std::move(o);
    } catch (...) {
    }
}

void from_json(const json& j, ChannelParameter& c) {
    try {
        const json* v = weld_json::member(j, "bead");
        c.bead = v ? static_cast<std::size_t>(weld_json::integer(*v)) : 1;
        c.y = numberOr(j, "y", 0.0);
        c.z = numberOr(j, "z", 0.0);
        c.A = numberOr(j, "A", 0.0);
        c.B = numberOr(j, "B", 0.0);
        c.weld_parameter = weld_json::int32Or(j, "weld_parameter", 0);
        c.enable = weld_json::booleanOr(j, "enable", true);
        readSkill(j, c.skill_ptr);
    } catch (const json::exception& e) {
        std::cerr << "[ERROR] ChannelParameter parsing failed: " << e.what()
                  << "\n  JSON content: " << j.dump(2, ' ', false, json::error_handler_t::replace)
                  << std::endl;
        noteFailure("pass", e);
    }
}

void to_json(json& j, const LayersParameter& l) {
    try {
        j = json::object();
        j["uuid"] = l.uuid;
        j["name"] = l.name;
        j["transition_radius"] = l.transition_radius;
        j["path_weldtype"] = l.path_weldtype;
        json passes = json::array();
        for (const auto& c : l.channel_parameter) passes.push_back(c);
        j["channel_parameter"] = std::move(passes);
    } catch (...) {
    }
}

void from_json(const json& j, LayersParameter& l) {
    try {
        l.uuid = weld_json::textOr(j, "uuid", "");
        l.name = weld_json::textOr(j, "name", "");
        l.transition_radius = numberOr(j, "transition_radius", 20.0);
        l.path_weldtype = weld_json::int32Or(j, "path_weldtype", 0);
        if (const json* passes = weld_json::member(j, "channel_parameter")) {
            for (const auto& e : weld_json::array(*passes)) {
                ChannelParameter c;
                from_json(e, c);
                l.channel_parameter.push_back(std::move(c));
            }
        }
    } catch (const json::exception& e) {
        noteFailure("layer layout", e);
    }
}

void to_json(json& j, const MultiChannelParameters& m) {
    try {
        json o = json::object();
        o["mp_is_auto_mode"] = m.mp_is_auto_mode;
        o["mp_is_return_mode"] = m.mp_is_return_mode;
        o["mp_is_h_plane"] = m.mp_is_h_plane;
        o["mp_o_point"] = m.mp_o_point;
        o["mp_p_point"] = m.mp_p_point;
        o["mp_is_auto_optimize"] = m.mp_is_auto_optimize;
        o["layers_parameter"] =
            m.layers_parameter_ptr ? json(*m.layers_parameter_ptr) : json(nullptr);
        j = std::move(o);
    } catch (const json::exception&) {
    }
}

void from_json(const json& j, MultiChannelParameters& m) {
    try {
        m.mp_is_auto_mode = weld_json::boolean(required(j, "mp_is_auto_mode"));
        m.mp_is_return_mode = weld_json::boolean(required(j, "mp_is_return_mode"));
        m.mp_is_h_plane = weld_json::boolean(required(j, "mp_is_h_plane"));
        from_json(required(j, "mp_o_point"), m.mp_o_point);
        from_json(required(j, "mp_p_point"), m.mp_p_point);
        m.mp_is_auto_optimize = weld_json::boolean(required(j, "mp_is_auto_optimize"));
        const auto it = j.find("layers_parameter");
        if (it != j.end() && !it->is_null()) {
            m.layers_parameter_ptr = std::make_shared<LayersParameter>();
            from_json(*it, *m.layers_parameter_ptr);
        } else {
            m.layers_parameter_ptr.reset();
        }
    } catch (const json::exception& e) {
        noteFailure("multi-layer settings", e);
    }
}

void to_json(json& j, const WeldNodeInfo& node, bool isArcWelding) {
    try {
        json o = json::object();
        o["line_no"] = node.line_no;
        o["node_type"] = node.node_type;
        o["name"] = node.name;
        o["q"] = listToJson(node.q);
        o["tcp_pose"] = listToJson(node.tcp_pose);
        o["tcp_offset"] = listToJson(node.tcp_offset);
        o["laser_point_ids"] = pointIdsToJson(node.laser_point_ids);
        o["craft_param"] = skillToJson(node.skill_param_ptr, isArcWelding);
        if (node.node_type == WeldNodeType::MultiLayerStartup)
            o["multi_channel"] = node.multi_channel_parameters;
        if (isLaserType(node.node_type)) o["laser_param"] = node.laser_param;
        if (node.node_type == WeldNodeType::IntersectionNode)
            o["intersection_ref_lines"] = node.intersection_ref_lines;
        if (node.node_type == WeldNodeType::OffsetNode) o["offset_ref_pts"] = node.offset_ref_pts;
        j = std::move(o);
    } catch (const std::exception&) {
        j = json{{"__error", "WeldNode serialization failed"}};
    }
}

void from_json(const json& j, WeldNodeInfo& node) {
    try {
        node.line_no = static_cast<std::size_t>(weld_json::integer(required(j, "line_no")));
        from_json(required(j, "node_type"), node.node_type);
        node.name = weld_json::text(required(j, "name"));
        node.q = weld_json::numbers(required(j, "q"));
        node.tcp_pose = weld_json::numbers(required(j, "tcp_pose"));
        node.tcp_offset = weld_json::numbers(required(j, "tcp_offset"));
        notePartialPose(node.name, "q", node.q);
        notePartialPose(node.name, "tcp_pose", node.tcp_pose);
        notePartialPose(node.name, "tcp_offset", node.tcp_offset);
        readSkill(j, node.skill_param_ptr);
        if (const auto it = j.find("multi_channel"); it != j.end()) {
            MultiChannelParameters m;
            from_json(*it, m);
            node.multi_channel_parameters = std::move(m);
        }
        if (const json* ids = weld_json::member(j, "laser_point_ids")) {
            pointIdsFromJson(*ids, node.laser_point_ids);
        } else {
            node.laser_point_ids.clear();
        }
        if (isLaserType(node.node_type)) {
            if (const auto it = j.find("laser_param"); it != j.end()) {
                LaserParam l;
                from_json(*it, l);
                node.laser_param = l;
            }
        }
        if (const auto it = j.find("intersection_ref_lines"); it != j.end()) {
            node.intersection_ref_lines =
                it->get<std::map<std::string, std::vector<std::string>>>();
        }
        if (const auto it = j.find("offset_ref_pts"); it != j.end()) {
            node.offset_ref_pts = it->get<std::map<std::string, std::string>>();
        }
    } catch (const std::exception& e) {
        noteFailure("node \"" + node.name + "\" read in part", e);
    }
}

void to_json(json& j, const WeldFlowInfo& flow) {
    try {
        j = json{{"name", flow.name}, {"nodes", json::array()}};
        auto& nodes = j["nodes"].get_ref<json::array_t&>();
        nodes.reserve(flow.nodes.size());
        for (const auto& node : flow.nodes) {
            nodes.emplace_back();
            to_json(nodes.back(), node, true);
        }
        json points = json::object();
        for (const auto& [id, point] : flow.laser_points_db) points[id] = point;
        j["laser_points_db"] = std::move(points);
        j["shared_parameters"] = flow.shared_parameters;
    } catch (...) {
    }
}

void from_json(const json& j, WeldFlowInfo& flow) {
    try {
        flow.name = weld_json::text(required(j, "name"));
        const json& nodes = weld_json::array(required(j, "nodes"));
        std::vector<WeldNodeInfo> read(nodes.size());
        for (std::size_t i = 0; i < read.size(); ++i) from_json(nodes[i], read[i]);
        flow.nodes = std::move(read);
        if (const json* db = weld_json::member(j, "laser_points_db")) {
            std::map<std::string, RoadPointSimple> points;
            weld_json::object(*db);
            for (auto it = db->begin(); it != db->end(); ++it) from_json(*it, points[it.key()]);
            flow.laser_points_db = std::move(points);
        }
        if (const auto it = j.find("shared_parameters"); it != j.end()) {
            SharedParameters s;
            from_json(*it, s);
            flow.shared_parameters = s;
        }
    } catch (const std::exception& e) {
        noteFailure("weld flow", e);
    } catch (...) {
    }
}
