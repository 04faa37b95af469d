#pragma once
// The stored "projects" text split into its members without reading them, so that a seam that
// does not read (a number the JSON reader refuses is enough) costs no other seam and goes back
// to the store as it came.
#include <map>
#include <string>
#include <vector>

namespace program_node {

struct StoredMember {
    std::string name;   // decoded
    std::string value;  // the member's value exactly as stored (blanks around it trimmed)
};

struct SplitProjects {
    std::vector<StoredMember> members;  // in stored order
    // False when the text is no complete object of members (truncated, garbled, another kind of
    // value) or names a member twice: `members` then holds what came before the damage. A text of
    // blanks only (nothing stored) is whole and holds no member.
    bool whole = true;
};

SplitProjects splitProjects(const std::string& text);

// The stored form of the members: one object, no blanks added, members in ascending byte order
// of their names, each value written as given.
std::string joinProjects(const std::map<std::string, std::string>& members);

}  // namespace program_node
