/*
 * Splits the stored seam text, a JSON object of seam names to seam JSON, into members without
 * parsing each seam, and joins members back into such a text. Values are cut out verbatim by
 * scanning brackets and strings, so a seam that would not parse comes back unchanged; only the
 * names are decoded. splitProjects keeps the members found before any fault, and marks the split
 * whole only when the text ends cleanly with no repeated name.
 */
#include "stored_projects.h"

#include <nlohmann/json.hpp>
#include <set>
#include <vector>

namespace program_node {

namespace {

constexpr char kBlanks[] = " \t\r\n";
constexpr std::size_t kNone = std::string::npos;

std::size_t skipBlanks(const std::string& text, std::size_t at) {
    const std::size_t found = text.find_first_not_of(kBlanks, at);
    return found == kNone ? text.size() : found;
}

// Just past the string that starts at `at` (a double quote); kNone when it does not end.
std::size_t stringEnd(const std::string& text, std::size_t at) {
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        // A backslash skips the next character, so an escaped quote does not end the string.
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '"')
            return i + 1;
    }
    return kNone;
}

// Just past the value that starts at `at`: a bracketed value ends where its brackets close, any
// other where the enclosing object goes on (a comma or a closing bracket). kNone when the text
// ends first.
std::size_t valueEnd(const std::string& text, std::size_t at) {
    int depth = 0;
    for (std::size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            const std::size_t end = stringEnd(text, i);
            if (end == kNone) return kNone;
            // A string at depth zero is the whole value. Inside brackets the scan resumes past the
            // string, so brackets within it are not counted.
            if (depth == 0) return end;
            i = end - 1;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            // A closing bracket at depth zero belongs to the enclosing object, so the value ends
            // before it: in {"a":12} the value 12 ends at the brace.
            if (depth == 0) return i;
            if (--depth == 0) return i + 1;
        } else if (c == ',' && depth == 0) {
            return i;
        }
    }
    return kNone;
}

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == kNone) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

SplitProjects splitProjects(const std::string& text) {
    SplitProjects split;
    std::size_t at = skipBlanks(text, 0);
    if (at == text.size()) return split;  // nothing stored: no seams
    // From here on, every early return yields an unwhole split that keeps the members read so far.
    split.whole = false;
    if (text[at] != '{') return split;
    at = skipBlanks(text, at + 1);
    std::set<std::string> names;
    bool duplicate = false;
    if (at < text.size() && text[at] == '}') {
        at = skipBlanks(text, at + 1);
    } else {
        for (;;) {
            if (at >= text.size() || text[at] != '"') return split;
            const std::size_t name_end = stringEnd(text, at);
            if (name_end == kNone) return split;
            std::string name;
            try {
                name = nlohmann::json::parse(text.substr(at, name_end - at)).get<std::string>();
            } catch (const nlohmann::json::exception&) {
                return split;
            }
            at = skipBlanks(text, name_end);
            if (at >= text.size() || text[at] != ':') return split;
            const std::size_t value_begin = at + 1;
            const std::size_t value_end = valueEnd(text, value_begin);
            if (value_end == kNone) return split;
            std::string value = trimmed(text.substr(value_begin, value_end - value_begin));
            if (value.empty()) return split;
            // A repeated name is still kept as a member, but it makes the split unwhole.
            duplicate = !names.insert(name).second || duplicate;
            split.members.push_back({std::move(name), std::move(value)});
            at = skipBlanks(text, value_end);
            if (at >= text.size()) return split;
            if (text[at] == '}') {
                at = skipBlanks(text, at + 1);
                break;
            }
            if (text[at] != ',') return split;
            at = skipBlanks(text, at + 1);
        }
    }
    // The closing brace must be the last non-blank character: {"a":1} x keeps member a but is
    // unwhole.
    split.whole = at == text.size() && !duplicate;
    return split;
}

std::string joinProjects(const std::map<std::string, std::string>& members) {
    // Sized once: a program's seams make one text of many megabytes, and each regrowth copies it.
    std::vector<std::string> keys;
    keys.reserve(members.size());
    // The 2 is for the braces. Each member adds its quoted key, its value, one colon and at most
    // one comma.
    std::size_t size = 2;
    for (const auto& [name, value] : members) {
        // Keys are re-quoted with JSON escaping, and invalid UTF-8 in a name is replaced instead
        // of throwing.
        keys.push_back(nlohmann::json(name).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        size += keys.back().size() + value.size() + 2;
    }
    std::string text;
    text.reserve(size);
    text += '{';
    auto key = keys.begin();
    for (const auto& member : members) {
        if (text.size() > 1) text += ',';
        text += *key++;
        text += ':';
        text += member.second;
    }
    text += '}';
    return text;
}

}  // namespace program_node
