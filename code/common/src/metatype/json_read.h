#pragma once
// Strict member access shared by the weld data model's readers. Every
// failure is the JSON library's own exception, so that each reader can
// contain exactly the errors its record promises to contain. A number that
// does not fit its field (beyond its range, or with a fraction in a field of
// whole numbers) is read as the nearest value the field holds, and an open
// ReadCheck records it.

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

// A JSON number truncated toward zero and saturated to the 64-bit signed range, unnoted.
inline std::int64_t truncated(const json& v) {
    constexpr double kEnd = 9223372036854775808.0;  // 2^63
    switch (v.type()) {
        case json::value_t::number_integer:
            return v.get<std::int64_t>();
        case json::value_t::number_unsigned:
            return static_cast<std::int64_t>(std::min(
                v.get<std::uint64_t>(), static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())));
        case json::value_t::number_float: {
            const double d = v.get<double>();
            if (std::isnan(d)) return 0;
            if (d >= kEnd) return std::numeric_limits<std::int64_t>::max();
            if (d <= -kEnd) return std::numeric_limits<std::int64_t>::min();
            return static_cast<std::int64_t>(d);
        }
        default:
            throwType("number", v);
    }
}

// Where a JSON number lies against the whole numbers a field of type T holds.
enum class Fit { kWhole, kFraction, kBelow, kAbove };

template <class T>
Fit fitOf(const json& v) {
    using Limits = std::numeric_limits<T>;
    switch (v.type()) {
        case json::value_t::number_integer: {
            const std::int64_t i = v.get<std::int64_t>();
            if (i < 0) return Limits::is_signed && i >= static_cast<std::int64_t>(Limits::min()) ? Fit::kWhole : Fit::kBelow;
            return static_cast<std::uint64_t>(i) <= static_cast<std::uint64_t>(Limits::max()) ? Fit::kWhole : Fit::kAbove;
        }
        case json::value_t::number_unsigned:
            return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(Limits::max()) ? Fit::kWhole : Fit::kAbove;
        case json::value_t::number_float: {
            // T holds the whole numbers in [-2^digits, 2^digits), from 0 when unsigned: both ends are
            // exact in a double. A fraction is dropped first, so -0.5 has only a fraction wrong.
            const double end = std::ldexp(1.0, Limits::digits);
            const double d = v.get<double>();
            const double t = std::trunc(d);
            if (t >= end) return Fit::kAbove;
            if (!(t >= (Limits::is_signed ? -end : 0.0))) return Fit::kBelow;  // NaN too
            return t == d ? Fit::kWhole : Fit::kFraction;
        }
        default:
            throwType("number", v);
    }
}

// Records that `v` does not fit a field of `kind` (a rewrite would store another number).
inline void noteOutOfRange(const json& v, const char* kind) {
    if (ReadCheck::active()) ReadCheck::note("number " + v.dump() + " does not fit " + kind);
}

// Records a number that is not whole, or not within its field of `kind`.
inline void noteFit(Fit fit, const json& v, const char* kind) {
    if (fit == Fit::kFraction && ReadCheck::active()) ReadCheck::note("number " + v.dump() + " is not a whole number");
    if (fit == Fit::kBelow || fit == Fit::kAbove) noteOutOfRange(v, kind);
}

// A JSON number as a whole number of type T: a fraction is dropped and a
// number beyond T reads as T's nearest end; either is noted (1.0 reads as 1, unnoted).
template <class T>
T whole(const json& v, const char* kind) {
    const Fit fit = fitOf<T>(v);
    noteFit(fit, v, kind);
    switch (fit) {
        case Fit::kBelow:
            return std::numeric_limits<T>::min();
        case Fit::kAbove:
            return std::numeric_limits<T>::max();
        default:
            return v.is_number_float() ? static_cast<T>(std::trunc(v.get<double>())) : v.get<T>();
    }
}

// A JSON number as a signed 64-bit field.
inline std::int64_t integer(const json& v) { return whole<std::int64_t>(v, "a 64-bit field"); }

// A JSON number as an unsigned 64-bit field: a line number, a bead, an index.
inline std::uint64_t unsignedInteger(const json& v) { return whole<std::uint64_t>(v, "an unsigned 64-bit field"); }

// A JSON number as a 32-bit int.
inline int int32(const json& v) { return whole<int>(v, "a 32-bit field"); }

// A JSON number reduced to its low 8 bits after dropping the fraction.
inline std::uint8_t lowByte(const json& v) {
    noteFit(fitOf<std::uint8_t>(v), v, "an 8-bit field");
    return static_cast<std::uint8_t>(truncated(v));
}

// A JSON number as a float. One that rounds beyond the largest float reads as
// an infinity and is noted; one that rounds to the largest float is exact enough.
inline float single(const json& v) {
    // Half a float step above the largest float: from there on a double rounds to an infinity
    // (converting such a double is left undefined by the language, so it is not converted).
    constexpr double kRoundsToInfinity = 0x1.ffffffp127;
    const double d = number(v);
    if (std::fabs(d) < kRoundsToInfinity) return static_cast<float>(d);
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
