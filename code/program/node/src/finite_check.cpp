/*
 * Walks a JSON value depth first and reports the path of its first non-finite float. The path is
 * built in one string that each step extends and then cuts back.
 */
#include "finite_check.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace program_node {

namespace {

bool findNonFinite(const nlohmann::json& value, std::string& path) {
    if (value.is_number_float()) return !std::isfinite(value.get<double>());
    const std::size_t length = path.size();
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            path += (length == 0 ? "" : ".") + it.key();
            if (findNonFinite(it.value(), path)) return true;
            // Cutting back to the parent's length keeps sibling keys from piling up. When a number
            // is found, the path is left as it stands.
            path.resize(length);
        }
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            path += "[" + std::to_string(i) + "]";
            if (findNonFinite(value[i], path)) return true;
            path.resize(length);
        }
    }
    return false;
}

}  // namespace

std::string firstNonFinite(const nlohmann::json& value) {
    std::string path;
    // A top-level non-finite number has an empty path, so it is named "(value)" to stay distinct
    // from the all-finite result.
    return findNonFinite(value, path) ? (path.empty() ? std::string("(value)") : path) : std::string();
}

}  // namespace program_node
