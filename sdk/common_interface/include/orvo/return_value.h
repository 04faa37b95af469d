/*
 * Each result type gets its own ReturnValue specialisation, whose call operator builds the default
 * afresh on every call. The primary template is only declared, so asking for the default of a type
 * with no specialisation fails to compile. Scalars and enums come from constants, while containers
 * and records are built from the defaults of their parts, so a vector of T holds six copies of
 * ReturnValue<T>'s value. Strings inside tuples are the bare three letters, not the quoted
 * five-character string default.
 */
#pragma once
// Fixed default result of every robot API result type: what a call returns in
// fake mode, and after a failure in exception-free mode. Use as a temporary:
// ReturnValue<T>()().

#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "orvo/api_types.h"

namespace telm {
namespace common_interface {

template <typename T, typename Enable = void>
struct ReturnValue;  // no general case: every result type has its own default

namespace detail {
// Value is a compile-time template argument, so each enum specialisation below names only its type
// and constant, and the call returns that constant by value.
template <typename T, T Value>
struct FixedReturn {
    T operator()() const { return Value; }
};
}  // namespace detail

// Numbers default to zero, booleans to true.
template <>
struct ReturnValue<bool> {
    bool operator()() const { return true; }
};
// Matches every integer, character and floating-point type except bool, which the explicit
// specialisation above maps to true; T(0) gives 0 or 0.0 alike.
template <typename T>
struct ReturnValue<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    T operator()() const { return T(0); }
};

// The string default carries its double quotes: "str" in quotes, five characters.
template <>
struct ReturnValue<std::string> {
    std::string operator()() const { return "\"str\""; }
};

// Enums: the no-controller / unknown / idle states.
template <> struct ReturnValue<RobotModeType> : detail::FixedReturn<RobotModeType, RobotModeType::NoController> {};
template <> struct ReturnValue<AxisModeType> : detail::FixedReturn<AxisModeType, AxisModeType::NoController> {};
template <> struct ReturnValue<JointServoModeType> : detail::FixedReturn<JointServoModeType, JointServoModeType::Unknown> {};
template <> struct ReturnValue<JointStateType> : detail::FixedReturn<JointStateType, JointStateType::Idle> {};
template <> struct ReturnValue<RuntimeState> : detail::FixedReturn<RuntimeState, RuntimeState::Stopped> {};
template <> struct ReturnValue<TraceLevel> : detail::FixedReturn<TraceLevel, INFO> {};
template <> struct ReturnValue<OperationalModeType> : detail::FixedReturn<OperationalModeType, OperationalModeType::Automatic> {};
template <> struct ReturnValue<SafetyModeType> : detail::FixedReturn<SafetyModeType, SafetyModeType::Undefined> {};
template <> struct ReturnValue<RobotControlModeType> : detail::FixedReturn<RobotControlModeType, RobotControlModeType::Unknown> {};
template <> struct ReturnValue<StandardInputAction> : detail::FixedReturn<StandardInputAction, StandardInputAction::Default> {};
template <> struct ReturnValue<StandardOutputRunState> : detail::FixedReturn<StandardOutputRunState, StandardOutputRunState::None> {};
template <> struct ReturnValue<SafetyInputAction> : detail::FixedReturn<SafetyInputAction, SafetyInputAction::Unassigned> {};
template <> struct ReturnValue<SafetyOutputRunState> : detail::FixedReturn<SafetyOutputRunState, SafetyOutputRunState::Unassigned> {};
template <> struct ReturnValue<TaskFrameType> : detail::FixedReturn<TaskFrameType, NONE> {};
template <> struct ReturnValue<SafeguedStopType> : detail::FixedReturn<SafeguedStopType, None> {};

// A vector (or a constant reference to one) holds six element defaults.
template <typename T>
struct ReturnValue<std::vector<T>> {
    // The element default comes from ReturnValue<T>, so the element type needs one of its own.
    // std::vector<int> gives six zeros, std::vector<std::string> six copies of the quoted
    // five-character string, and std::vector<std::vector<double>> six lists of six zeros.
    std::vector<T> operator()() const { return std::vector<T>(6, ReturnValue<T>()()); }
};
// The reference form inherits the vector default, so its call still returns a new vector by value,
// not a reference.
template <typename T>
struct ReturnValue<const std::vector<T>&> : ReturnValue<std::vector<T>> {};

// Covers floating-point element types only; the empty braces value-initialise all N elements to
// 0.0.
template <typename T, std::size_t N>
struct ReturnValue<std::array<T, N>, std::enable_if_t<std::is_floating_point_v<T>>> {
    std::array<T, N> operator()() const { return {}; }
};
template <>
struct ReturnValue<std::pair<unsigned, unsigned>> {
    std::pair<unsigned, unsigned> operator()() const { return {0u, 0u}; }
};

// Records.
template <>
struct ReturnValue<RobotSafetyParameterRange> {
    RobotSafetyParameterRange operator()() const { return {}; }
};
template <>
struct ReturnValue<CircleParameters> {
    CircleParameters operator()() const { return {}; }
};
template <>
struct ReturnValue<SpiralParameters> {
    SpiralParameters operator()() const { return {}; }
};
template <>
struct ReturnValue<TrajConfig> {
    TrajConfig operator()() const { return {}; }
};
template <>
struct ReturnValue<WObjectData> {
    // Only the two coordinate lists are set, each to six zeros; every other member keeps what
    // default construction gives it.
    WObjectData operator()() const {
        WObjectData d;
        d.user_coord.assign(6, 0.0);
        d.obj_coord.assign(6, 0.0);
        return d;
    }
};
// There is no default for a single message, only for the list of them.
template <>
struct ReturnValue<std::vector<RobotMsg>> {
    // This explicit specialisation is chosen over the vector form, which would otherwise need a
    // ReturnValue<RobotMsg> that does not exist. Each of the six messages has level INFO and
    // source "src".
    std::vector<RobotMsg> operator()() const {
        RobotMsg m;
        m.level = INFO;
        m.source = "src";
        return std::vector<RobotMsg>(6, m);
    }
};
template <>
struct ReturnValue<std::unordered_set<std::string>> {
    // Two entries, each quoted like the string default.
    std::unordered_set<std::string> operator()() const { return {"\"s1\"", "\"s2\""}; }
};
template <>
struct ReturnValue<std::unordered_map<std::string, std::vector<double>>> {
    // One entry: the quoted five-character key mapped to six zeros.
    std::unordered_map<std::string, std::vector<double>> operator()() const {
        return {{ReturnValue<std::string>()(), std::vector<double>(6, 0.0)}};
    }
};

// Tuples: the string inside a tuple is the plain three letters str.
namespace detail {
// Shared by the tuple and record defaults below: zeros(3) is {0.0, 0.0, 0.0}.
inline std::vector<double> zeros(std::size_t n) { return std::vector<double>(n, 0.0); }
}  // namespace detail

template <>
struct ReturnValue<ResultWithErrno> {
    ResultWithErrno operator()() const { return {detail::zeros(6), 0}; }
};
template <>
struct ReturnValue<ResultWithErrno1> {
    ResultWithErrno1 operator()() const {
        // Six rows of six zeros, 36 values in all, then 0.
        return {std::vector<std::vector<double>>(6, detail::zeros(6)), 0};
    }
};
template <>
struct ReturnValue<std::tuple<int, int, std::string>> {
    std::tuple<int, int, std::string> operator()() const { return {0, 0, "str"}; }
};
template <>
struct ReturnValue<std::tuple<std::string, std::string>> {
    std::tuple<std::string, std::string> operator()() const { return {"str", "str"}; }
};
template <>
struct ReturnValue<std::tuple<std::string, std::string, int>> {
    // Unlike the other tuples here, the trailing int defaults to 1, not 0.
    std::tuple<std::string, std::string, int> operator()() const { return {"str", "str", 1}; }
};
template <>
struct ReturnValue<std::tuple<std::string, double>> {
    std::tuple<std::string, double> operator()() const { return {"str", 0.0}; }
};
template <>
struct ReturnValue<std::tuple<std::string, std::vector<double>>> {
    std::tuple<std::string, std::vector<double>> operator()() const { return {"str", detail::zeros(6)}; }
};
template <>
struct ReturnValue<std::tuple<std::vector<double>, std::vector<double>>> {
    std::tuple<std::vector<double>, std::vector<double>> operator()() const {
        return {detail::zeros(6), detail::zeros(6)};
    }
};
template <>
struct ReturnValue<std::tuple<std::vector<double>, std::vector<double>, std::vector<double>>> {
    std::tuple<std::vector<double>, std::vector<double>, std::vector<double>> operator()() const {
        return {detail::zeros(6), detail::zeros(6), detail::zeros(6)};
    }
};
template <>
struct ReturnValue<std::tuple<std::vector<double>, std::vector<double>, double, std::vector<double>>> {
    std::tuple<std::vector<double>, std::vector<double>, double, std::vector<double>> operator()() const {
        return {detail::zeros(6), detail::zeros(6), 0.0, detail::zeros(6)};
    }
};
template <>
struct ReturnValue<ForceSensorCalibResultWithError> {
    ForceSensorCalibResultWithError operator()() const {
        // Brace order fixes the sizes: six zeros, three zeros, 0.0, two zeros, then 0.0.
        return {detail::zeros(6), detail::zeros(3), 0.0, detail::zeros(2), 0.0};
    }
};
template <>
struct ReturnValue<Payload> {
    // A scalar 0.0 followed by three lists of six zeros.
    Payload operator()() const { return {0.0, detail::zeros(6), detail::zeros(6), detail::zeros(6)}; }
};

}  // namespace common_interface
}  // namespace telm
