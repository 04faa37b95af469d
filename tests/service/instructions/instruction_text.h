#pragma once
// Instruction lists written as text in tests: primitive names separated by
// blanks, instructions separated by " | ", e.g. "Set_Lable Robot_MoveJoint".

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "common/metatype/meta_instruction_json.h"

namespace instructions_test {

inline std::string primitiveName(MetaInstructionType type) {
    return nlohmann::json(type).get<std::string>();
}

inline std::string asText(const std::vector<MetaInstruction>& instructions, std::size_t from = 0) {
    std::string text;
    for (std::size_t i = from; i < instructions.size(); ++i) {
        if (i > from) text += " | ";
        std::string line;
        for (MetaInstructionType t : instructions[i].types_)
            line += (line.empty() ? "" : " ") + primitiveName(t);
        text += line.empty() ? "[]" : line;
    }
    return text;
}

}  // namespace instructions_test
