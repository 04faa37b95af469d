#pragma once
// Enumerations that travel by name: one constant table per enumeration,
// looked up in row order; the first row is the fallback both ways. A name
// read that is not in the table is recorded by an open ReadCheck.

#include <cstddef>
#include <cstring>
#include <string_view>
#include <nlohmann/json.hpp>
#include <string>

#include "common/metatype/read_check.h"

namespace weld_json {

template <class E>
struct NameRow {
    E value;
    const char* text;
};

template <class E, std::size_t N>
const char* nameOf(const NameRow<E> (&rows)[N], E value) {
    for (const auto& row : rows) {
        if (row.value == value) return row.text;
    }
    return rows[0].text;
}

// The row whose text equals the JSON value, or nullptr (a number never matches).
template <class E, std::size_t N>
const NameRow<E>* findRow(const NameRow<E> (&rows)[N], const nlohmann::json& j) {
    if (!j.is_string()) return nullptr;
    const auto& s = j.get_ref<const std::string&>();
    for (const auto& row : rows) {
        if (s == row.text) return &row;
    }
    return nullptr;
}

template <class E, std::size_t N>
E valueOf(const NameRow<E> (&rows)[N], const nlohmann::json& j) {
    const NameRow<E>* row = findRow(rows, j);
    if (row) return row->value;
    if (ReadCheck::active()) {
        ReadCheck::note("unknown name " + j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
                        " read as \"" + rows[0].text + "\"");
    }
    return rows[0].value;
}

// findRow for a JSON string given as its text. Each row's text is compared
// up to the first difference, never measured first: tables run to dozens of rows.
template <class E, std::size_t N>
const NameRow<E>* findRowOfText(const NameRow<E> (&rows)[N], std::string_view text) {
    for (const auto& row : rows) {
        std::size_t i = 0;
        while (i < text.size() && row.text[i] != '\0' && row.text[i] == text[i]) ++i;
        if (i == text.size() && row.text[i] == '\0') return &row;
    }
    return nullptr;
}

}  // namespace weld_json
