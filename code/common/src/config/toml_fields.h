#pragma once
// Reading and writing single keys of a configuration table. A key is taken
// only when it holds a value of the field's own TOML type (an integer must
// also fit in 32 bits); otherwise the field keeps its value, so a mistyped
// key falls back on its own without touching its neighbours.

#include "config/toml_value.h"

#include <toml.hpp>

#include <string>
#include <vector>

namespace toml_fields {

bool read(const TomlValue& table, const std::string& key, int& field);
bool read(const TomlValue& table, const std::string& key, double& field);
bool read(const TomlValue& table, const std::string& key, bool& field);
bool read(const TomlValue& table, const std::string& key, std::string& field);
bool read(const TomlValue& table, const std::string& key, std::vector<double>& field);

// The field as a TOML value that carries one comment line.
TomlValue commented(int field, const char* comment);
TomlValue commented(double field, const char* comment);
TomlValue commented(bool field, const char* comment);
TomlValue commented(const std::string& field, const char* comment);
TomlValue commented(const std::vector<double>& field, const char* comment);

// Fills a table from a record whose static Record::visitFields(self, visitor)
// lists its fields as (key, comment, field); reads them back the same way.
template <typename Record>
TomlValue tableOf(const Record& record) {
    TomlValue table(typename TomlValue::table_type{});
    Record::visitFields(record, [&](const char* key, const char* comment, const auto& field) {
        table.as_table()[key] = commented(field, comment);
    });
    return table;
}

// Reads every listed key of the table into the record. A value that is not a
// table leaves the record untouched and answers false.
template <typename Record>
bool fillFrom(const TomlValue& table, Record& record) {
    if (!table.is_table()) return false;
    Record::visitFields(record, [&](const char* key, const char*, auto& field) { read(table, key, field); });
    return true;
}

// Serialises a root table the way the files are written: 80 columns, six
// significant digits for floats, comments included.
std::string format(const TomlValue& root);

// A root table holding one table under the given name.
TomlValue rootWith(const char* name, TomlValue table);

// Parses a file keeping comments; throws the TOML library's errors.
TomlValue parseFile(const std::string& path);

}  // namespace toml_fields
