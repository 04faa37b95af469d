/*
 * Converts values between the C records, arrays and enumerations of the flat functions and the
 * robot API's own types, in both directions. Readers build API values from caller pointers plus a
 * count or a fixed length: toVector, convertArgs, convertToCircleParameters, convertToTrajConfig
 * (which reads its one enveloping through convertToEnveloping) and
 * convertToRobotSafetyParameterRange. Writers fill caller records or buffers: copyPrefix,
 * copyTextField, the payload, dynamics, DH and message writers. The two DH writers share
 * convertMapToRows, which throws OrvoException on an unknown key or a wrong row length. ApiEnum
 * pairs each listed C enumeration with its API type so templates can cast between them by number.
 */
#pragma once
// Conversions between the C records and arrays of the flat functions and the
// robot API's own values. Inline, not exported. Every reader takes the count
// it reads; every writer is given the room it may fill.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "orvo/api_types.h"
#include "orvo/orvo_exception.h"
#include "orvo_c/type_def_c.h"

namespace telm {
namespace c_binding {

namespace ci = common_interface;

// The robot API enumeration behind each C enumeration (same numbers).
template <typename CEnum>
struct ApiEnum;
// ApiEnum itself is declared but never defined, so asking for the type of a C enumeration with no
// pair below fails to compile.
#define ORVO_C_ENUM_PAIR(c_enum, api_enum) \
  template <>                              \
  struct ApiEnum<c_enum> {                 \
    using type = api_enum;                 \
  };
// The macro is undefined right after the list so it does not leak into the units that include this
// header.
ORVO_C_ENUM_PAIR(RobotModeType_C, ci::RobotModeType)
ORVO_C_ENUM_PAIR(SafetyModeType_C, ci::SafetyModeType)
ORVO_C_ENUM_PAIR(OperationalModeType_C, ci::OperationalModeType)
ORVO_C_ENUM_PAIR(RobotControlModeType_C, ci::RobotControlModeType)
ORVO_C_ENUM_PAIR(JointServoModeType_C, ci::JointServoModeType)
ORVO_C_ENUM_PAIR(JointStateType_C, ci::JointStateType)
ORVO_C_ENUM_PAIR(StandardOutputRunState_C, ci::StandardOutputRunState)
ORVO_C_ENUM_PAIR(StandardInputAction_C, ci::StandardInputAction)
ORVO_C_ENUM_PAIR(TaskFrameType_C, ci::TaskFrameType)
ORVO_C_ENUM_PAIR(EnvelopingShape_C, ci::EnvelopingShape)
ORVO_C_ENUM_PAIR(PayloadIdentifyMoveAxis_C, ci::PayloadIdentifyMoveAxis)
ORVO_C_ENUM_PAIR(TraceLevel_C, ci::TraceLevel)
ORVO_C_ENUM_PAIR(SafeguedStopType_C, ci::SafeguedStopType)
#undef ORVO_C_ENUM_PAIR

template <typename T>
std::vector<T> toVector(const T* values, int size) {
  // A NULL pointer or a size of zero or below gives an empty vector without reading; otherwise
  // exactly size values are read, so the caller must supply that many.
  if (values == nullptr || size <= 0) return {};
  return std::vector<T>(values, values + size);
}

inline std::vector<bool> toVectorBool(const uint8_t* values, int size) {
  std::vector<bool> out;
  // Any nonzero byte becomes true; a NULL pointer or a size of zero or below gives an empty list.
  for (int i = 0; values != nullptr && i < size; ++i) out.push_back(values[i] != 0);
  return out;
}

inline std::vector<int> convertInt32PtrToVector(const int32_t* values, int count) {
  return toVector<int32_t>(values, count);
}

inline std::array<double, 3> convertToStdArray(const double* values) {
  // Reads three values with no NULL check, so the caller must pass at least three.
  return {values[0], values[1], values[2]};
}

inline std::vector<std::vector<double>> convertArrayTo2DArray(const double* values, int rows, int cols) {
  std::vector<std::vector<double>> out;
  // Row i starts at values + i * cols; with rows 2 and cols 6, rows come from values[0..5] and
  // values[6..11]. Rows of zero or below give an empty list.
  for (int i = 0; i < rows; ++i) out.push_back(toVector(values + static_cast<std::ptrdiff_t>(i) * cols, cols));
  return out;
}

inline std::vector<std::string> convertArgs(const char* const* texts) {
  std::vector<std::string> out;
  // The list must end with a NULL entry, which is not copied; a NULL list gives an empty vector.
  for (std::size_t i = 0; texts != nullptr && texts[i] != nullptr; ++i) out.emplace_back(texts[i]);
  return out;
}

inline std::unordered_set<std::string> convertTaskset(const char* const* texts) {
  const auto list = convertArgs(texts);
  // Duplicate texts collapse, so {"a", "a"} yields one element.
  return {list.begin(), list.end()};
}

// Each text with its zero byte into the buffer result[i] points to, then a
// null entry after the last; an empty list writes nothing.
inline void convertVectorToCharPtrArray(const std::vector<std::string>& texts, char** result) {
  // Nothing at all is written here, not even the NULL entry. Otherwise result needs texts.size() +
  // 1 entries, and each result[i] must hold its text plus the zero byte.
  if (texts.empty() || result == nullptr) return;
  for (std::size_t i = 0; i < texts.size(); ++i) std::memcpy(result[i], texts[i].c_str(), texts[i].size() + 1);
  result[texts.size()] = nullptr;
}

// Every row is read with the first row's length (shorter rows stop early).
inline void convertVectorToPointerArray(const std::vector<std::vector<double>>& rows, double** result) {
  if (rows.empty() || result == nullptr) return;
  // With rows of 6, 4 and 8 values, 6, 4 and 6 values are copied. Each result[i] needs room for
  // the first row's length.
  const std::size_t cols = rows.front().size();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::copy_n(rows[i].begin(), std::min(cols, rows[i].size()), result[i]);
  }
}

// A fixed-length text field: cut to its size - 1 characters, zero-terminated.
template <std::size_t N>
void copyTextField(const std::string& text, char (&field)[N]) {
  // N - 1 keeps room for the terminator: with N = 4, "hello" is written as "hel". An empty text
  // writes only the zero byte.
  const std::size_t n = std::min(text.size(), N - 1);
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

inline ci::CircleParameters convertToCircleParameters(const CircleParameters_C& c) {
  ci::CircleParameters p;
  // pose_via and pose_to are each read as six values.
  p.pose_via = toVector(c.pose_via, 6);
  p.pose_to = toVector(c.pose_to, 6);
  p.a = c.a, p.v = c.v, p.blend_radius = c.blend_radius, p.duration = c.duration;
  p.helix = c.helix, p.spiral = c.spiral, p.direction = c.direction, p.loop_times = c.loop_times;
  return p;
}

inline ci::SpiralParameters convertToSpiralParameters(const SpiralParameters_C& c) {
  ci::SpiralParameters p;
  p.frame = toVector(c.frame, 6);
  p.plane = c.plane, p.angle = c.angle, p.spiral = c.spiral, p.helix = c.helix;
  return p;
}

inline ci::Enveloping convertToEnveloping(const Enveloping_C& c) {
  ci::Enveloping e;
  e.shape = static_cast<ci::EnvelopingShape>(c.shape);
  // Cube reads six arguments and pads them with zeros to nine; Column reads five; any other shape
  // leaves ep_args empty.
  if (c.shape == EnvelopingShape_Cube) {
    e.ep_args = toVector(c.ep_args, 6);
    e.ep_args.resize(9, 0.0);
  } else if (c.shape == EnvelopingShape_Column) {
    e.ep_args = toVector(c.ep_args, 5);
  }
  e.stl_path.assign(c.stl_path, strnlen(c.stl_path, sizeof c.stl_path));  // an unterminated path stops at its end
  return e;
}

inline ci::TrajConfig convertToTrajConfig(const TrajConfig_C& c) {
  ci::TrajConfig t;
  // Only the record that envelopings points to is read; a NULL pointer leaves the list empty.
  if (c.envelopings != nullptr) t.envelopings.push_back(convertToEnveloping(*c.envelopings));
  t.move_axis = static_cast<ci::PayloadIdentifyMoveAxis>(c.move_axis);
  // Each joint list is read as seven values.
  t.init_joint = toVector(c.init_joint, 7);
  t.upper_joint_bound = toVector(c.upper_joint_bound, 7);
  t.lower_joint_bound = toVector(c.lower_joint_bound, 7);
  t.max_velocity = {c.max_velocity};
  t.max_acceleration = {c.max_acceleration};
  return t;
}

template <typename To, std::size_t N, typename From>
void copyArray(std::array<To, N>& to, const From* from) {
  // Copies exactly N elements, the length of the destination array, converting each one from From
  // to To; the source must hold N values.
  std::copy_n(from, N, to.begin());
}

inline ci::RobotSafetyParameterRange convertToRobotSafetyParameterRange(const RobotSafetyParameterRange_C& c) {
  ci::RobotSafetyParameterRange r;
  r.crc32 = c.crc32;
  // Both limit sets, params[0] and params[1], are copied field by field, each with eight planes.
  for (std::size_t s = 0; s < 2; ++s) {
    const RobotSafetyLimitSet_C& in = c.params[s];
    ci::RobotSafetyParameterRange::LimitSet& out = r.params[s];
    out.power = in.power, out.momentum = in.momentum, out.stop_time = in.stop_time;
    out.stop_distance = in.stop_distance, out.reduced_entry_time = in.reduced_entry_time;
    out.reduced_entry_distance = in.reduced_entry_distance, out.tcp_speed = in.tcp_speed;
    out.elbow_speed = in.elbow_speed, out.tcp_force = in.tcp_force, out.elbow_force = in.elbow_force;
    out.qmin = toVector(in.qmin, 7), out.qmax = toVector(in.qmax, 7);
    out.qdmax = toVector(in.qdmax, 7), out.joint_torque = toVector(in.joint_torque, 7);
    copyArray(out.tool_orientation, in.tool_orientation);
    out.tool_deviation = in.tool_deviation;
    for (std::size_t i = 0; i < 8; ++i) copyArray(out.planes[i], in.planes[i]);
    copyArray(out.restrict_elbow, in.restrict_elbow);
  }
  // There are eight trigger planes, ten cubic regions and three tools, copied at fixed lengths
  // from the C arrays.
  for (std::size_t i = 0; i < 8; ++i) {
    copyArray(r.trigger_planes[i].plane, c.trigger_planes[i].plane);
    r.trigger_planes[i].restrict_elbow = c.trigger_planes[i].restrict_elbow;
  }
  for (std::size_t i = 0; i < 10; ++i) {
    copyArray(r.cubic[i].orig, c.cubic[i].orig);
    copyArray(r.cubic[i].size, c.cubic[i].size);
    r.cubic[i].restrict_elbow = c.cubic[i].restrict_elbow;
  }
  for (std::size_t i = 0; i < 3; ++i) copyArray(r.tools[i], c.tools[i]);
  r.tool_inclination = c.tool_inclination;
  r.tool_azimuth = c.tool_azimuth;
  r.safety_home = toVector(c.safety_home, 7);
  r.safety_input_emergency_stop = c.safety_input_emergency_stop;
  r.safety_input_safeguard_stop = c.safety_input_safeguard_stop;
  r.safety_input_safeguard_reset = c.safety_input_safeguard_reset;
  r.safety_input_auto_safeguard_stop = c.safety_input_auto_safeguard_stop;
  r.safety_input_auto_safeguard_reset = c.safety_input_auto_safeguard_reset;
  r.safety_input_three_position_switch = c.safety_input_three_position_switch;
  r.safety_input_operational_mode = c.safety_input_operational_mode;
  r.safety_input_reduced_mode = c.safety_input_reduced_mode;
  r.safety_input_handguide = c.safety_input_handguide;
  r.safety_output_emergency_stop = c.safety_output_emergency_stop;
  r.safety_output_not_emergency_stop = c.safety_output_not_emergency_stop;
  r.safety_output_robot_moving = c.safety_output_robot_moving;
  r.safety_output_robot_steady = c.safety_output_robot_steady;
  r.safety_output_reduced_mode = c.safety_output_reduced_mode;
  r.safety_output_not_reduced_mode = c.safety_output_not_reduced_mode;
  r.safety_output_safe_home = c.safety_output_safe_home;
  r.safety_output_robot_not_stopping = c.safety_output_robot_not_stopping;
  r.safety_output_safetyguard_stop = c.safety_output_safetyguard_stop;
  r.tp_3pe_for_handguide = c.tp_3pe_for_handguide;
  r.allow_manual_high_speed = c.allow_manual_high_speed;
  return r;
}

// Copies up to N values; a short list leaves the rest of `to` as it was.
template <std::size_t N>
void copyPrefix(const std::vector<double>& from, double (&to)[N]) {
  // With N = 3, a five-value list copies three values; a two-value list copies two and leaves
  // to[2] unchanged.
  std::copy_n(from.begin(), std::min(N, from.size()), to);
}

// Lists too short for a field leave it zero.
inline Payload_C convertPayloadToPayload_C(const ci::Payload& p) {
  // Zero-initialized, so any field skipped below stays zero.
  Payload_C c{};
  c.mass = std::get<0>(p);
  // cog and aom need at least three values and inertia at least six; a cog list of two values
  // leaves cog all zero.
  if (std::get<1>(p).size() > 2) copyPrefix(std::get<1>(p), c.cog);
  if (std::get<2>(p).size() > 2) copyPrefix(std::get<2>(p), c.aom);
  if (std::get<3>(p).size() > 5) copyPrefix(std::get<3>(p), c.inertia);
  return c;
}

using DynamicsModel = std::tuple<std::vector<double>, std::vector<double>, std::vector<double>>;

inline DynamicsModel_C convertToDynamicsModel_C(const DynamicsModel& model) {
  // There is no length check here: copyPrefix stops at each field's length, and short lists leave
  // the rest at the zero from c{}.
  DynamicsModel_C c{};
  copyPrefix(std::get<0>(model), c.m);
  copyPrefix(std::get<1>(model), c.d);
  copyPrefix(std::get<2>(model), c.k);
  return c;
}

// Rows of a DH record by key; any other key or a row of another length throws
// OrvoException (invalid argument). Keys left out stay zero.
template <typename Record>
Record convertMapToRows(const std::map<std::string, std::vector<double>>& map,
                        const std::map<std::string, double (Record::*)[6]>& rows) {
  // The record is zero-initialized, so keys the map leaves out stay zero. Each key can appear only
  // once because the input is a std::map.
  Record record{};
  for (const auto& [key, values] : map) {
    const auto row = rows.find(key);
    if (row == rows.end() || values.size() != 6) {
      throw ci::OrvoException(-ci::ORVO_INVL_ARGUMENT, "Invalid key or value size in the map.");
    }
    // record.*(row->second) is the six-value member array named by the key.
    std::copy(values.begin(), values.end(), record.*(row->second));
  }
  return record;
}

inline DHParam_C convertMapToDHParam_C(const std::map<std::string, std::vector<double>>& map) {
  // Only these five keys are accepted; a compensation key such as "theta_comp" throws here.
  return convertMapToRows<DHParam_C>(map, {{"theta", &DHParam_C::theta},
                                           {"beta", &DHParam_C::beta},
                                           {"d", &DHParam_C::d},
                                           {"a", &DHParam_C::a},
                                           {"alpha", &DHParam_C::alpha}});
}

inline DHComp_C convertMapToDHComp_C(const std::map<std::string, std::vector<double>>& map) {
  return convertMapToRows<DHComp_C>(map, {{"theta_comp", &DHComp_C::theta_comp},
                                          {"beta_comp", &DHComp_C::beta_comp},
                                          {"d_comp", &DHComp_C::d_comp},
                                          {"a_comp", &DHComp_C::a_comp},
                                          {"alpha_comp", &DHComp_C::alpha_comp}});
}

// At most `room` messages into `result`; every record's argument rows are its
// own (unused rows zero, arguments past ORVO_C_ROBOT_MSG_ARGS dropped).
inline void convertToRobotMsg_C(const std::vector<ci::RobotMsg>& messages, RobotMsg_C* result, std::size_t room) {
  // A NULL result writes nothing. Otherwise min(messages.size(), room) records are written, and
  // entries past that are left as they were.
  if (result == nullptr) return;
  for (std::size_t i = 0; i < messages.size() && i < room; ++i) {
    const ci::RobotMsg& m = messages[i];
    RobotMsg_C& out = result[i];
    // Each record is reset first, so rows and text left over from earlier contents are cleared
    // before copying.
    out = RobotMsg_C{};
    out.timestamp = m.timestamp;
    out.level = static_cast<TraceLevel_C>(m.level);
    out.code = m.code;
    copyTextField(m.source, out.source);
    // Each argument is cut to its field length by copyTextField.
    for (std::size_t j = 0; j < m.args.size() && j < ORVO_C_ROBOT_MSG_ARGS; ++j) copyTextField(m.args[j], out.args[j]);
  }
}

}  // namespace c_binding
}  // namespace telm
