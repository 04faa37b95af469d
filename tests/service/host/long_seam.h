#pragma once
// A "getWeldSeamInstruction" request of any length as the plug-in sends it,
// built from the example seam: an air move, welded lines with its skill, an
// air move. Needs TELM_EXAMPLES_DIR.

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace welding_service::testing {

inline std::string longSeamRequest(int count) {
    using nlohmann::json;
    json request = json::parse(std::ifstream(TELM_EXAMPLES_DIR "/seam_air_line_arc_seek.json"));
    json& nodes = request["weld_flow_info"]["nodes"];
    const json air = nodes.front(), line = nodes[1];
    nodes = json::array();
    for (int i = 1; i <= count; ++i) {
        json node = i == 1 || i == count ? air : line;
        node["line_no"] = i;
        node["name"] = "Node " + std::to_string(i);
        node["tcp_pose"][0] = 0.3 + 0.001 * i;
        nodes.push_back(node);
    }
    return json{{"jsonrpc", "2.0"}, {"method", "getWeldSeamInstruction"}, {"params", request}, {"id", 1}}.dump();
}

// The example seam's request with `count` empty nodes ("{}", none readable)
// and a member "x" holding `x`.
inline std::string emptyNodesSeamRequest(int count, const std::string& x = "") {
    using nlohmann::json;
    json request = json::parse(std::ifstream(TELM_EXAMPLES_DIR "/seam_air_line_arc_seek.json"));
    json& nodes = request["weld_flow_info"]["nodes"];
    nodes = json::array();
    nodes.get_ref<json::array_t&>().resize(static_cast<std::size_t>(count), json::object());
    return json{{"jsonrpc", "2.0"}, {"method", "getWeldSeamInstruction"}, {"params", request}, {"id", 1}, {"x", x}}
        .dump();
}

}  // namespace welding_service::testing
