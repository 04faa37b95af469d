/*
 * Converts single TOML keys to and from plain fields. Each read overload looks the key up through
 * find, accepts only an exact TOML type match and assigns the field only then, answering whether
 * it did; each commented overload builds a value carrying one comment line. format, rootWith and
 * parseFile wrap the library calls used for whole files.
 */
#include "toml_fields.h"

#include <cstdint>
#include <limits>

namespace toml_fields {
namespace {

// Null for a non-table or a missing key, so every read overload treats both the same way: field
// untouched, false returned.
const TomlValue* find(const TomlValue& table, const std::string& key) {
    if (!table.is_table()) return nullptr;
    const auto& t = table.as_table();
    const auto it = t.find(key);
    return it == t.end() ? nullptr : &it->second;
}

}  // namespace

bool read(const TomlValue& table, const std::string& key, int& field) {
    const TomlValue* v = find(table, key);
    if (!v || !v->is_integer()) return false;
    const std::int64_t i = v->as_integer();
    // Example: 3000000000 is above 2147483647, so it is refused and the field keeps its value
    // instead of wrapping around.
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
    field = static_cast<int>(i);
    return true;
}

bool read(const TomlValue& table, const std::string& key, double& field) {
    const TomlValue* v = find(table, key);
    // An integer is refused here, so a float key written as 10 is skipped; it has to be written as
    // 10.0.
    if (!v || !v->is_floating()) return false;
    field = v->as_floating();
    return true;
}

bool read(const TomlValue& table, const std::string& key, bool& field) {
    const TomlValue* v = find(table, key);
    if (!v || !v->is_boolean()) return false;
    field = v->as_boolean();
    return true;
}

bool read(const TomlValue& table, const std::string& key, std::string& field) {
    const TomlValue* v = find(table, key);
    if (!v || !v->is_string()) return false;
    field = v->as_string().str;
    return true;
}

// The array is built aside: one non-float element, as in [0.0, 10], rejects it whole and the field
// stays; an empty array is accepted and empties the field.
bool read(const TomlValue& table, const std::string& key, std::vector<double>& field) {
    const TomlValue* v = find(table, key);
    if (!v || !v->is_array()) return false;
    std::vector<double> values;
    for (const auto& element : v->as_array()) {
        if (!element.is_floating()) return false;
        values.push_back(element.as_floating());
    }
    field = std::move(values);
    return true;
}

TomlValue commented(int field, const char* comment) {
    // Widened to the library's integer type, so every int value fits.
    return TomlValue(static_cast<toml::integer>(field), std::vector<std::string>{comment});
}

TomlValue commented(double field, const char* comment) {
    return TomlValue(field, std::vector<std::string>{comment});
}

TomlValue commented(bool field, const char* comment) {
    return TomlValue(field, std::vector<std::string>{comment});
}

TomlValue commented(const std::string& field, const char* comment) {
    return TomlValue(field, std::vector<std::string>{comment});
}

TomlValue commented(const std::vector<double>& field, const char* comment) {
    TomlValue::array_type array;
    for (double d : field) array.emplace_back(d);
    return TomlValue(std::move(array), std::vector<std::string>{comment});
}

std::string format(const TomlValue& root) { return toml::format(root, 80, 6); }

TomlValue rootWith(const char* name, TomlValue table) {
    TomlValue root(TomlValue::table_type{});
    root.as_table()[name] = std::move(table);
    return root;
}

TomlValue parseFile(const std::string& path) {
    return toml::parse<toml::preserve_comments, std::map, std::vector>(path);
}

}  // namespace toml_fields
