#pragma once
// Writers of the weld data model build their whole value first and assign it
// to the target only at the end, so that a failure leaves the target as it was.

#include <iostream>
#include <nlohmann/json.hpp>

namespace weld_json {

// Any failure is dropped silently.
template <class Build>
void assignBuilt(nlohmann::json& target, Build build) {
    try {
        target = build();
    } catch (...) {
    }
}

// A JSON error is reported as `signature` followed by the library's text.
template <class Build>
void assignReported(nlohmann::json& target, const char* signature, Build build) {
    try {
        target = build();
    } catch (const nlohmann::json::exception& e) {
        std::cerr << signature << e.what() << std::endl;
    }
}

}  // namespace weld_json
