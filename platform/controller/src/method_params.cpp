/*
 * Reads typed values out of JSON-RPC params for method handlers. Each reader goes through
 * paramValue for the key, checks the JSON type, and throws an RpcFailure with code kInvalidParams
 * on any mismatch, which the endpoint answers as an error object.
 */
#include "method_params.h"

#include <cmath>

namespace telm::sim {

RpcFailure invalidParams(const std::string& why) { return RpcFailure(kInvalidParams, "Invalid params: " + why); }

// Params that are not an object, such as an array or null, are reported as a missing key.
const nlohmann::json& paramValue(const nlohmann::json& params, const char* key) {
  if (!params.is_object() || !params.contains(key)) {
    throw invalidParams(std::string("missing parameter \"") + key + "\"");
  }
  return params.at(key);
}

long long intParam(const nlohmann::json& params, const char* key) {
  const nlohmann::json& value = paramValue(params, key);
  if (value.is_number_integer()) {
    return value.get<long long>();
  }
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // Whole-valued floats such as 3.0 are accepted, but 3.5 is not; the bound of 9e15 stays below
    // 2^53, so every accepted value is an exact integer.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9e15) {
      return static_cast<long long>(d);
    }
  }
  throw invalidParams(std::string("parameter \"") + key + "\" must be an integer");
}

bool boolParam(const nlohmann::json& params, const char* key) {
  const nlohmann::json& value = paramValue(params, key);
  if (!value.is_boolean()) {
    throw invalidParams(std::string("parameter \"") + key + "\" must be a boolean");
  }
  return value.get<bool>();
}

double numberParam(const nlohmann::json& params, const char* key) {
  const nlohmann::json& value = paramValue(params, key);
  if (!value.is_number()) {
    throw invalidParams(std::string("parameter \"") + key + "\" must be a number");
  }
  // is_number also accepts JSON integers, which are converted to double.
  return value.get<double>();
}

std::string stringParam(const nlohmann::json& params, const char* key) {
  const nlohmann::json& value = paramValue(params, key);
  if (!value.is_string()) {
    throw invalidParams(std::string("parameter \"") + key + "\" must be a string");
  }
  return value.get<std::string>();
}

std::vector<double> numbersParam(const nlohmann::json& params, const char* key) {
  const nlohmann::json& value = paramValue(params, key);
  std::vector<double> out;
  if (value.is_array()) {
    // Stops at the first non-number; the size check below turns that into an error. An empty array
    // passes and yields an empty vector.
    for (const auto& item : value) {
      if (!item.is_number()) {
        break;
      }
      out.push_back(item.get<double>());
    }
    if (out.size() == value.size()) {
      return out;
    }
  }
  throw invalidParams(std::string("parameter \"") + key + "\" must be an array of numbers");
}

std::vector<double> sixParam(const nlohmann::json& params, const char* key) {
  std::vector<double> out = numbersParam(params, key);
  if (out.size() != 6) {
    throw invalidParams(std::string("parameter \"") + key + "\" must hold six numbers");
  }
  return out;
}

std::size_t indexParam(const nlohmann::json& params, const char* key, std::size_t size) {
  const long long index = intParam(params, key);
  // Negative values are rejected before the unsigned cast. For a size of 4, index 4 is refused,
  // and a size of 0 refuses every index.
  if (index < 0 || static_cast<unsigned long long>(index) >= size) {
    throw invalidParams(std::string("parameter \"") + key + "\" out of range: " + std::to_string(index));
  }
  return static_cast<std::size_t>(index);
}

}  // namespace telm::sim
