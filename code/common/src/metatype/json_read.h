#pragma once
// Strict member access shared by the weld data model's readers. Every
// failure is the JSON library's own exception, so that each reader can
// contain exactly the errors its record promises to contain. A number that
// does not fit its field is read as the nearest value the field holds, and
// an open ReadCheck records it.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "common/metatype/read_check.h"

namespace weld_json {

using json = nlohmann::json;

[[noreturn]] inline void throwType(const char* expected, const json& v) {
    throw json::type_error::create(
        302, std::string("type must be ") + expected + ", but is " + v.type_name(), &v);
}

// A JSON number of any kind; booleans and everything else are errors.
inline double number(const json& v) {
    if (!v.is_number()) throwType("number", v);
    return v.get<double>();
}

// A JSON number truncated toward zero, saturated to the 64-bit range.
inline std::int64_t integer(const json& v) {
    switch (v.type()) {
        case json::value_t::number_integer:
            return v.get<std::int64_t>();
        case json::value_t::number_unsigned:
            return static_cast<std::int64_t>(v.get<std::uint64_t>());
        case json::value_t::number_float: {
            const double d = v.get<double>();
            if (std::isnan(d)) return 0;
            if (d >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
            if (d <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
            return static_cast<std::int64_t>(d);
        }
        default:
            throwType("number", v);
    }
}

// Records that `v` does not fit a field of `kind` (a rewrite would store another number).
inline void noteOutOfRange(const json& v, const char* kind) {
    if (ReadCheck::active()) ReadCheck::note("number " + v.dump() + " does not fit " + kind);
}

// A JSON number as a 32-bit int, fraction dropped, saturated.
inline int int32(const json& v) {
    const std::int64_t i = integer(v);
    if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) return static_cast<int>(i);
    noteOutOfRange(v, "a 32-bit field");
    return i > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

// A JSON number reduced to its low 8 bits after dropping the fraction.
inline std::uint8_t lowByte(const json& v) {
    const std::int64_t i = integer(v);
    if (i < 0 || i > 255) noteOutOfRange(v, "an 8-bit field");
    return static_cast<std::uint8_t>(i);
}

// A JSON number as a float; one beyond the float's range reads as an infinity.
inline float single(const json& v) {
    const double d = number(v);
    if (std::fabs(d) <= std::numeric_limits<float>::max()) return static_cast<float>(d);
    noteOutOfRange(v, "a float");
    return d > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
}

inline bool boolean(const json& v) {
    if (!v.is_boolean()) throwType("boolean", v);
    return v.get<bool>();
}

inline const std::string& text(const json& v) {
    if (!v.is_string()) throwType("string", v);
    return v.get_ref<const std::string&>();
}

// The member `key`, or nullptr when absent. A non-object is an error, as it
// is for the library's own value().
inline const json* member(const json& j, const char* key) {
    if (!j.is_object()) {
        throw json::type_error::create(306, std::string("cannot use value() with ") + j.type_name(),
                                       &j);
    }
    const auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

// The member `key`; a missing key or a non-object is an error.
inline const json& required(const json& j, const char* key) { return j.at(key); }

inline double numberOr(const json& j, const char* key, double fallback) {
    const json* v = member(j, key);
    return v ? number(*v) : fallback;
}

inline float singleOr(const json& j, const char* key, float fallback) {
    const json* v = member(j, key);
    return v ? single(*v) : fallback;
}

inline int int32Or(const json& j, const char* key, int fallback) {
    const json* v = member(j, key);
    return v ? int32(*v) : fallback;
}

inline bool booleanOr(const json& j, const char* key, bool fallback) {
    const json* v = member(j, key);
    return v ? boolean(*v) : fallback;
}

inline std::string textOr(const json& j, const char* key, const char* fallback) {
    const json* v = member(j, key);
    return v ? text(*v) : std::string(fallback);
}

// An array of numbers of any length.
inline std::vector<double> numbers(const json& v) {
    if (!v.is_array()) throwType("array", v);
    std::vector<double> out;
    out.reserve(v.size());
    for (const auto& e : v) out.push_back(number(e));
    return out;
}

inline const json& array(const json& v) {
    if (!v.is_array()) throwType("array", v);
    return v;
}

inline const json& object(const json& v) {
    if (!v.is_object()) throwType("object", v);
    return v;
}

// Records, to an open check of stored data, each member of the object `j`
// that `known(key)` refuses: its reader drops it, and so would a rewrite.
template <class Known>
void noteUnknownMembersIf(const json& j, const char* record, Known known) {
    if (!ReadCheck::notesUnknownMembers() || !j.is_object()) return;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!known(std::string_view(it.key()))) ReadCheck::note(std::string(record) + ": unknown member \"" + it.key() + "\"");
    }
}

// The same for a record whose members are the keys in `known`.
template <std::size_t N>
void noteUnknownMembers(const json& j, const char* record, const std::string_view (&known)[N]) {
    noteUnknownMembersIf(j, record, [&known](std::string_view key) {
        return std::find(std::begin(known), std::end(known), key) != std::end(known);
    });
}

}  // namespace weld_json
