/*
 * Pairs each parameter type with two overloads chosen by an empty Tag<T>. sample builds the
 * argument to pass for a seed, and expected builds the JSON that argument must produce for the
 * same seed, so each pair must be edited together. The seed comes from seedOf on the parameter's
 * key. Containers recurse into their element overloads with consecutive seeds, and records set a
 * single member. carries then compares a sent value against the expected JSON and ignores record
 * members the expectation does not name.
 */
#pragma once
// Sample arguments for calling every remote method, each value derived from
// its parameter's key (so a value found under another key is a fault), with
// the JSON each must travel as, written out by hand per type.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "orvo/api_types.h"

namespace telm::testing {

using nlohmann::json;
namespace ci = common_interface;

// Empty tag that selects an overload by T alone, since neither sample nor expected receives a
// value of T.
template <typename T>
struct Tag {};

/// 1 .. 997, from the key's letters.
inline int seedOf(const char* key) {
  // Hashes the key's bytes with xor-then-multiply in 32-bit unsigned arithmetic, which wraps
  // rather than overflows.
  unsigned h = 2166136261u;
  for (const char* c = key; *c; ++c) h = (h ^ static_cast<unsigned char>(*c)) * 16777619u;
  // h % 997 is 0..996, so the +1 keeps every seed in 1..997 and never 0; the int sample -s is
  // therefore never the default 0.
  return static_cast<int>(h % 997u) + 1;
}

// ---- samples ----
inline double sample(Tag<double>, int s) { return s + 0.25; }
inline float sample(Tag<float>, int s) { return static_cast<float>(s) + 0.5f; }
inline int sample(Tag<int>, int s) { return -s; }
// 3000000000 + s exceeds the int maximum of 2147483647, so this value fits only as an unsigned
// number.
inline unsigned sample(Tag<unsigned>, int s) { return 3000000000u + static_cast<unsigned>(s); }
inline int16_t sample(Tag<int16_t>, int s) { return static_cast<int16_t>(-s); }
// 40000 + s is at most 40997, which is above the int16_t range.
inline uint16_t sample(Tag<uint16_t>, int s) { return static_cast<uint16_t>(40000 + s); }
// 10000000000 + s needs more than 32 bits.
inline uint64_t sample(Tag<uint64_t>, int s) { return 10000000000ull + static_cast<uint64_t>(s); }
// s % 50 keeps the result in 200..249, inside uint8_t; s = 60 gives 210.
inline uint8_t sample(Tag<uint8_t>, int s) { return static_cast<uint8_t>(200 + s % 50); }
// Odd seeds give true and even seeds give false.
inline bool sample(Tag<bool>, int s) { return s % 2 == 1; }
inline char sample(Tag<char>, int s) { return static_cast<char>(0x80 + s % 100); }  // a negative byte
// A non-ASCII prefix followed by the seed's digits; s = 7 gives "ß7".
inline std::string sample(Tag<std::string>, int s) { return "ß" + std::to_string(s); }
inline ci::StandardInputAction sample(Tag<ci::StandardInputAction>, int) { return ci::StandardInputAction::PowerOn; }
inline ci::StandardOutputRunState sample(Tag<ci::StandardOutputRunState>, int) {
  return ci::StandardOutputRunState::RobotEmergencyStop;
}
inline ci::TraceLevel sample(Tag<ci::TraceLevel>, int) { return ci::WARNING; }
inline ci::TaskFrameType sample(Tag<ci::TaskFrameType>, int) { return ci::TOOL_FORCE; }
inline ci::OperationalModeType sample(Tag<ci::OperationalModeType>, int) { return ci::OperationalModeType::Manual; }
// Records set only the member derived from the seed; every other member keeps its default.
inline ci::CircleParameters sample(Tag<ci::CircleParameters>, int s) {
  ci::CircleParameters p;
  p.loop_times = s;
  return p;
}
inline ci::SpiralParameters sample(Tag<ci::SpiralParameters>, int s) {
  ci::SpiralParameters p;
  p.plane = s;
  return p;
}
inline ci::WObjectData sample(Tag<ci::WObjectData>, int s) {
  ci::WObjectData w;
  w.attach_frame = std::to_string(s);
  return w;
}
inline ci::TrajConfig sample(Tag<ci::TrajConfig>, int s) {
  ci::TrajConfig t;
  t.init_joint = {double(s)};
  return t;
}
inline ci::RobotSafetyParameterRange sample(Tag<ci::RobotSafetyParameterRange>, int s) {
  ci::RobotSafetyParameterRange r;
  r.crc32 = static_cast<uint32_t>(s);
  return r;
}
template <typename T>
std::vector<T> sample(Tag<std::vector<T>>, int s) {
  // Two elements with seeds s and s + 1, so a swapped order fails.
  return {sample(Tag<T>{}, s), sample(Tag<T>{}, s + 1)};
}
template <typename T, std::size_t N>
std::array<T, N> sample(Tag<std::array<T, N>>, int s) {
  std::array<T, N> a{};
  // Element i gets seed s + i.
  for (std::size_t i = 0; i < N; ++i) a[i] = sample(Tag<T>{}, s + int(i));
  return a;
}
inline std::unordered_set<std::string> sample(Tag<std::unordered_set<std::string>>, int s) {
  // A single element, because an unordered set's iteration order is unspecified.
  return {sample(Tag<std::string>{}, s)};
}
inline std::unordered_map<std::string, std::vector<double>> sample(
    Tag<std::unordered_map<std::string, std::vector<double>>>, int s) {
  return {{"k", {sample(Tag<double>{}, s)}}};
}

// ---- the JSON each travels as ----
inline json expected(Tag<double>, int s) { return json::number_float_t(s + 0.25); }
// float(s) + 0.5f is exact, so widening it to double gives exactly s + 0.5.
inline json expected(Tag<float>, int s) { return json::number_float_t(double(float(s) + 0.5f)); }
inline json expected(Tag<int>, int s) { return json::number_integer_t(-s); }
inline json expected(Tag<unsigned>, int s) { return json::number_unsigned_t(3000000000u + unsigned(s)); }
inline json expected(Tag<int16_t>, int s) { return json::number_integer_t(-s); }
inline json expected(Tag<uint16_t>, int s) { return json::number_unsigned_t(40000 + s); }
inline json expected(Tag<uint64_t>, int s) { return json::number_unsigned_t(10000000000ull + unsigned(s)); }
inline json expected(Tag<uint8_t>, int s) { return json::number_unsigned_t(200 + s % 50); }
inline json expected(Tag<bool>, int s) { return s % 2 == 1; }
// The char is expected as its byte read as signed: s = 5 gives 0x85 = 133, and 133 - 256 = -123.
inline json expected(Tag<char>, int s) { return json::number_integer_t(0x80 + s % 100 - 256); }
inline json expected(Tag<std::string>, int s) { return "ß" + std::to_string(s); }
inline json expected(Tag<ci::StandardInputAction>, int) { return "PowerOn"; }
// RobotEmergencyStop shares a value with InternalEmergencyStop and is written under that earlier
// name.
inline json expected(Tag<ci::StandardOutputRunState>, int) { return "InternalEmergencyStop"; }
inline json expected(Tag<ci::TraceLevel>, int) { return "WARNING"; }
inline json expected(Tag<ci::TaskFrameType>, int) { return "TOOL_FORCE"; }
inline json expected(Tag<ci::OperationalModeType>, int) { return "Manual"; }
// Records: objects; the tagged member is checked.
inline json expected(Tag<ci::CircleParameters>, int s) { return {{"loop_times", s}}; }
inline json expected(Tag<ci::SpiralParameters>, int s) { return {{"plane", s}}; }
inline json expected(Tag<ci::WObjectData>, int s) { return {{"attach_frame", std::to_string(s)}}; }
inline json expected(Tag<ci::TrajConfig>, int s) { return {{"init_joint", {double(s)}}}; }
inline json expected(Tag<ci::RobotSafetyParameterRange>, int s) { return {{"crc32", s}}; }
template <typename T>
json expected(Tag<std::vector<T>>, int s) {
  return json::array({expected(Tag<T>{}, s), expected(Tag<T>{}, s + 1)});
}
template <typename T, std::size_t N>
json expected(Tag<std::array<T, N>>, int s) {
  json a = json::array();
  for (std::size_t i = 0; i < N; ++i) a.push_back(expected(Tag<T>{}, s + int(i)));
  return a;
}
inline json expected(Tag<std::unordered_set<std::string>>, int s) { return json::array({expected(Tag<std::string>{}, s)}); }
inline json expected(Tag<std::unordered_map<std::string, std::vector<double>>>, int s) {
  return {{"k", {expected(Tag<double>{}, s)}}};
}

/// Whether `actual` carries `want`: equal values of the same JSON kind; for
/// an object, the members `want` names.
inline bool carries(const json& actual, const json& want) {
  // For objects this is a subset match: each key of want must be present in actual and carry its
  // value recursively, and extra members of actual are ignored.
  if (want.is_object()) {
    if (!actual.is_object()) return false;
    for (const auto& [key, value] : want.items()) {
      if (!actual.contains(key) || !carries(actual[key], value)) return false;
    }
    return true;
  }
  if (want.is_array()) {
    // Arrays must match in length and element by element.
    if (!actual.is_array() || actual.size() != want.size()) return false;
    for (std::size_t i = 0; i < want.size(); ++i) {
      if (!carries(actual[i], want[i])) return false;
    }
    return true;
  }
  // json == treats 1 and 1.0 as equal, so the float-or-not kind is compared first; integer versus
  // unsigned is not distinguished.
  if (want.is_number_float() != actual.is_number_float()) return false;
  return actual == want;
}

}  // namespace telm::testing
