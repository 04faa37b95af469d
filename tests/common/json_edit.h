#pragma once
// Copies of a JSON object with one member replaced or removed, for tables of
// damaged inputs.

#include <nlohmann/json.hpp>
#include <utility>

inline nlohmann::json withMember(nlohmann::json j, const char* key, nlohmann::json value) {
    j[key] = std::move(value);
    return j;
}

inline nlohmann::json withoutMember(nlohmann::json j, const char* key) {
    j.erase(key);
    return j;
}
