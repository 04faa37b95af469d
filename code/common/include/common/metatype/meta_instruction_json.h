#pragma once
// JSON form of actions, meta instructions and the seam-instruction reply
// (a two-element array: the instructions, then the point table).

#include <nlohmann/json.hpp>

#include <string>

#include "common/metatype/meta_instruction.h"

void to_json(nlohmann::json& j, const ActionType& type);
void from_json(const nlohmann::json& j, ActionType& type);
void to_json(nlohmann::json& j, const MetaInstructionType& type);
void from_json(const nlohmann::json& j, MetaInstructionType& type);

void to_json(nlohmann::json& j, const Action& action);
void from_json(const nlohmann::json& j, Action& action);
// Report their failures on the standard error stream.
void to_json(nlohmann::json& j, const MetaInstruction& instruction);
void from_json(const nlohmann::json& j, MetaInstruction& instruction);

namespace weld_json {
class JsonTextReader;
}

// The instruction at the reader's position: the same record, and the same
// problems reported, as from_json on its value, read straight from the text
// when it has the usual shape. Throws NotPlainJson (json_text_reader.h) for
// what the reader leaves to the JSON library.
void readMetaInstruction(weld_json::JsonTextReader& in, MetaInstruction& instruction);
// Only the straight reading of the usual shape: false for anything else (the
// reader's position is then undefined). Never reports and never throws.
bool readPlainMetaInstruction(weld_json::JsonTextReader& in, MetaInstruction& instruction) noexcept;

// The reply itself converts through the library's pair conversion, so that
// `json j = reply;` and `j.get<WeldSeamInstructions>()` work. Reading a reply
// that is not [array, object] throws the library's error to the caller.

// Appends the reply's compact JSON text, exactly what `json(reply).dump()`
// gives, written straight from the records: a seam of thousands of
// instructions never becomes a value tree. Throws the library's error for a
// string that is not valid UTF-8, as dump() does.
void appendWeldSeamInstructions(std::string& out, const WeldSeamInstructions& reply);
void appendJson(std::string& out, const Action& action);
void appendJson(std::string& out, const MetaInstruction& instruction);
