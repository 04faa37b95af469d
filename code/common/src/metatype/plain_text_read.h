#pragma once
// Records read straight from JSON text, for the common shape of a seam's
// nodes: each reader takes what it knows how to read exactly as the value
// readers would read it, and throws NotPlainRecord for anything else (a
// member of another kind, a repeated member, a setting it leaves to the
// value reader). The caller then reads the record's value instead.

#include <memory>
#include <string_view>

#include "common/metatype/craft_param.h"
#include "common/metatype/json_text_reader.h"

namespace weld_json {

struct NotPlainRecord {};

// Marks the member `bit` of `seen` as read; a member read twice is not plain.
inline void readOnce(unsigned& seen, unsigned bit) {
    if (seen & bit) throw NotPlainRecord{};
    seen |= bit;
}

// The next value, which must be a string.
inline std::string_view plainText(JsonTextReader& in) {
    if (in.peek() != '"') throw NotPlainRecord{};
    return in.text();
}

// A skill or null, as the "craft_param" member of a node is read.
void readPlainSkill(JsonTextReader& in, std::shared_ptr<CraftParam>& skill);

}  // namespace weld_json
