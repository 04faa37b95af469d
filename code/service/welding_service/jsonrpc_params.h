#pragma once
// How a method handle checks and decodes one positional parameter. The
// expected JSON type follows the operation's argument type; records decode
// through their from_json. A service decoder that differs from a record's own
// reader (defaults, names) specialises ParamCodec for that type.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "welding_service/jsonrpc_exception.h"

namespace welding_service {

// "object", "array", "string", "boolean", "integer", "unsigned integer", "float" or "null".
const char* jsonTypeName(nlohmann::json::value_t type);

// A parameter passed through as JSON after only its type check (an object).
struct JsonObjectParam {
    nlohmann::json value;
};

namespace detail {

[[noreturn]] void throwMustBe(std::size_t index, nlohmann::json::value_t expected,
                              nlohmann::json::value_t actual);
[[noreturn]] void throwOutOfRange(std::size_t index, nlohmann::json::value_t expected);

template <typename T>
void checkInteger(std::size_t index, const nlohmann::json& x) {
    using value_t = nlohmann::json::value_t;
    constexpr value_t expected =
        std::is_unsigned<T>::value ? value_t::number_unsigned : value_t::number_integer;
    if (x.type() == value_t::number_unsigned) {
        if (x.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
            throwOutOfRange(index, expected);
    } else if (x.type() == value_t::number_integer) {
        // Only negative numbers parse as signed JSON integers.
        if (std::is_unsigned<T>::value) throwMustBe(index, expected, x.type());
        if (x.get<std::int64_t>() < static_cast<std::int64_t>(std::numeric_limits<T>::min()))
            throwOutOfRange(index, expected);
    } else {
        throwMustBe(index, expected, x.type());
    }
}

void checkFloat(std::size_t index, const nlohmann::json& x);

}  // namespace detail

// Records and anything else without its own codec: an object read by from_json.
template <typename T, typename Enable = void>
struct ParamCodec {
    static void check(std::size_t index, const nlohmann::json& x) {
        if (!x.is_object()) detail::throwMustBe(index, nlohmann::json::value_t::object, x.type());
    }
    static T decode(const nlohmann::json& x) { return x.get<T>(); }
};

template <typename T>
struct ParamCodec<T, std::enable_if_t<std::is_integral<T>::value && !std::is_same<T, bool>::value>> {
    static void check(std::size_t index, const nlohmann::json& x) { detail::checkInteger<T>(index, x); }
    static T decode(const nlohmann::json& x) { return x.get<T>(); }
};

template <typename T>
struct ParamCodec<T, std::enable_if_t<std::is_floating_point<T>::value>> {
    static void check(std::size_t index, const nlohmann::json& x) { detail::checkFloat(index, x); }
    static T decode(const nlohmann::json& x) { return x.get<T>(); }
};

template <typename T, nlohmann::json::value_t kType>
struct ExactTypeCodec {
    static void check(std::size_t index, const nlohmann::json& x) {
        if (x.type() != kType) detail::throwMustBe(index, kType, x.type());
    }
    static T decode(const nlohmann::json& x) { return x.get<T>(); }
};

template <>
struct ParamCodec<bool> : ExactTypeCodec<bool, nlohmann::json::value_t::boolean> {};
template <>
struct ParamCodec<std::string> : ExactTypeCodec<std::string, nlohmann::json::value_t::string> {};
template <typename E>
struct ParamCodec<std::vector<E>>
    : ExactTypeCodec<std::vector<E>, nlohmann::json::value_t::array> {};

template <>
struct ParamCodec<JsonObjectParam> {
    static void check(std::size_t index, const nlohmann::json& x) {
        if (!x.is_object()) detail::throwMustBe(index, nlohmann::json::value_t::object, x.type());
    }
    static JsonObjectParam decode(const nlohmann::json& x) { return {x}; }
};

}  // namespace welding_service
