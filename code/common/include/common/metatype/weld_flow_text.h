#pragma once
// A flow's JSON text written one node at a time: byte for byte what dump() makes of
// `nlohmann::json(flow)`, without a value tree of the whole flow.

#include <string>

#include "common/metatype/weld_flow.h"

namespace weld_json {
class JsonStreamWriter;
}

// Writes the flow's JSON as the next value of `out`.
void writeWeldFlow(weld_json::JsonStreamWriter& out, const WeldFlowInfo& flow);
// The same, appended to a text: compact when `indent` is negative, else as dump(indent) indents.
void appendWeldFlow(std::string& out, const WeldFlowInfo& flow, int indent = -1);
