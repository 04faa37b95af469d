/*
 * Converts a meta instruction, a list of instruction types with one action, by three paths.
 * to_json and from_json go through library values; readMetaInstruction reads the usual shape
 * straight from a JsonTextReader and falls back to from_json when the plain readers give up; the
 * appendJson writers put out text directly. Instruction types travel by name through
 * kInstructionNames, an action's event as its integer. The plain readers expect keys in the
 * writers' ascending order, so text written here meets each key where it is expected.
 */
#include "common/metatype/meta_instruction_json.h"

#include <algorithm>

#include "common/metatype/craft_param_json.h"
#include "common/metatype/json_text_writer.h"
#include "common/metatype/read_check.h"
#include "common/metatype/weld_flow_json.h"
#include "json_read.h"
#include "json_write.h"
#include "name_table.h"
#include "plain_text_read.h"

using weld_json::json;
using weld_json::NameRow;
using weld_json::required;

namespace {

// The first row, Nop, is the fallback: a value missing from the table is written as "Nop", and an
// unknown name reads as Nop through valueOf, while plainName gives up on it instead.
constexpr NameRow<MetaInstructionType> kInstructionNames[] = {
    {Nop, "Nop"},
    {Robot_MoveJoint, "Robot_MoveJoint"},
    {Robot_MoveJointToReadyPoint, "Robot_MoveJointToReadyPoint"},
    {Robot_AirMoveLine, "Robot_AirMoveLine"},
    {Robot_MoveLineToReadyPoint, "Robot_MoveLineToReadyPoint"},
    {Robot_MoveLine, "Robot_MoveLine"},
    {Robot_AirMoveArc, "Robot_AirMoveArc"},
    {Robot_MoveArc, "Robot_MoveArc"},
    {Robot_WaitArrival, "Robot_WaitArrival"},
    {Robot_WaitArrivalOrFound, "Robot_WaitArrivalOrFound"},
    {Robot_WeaveStart, "Robot_WeaveStart"},
    {Robot_WeaveEnd, "Robot_WeaveEnd"},
    {Robot_MoveP, "Robot_MoveP"},
    {Welder_ArcOn, "Welder_ArcOn"},
    {Welder_ArcOff, "Welder_ArcOff"},
    {Welder_ArcOffPra, "Welder_ArcOffPra"},
    {Welder_UpdateParameter, "Welder_UpdateParameter"},
    {Sleep, "Sleep"},
    {WaitTimeoutOrFound, "WaitTimeoutOrFound"},
    {LineLaser_Open, "LineLaser_Open"},
    {LineLaser_Close, "LineLaser_Close"},
    {Collect_Start, "Collect_Start"},
    {Collect_Stop, "Collect_Stop"},
    {Track_Start, "Track_Start"},
    {Track_Stop, "Track_Stop"},
    {Robot_MoveWeave, "Robot_MoveWeave"},
    {Robot_MoveStitchWeld, "Robot_MoveStitchWeld"},
    {MultiLayer_Start, "MultiLayer_Start"},
    {MultiLayer_Stop, "MultiLayer_Stop"},
    {Calculate_Intersection, "Calculate_Intersection"},
    {Calculate_Offset, "Calculate_Offset"},
    {Set_Lable, "Set_Lable"},
};

}  // namespace

// The integer read back by from_json is cast to ActionType as it stands; no table checks it.
void to_json(json& j, const ActionType& type) { j = static_cast<int>(type); }

void from_json(const json& j, ActionType& type) {
    type = static_cast<ActionType>(weld_json::int32(j));
}

void to_json(json& j, const MetaInstructionType& type) {
    j = weld_json::nameOf(kInstructionNames, type);
}

void from_json(const json& j, MetaInstructionType& type) {
    type = weld_json::valueOf(kInstructionNames, j);
}

// The object is built in `o` and moved into `j` only at the end, so a JSON error leaves `j` as it
// was and is dropped unreported. Road points are converted in place in the reserved array.
void to_json(json& j, const Action& a) {
    try {
        json o = json::object();
        o["index"] = a.index;
        o["event"] = a.event;
        json points = json::array();
        auto& list = points.get_ref<json::array_t&>();
        list.reserve(a.roadpoints.size());
        for (const auto& p : a.roadpoints) {
            list.emplace_back();
            to_json(list.back(), p);
        }
        o["roadpoints"] = std::move(points);
        o["motion_param"] = a.motion_param;
        o["welder_param"] = a.welder_param;
        o["multi_channel_parameters"] = a.multi_channel_parameters;
        o["laser_point_ids"] = pointIdsToJson(a.laser_point_ids);
        o["laser_param"] = a.laser_param;
        o["intersection_ref_lines"] = a.intersection_ref_lines;
        o["offset_ref_pts"] = a.offset_ref_pts;
        j = std::move(o);
    } catch (const json::exception&) {
    }
}

// Members are assigned straight into `a` in this order, so a JSON error leaves those before it new
// and those after it old; it is noted only while a ReadCheck is active.
void from_json(const json& j, Action& a) {
    try {
        a.index = weld_json::unsignedInteger(required(j, "index"));
        from_json(required(j, "event"), a.event);
        const json& points = weld_json::array(required(j, "roadpoints"));
        // A local list moved in whole, so a failing point leaves a.roadpoints as it was.
        std::vector<RoadPointSimple> read(points.size());
        for (std::size_t i = 0; i < read.size(); ++i) from_json(points[i], read[i]);
        a.roadpoints = std::move(read);
        from_json(required(j, "motion_param"), a.motion_param);
        from_json(required(j, "welder_param"), a.welder_param);
        from_json(required(j, "multi_channel_parameters"), a.multi_channel_parameters);
        pointIdsFromJson(required(j, "laser_point_ids"), a.laser_point_ids);
        from_json(required(j, "laser_param"), a.laser_param);
        a.intersection_ref_lines = required(j, "intersection_ref_lines")
                                       .get<std::map<std::string, std::vector<std::string>>>();
        a.offset_ref_pts = required(j, "offset_ref_pts").get<std::map<std::string, std::string>>();
    } catch (const json::exception& e) {
        if (ReadCheck::active()) ReadCheck::note(std::string("action read in part: ") + e.what());
    }
}

// The action's writer catches its own errors, so a failing action leaves "action_" null while the
// types are still written.
void to_json(json& j, const MetaInstruction& m) {
    weld_json::assignReported(j, "void to_json(nlohmann::json&, const MetaInstruction&)", [&] {
        json types = json::array();
        for (const auto t : m.types_) types.push_back(weld_json::nameOf(kInstructionNames, t));
        json o = json::object();
        o["type_"] = std::move(types);
        to_json(o["action_"], m.action_);
        return o;
    });
}

// The action's reader catches its own errors, so this handler sees only errors in "type_" or in
// finding "action_". An unknown type name reads as Nop rather than failing.
void from_json(const json& j, MetaInstruction& m) {
    try {
        const json& types = weld_json::array(required(j, "type_"));
        std::vector<MetaInstructionType> read;
        read.reserve(types.size());
        for (const auto& t : types) read.push_back(weld_json::valueOf(kInstructionNames, t));
        m.types_ = std::move(read);
        from_json(required(j, "action_"), m.action_);
    } catch (const json::exception& e) {
        writeReadError(std::string("void from_json(const json&, MetaInstruction&)") + e.what() + "\n");
        ReadCheck::note(std::string("meta instruction: ") + e.what());
    }
}

namespace {

using weld_json::NotPlainRecord;
using weld_json::plainText;
using weld_json::readOnce;

// {"key": [text, ...], ...} or {"key": text, ...}, as the library's map
// conversions read them (the last of a repeated key wins).
template <class Map, class ReadValue>
void readPlainMap(weld_json::JsonTextReader& in, Map& map, ReadValue read_value) {
    // Entries are added without clearing `map`; a repeated key reaches the same entry and
    // `read_value` replaces it, so the last wins.
    if (in.peek() != '{') throw NotPlainRecord{};
    in.beginObject();
    for (std::string_view key; in.nextKey(key);) read_value(map[std::string(key)]);
}

void readPlainAction(weld_json::JsonTextReader& in, Action& a) {
    using namespace weld_json;
    // Reads the action only when all ten members appear once each in plain form; anything else
    // throws NotPlainRecord, leaving the record to from_json.
    if (in.peek() != '{') throw NotPlainRecord{};
    const auto texts = [&in](std::vector<std::string>& list) {
        if (in.peek() != '[') throw NotPlainRecord{};
        list.clear();  // a repeated key's last list wins
        in.beginArray();
        while (in.nextElement()) list.emplace_back(plainText(in));
    };
    // Members in the order the value reader reads them, all required.
    enum : unsigned {
        // One bit per member; kAll, 1023, is the bits 1 through 512 together, so the test after
        // the loop passes only when every member was read.
        kIndex = 1, kEvent = 2, kPoints = 4, kMotion = 8, kWelder = 16, kLayers = 32, kIds = 64, kLaser = 128,
        kLines = 256, kOffsets = 512, kAll = 1023
    };
    // The keys in the order the library writes them: each read makes the next the likely one.
    static constexpr std::string_view kOrder[] = {"event", "index", "intersection_ref_lines", "laser_param",
                                                  "laser_point_ids", "motion_param", "multi_channel_parameters",
                                                  "offset_ref_pts", "roadpoints", "welder_param", {}};
    weld_json::KeysInOrder keys(kOrder);
    unsigned seen = 0;
    in.beginObject();
    for (std::string_view key; keys.next(in, key);) {
        if (weld_json::is(key, "index")) {
            readOnce(seen, kIndex);
            // The same unsignedInteger conversion as from_json, so both paths take the same index
            // values.
            a.index = weld_json::unsignedInteger(plainScalar(in));
        } else if (weld_json::is(key, "event")) {
            readOnce(seen, kEvent);
            a.event = static_cast<ActionType>(int32(plainScalar(in)));
        } else if (weld_json::is(key, "roadpoints")) {
            readOnce(seen, kPoints);
            // Points are appended in place; one not of the shape readPlainPoint reads makes the
            // record not plain.
            if (in.peek() != '[') throw NotPlainRecord{};
            in.beginArray();
            while (in.nextElement()) readPlainPoint(in, a.roadpoints.emplace_back());
        } else if (weld_json::is(key, "motion_param")) {
            readOnce(seen, kMotion);
            readPlainMotion(in, a.motion_param);
        } else if (weld_json::is(key, "welder_param")) {
            readOnce(seen, kWelder);
            readPlainWelder(in, a.welder_param);
        } else if (weld_json::is(key, "multi_channel_parameters")) {
            readOnce(seen, kLayers);
            readPlainMultiChannel(in, a.multi_channel_parameters);
        } else if (weld_json::is(key, "laser_point_ids")) {
            readOnce(seen, kIds);
            readPlainPointIds(in, a.laser_point_ids);
        } else if (weld_json::is(key, "laser_param")) {
            readOnce(seen, kLaser);
            readPlainLaser(in, a.laser_param);
        } else if (weld_json::is(key, "intersection_ref_lines")) {
            readOnce(seen, kLines);
            readPlainMap(in, a.intersection_ref_lines, texts);
        } else if (weld_json::is(key, "offset_ref_pts")) {
            readOnce(seen, kOffsets);
            readPlainMap(in, a.offset_ref_pts, [&in](std::string& text) { text = plainText(in); });
        } else {
            in.value();  // not read, as by from_json
        }
    }
    // A missing member sends the record to the value reader, which meets and notes it as from_json
    // does.
    if (seen != kAll) throw NotPlainRecord{};
}

// Bit 1 marks "type_" and bit 2 "action_"; the test for 3 after the loop needs both.
void readPlainInstruction(weld_json::JsonTextReader& in, MetaInstruction& m) {
    if (in.peek() != '{') throw NotPlainRecord{};
    static constexpr std::string_view kOrder[] = {"action_", "type_", {}};  // as the library writes them
    weld_json::KeysInOrder keys(kOrder);
    unsigned seen = 0;
    in.beginObject();
    for (std::string_view key; keys.next(in, key);) {
        if (weld_json::is(key, "type_")) {
            readOnce(seen, 1);
            if (in.peek() != '[') throw NotPlainRecord{};
            // plainName throws on a name outside the table, so such a record goes to the value
            // reader, which reads it as Nop and notes it.
            in.beginArray();
            m.types_.reserve(8);  // one allocation for the usual few
            while (in.nextElement()) m.types_.push_back(weld_json::plainName(kInstructionNames, plainText(in)));
        } else if (weld_json::is(key, "action_")) {
            readOnce(seen, 2);
            readPlainAction(in, m.action_);
        } else {
            in.value();  // not read, as by from_json
        }
    }
    if (seen != 3) throw NotPlainRecord{};
}

}  // namespace

// When the plain reader gives up, the reader is rewound to the record's start, the record reset
// and read by from_json, and the notes of the failed attempt forgotten, so each problem is noted
// once.
void readMetaInstruction(weld_json::JsonTextReader& in, MetaInstruction& instruction) {
    weld_json::readPlainOrValue(in, instruction, readPlainInstruction);
}

// Only the plain reading: any exception gives false, with `instruction` possibly part filled and
// the reader not rewound.
bool readPlainMetaInstruction(weld_json::JsonTextReader& in, MetaInstruction& instruction) noexcept {
    try {
        readPlainInstruction(in, instruction);
        return true;
    } catch (...) {
        return false;
    }
}

// The writers below list each object's members in ascending key order, as
// the JSON library writes them.

using weld_json::member;

// The event goes out as its integer, as to_json writes it; the point ids are written by
// appendPointIds through a member that writes its own text.
void appendJson(std::string& out, const Action& a) {
    weld_json::appendObject(out, member("event", static_cast<int>(a.event)), member("index", a.index),
                            member("intersection_ref_lines", a.intersection_ref_lines),
                            member("laser_param", a.laser_param),
                            member("laser_point_ids",
                                   [&a](std::string& o) { appendPointIds(o, a.laser_point_ids); }),
                            member("motion_param", a.motion_param),
                            member("multi_channel_parameters", a.multi_channel_parameters),
                            member("offset_ref_pts", a.offset_ref_pts), member("roadpoints", a.roadpoints),
                            member("welder_param", a.welder_param));
}

// Each type is written as its table name, escaped as a JSON string; a value missing from the table
// comes out as "Nop".
void appendJson(std::string& out, const MetaInstruction& m) {
    const auto types = [&m](std::string& o) {
        o += '[';
        for (std::size_t i = 0; i < m.types_.size(); ++i) {
            if (i) o += ',';
            weld_json::appendJson(o, std::string_view(weld_json::nameOf(kInstructionNames, m.types_[i])));
        }
        o += ']';
    };
    weld_json::appendObject(out, member("action_", m.action_), member("type_", types));
}

// A two-element array with no spaces: the first part by appendArray, then the second by
// appendJson.
void appendWeldSeamInstructions(std::string& out, const WeldSeamInstructions& reply) {
    out += '[';
    weld_json::appendArray(out, reply.first);
    out += ',';
    weld_json::appendJson(out, reply.second);
    out += ']';
}
