/*
 * Converts program events and IO waypoint port sets to and from JSON. Event kinds are written and
 * read as names through one table. Port sets go through a table of member pointers, so a single
 * loop covers every port in both directions. Writers hand their object builder and a message
 * prefix to assignReported. Readers catch JSON errors, print them to standard error and note them
 * with ReadCheck so an enclosing check can report them; members read before the failure keep their
 * new values.
 */
#include "common/metatype/program_event_json.h"

#include <iostream>

#include "common/metatype/read_check.h"
#include "json_read.h"
#include "json_write.h"
#include "name_table.h"

using weld_json::json;
using weld_json::NameRow;
using weld_json::required;

namespace {

// Pairs each ProgramEventType with its JSON name. nameOf on the writer and valueOf on the reader
// both use these rows, so the two directions always agree on a kind's spelling.
constexpr NameRow<ProgramEventType> kEventNames[] = {
    {Not, "Not"},
    {AirLine, "AirLine"},
    {Line, "Line"},
    {Arc, "Arc"},
    {UpdateSkill, "UpdateSkill"},
    {StartProgram, "StartProgram"},
    {ResetProgram, "ResetProgram"},
    {StopProgram, "StopProgram"},
};

// A JSON key paired with a pointer to one int member of IoWaypointPort. The writer reads through
// the pointer and the reader writes through it.
struct PortRow {
    const char* key;
    int IoWaypointPort::*port;
};

// All eight ports in one list, so to_json and from_json visit the same keys in the same order. A
// port added here is written and read without any other change.
constexpr PortRow kPorts[] = {
    {"air_move_port", &IoWaypointPort::air_move_port},
    {"line_port", &IoWaypointPort::line_port},
    {"arc_port", &IoWaypointPort::arc_port},
    {"start_port", &IoWaypointPort::start_port},
    {"reset_port", &IoWaypointPort::reset_port},
    {"stop_program_port", &IoWaypointPort::stop_program_port},
    {"execution_successful", &IoWaypointPort::execution_successful},
    {"execution_failed", &IoWaypointPort::execution_failed},
};

}  // namespace

void to_json(json& j, const ProgramEventType& type) { j = weld_json::nameOf(kEventNames, type); }

void from_json(const json& j, ProgramEventType& type) { type = weld_json::valueOf(kEventNames, j); }

void to_json(json& j, const ProgramEvent& e) {
    weld_json::assignReported(
        j, "void to_json(nlohmann::json&, const ProgramEvent&) [序列化] 错误: ", [&] {
            json o = json::object();
            o["type"] = e.type;
            o["timestamp"] = e.timestamp;
            o["uuid"] = e.uuid;
            o["code"] = e.code;
            return o;
        });
}

void from_json(const json& j, ProgramEvent& e) {
    try {
        from_json(required(j, "type"), e.type);
        // The timestamp is required and must be an integer. A missing or non-integer value throws,
        // which skips the uuid and code reads and leaves both as they were.
        e.timestamp = weld_json::integer(required(j, "timestamp"));
        // When absent, uuid becomes empty and code becomes 1.
        e.uuid = weld_json::textOr(j, "uuid", "");
        e.code = weld_json::int32Or(j, "code", 1);
    } catch (const json::exception& ex) {
        std::cerr << "void from_json(const json&, ProgramEvent&) [反序列化] 错误: " << ex.what()
                  << std::endl;
        ReadCheck::note(std::string("program event: ") + ex.what());
    }
}

void to_json(json& j, const IoWaypointPort& p) {
    weld_json::assignReported(j,
                              "void to_json(nlohmann::json&, const IoWaypointPort&) 错误: ", [&] {
                                  json o = json::object();
                                  for (const auto& row : kPorts) o[row.key] = p.*row.port;
                                  return o;
                              });
}

void from_json(const json& j, IoWaypointPort& p) {
    // Starts from a default value, so a read that fails part way leaves the later ports at their
    // defaults rather than at values from an earlier read.
    p = IoWaypointPort{};
    try {
        for (const auto& row : kPorts) {
            const json* v = weld_json::member(j, row.key);
            // A missing port becomes -1 and is noted, and the loop goes on to the next key. A
            // present value that is not a 32-bit integer throws instead and ends the loop.
            p.*row.port = v ? weld_json::int32(*v) : -1;
            if (!v)
                ReadCheck::note(std::string("IO recipe without \"") + row.key +
                                "\": port left unused");
        }
    } catch (const json::exception& e) {
        std::cerr << "void from_json(const json&, IoWaypointPort&) 错误: " << e.what() << std::endl;
        ReadCheck::note(std::string("IO recipe: ") + e.what());
    }
}
