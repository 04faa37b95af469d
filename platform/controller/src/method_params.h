#pragma once
// Reading named parameters in handlers: a missing key, a value of the wrong
// JSON type or an index out of range becomes an "invalid params" error.

#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "method_table.h"

namespace telm::sim {

RpcFailure invalidParams(const std::string& why);

const nlohmann::json& paramValue(const nlohmann::json& params, const char* key);

template <class T>
T param(const nlohmann::json& params, const char* key) {
  const nlohmann::json& value = paramValue(params, key);
  try {
    return value.get<T>();
  } catch (const nlohmann::json::exception&) {
    throw invalidParams(std::string("parameter \"") + key + "\" has the wrong type");
  }
}

// An integer parameter; a number with a fraction is refused.
long long intParam(const nlohmann::json& params, const char* key);
bool boolParam(const nlohmann::json& params, const char* key);
double numberParam(const nlohmann::json& params, const char* key);
std::string stringParam(const nlohmann::json& params, const char* key);
std::vector<double> numbersParam(const nlohmann::json& params, const char* key);
// A vector of exactly six numbers (a pose or joint positions).
std::vector<double> sixParam(const nlohmann::json& params, const char* key);
// An index parameter checked against the size of what it addresses.
std::size_t indexParam(const nlohmann::json& params, const char* key, std::size_t size);

}  // namespace telm::sim
