/*
 * Streams a WeldFlowInfo as JSON text appended to the caller's string. appendWeldFlow wraps the
 * string in a JsonStreamWriter with the given indent, and writeWeldFlow emits the object member by
 * member, building only the laser point map and each single node as nlohmann::json values.
 */
#include "common/metatype/weld_flow_text.h"

#include "common/metatype/craft_param_json.h"
#include "common/metatype/json_stream_writer.h"
#include "common/metatype/weld_flow_json.h"

// The members of to_json(WeldFlowInfo), in the object's key order.
void writeWeldFlow(weld_json::JsonStreamWriter& out, const WeldFlowInfo& flow) {
    out.beginObject();
    nlohmann::json points = nlohmann::json::object();
    for (const auto& [id, point] : flow.laser_points_db) points[id] = point;
    out.key("laser_points_db");
    out.value(points);
    out.key("name");
    out.value(flow.name);
    out.key("nodes");
    out.beginArray();
    for (const WeldNodeInfo& node : flow.nodes) {
        nlohmann::json one;
        // Each node is converted and written on its own, with true passed on to its to_json, so
        // the node array is never built as one json value.
        to_json(one, node, true);
        out.value(one);
    }
    out.endArray();
    out.key("shared_parameters");
    out.value(flow.shared_parameters);
    out.endObject();
}

void appendWeldFlow(std::string& out, const WeldFlowInfo& flow, int indent) {
    weld_json::JsonStreamWriter writer(out, indent);
    writeWeldFlow(writer, flow);
}
