/*
 * Reads and writes a program's stop parameters: the line number, the rebound distance, and the tcp
 * pose and joint arrays. Reading starts from a default value and fills each member in turn. When a
 * ReadCheck is active and the line number is not negative, it then notes a restart array that is
 * missing or not six long. A JSON error is printed and noted, and members read before it are kept.
 */
#include "common/metatype/stop_parameters_json.h"

#include <iostream>

#include "common/metatype/read_check.h"
#include "json_read.h"
#include "json_write.h"

using weld_json::json;

namespace {

// The restart pose must be six values; anything else must not reach a back-off.
void checkRestartArray(const StopParameters& p, const json& j, const char* key,
                       const std::vector<double>& v) {
    // Nothing is checked without an active check, or when the line number is below zero, which
    // includes the -1 used when the line number is absent.
    if (!ReadCheck::active() || p.line_number < 0) return;
    // Tests the JSON itself rather than the vector, so a missing array is reported differently
    // from an empty one.
    const bool present = j.is_object() && j.contains(key);
    if (!present) {
        ReadCheck::note(std::string("restart point without \"") + key + "\"");
    } else if (v.size() != 6) {
        ReadCheck::note(std::string("restart point \"") + key + "\" has " +
                        std::to_string(v.size()) + " values, not 6");
    }
}

}  // namespace

void to_json(json& j, const StopParameters& p) {
    weld_json::assignReported(j,
                              "void to_json(nlohmann::json&, const StopParameters&) 错误: ", [&] {
                                  json o = json::object();
                                  o["line_number"] = p.line_number;
                                  o["rebound_distance"] = p.rebound_distance;
                                  o["tcp_pose"] = p.tcp_pose;
                                  o["q"] = p.q;
                                  return o;
                              });
}

void from_json(const json& j, StopParameters& p) {
    p = StopParameters{};
    try {
        p.line_number = weld_json::int32Or(j, "line_number", -1);
        p.rebound_distance = weld_json::numberOr(j, "rebound_distance", 0.0);
        // Each array is replaced only when present. Otherwise it stays empty from the reset, and
        // the check below reports it as missing.
        if (j.is_object() && j.contains("tcp_pose")) p.tcp_pose = weld_json::numbers(j["tcp_pose"]);
        if (j.is_object() && j.contains("q")) p.q = weld_json::numbers(j["q"]);
        checkRestartArray(p, j, "tcp_pose", p.tcp_pose);
        checkRestartArray(p, j, "q", p.q);
    } catch (const json::exception& e) {
        std::cerr << "void from_json(const json&, StopParameters&) 错误: " << e.what() << std::endl;
        ReadCheck::note(std::string("stop parameters: ") + e.what());
    }
}
