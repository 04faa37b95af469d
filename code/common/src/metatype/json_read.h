#pragma once
// Strict member access shared by the weld data model's readers. Every
// failure is the JSON library's own exception, so that each reader can
// contain exactly the errors its record promises to contain.

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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

// A JSON number as a 32-bit int, fraction dropped, saturated.
inline int int32(const json& v) {
    const std::int64_t i = integer(v);
    if (i > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (i < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(i);
}

// A JSON number reduced to its low 8 bits after dropping the fraction.
inline std::uint8_t lowByte(const json& v) { return static_cast<std::uint8_t>(integer(v)); }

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

}  // namespace weld_json
