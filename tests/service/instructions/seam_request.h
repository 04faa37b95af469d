#pragma once
// Seam requests for the remote-method tests: the sample seams of examples/
// and a readable form of the reply.

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "weldingbusiness/weld_flow_state_machine.h"

namespace instructions_test {

inline nlohmann::json loadExample(const std::string& name) {
    std::ifstream in(std::string(TELM_EXAMPLES_DIR) + "/" + name);
    return nlohmann::json::parse(in);
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One line per instruction: "<index> <action kind>: <primitives>".
inline std::string readable(const nlohmann::json& instructions) {
    std::string text;
    for (const auto& instruction : instructions) {
        const auto& action = instruction.at("action_");
        text += std::to_string(action.at("index").get<std::size_t>()) + " " +
                weldingbusiness::actionTypeName(
                    static_cast<ActionType>(action.at("event").get<int>())) +
                ":";
        for (const auto& type : instruction.at("type_")) text += " " + type.get<std::string>();
        text += "\n";
    }
    return text;
}

}  // namespace instructions_test
