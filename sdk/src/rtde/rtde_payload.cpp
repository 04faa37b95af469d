/*
 * Converts between decoded payload arrays and typed values. InputParser takes successive elements
 * from Impl::next() and yields a default when none is left. OutputBuilder appends each pushed
 * value to the JSON array its Impl points to.
 */
#include "rtde/rtde_payload.h"

#include <limits>

#include "bindings/jsonrpc/api_json.h"

namespace telm {
namespace orvo_sdk {
namespace {

using nlohmann::json;
// Marks a missing or non-numeric double.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A non-number gives NaN instead of throwing, unlike the strict pops.
double toDouble(const json& value) { return value.is_number() ? value.get<double>() : kNaN; }

// A non-array gives an empty vector; each non-numeric element becomes NaN in place, so [1,"x",3]
// gives {1, NaN, 3}.
std::vector<double> toVectorDouble(const json& value) {
  std::vector<double> out;
  if (!value.is_array()) return out;
  out.reserve(value.size());
  for (const auto& element : value) out.push_back(toDouble(element));
  return out;
}

}  // namespace

InputParser::InputParser() : impl(std::make_unique<Impl>()) {}
InputParser::~InputParser() = default;

// Scalars and strict conversions: the JSON library decides, and raises its
// type error for a value of the wrong kind.
#define TELM_RTDE_POP(Name, Type)         \
  Type InputParser::Name() {              \
    const json* value = impl->next();     \
    return value ? value->get<Type>() : Type{}; \
  }

// When no element is left the result is a value-initialised Type: false, 0 or an empty vector.
TELM_RTDE_POP(popBool, bool)
TELM_RTDE_POP(popInt32, int)
TELM_RTDE_POP(popInt64, int64_t)
TELM_RTDE_POP(popInt16, int16_t)
TELM_RTDE_POP(popChar, char)
TELM_RTDE_POP(popVectorInt, std::vector<int>)
TELM_RTDE_POP(popVectorInt16, std::vector<int16_t>)
TELM_RTDE_POP(popVectorJointStateType, std::vector<common_interface::JointStateType>)
TELM_RTDE_POP(popRobotModeType, common_interface::RobotModeType)
TELM_RTDE_POP(popOperationalModeType, common_interface::OperationalModeType)
TELM_RTDE_POP(popSafetyModeType, common_interface::SafetyModeType)
TELM_RTDE_POP(popRuntimeState, common_interface::RuntimeState)
TELM_RTDE_POP(popRobotMsgVector, RobotMsgVector)
#undef TELM_RTDE_POP

double InputParser::popDouble() {
  // A missing element gives NaN, where popInt32 would give 0.
  const json* value = impl->next();
  return value ? toDouble(*value) : kNaN;
}

std::vector<double> InputParser::popVectorDouble() {
  const json* value = impl->next();
  return value ? toVectorDouble(*value) : std::vector<double>{};
}

// Inner elements that are not arrays become empty vectors.
std::vector<std::vector<double>> InputParser::popVectorVectorDouble() {
  std::vector<std::vector<double>> out;
  const json* value = impl->next();
  if (!value || !value->is_array()) return out;
  for (const auto& element : *value) out.push_back(toVectorDouble(element));
  return out;
}

// A missing element gives a Payload of 0.0 and three empty members.
Payload InputParser::popPayload() {
  const json* value = impl->next();
  return value ? value->get<Payload>() : Payload{0.0, {}, {}, {}};
}

OutputBuilder::OutputBuilder() : impl(std::make_unique<Impl>()) {}
OutputBuilder::~OutputBuilder() = default;

// Each push returns the builder so calls can be chained.
OutputBuilder& OutputBuilder::push(int value) { impl->put(value); return *this; }
OutputBuilder& OutputBuilder::push(double value) { impl->put(value); return *this; }
OutputBuilder& OutputBuilder::push(const std::vector<double>& value) { impl->put(value); return *this; }
OutputBuilder& OutputBuilder::push(const std::tuple<int, bool>& value) { impl->put(value); return *this; }
OutputBuilder& OutputBuilder::push(int16_t& value) { impl->put(value); return *this; }
OutputBuilder& OutputBuilder::push(const std::vector<int>& value) { impl->put(value); return *this; }
OutputBuilder& OutputBuilder::push(const std::vector<int16_t>& value) { impl->put(value); return *this; }
OutputBuilder& OutputBuilder::push(const std::string& value) { impl->put(value); return *this; }
// A char is stored as a JSON number, not a string.
OutputBuilder& OutputBuilder::push(char value) { impl->put(static_cast<int>(value)); return *this; }
OutputBuilder& OutputBuilder::push(const RtdeRecipe& value) { impl->put(json(value)); return *this; }

// Each byte below 0x20 or from 0x80 up prints as '-', one character per byte: "A\n" gives "len: 2
// data: A-".
std::ostream& print(std::ostream& os, const char* data, std::size_t sz) {
  os << "len: " << sz << " data: ";
  for (std::size_t i = 0; i < sz; ++i) {
    const auto byte = static_cast<unsigned char>(data[i]);
    os << (byte < 0x20 || byte >= 0x80 ? '-' : static_cast<char>(byte));
  }
  return os;
}

}  // namespace orvo_sdk
}  // namespace telm
