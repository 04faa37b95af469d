/*
 * Converts weld flows and their nodes, road points, multi-layer settings, layer layouts and passes
 * between JSON and memory. The value path uses nlohmann json. Its from_json readers fill each
 * struct, note failures to the innermost ReadCheck, and report members they do not read so a later
 * save does not drop them unnoticed. readWeldFlow scans text with JsonTextReader and reads common
 * records directly. A record it cannot take throws NotPlainRecord, and readPlainOrValue then reads
 * that record as a value. Writers come in two forms: to_json builds json values, and appendJson
 * writes text with keys in ascending order, as the library orders them.
 */
#include "common/metatype/weld_flow_json.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "common/metatype/craft_param_json.h"
#include "common/metatype/json_text_reader.h"
#include "common/metatype/json_text_writer.h"
#include "common/metatype/read_check.h"
#include "json_read.h"
#include "name_table.h"
#include "plain_text_read.h"

using weld_json::json;
using weld_json::NameRow;
using weld_json::numberOr;
using weld_json::required;

namespace {

// Names for node kinds, used by nameOf and valueOf on the value path and by plainName in the text
// readers, so every path spells a kind the same way.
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

// Names for road point roles. They are used for point types and for the role half of each
// laser_point_ids pair, including roleName in the text writers.
constexpr NameRow<RoadPointType> kPointTypeNames[] = {
    {Common, "Common"},
    {Laser_Target_Point, "Laser_Target_Point"},
    {Laser_Photo_Point, "Laser_Photo_Point"},
    {Intersection_OutPut_Point, "Intersection_OutPut_Point"},
    {Intersection_OutPut_Global_Point, "Intersection_OutPut_Global_Point"},
    {Offset_Output, "Offset_Output"},
};

// The members each record's reader reads (and its writer writes); stored data
// with others would lose them at the next save.
constexpr std::string_view kPointKeys[] = {"tcp_pose", "q", "tcp", "pose_offset", "type", "name", "uuid"};
constexpr std::string_view kPassKeys[] = {"bead", "y", "z", "A", "B", "weld_parameter", "enable", "craft_param"};
constexpr std::string_view kLayoutKeys[] = {"uuid", "name", "transition_radius", "path_weldtype",
                                            "channel_parameter"};
constexpr std::string_view kMultiLayerKeys[] = {"mp_is_auto_mode", "mp_is_return_mode", "mp_is_h_plane",
                                                "mp_o_point", "mp_p_point", "mp_is_auto_optimize",
                                                "layers_parameter"};
constexpr std::string_view kFlowKeys[] = {"name", "nodes", "laser_points_db", "shared_parameters"};

// Whether a node of kind `type` keeps the member `key`: the members of every
// kind, and the settings that only some kinds carry.
bool nodeKeeps(WeldNodeType type, std::string_view key) {
    static constexpr std::string_view kEveryKind[] = {"line_no",    "node_type",  "name",
                                                      "q",          "tcp_pose",   "tcp_offset",
                                                      "craft_param", "laser_point_ids"};
    // Members every kind carries are accepted first. The rest are kept only for the kind whose
    // writer emits them, as in to_json for WeldNodeInfo, so, for example, a "laser_param" on a
    // LineNode counts as unknown.
    if (std::find(std::begin(kEveryKind), std::end(kEveryKind), key) != std::end(kEveryKind)) return true;
    return (key == "multi_channel" && type == WeldNodeType::MultiLayerStartup) ||
           (key == "laser_param" && isLaserType(type)) ||
           (key == "intersection_ref_lines" && type == WeldNodeType::IntersectionNode) ||
           (key == "offset_ref_pts" && type == WeldNodeType::OffsetNode);
}

void noteFailure(const std::string& what, const std::exception& e) {
    // Only records a failure when a check is active; otherwise the failure leaves no note here.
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
// only when all six were read. More than six are noted under `key`.
void readSix(const json& v, const char* key, std::array<double, 6>& target) {
    // Called first so that a value that is not an array fails before the size test.
    weld_json::array(v);
    if (v.size() < 6) {
        // A short array throws the same out_of_range type (id 401) as the library's own index
        // error, so the caller's catch treats it like any read failure. For example, five values
        // give "array index 5 is out of range".
        throw json::out_of_range::create(
            401,
            "array index " + std::to_string(v.size()) + " is out of range (a pose needs 6 values)",
            &v);
    }
    // Reading into tmp means a bad element, say at index 3, leaves target as it was rather than
    // half filled.
    std::array<double, 6> tmp;
    for (std::size_t i = 0; i < 6; ++i) tmp[i] = weld_json::number(v[i]);
    target = tmp;
    // Values past the sixth are dropped from the result but noted, since a rewrite would lose
    // them.
    if (v.size() > 6 && ReadCheck::active())
        ReadCheck::note(std::string("point: \"") + key + "\" has " + std::to_string(v.size()) + " values, not 6");
}

// A node's pose lists are empty until taught and six values long after; any
// other length is read as it stands but must not pass unnoticed.
void notePartialPose(const std::string& node, const char* key, const std::vector<double>& values) {
    // Empty is the untaught state and is not reported. For example, a list of 3 values gives "has
    // 3 values, not 6".
    if (!values.empty() && values.size() != 6 && ReadCheck::active()) {
        ReadCheck::note("node \"" + node + "\": \"" + key + "\" has " +
                        std::to_string(values.size()) + " values, not 6");
    }
}

// Used after a failed point read, so no partly read pose survives: all four arrays become zero
// together.
void zeroPoses(RoadPointSimple& p) {
    p.tcp_pose.fill(0.0);
    p.q.fill(0.0);
    p.tcp_offset.fill(0.0);
    p.pose_offset.fill(0.0);
}

void readSkill(const json& j, std::shared_ptr<CraftParam>& skill) {
    const auto it = j.find("craft_param");
    // A missing or null member clears the skill. Any other value gets a fresh CraftParam, so a
    // skill object from an earlier read is never changed in place.
    if (it != j.end() && !it->is_null()) {
        skill = std::make_shared<CraftParam>();
        from_json(*it, *skill);
    } else {
        skill.reset();
    }
}

json skillToJson(const std::shared_ptr<CraftParam>& skill, bool isArcWelding) {
    // No skill is written as null, which readSkill reads back as no skill.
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
    // Each role becomes a two-element array of role and id. Pairs come out in the map's key order
    // of RoadPointType.
    for (const auto& [role, id] : ids) out.push_back(json::array({json(role), json(id)}));
    return out;
}

// The first pair of a role wins; a repeated role, or a pair of more than two
// values, is noted (a rewrite would drop what was not read).
void pointIdsFromJson(const json& j, std::map<RoadPointType, std::string>& ids) {
    weld_json::array(j);
    ids.clear();
    for (const auto& pair : j) {
        weld_json::array(pair);
        // emplace keeps the first id given for a role, and a false second marks a repeat. at
        // throws for a pair with fewer than two values, which ends the whole read.
        const bool added = ids.emplace(weld_json::valueOf(kPointTypeNames, pair.at(0)), weld_json::text(pair.at(1))).second;
        // The map is built the same way whether or not a check is active; only the notes depend on
        // it.
        if (!ReadCheck::active()) continue;
        if (pair.size() > 2) ReadCheck::note("laser_point_ids: the pair " + pair.dump() + " has more than 2 values");
        if (!added) ReadCheck::note("laser_point_ids: the role of " + pair.dump() + " is given again");
    }
}

void to_json(json& j, const RoadPointSimple& p) {
    try {
        // Built in a local object and moved into j only on success, so a failure leaves j as it
        // was.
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
    // The reset gives the optional members (pose_offset, type and uuid) their defaults when they
    // are absent.
    p = RoadPointSimple();
    try {
        weld_json::noteUnknownMembers(j, "point", kPointKeys);
        // tcp_pose, q and tcp are required. A missing one throws, and the catch below zeroes every
        // pose.
        readSix(required(j, "tcp_pose"), "tcp_pose", p.tcp_pose);
        readSix(required(j, "q"), "q", p.q);
        readSix(required(j, "tcp"), "tcp", p.tcp_offset);
        if (const json* v = weld_json::member(j, "pose_offset")) readSix(*v, "pose_offset", p.pose_offset);
        if (const json* v = weld_json::member(j, "type")) from_json(*v, p.type);
        p.name = weld_json::textOr(j, "name", "");
        if (const json* v = weld_json::member(j, "uuid")) p.uuid = weld_json::text(*v);
    } catch (const std::exception& e) {
        // On failure every pose is zeroed. The name is kept if it was read before the failure,
        // since the note uses it.
        zeroPoses(p);
        noteFailure("point \"" + p.name + "\" read with a zero pose", e);
    } catch (...) {
        // Failures that are not std::exception also zero the poses, but are not noted.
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
        // A separate try, so a skill that fails to write still leaves the pass written with a null
        // craft_param.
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
        weld_json::noteUnknownMembers(j, "pass", kPassKeys);
        // Unlike the point reader, c is not reset first, so a member not reached because of an
        // earlier failure keeps its previous value.
        const json* v = weld_json::member(j, "bead");
        // bead defaults to 1 when absent. The offsets and angles default to 0, weld_parameter to 0
        // and enable to true.
        c.bead = v ? weld_json::unsignedInteger(*v) : 1;
        c.y = numberOr(j, "y", 0.0);
        c.z = numberOr(j, "z", 0.0);
        c.A = numberOr(j, "A", 0.0);
        c.B = numberOr(j, "B", 0.0);
        c.weld_parameter = weld_json::int32Or(j, "weld_parameter", 0);
        c.enable = weld_json::booleanOr(j, "enable", true);
        readSkill(j, c.skill_ptr);
    } catch (const json::exception& e) {
        // Goes through writeReadError, so the message can be held or limited. The dump indents by
        // two and replaces invalid UTF-8, so the dump itself cannot throw on bad text.
        writeReadError(std::string("[ERROR] ChannelParameter parsing failed: ") + e.what() +
                       "\n  JSON content: " + j.dump(2, ' ', false, json::error_handler_t::replace) + "\n");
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
        weld_json::noteUnknownMembers(j, "layer layout", kLayoutKeys);
        l.uuid = weld_json::textOr(j, "uuid", "");
        l.name = weld_json::textOr(j, "name", "");
        // transition_radius defaults to 20.0 when absent.
        l.transition_radius = numberOr(j, "transition_radius", 20.0);
        l.path_weldtype = weld_json::int32Or(j, "path_weldtype", 0);
        // Passes are appended to whatever channel_parameter already holds.
        if (const json* passes = weld_json::member(j, "channel_parameter")) {
            for (const auto& e : weld_json::array(*passes)) {
                ChannelParameter c;
                // Each pass catches its own JSON errors, so a pass that fails part way is noted
                // and still appended, and the next pass is read.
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
        weld_json::noteUnknownMembers(j, "multi-layer settings", kMultiLayerKeys);
        // All four flags and both points are required. A missing one throws, and members after it
        // keep their previous values.
        m.mp_is_auto_mode = weld_json::boolean(required(j, "mp_is_auto_mode"));
        m.mp_is_return_mode = weld_json::boolean(required(j, "mp_is_return_mode"));
        m.mp_is_h_plane = weld_json::boolean(required(j, "mp_is_h_plane"));
        from_json(required(j, "mp_o_point"), m.mp_o_point);
        from_json(required(j, "mp_p_point"), m.mp_p_point);
        m.mp_is_auto_optimize = weld_json::boolean(required(j, "mp_is_auto_optimize"));
        const auto it = j.find("layers_parameter");
        // Follows the same convention as readSkill: missing or null means no layout, and anything
        // else gets a fresh object.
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
        // isArcWelding only affects how the skill is written.
        o["craft_param"] = skillToJson(node.skill_param_ptr, isArcWelding);
        // Members carried by only some kinds are written just for those kinds, as nodeKeeps
        // expects when reading.
        if (node.node_type == WeldNodeType::MultiLayerStartup)
            o["multi_channel"] = node.multi_channel_parameters;
        if (isLaserType(node.node_type)) o["laser_param"] = node.laser_param;
        if (node.node_type == WeldNodeType::IntersectionNode)
            o["intersection_ref_lines"] = node.intersection_ref_lines;
        if (node.node_type == WeldNodeType::OffsetNode) o["offset_ref_pts"] = node.offset_ref_pts;
        j = std::move(o);
    } catch (const std::exception&) {
        // A failure replaces j with an error marker object, unlike the other writers here, which
        // leave j unchanged.
        j = json{{"__error", "WeldNode serialization failed"}};
    }
}

void from_json(const json& j, WeldNodeInfo& node) {
    try {
        node.line_no = weld_json::unsignedInteger(required(j, "line_no"));
        // node_type is read before the unknown-member check because which members are known
        // depends on the kind.
        from_json(required(j, "node_type"), node.node_type);
        weld_json::noteUnknownMembersIf(j, "node", [type = node.node_type](std::string_view key) { return nodeKeeps(type, key); });
        node.name = weld_json::text(required(j, "name"));
        // numbers takes a list of any length. notePartialPose then reports any length other than 0
        // or 6.
        node.q = weld_json::numbers(required(j, "q"));
        node.tcp_pose = weld_json::numbers(required(j, "tcp_pose"));
        node.tcp_offset = weld_json::numbers(required(j, "tcp_offset"));
        notePartialPose(node.name, "q", node.q);
        notePartialPose(node.name, "tcp_pose", node.tcp_pose);
        notePartialPose(node.name, "tcp_offset", node.tcp_offset);
        readSkill(j, node.skill_param_ptr);
        if (const auto it = j.find("multi_channel"); it != j.end()) {
            // Read into a fresh value, so settings from an earlier read cannot leak in. Its reader
            // catches its own errors, so a partly read value is still stored.
            MultiChannelParameters m;
            from_json(*it, m);
            node.multi_channel_parameters = std::move(m);
        }
        if (const json* ids = weld_json::member(j, "laser_point_ids")) {
            pointIdsFromJson(*ids, node.laser_point_ids);
        } else {
            // An absent member clears any ids from an earlier read.
            node.laser_point_ids.clear();
        }
        // laser_param is read only for laser kinds. For other kinds, nodeKeeps has already
        // reported it as unknown.
        if (isLaserType(node.node_type)) {
            if (const auto it = j.find("laser_param"); it != j.end()) {
                LaserParam l;
                from_json(*it, l);
                node.laser_param = l;
            }
        }
        if (const auto it = j.find("intersection_ref_lines"); it != j.end()) {
            // get throws when the shape does not match. The catch below then notes the node as
            // read in part, with the members read before it kept.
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
        // Nodes are written in place, each with isArcWelding set to true, which avoids building
        // and copying a separate value per node.
        j = json{{"name", flow.name}, {"nodes", json::array()}};
        auto& nodes = j["nodes"].get_ref<json::array_t&>();
        nodes.reserve(flow.nodes.size());
        for (const auto& node : flow.nodes) {
            nodes.emplace_back();
            to_json(nodes.back(), node, true);
        }
        json points = json::object();
        // Each point is written under its id key, so the table becomes a JSON object.
        for (const auto& [id, point] : flow.laser_points_db) points[id] = point;
        j["laser_points_db"] = std::move(points);
        j["shared_parameters"] = flow.shared_parameters;
    } catch (...) {
    }
}

namespace {

// Once a check that refuses the flow holds enough problems, the nodes that
// follow are left unread: a long list of unreadable nodes costs no more than
// its first few.
void noteUnreadNodes(std::size_t count) { ReadCheck::noteStop(std::to_string(count) + " more nodes not read"); }

// A flow's members in the order they are read: its name, its nodes (read by
// read_nodes), its point table and its shared values; the first failure ends
// the reading.
template <class ReadNodes>
void readFlow(const json& j, WeldFlowInfo& flow, ReadNodes read_nodes) {
    try {
        weld_json::noteUnknownMembers(j, "weld flow", kFlowKeys);
        flow.name = weld_json::text(required(j, "name"));
        // read_nodes supplies the nodes. In from_json it reads them from the JSON; in readWeldFlow
        // it hands over nodes already read from the text.
        flow.nodes = read_nodes();
        if (const json* db = weld_json::member(j, "laser_points_db")) {
            std::map<std::string, RoadPointSimple> points;
            weld_json::object(*db);
            // points[key] creates the entry before it is filled. The point reader catches its own
            // errors, so a bad point stays in the table with zero poses.
            for (auto it = db->begin(); it != db->end(); ++it) from_json(*it, points[it.key()]);
            // The table is replaced only after every entry has been read. A db that is not an
            // object throws before this, leaving the old table in place.
            flow.laser_points_db = std::move(points);
        }
        if (const auto it = j.find("shared_parameters"); it != j.end()) {
            SharedParameters s;
            from_json(*it, s);
            // Read into a local and then assigned, so a missing member leaves the current shared
            // values untouched.
            flow.shared_parameters = s;
        }
    } catch (const std::exception& e) {
        noteFailure("weld flow", e);
    } catch (...) {
    }
}

}  // namespace

void from_json(const json& j, WeldFlowInfo& flow) {
    readFlow(j, flow, [&j] {
        const json& nodes = weld_json::array(required(j, "nodes"));
        std::vector<WeldNodeInfo> read;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            // Tested before each node. For example, with 40 nodes and the limit reached at index
            // 12, the note says "28 more nodes not read", and only 12 nodes are returned.
            if (ReadCheck::hasEnough()) {
                noteUnreadNodes(nodes.size() - i);
                break;
            }
            from_json(nodes[i], read.emplace_back());
        }
        return read;
    });
}

using weld_json::NotPlainRecord;

void weld_json::readPlainPointIds(JsonTextReader& in, std::map<RoadPointType, std::string>& ids) {
    // Anything other than an array of two-string arrays throws NotPlainRecord, so the value reader
    // takes the record and notes what it finds.
    if (in.peek() != '[') throw NotPlainRecord{};
    in.beginArray();
    while (in.nextElement()) {
        if (in.peek() != '[') throw NotPlainRecord{};
        in.beginArray();
        std::string_view pair[2];
        for (auto& text : pair) {
            if (!in.nextElement() || in.peek() != '"') throw NotPlainRecord{};
            text = in.text();
        }
        // A third element makes the pair not plain; the value reader notes it.
        if (in.nextElement()) throw NotPlainRecord{};
        if (!ids.emplace(weld_json::plainName(kPointTypeNames, pair[0]), std::string(pair[1])).second)
            throw NotPlainRecord{};  // a repeated role, noted by the value reader
    }
}

namespace {

// Six numbers, as readSix reads a pose of six.
void readPlainSix(weld_json::JsonTextReader& in, std::array<double, 6>& target) {
    // An exact all-zero text is consumed in one step. Anything else is read element by element.
    if (in.skipIfExactly("[0.0,0.0,0.0,0.0,0.0,0.0]", 6)) {  // most offsets, and unset points
        target.fill(0.0);
        return;
    }
    if (in.peek() != '[') throw NotPlainRecord{};
    in.beginArray();
    for (double& value : target) {
        if (!in.nextElement()) throw NotPlainRecord{};
        value = weld_json::plainReal(in);
    }
    // More than six elements throws, so the value reader handles the record and readSix notes the
    // extra values.
    if (in.nextElement()) throw NotPlainRecord{};
}

}  // namespace

void weld_json::readPlainPoint(JsonTextReader& in, RoadPointSimple& p) {
    if (in.peek() != '{') throw NotPlainRecord{};
    // seen collects one bit per member, so the required poses can be checked once the object ends.
    enum : unsigned { kPose = 1, kQ = 2, kTcp = 4, kOffset = 8, kType = 16, kName = 32, kUuid = 64 };
    // The keys in the order the library writes them: each read makes the next the likely one.
    static constexpr std::string_view kOrder[] = {"name", "pose_offset", "q", "tcp", "tcp_pose", "type", "uuid", {}};
    weld_json::KeysInOrder keys(kOrder);
    unsigned seen = 0;
    in.beginObject();
    for (std::string_view key; keys.next(in, key);) {
        if (weld_json::is(key, "tcp_pose")) {
            readOnce(seen, kPose);
            readPlainSix(in, p.tcp_pose);
        } else if (weld_json::is(key, "q")) {
            readOnce(seen, kQ);
            readPlainSix(in, p.q);
        } else if (weld_json::is(key, "tcp")) {
            readOnce(seen, kTcp);
            readPlainSix(in, p.tcp_offset);
        } else if (weld_json::is(key, "pose_offset")) {
            readOnce(seen, kOffset);
            readPlainSix(in, p.pose_offset);
        } else if (weld_json::is(key, "type")) {
            readOnce(seen, kType);
            p.type = plainName(kPointTypeNames, plainText(in));
        } else if (weld_json::is(key, "name")) {
            readOnce(seen, kName);
            p.name = plainText(in);
        } else if (weld_json::is(key, "uuid")) {
            readOnce(seen, kUuid);
            p.uuid = plainText(in);
        } else {
            in.value();  // not read, as by from_json
        }
    }
    // As in from_json, the three poses are required. Without them, the record goes to the value
    // reader, which zeroes the poses and notes the failure.
    constexpr unsigned kRequired = kPose | kQ | kTcp;
    if ((seen & kRequired) != kRequired) throw NotPlainRecord{};
}

void weld_json::readPlainMultiChannel(JsonTextReader& in, MultiChannelParameters& m) {
    if (in.peek() != '{') throw NotPlainRecord{};
    struct Flag {
        const char* key;
        bool MultiChannelParameters::*value;
    };
    // Each flag's bit is 1 shifted by its index here (1, 2, 4 and 8), which is why the named bits
    // below start at 16.
    static constexpr Flag kFlags[] = {{"mp_is_auto_mode", &MultiChannelParameters::mp_is_auto_mode},
                                      {"mp_is_return_mode", &MultiChannelParameters::mp_is_return_mode},
                                      {"mp_is_h_plane", &MultiChannelParameters::mp_is_h_plane},
                                      {"mp_is_auto_optimize", &MultiChannelParameters::mp_is_auto_optimize}};
    // kRequired, 63, covers the four flag bits plus origin (16) and point (32). The layout (64) is
    // optional.
    enum : unsigned { kOrigin = 16, kPoint = 32, kLayout = 64, kRequired = 63 };
    // The keys in the order the library writes them: each read makes the next the likely one.
    static constexpr std::string_view kOrder[] = {"layers_parameter", "mp_is_auto_mode", "mp_is_auto_optimize",
                                                  "mp_is_h_plane", "mp_is_return_mode", "mp_o_point", "mp_p_point",
                                                  {}};
    weld_json::KeysInOrder keys(kOrder);
    unsigned seen = 0;
    in.beginObject();
    for (std::string_view key; keys.next(in, key);) {
        const auto flag = std::find_if(std::begin(kFlags), std::end(kFlags), [&](const Flag& f) { return key == f.key; });
        if (flag != std::end(kFlags)) {
            // For example, mp_is_h_plane sits at index 2 and gets bit 4.
            readOnce(seen, 1u << (flag - std::begin(kFlags)));
            m.*(flag->value) = weld_json::boolean(plainScalar(in));
        } else if (weld_json::is(key, "mp_o_point")) {
            readOnce(seen, kOrigin);
            readPlainPoint(in, m.mp_o_point);
        } else if (weld_json::is(key, "mp_p_point")) {
            readOnce(seen, kPoint);
            readPlainPoint(in, m.mp_p_point);
        } else if (weld_json::is(key, "layers_parameter")) {
            readOnce(seen, kLayout);
            // Only a null layout is read as plain text; any real layout sends the record to the
            // value reader.
            if (in.peek() != 'n') throw NotPlainRecord{};  // a layout is left to the value reader
            in.value();
        } else {
            in.value();  // not read, as by from_json
        }
    }
    if ((seen & kRequired) != kRequired) throw NotPlainRecord{};
}

void readRoadPoint(weld_json::JsonTextReader& in, RoadPointSimple& point) {
    // Tries the plain reader first. A NotPlainRecord sends the point to the value reader, which
    // reads it as from_json would.
    weld_json::readPlainOrValue(in, point, weld_json::readPlainPoint);
}

namespace {

// A list of numbers read straight, as weld_json::numbers reads its value.
std::vector<double> readPlainNumbers(weld_json::JsonTextReader& in) {
    if (in.peek() != '[') throw NotPlainRecord{};
    std::vector<double> values;
    // Room for the usual pose length of six, so a typical list needs one allocation.
    values.reserve(6);
    in.beginArray();
    while (in.nextElement()) {
        values.push_back(weld_json::plainReal(in));
    }
    return values;
}

// The node's members read straight; see readPlainNode.
void readPlainNodeMembers(weld_json::JsonTextReader& in, WeldNodeInfo& node) {
    if (in.peek() != '{') throw NotPlainRecord{};
    enum : unsigned { kLine = 1, kType = 2, kName = 4, kQ = 8, kPose = 16, kOffset = 32, kSkill = 64, kIds = 128 };
    constexpr unsigned kRequired = kLine | kType | kName | kQ | kPose | kOffset;
    unsigned seen = 0;
    const auto once = [&seen](unsigned bit) { weld_json::readOnce(seen, bit); };
    const auto text = [&in] { return weld_json::plainText(in); };
    const auto pose = [&](std::vector<double>& values) {
        values = readPlainNumbers(in);
        // A length other than 0 or 6 leaves the record to the value reader, which notes it.
        if (!values.empty() && values.size() != 6) throw NotPlainRecord{};  // noted by the value reader
    };
    // Kept as raw JSON until every key is seen, then converted with the same unsignedInteger the
    // value reader uses.
    json line_no;
    in.beginObject();
    for (std::string_view key; in.nextKey(key);) {
        if (weld_json::is(key, "line_no")) {
            once(kLine);
            // An object or array for line_no is not taken here; the value reader reports it.
            if (in.peek() == '{' || in.peek() == '[') throw NotPlainRecord{};
            line_no = in.value();
        } else if (weld_json::is(key, "node_type")) {
            once(kType);
            node.node_type = weld_json::plainName(kNodeTypeNames, text());
        } else if (weld_json::is(key, "name")) {
            once(kName);
            node.name = text();
        } else if (weld_json::is(key, "q")) {
            once(kQ);
            pose(node.q);
        } else if (weld_json::is(key, "tcp_pose")) {
            once(kPose);
            pose(node.tcp_pose);
        } else if (weld_json::is(key, "tcp_offset")) {
            once(kOffset);
            pose(node.tcp_offset);
        } else if (weld_json::is(key, "craft_param")) {
            once(kSkill);
            weld_json::readPlainSkill(in, node.skill_param_ptr);
        } else if (weld_json::is(key, "laser_point_ids")) {
            once(kIds);
            weld_json::readPlainPointIds(in, node.laser_point_ids);
        } else if (weld_json::is(key, "multi_channel") || weld_json::is(key, "laser_param") || weld_json::is(key, "intersection_ref_lines") ||
                   weld_json::is(key, "offset_ref_pts")) {
            // Members that only some kinds carry are read only by the value reader.
            throw NotPlainRecord{};  // settings of a few kinds, left to the value reader
        } else {
            in.value();  // not read, as by from_json
        }
    }
    if ((seen & kRequired) != kRequired) throw NotPlainRecord{};
    try {
        node.line_no = weld_json::unsignedInteger(line_no);
    } catch (const json::exception&) {
        // A line number that will not convert sends the record to the value reader, which notes
        // the failure.
        throw NotPlainRecord{};
    }
}

}  // namespace

TextRead<WeldFlowInfo> readWeldFlow(weld_json::JsonTextReader& in) {
    TextRead<WeldFlowInfo> read;
    // Error lines are held here and returned in error_text rather than printed.
    HeldErrorLines held;
    // A refusing check, so hasEnough can stop reading nodes once enough problems have been found.
    ReadCheck check(ReadCheck::kRefusing);
    // Every member but the nodes as a value; the nodes one at a time, once the
    // name has been read (as the plug-in writes it, "name" before "nodes"), so
    // that each is read where from_json would read it.
    json rest(json::value_t::object);
    auto& members = rest.get_ref<json::object_t&>();
    std::optional<std::vector<WeldNodeInfo>> nodes;
    in.beginObject();
    for (std::string_view key; in.nextKey(key);) {
        const bool is_nodes = weld_json::is(key, "nodes");
        // Plain reading of the whole flow stops with NotPlainJson on a repeated "nodes" or on a
        // "name" after the nodes.
        if (nodes && (is_nodes || weld_json::is(key, "name"))) throw weld_json::NotPlainJson();  // would replace what was read
        const auto name = members.find("name");
        // Nodes are read one at a time only when a string name has already been read and the value
        // is an array. Otherwise "nodes" is kept as a value for from_json.
        if (is_nodes && name != members.end() && name->second.is_string() && in.peek() == '[') {
            nodes.emplace();
            in.beginArray();
            std::size_t unread = 0;
            while (in.nextElement()) {
                // Once skipping begins, every remaining node is skipped and counted, even if
                // hasEnough would not be tested again.
                if (unread || ReadCheck::hasEnough()) {
                    ++unread;
                    in.skip();
                    continue;
                }
                const std::size_t start = in.offset();
                WeldNodeInfo& node = nodes->emplace_back();
                weld_json::readPlainOrValue(in, node, readPlainNodeMembers);
                // Nodes of a seam are much alike; room is made after a readable first one only.
                if (nodes->size() == 1 && check.ok()) nodes->reserve(in.listRoom(start));
            }
            if (unread) noteUnreadNodes(unread);
            continue;
        }
        members[std::string(key)] = in.value();
    }
    // With the nodes already read, readFlow reads the other members from rest. Without them,
    // from_json reads the whole flow from rest.
    if (nodes)
        readFlow(rest, read.value, [&nodes] { return std::move(*nodes); });
    else
        from_json(rest, read.value);
    read.problems = check.found();
    read.error_text = held.take();
    return read;
}

// The writers below list each object's members in ascending key order, as
// the JSON library writes them.

using weld_json::member;

namespace {

std::string_view roleName(RoadPointType type) { return weld_json::nameOf(kPointTypeNames, type); }

// A skill where the value may hold none (null).
struct OptionalSkill {
    const std::shared_ptr<CraftParam>& skill;
    // Writes the skill's object, or null when there is none, matching skillToJson on the value
    // path.
    void operator()(std::string& out) const {
        if (skill)
            appendJson(out, *skill);
        else
            out += "null";
    }
};

}  // namespace

void appendPointIds(std::string& out, const std::map<RoadPointType, std::string>& ids) {
    out += '[';
    bool first = true;
    for (const auto& [role, id] : ids) {
        // A comma goes before every pair but the first. For example, two roles give [[a,x],[b,y]].
        out += first ? "[" : ",[";
        first = false;
        weld_json::appendJson(out, roleName(role));
        out += ',';
        weld_json::appendJson(out, id);
        out += ']';
    }
    out += ']';
}

void appendJson(std::string& out, const RoadPointSimple& p) {
    // Members are listed in ascending key order so the text matches what the value writer
    // produces.
    weld_json::appendObject(out, member("name", p.name), member("pose_offset", p.pose_offset), member("q", p.q),
                            member("tcp", p.tcp_offset), member("tcp_pose", p.tcp_pose),
                            member("type", roleName(p.type)), member("uuid", p.uuid));
}

void appendJson(std::string& out, const ChannelParameter& c) {
    weld_json::appendObject(out, member("A", c.A), member("B", c.B), member("bead", c.bead),
                            member("craft_param", OptionalSkill{c.skill_ptr}), member("enable", c.enable),
                            member("weld_parameter", c.weld_parameter), member("y", c.y), member("z", c.z));
}

void appendJson(std::string& out, const LayersParameter& l) {
    weld_json::appendObject(out, member("channel_parameter", l.channel_parameter), member("name", l.name),
                            member("path_weldtype", l.path_weldtype),
                            member("transition_radius", l.transition_radius), member("uuid", l.uuid));
}

void appendJson(std::string& out, const MultiChannelParameters& m) {
    const auto layout = [&m](std::string& o) {
        if (m.layers_parameter_ptr)
            appendJson(o, *m.layers_parameter_ptr);
        else
            o += "null";
    };
    weld_json::appendObject(out, member("layers_parameter", layout), member("mp_is_auto_mode", m.mp_is_auto_mode),
                            member("mp_is_auto_optimize", m.mp_is_auto_optimize),
                            member("mp_is_h_plane", m.mp_is_h_plane),
                            member("mp_is_return_mode", m.mp_is_return_mode), member("mp_o_point", m.mp_o_point),
                            member("mp_p_point", m.mp_p_point));
}

void appendJson(std::string& out, const WeldNodeInfo& node) {
    // Each added member is preceded by a comma. craft_param, the first key, is written by hand
    // below without one.
    const auto add = [&out](std::string_view key, const auto& value) {
        weld_json::appendKey(out, ',', key);
        weld_json::appendValue(out, value);
    };
    // Some members only some kinds carry, in key order among the others.
    const WeldNodeType type = node.node_type;
    out += "{\"craft_param\":";
    OptionalSkill{node.skill_param_ptr}(out);
    // Members that only some kinds carry are placed in their alphabetical position among the
    // shared members.
    if (type == WeldNodeType::IntersectionNode) add("intersection_ref_lines", node.intersection_ref_lines);
    if (isLaserType(type)) add("laser_param", node.laser_param);
    add("laser_point_ids", [&node](std::string& o) { appendPointIds(o, node.laser_point_ids); });
    add("line_no", node.line_no);
    if (type == WeldNodeType::MultiLayerStartup) add("multi_channel", node.multi_channel_parameters);
    add("name", node.name);
    // The kind is written by name through the same table the readers use.
    add("node_type", std::string_view(weld_json::nameOf(kNodeTypeNames, type)));
    if (type == WeldNodeType::OffsetNode) add("offset_ref_pts", node.offset_ref_pts);
    add("q", node.q);
    add("tcp_offset", node.tcp_offset);
    add("tcp_pose", node.tcp_pose);
    out += '}';
}

void appendJson(std::string& out, const WeldFlowInfo& flow) {
    // The nodes array is written through appendArrayInParts. The other members use their own
    // writers.
    weld_json::appendObject(out, member("laser_points_db", flow.laser_points_db), member("name", flow.name),
                            member("nodes", [&flow](std::string& o) { weld_json::appendArrayInParts(o, flow.nodes); }),
                            member("shared_parameters", flow.shared_parameters));
}
