/*
 * Lists the seams getWeldSeamInstruction must refuse: each SeamRefusal pairs a label, an edit
 * applied to a copy of the sample seam, and the exact JSON-RPC error code and message expected.
 * nodeAt finds the node to edit by its line number, so each edit relies on the sample having nodes
 * at the lines it names. The messages cover both checks made while reading the request (prefixed
 * weld_flow_info: or stop_parameters:) and refusals from the action mapping.
 */
#pragma once
// The seams "getWeldSeamInstruction" must refuse, each an edit of the sample
// seam "seam_air_line_arc_seek.json", with the error that names the cause.

#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

namespace instructions_test {

// The node of a seam request at a line number.
inline nlohmann::json& nodeAt(nlohmann::json& params, std::size_t line) {
    // Returns the first node whose line_no compares equal; the reference lets an edit change that
    // node in place.
    for (nlohmann::json& n : params["weld_flow_info"]["nodes"])
        if (n["line_no"] == line) return n;
    // An edit naming a line the sample lacks fails here instead of silently editing nothing.
    throw std::out_of_range("no node at that line");
}

// what labels the case in the trace; code is the JSON-RPC error code, -32602 for every case
// listed.
struct SeamRefusal {
    const char* what;
    std::function<void(nlohmann::json&)> edit;
    int code;
    const char* message;
};

// Built fresh on each call; the edits capture nothing, so the list can be rebuilt at any time.
inline std::vector<SeamRefusal> seamRefusals() {
    using nlohmann::json;
    return {
        {"unknown model name", [](json& p) { p["welding_machine_brand"] = "XYZ"; }, -32602,
         "invalid parameter: unknown welding machine model \"XYZ\" for parameter "
         "\"welding_machine_brand\""},
        {"model without a family", [](json& p) { p["welding_machine_brand"] = "UNKNOWN"; }, -32602,
         "invalid parameter: the welding machine model UNKNOWN has no power-source family (known: "
         "M500, M350, "
         "AOTAI500, AOTAI350, CLOOSM500)"},
        {"flow without nodes", [](json& p) { p["weld_flow_info"].erase("nodes"); }, -32602,
         "invalid parameter: weld_flow_info: weld flow: [json.exception.out_of_range.403] key "
         "'nodes' not found"},
        {"short pose",
         [](json& p) {
             // A three-value pose is caught while reading weld_flow_info, while the empty pose of
             // the next case reaches the mapping's own size check, hence the two different texts.
             nodeAt(p, 2)["tcp_pose"] = {0.4, -0.15, 0.25};
         },
         -32602,
         "invalid parameter: weld_flow_info: node \"LineNode 2\": \"tcp_pose\" has 3 values, not "
         "6"},
        {"untaught pose on a weld move", [](json& p) { nodeAt(p, 2)["tcp_pose"] = json::array(); },
         -32602,
         "invalid parameter: the node at line 2 (LineNode): its tcp_pose holds 0 values, not 6"},
        {"start node", [](json& p) { nodeAt(p, 1)["node_type"] = "StartNode"; }, -32602,
         "invalid parameter: the node at line 1 (StartNode): Invalid WeldNodeType StartNode"},
        {"kind without a row", [](json& p) { nodeAt(p, 7)["node_type"] = "LaserIntersectionCalc"; },
         -32602,
         "invalid parameter: the action at line 7 is of kind ActionType_LaserIntersectionCalc, "
         "which the "
         "instruction generation does not support"},
        {"unknown weave",
         [](json& p) {
             // 9 lies outside the known weave values 0 to 4 named in the expected message.
             nodeAt(p, 3)["craft_param"]["motion"]["weave"] = 9;
             nodeAt(p, 3)["craft_param"]["motion"]["frequency"] = 2.0;
         },
         -32602,
         "invalid parameter: the action at line 3 has the unknown weave value 9 (known: 0 to 4)"},
        {"current outside the curve",
         [](json& p) { nodeAt(p, 2)["craft_param"]["welder"]["current"] = 650; }, -32602,
         "invalid parameter: the skill of the action at line 2, current: 650 A lies outside the "
         "conversion curve "
         "\"M500\""},
        {"restart line out of range",
         [](json& p) {
             p["stop_parameters"]["line_number"] = 6;
             nodeAt(p, 6)["line_no"] = 60;
             nodeAt(p, 5)["line_no"] = 6;
         },
         -32602,
         "invalid parameter: the restart at line 6 names an arc node that is not the end of an arc "
         "of three arc "
         "nodes: the arc's start and via point are missing"},
        {"line number beyond its field", [](json& p) { nodeAt(p, 2)["line_no"] = 1e39; }, -32602,
         "invalid parameter: weld_flow_info: number 1e+39 does not fit an unsigned 64-bit field"},
        {"line number with a fraction", [](json& p) { nodeAt(p, 3)["line_no"] = 2.5; }, -32602,
         "invalid parameter: weld_flow_info: number 2.5 is not a whole number"},
        {"restart line beyond 32 bits",
         [](json& p) { p["stop_parameters"]["line_number"] = 18446744073709551615U; }, -32602,
         "invalid parameter: stop_parameters: number 18446744073709551615 does not fit a 32-bit field"},
        {"restart on the first node",
         [](json& p) {
             p["stop_parameters"]["line_number"] = 0;
             nodeAt(p, 1)["line_no"] = 0;
         },
         -32602,
         "invalid parameter: the restart at line 0 names the seam's first node: there is no move "
         "before it to "
         "back off along"},
    };
}

}  // namespace instructions_test
